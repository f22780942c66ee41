/*
 * Tests TableView reading a password table of five records. It covers the order a key or a field
 * list gives, stacked filters with the locator's folded "contains" search, ranges, a held snapshot
 * against another connection's commits, records reserved for an Add form, positions that re-read a
 * record, and a field list that limits what a read fills. Every test reads through m_view into
 * m_table's buffer, so the record ids a read leaves there show the rows the view gave and their
 * order.
 */
#include "filedrivertestsupport.h"
#include "platform/filedriver/tableview.h"

namespace {

// The fixture's view reads into its table's buffer. After each next() or fetchPosition(),
// m_table.buffer() holds the row just read.
class DriverView : public DriverFileTest
{
protected:
    void SetUp() override
    {
        DriverFileTest::SetUp();
        // The tests expect these rows to get record ids 1 to 5 in this order. Only row 2 has
        // NOPRINT set. Rows 1 and 5 differ only in case, and rows 1 and 4 share the product Anvil.
        const struct
        {
            const char* company;
            const char* product;
            int noPrint;
        } rows[] = {{"Acme Corp", "Anvil", 0},
                    {"corner shop", "Bread", 1},
                    {"Décor", "Lamp", 0},
                    {"Zebra", "Anvil", 0},
                    {"acme corp", "Rocket", 0}};
        for (const auto& row : rows) {
            addPassword(m_table, row.company, QString(), 0, row.product);
            // NOPRINT is set on the record addPassword left in the buffer, and PutRecord writes it
            // to that record.
            m_table.buffer().setNumber("NOPRINT", row.noPrint);
            // An ASSERT in SetUp ends the setup, and the test body is then skipped.
            ASSERT_TRUE(m_table.PutRecord());
        }
    }

    // The record ids the view gives, in its order.
    QList<qint64> ids()
    {
        QList<qint64> result;
        EXPECT_TRUE(m_view.open()) << PushErrorText().toStdString();
        while (m_view.next()) {
            result.append(m_table.buffer().number("RECORDID"));
        }
        // A read that runs to its end leaves RecordNotAvailableError. Any other code means next()
        // stopped on a failure, and the list returned is short.
        EXPECT_EQ(ErrorCode(), RecordNotAvailableError);
        return result;
    }

    // m_table must stay declared before m_view. Members are built in declaration order, and the
    // view is built over the table.
    DataTable m_table{m_file, passwordTable()};
    TableView m_view{m_table};
};

TEST_F(DriverView, FiltersAndRangeNarrowTheKeyOrder)
{
    ASSERT_TRUE(m_view.setOrder("PAS:COMPANYKEY"));
    // The company key folds case and accents. Both spellings of the first company lead (1, then
    // 5), and the accented row 3 sorts between 2 and 4.
    EXPECT_EQ(ids(), (QList<qint64>{1, 5, 2, 3, 4}));

    // The filter named "print" keeps NOPRINT = 0, so only record 2 drops out.
    m_view.setFilter("print", {"NOPRINT", ViewFilter::Equals, 0});
    EXPECT_EQ(ids(), (QList<qint64>{1, 5, 3, 4}));

    // The locator: contains, upper case, non-ASCII letters too.
    m_view.setFilter("3 Locator", {"COMPANY", ViewFilter::ContainsFolded, "cOr"});
    // Filters with different names all apply. "cOr" folds to "cor", which rows 1, 5 and 3 contain;
    // row 2 would also match but the print filter already removed it.
    EXPECT_EQ(ids(), (QList<qint64>{1, 5, 3}));
    // Setting a filter under a name already in use replaces it rather than adding a second one.
    // Only row 3 holds "DÉ" once both sides are folded.
    m_view.setFilter("3 Locator", {"COMPANY", ViewFilter::ContainsFolded, "DÉ"});
    EXPECT_EQ(ids(), (QList<qint64>{3}));
    // An empty locator text matches every row, leaving only the print filter.
    m_view.setFilter("3 Locator", {"COMPANY", ViewFilter::ContainsFolded, ""});
    EXPECT_EQ(ids(), (QList<qint64>{1, 5, 3, 4}));
    // A text field without an upper-cased copy is searched just the same.
    m_view.setFilter("3 Locator", {"PRODUCT", ViewFilter::ContainsFolded, "nv"});
    // "nv" occurs only in the product Anvil, rows 1 and 4; row 2's product is filtered out anyway.
    EXPECT_EQ(ids(), (QList<qint64>{1, 4}));
    m_view.removeFilter("3 Locator");
    m_view.removeFilter("print");

    // A range keeps the records whose field equals the value, while the view keeps its company-key
    // order.
    m_view.setRange("RECORDID", 2);
    EXPECT_EQ(ids(), (QList<qint64>{2}));
    // A second setRange replaces the first. Were ranges combined, records 2 and 4 could not both
    // match and the list would be empty.
    m_view.setRange("RECORDID", 4);
    EXPECT_EQ(ids(), (QList<qint64>{4}));
    m_view.setRange("COMPANY", "Acme Corp   ");
    EXPECT_EQ(ids(), (QList<qint64>{1})) << "equality counts case, not trailing blanks";
    // With the range cleared and no filters left, every record reads again.
    m_view.clearRange();
    EXPECT_EQ(ids().size(), 5);
}

TEST_F(DriverView, AHeldSnapshotReadsTheSameRowsFromAnyRowWhateverAnotherConnectionCommits)
{
    ASSERT_TRUE(m_view.setOrder("PAS:COMPANYKEY"));
    // The snapshot is taken before another connection writes, so the reads below all come from it.
    ASSERT_TRUE(m_view.holdSnapshot());
    EXPECT_EQ(ids(), (QList<qint64>{1, 5, 2, 3, 4}));

    DataFile other;
    ASSERT_TRUE(other.open(path(), OwnerPassword, allTables())) << PushErrorText().toStdString();
    DataTable otherTable(other, passwordTable());
    // addPassword on the second connection commits a new record, id 6, outside the held snapshot.
    addPassword(otherTable, "Aardvark");

    // From the third row on, and from the first: the rows read before.
    ASSERT_TRUE(m_view.openAt(2));
    QList<qint64> rest;
    while (m_view.next()) {
        rest.append(m_table.buffer().number("RECORDID"));
    }
    EXPECT_EQ(rest, (QList<qint64>{2, 3, 4}));
    EXPECT_EQ(ids(), (QList<qint64>{1, 5, 2, 3, 4}));
    m_view.releaseSnapshot();
    // The new company sorts before every other under the company key, so id 6 comes first once the
    // snapshot is gone.
    EXPECT_EQ(ids(), (QList<qint64>{6, 1, 5, 2, 3, 4})) << "released, the view reads what was committed";
}

// A record reserved for an Add form is in no read until it is completed, whoever reserved it; its
// position still reads it, and a reader that asks for reserved records too gets it.
TEST_F(DriverView, AReservedRecordIsReadByItsPositionAloneUntilItIsCompleted)
{
    DataFile other;
    ASSERT_TRUE(other.open(path(), OwnerPassword, allTables())) << PushErrorText().toStdString();
    DataTable otherTable(other, passwordTable());
    // With no order set, the view reads by record id. That is why the listed ids are 1, 3, 4, 5:
    // record 2 is left out by NOPRINT.
    m_view.setFilter("print", {"NOPRINT", ViewFilter::Equals, 0});
    QList<qint64> listed{1, 3, 4, 5};
    // The same checks run once with the view's own table reserving and once with the other
    // connection reserving.
    for (DataTable* reserver : {&m_table, &otherTable}) {
        SCOPED_TRACE(reserver == &m_table ? "reserved on the view's connection" : "on another connection");
        // A cleared buffer gives the reserved record NOPRINT 0. The print filter would therefore
        // pass it, so only its reserved state keeps it out of reads.
        reserver->buffer().clear();
        ASSERT_TRUE(reserver->AddRecord(true)) << PushErrorText().toStdString();
        const qint64 id = reserver->buffer().number("RECORDID");
        const QString position = QString::number(reserver->currentPosition());
        EXPECT_EQ(ids(), listed);
        // count() leaves the reserved record out just as a read does.
        EXPECT_EQ(m_view.count(), listed.size());
        EXPECT_FALSE(m_view.admits(position));
        // Opening at the last listed row proves the reserved record is not counted among the rows.
        // On the first pass listed has 4 ids, so this opens at row 3 and reads id 5 with nothing
        // after it.
        ASSERT_TRUE(m_view.openAt(listed.size() - 1));
        EXPECT_TRUE(m_view.next());
        EXPECT_EQ(m_table.buffer().number("RECORDID"), listed.last()) << "counted without the reserved record";
        EXPECT_FALSE(m_view.next());
        // A position still reads the reserved record, and so does the view's own fetch.
        EXPECT_TRUE(m_view.fetchPosition(position));
        EXPECT_EQ(m_table.buffer().number("RECORDID"), id);
        m_view.includeReserved(true);
        // Asked for reserved records, the view gives the new record last, since its id is the
        // largest.
        EXPECT_EQ(ids(), listed + QList<qint64>{id});
        m_view.includeReserved(false);

        // Completing goes through the reserver's own table: it re-reads the position, fills in a
        // company and puts the record.
        ASSERT_TRUE(reserver->readPosition(position.toLongLong()));
        reserver->buffer().setText("COMPANY", "Completed");
        ASSERT_TRUE(reserver->PutRecord());
        // The completed record joins the expected list, so the second pass starts from five listed
        // ids.
        listed.append(id);
        EXPECT_TRUE(m_view.admits(position));
        EXPECT_EQ(ids(), listed);
    }
}

TEST_F(DriverView, OrderByFieldsAndDescendingKeys)
{
    // The flag asks for descending order. PRODUCT descending gives Rocket (5), Lamp (3), Bread
    // (2), Anvil; the two Anvil rows fall back to COMPANY ascending, 1 before 4.
    m_view.setOrder(QList<KeyComponent>{{"PRODUCT", true}, {"COMPANY", false}});
    EXPECT_EQ(ids(), (QList<qint64>{5, 3, 2, 1, 4}));
    // A key name the table does not declare is refused.
    EXPECT_FALSE(m_view.setOrder("PAS:NOSUCHKEY"));
    EXPECT_EQ(ErrorCode(), InvalidDeclarationError);
}

TEST_F(DriverView, PositionsReReadTheirRecordsAndRowsBecomeCurrent)
{
    ASSERT_TRUE(m_view.setOrder("PAS:COMPANYKEY"));
    ASSERT_TRUE(m_view.open());
    QList<QPair<QString, qint64>> seen;
    while (m_view.next()) {
        // Each position the view gives must fit in 1024 characters.
        EXPECT_LE(m_view.position().size(), 1024);
        seen.append({m_view.position(), m_table.buffer().number("RECORDID")});
    }
    ASSERT_EQ(seen.size(), 5);
    for (const auto& [position, id] : seen) {
        // The buffer is cleared first, so the check below shows that the fetch itself filled in
        // the record.
        m_table.buffer().clear();
        ASSERT_TRUE(m_view.fetchPosition(position));
        EXPECT_EQ(m_table.buffer().number("RECORDID"), id);
    }

    // The record last re-read is the current one: a change goes to it.
    m_table.buffer().setText("CONTACT", "changed");
    // After the loop the buffer holds record 4, the last position fetched, so the change is
    // written there.
    ASSERT_TRUE(m_table.PutRecord());
    // fetch by the record id key uses the RECORDID still in the buffer, 4, and reads that record
    // back from the file.
    ASSERT_TRUE(m_table.fetch("PAS:RECORDIDKEY"));
    EXPECT_EQ(m_table.buffer().text("CONTACT"), "changed");

    // Deleting record 4 makes its saved position stale. That position is the first of the three
    // bad positions tried below, with a non-number and an empty text.
    ASSERT_TRUE(m_table.DeleteRecord());
    for (const QString& bad : {seen.last().first, QString("x"), QString()}) {
        EXPECT_FALSE(m_view.fetchPosition(bad)) << bad.toStdString();
        EXPECT_EQ(ErrorCode(), RecordNotAvailableError);
    }
}

TEST_F(DriverView, ListedFieldsAloneAreReadTheRestOfTheBufferStays)
{
    ASSERT_TRUE(m_view.setOrder("PAS:COMPANYKEY"));
    // Out of the table's order, with a duplicate and an unknown name.
    m_view.setFields({"PRODUCT", "recordid", "NOSUCH", "PRODUCT"});
    m_view.setFilter("3 Locator", {"COMPANY", ViewFilter::ContainsFolded, "acme"});
    // These two fields are set in advance. They are not in the field list, so reads must leave
    // their values alone.
    m_table.buffer().setText("COMPANY", "untouched");
    m_table.buffer().setNumber("NOPRINT", 7);
    ASSERT_TRUE(m_view.open());
    QList<QPair<qint64, QString>> rows;
    while (m_view.next()) {
        rows.append({m_table.buffer().number("RECORDID"), m_table.buffer().text("PRODUCT")});
        EXPECT_EQ(m_table.buffer().text("COMPANY"), "untouched");
        EXPECT_EQ(m_table.buffer().number("NOPRINT"), 7);
    }
    // The locator keeps rows 1 and 5. Each row filled only RECORDID and PRODUCT.
    EXPECT_EQ(rows, (QList<QPair<qint64, QString>>{{1, "Anvil"}, {5, "Rocket"}}));

    // A position still re-reads the whole record; an empty list reads every field again.
    ASSERT_TRUE(m_view.fetchPosition(QString::number(5)));
    EXPECT_EQ(m_table.buffer().text("COMPANY"), "acme corp");
    m_view.setFields({});
    m_table.buffer().setText("COMPANY", "untouched");
    EXPECT_EQ(ids(), (QList<qint64>{1, 5}));
    // With the list emptied, the read overwrites COMPANY again.
    EXPECT_EQ(m_table.buffer().text("COMPANY"), "acme corp");
}

} // namespace
