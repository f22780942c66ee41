/*
 * Tests the file driver's DataTable: ordering through TableView keys, fetching by key, sequential
 * reading, auto-numbered ids, field and memo limits, rewrites, watched records across two
 * connections, a single-record table, transaction frames, and use of a closed file or an
 * undeclared table. The fixtures build on DriverFileTest, whose m_file every DataTable here is
 * bound to. DriverKeyedTable fills the password table in SetUp before any test runs. Failures are
 * checked through ErrorCode() and PushErrorText(), each read right after the call that set it.
 */
#include "filedrivertestsupport.h"
#include "platform/filedriver/tableview.h"

#include <functional>
#include <thread>

namespace {

// One row handed to addPassword: company, user name and the DATE value.
struct Entry
{
    const char* company;
    const char* username;
    qint64 date;
};

// Record ids follow this order: 1 "beta", 2 "Alpha", ...
const Entry entries[] = {{"beta", "x", 300},  {"Alpha", "", 100}, {"alpha  ", "Y", 200}, {"Gamma", " ", 250},
                         {"éclair", "x", 50}, {"Öl", "", 400},    {"Éclair", "a", 250}};

// Fixture holding seven password records whose ids 1 to 7 follow the order of entries.
class DriverKeyedTable : public DriverFileTest
{
protected:
    void SetUp() override
    {
        DriverFileTest::SetUp();
        for (const Entry& entry : entries) {
            // The records are added in array order, so their ids match the order the expected id
            // lists assume.
            addPassword(m_table, entry.company, entry.username, entry.date);
        }
    }

    // Walks a TableView ordered by the named key and collects RECORDID from m_table's buffer,
    // which the view fills on each next().
    QList<qint64> idsInKeyOrder(const QString& key)
    {
        TableView view(m_table);
        EXPECT_TRUE(view.setOrder(key));
        EXPECT_TRUE(view.open());
        QList<qint64> ids;
        while (view.next()) {
            ids.append(m_table.buffer().number("RECORDID"));
        }
        // The walk must end with error 33, so a loop stopped by another error fails here instead
        // of passing with a short list.
        EXPECT_EQ(ErrorCode(), RecordNotAvailableError);
        return ids;
    }

    // Bound to the fixture's file and the password table's declaration; SetUp fills it.
    DataTable m_table{m_file, passwordTable()};
};

TEST_F(DriverKeyedTable, EachKeyOrdersItsRecords)
{
    // Worked example for DATEKEY: dates 300, 100, 200, 250, 50, 400, 250 sort descending to ids 6,
    // 1, then 4 and 7 (both 250, record order), 3, 2, 5.
    const struct
    {
        const char* key;
        QList<qint64> ids;
    } cases[] = {
        // No case: "Alpha" and "alpha  " are equal and keep record order; accented letters go with
        // their base letter, after it ("éclair" and "Éclair" before "Gamma", "Öl" after it).
        {"PAS:COMPANYKEY", {2, 3, 1, 5, 7, 4, 6}},
        // Descending dates, equal dates in record order.
        {"PAS:DATEKEY", {6, 1, 4, 7, 3, 2, 5}},
        // Optional: blank user names (2, 4 with only a blank, 6) are left out.
        {"pas:usernamekey", {7, 1, 5, 3}},
        {"PAS:RECORDIDKEY", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        // The key name labels a failing case, since one test runs every key.
        EXPECT_EQ(idsInKeyOrder(c.key), c.ids) << c.key;
    }
}

TEST_F(DriverKeyedTable, FetchByKeyFindsTheFirstEqualRecord)
{
    // Each case fills only the key's field; a fetch then loads the first record whose key equals
    // it.
    const struct
    {
        const char* key;
        const char* field;
        QVariant value;
        qint64 id; // 0: error 33
    } cases[] = {
        {"PAS:COMPANYKEY", "COMPANY", "ALPHA", 2}, {"PAS:COMPANYKEY", "COMPANY", "alpha    ", 2},
        {"PAS:COMPANYKEY", "COMPANY", "alp", 0},   {"PAS:COMPANYKEY", "COMPANY", "öL", 6},
        {"PAS:USERNAMEKEY", "USERNAME", "y", 3},   {"PAS:USERNAMEKEY", "USERNAME", "", 0},
        {"PAS:DATEKEY", "DATE", 250, 4},           {"PAS:RECORDIDKEY", "RECORDID", 5, 5},
        {"PAS:RECORDIDKEY", "RECORDID", 0, 0},     {"PAS:RECORDIDKEY", "RECORDID", 99, 0},
    };
    for (const auto& c : cases) {
        Record& buffer = m_table.buffer();
        // Cleared each round so fields left by the last fetch don't take part.
        buffer.clear();
        buffer.setValue(m_table.schema().fieldIndex(c.field), c.value);
        const bool found = m_table.fetch(c.key);
        EXPECT_EQ(found, c.id != 0) << c.key << " " << c.value.toString().toStdString();
        // A successful fetch leaves NoFileError.
        EXPECT_EQ(ErrorCode(), c.id != 0 ? NoFileError : RecordNotAvailableError);
        if (found) {
            EXPECT_EQ(buffer.number("RECORDID"), c.id) << c.key;
        }
    }
}

TEST_F(DriverKeyedTable, SequentialReadingFollowsRecordOrderAndEndsWith33)
{
    ASSERT_TRUE(m_table.SetFileStart());
    QList<qint64> ids;
    while (m_table.NextRecord()) {
        ids.append(m_table.buffer().number("RECORDID"));
        if (ids.size() == 3) {
            // Deleting the third record mid-read must not stop the walk: ids 4 to 7 still follow.
            ASSERT_TRUE(m_table.DeleteRecord()); // reading goes on after a deleted record
        }
    }
    EXPECT_EQ(ErrorCode(), RecordNotAvailableError);
    EXPECT_EQ(PushErrorText(), "Record Not Available");
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    // After error 33 there is no current record, so a rewrite fails with the same code.
    EXPECT_FALSE(m_table.PutRecord()) << "no current record after the end";
    EXPECT_EQ(ErrorCode(), RecordNotAvailableError);
    // Record 3 was deleted during the walk, so reading its position fails.
    EXPECT_FALSE(m_table.readPosition(3));
    EXPECT_EQ(ErrorCode(), RecordNotAvailableError);
}

class DriverPasswordTable : public DriverFileTest
{
protected:
    DataTable m_table{m_file, passwordTable()};
};

// An explicit id is kept as given; auto-numbering then continues from the highest id, 10, giving
// 11.
TEST_F(DriverPasswordTable, AutoNumberGivesTheHighestPlusOneOnlyToAZeroId)
{
    EXPECT_EQ(addPassword(m_table, "a"), 1);
    EXPECT_EQ(addPassword(m_table, "b"), 2);
    m_table.buffer().clear();
    m_table.buffer().setNumber("RECORDID", 10);
    ASSERT_TRUE(m_table.AddRecord());
    EXPECT_EQ(m_table.buffer().number("RECORDID"), 10);
    EXPECT_EQ(addPassword(m_table, "c"), 11);

    m_table.buffer().clear();
    m_table.buffer().setNumber("RECORDID", 2);
    // Id 2 is already taken, so the add fails with DuplicateKeyError.
    EXPECT_FALSE(m_table.AddRecord());
    EXPECT_EQ(ErrorCode(), DuplicateKeyError);
    EXPECT_EQ(PushErrorText(), "Creates Duplicate Key");
}

TEST_F(DriverPasswordTable, FieldsAndMemoRoundTripAsStored)
{
    QString notes;
    // Lines are appended until the notes reach at least 5000 characters; "cut" then lies past
    // that.
    for (int i = 0; notes.size() < 5000; ++i) {
        notes += QStringLiteral("line %1: ünïcode \"quoted\" 'x' \n").arg(i);
    }
    Record& record = m_table.buffer();
    record.clear();
    record.setText("COMPANY", QString(45, u'c'));
    record.setText("PRODUCT", "Product   ");
    record.setNumber("NOPRINT", 257);
    record.setNumber("DATE", 80000);
    record.setText("NOTES", notes + "cut");
    ASSERT_TRUE(m_table.AddRecord());
    const qint64 position = record.position();

    record.clear();
    ASSERT_TRUE(m_table.readPosition(position));
    // COMPANY keeps 40 characters: 45 'c' come back as 40.
    EXPECT_EQ(record.text("COMPANY"), QString(40, u'c'));
    // Trailing blanks are dropped on the round trip.
    EXPECT_EQ(record.text("PRODUCT"), "Product");
    // 257 reads back as 1, so NOPRINT does not keep the full number.
    EXPECT_EQ(record.number("NOPRINT"), 1);
    EXPECT_EQ(record.number("DATE"), 80000);
    // NOTES keeps the first 5000 characters; the rest, "cut" included, is lost.
    EXPECT_EQ(record.text("NOTES"), notes.left(5000));
}

TEST_F(DriverPasswordTable, PutRecordRewritesTheCurrentRecordAndRefusesADuplicate)
{
    addPassword(m_table, "a");
    addPassword(m_table, "b");
    ASSERT_TRUE(m_table.readPosition(1));
    m_table.buffer().setText("CONTACT", "changed");
    ASSERT_TRUE(m_table.PutRecord());
    m_table.buffer().setNumber("RECORDID", 2);
    // Changing the id to 2 would collide with record 2, so the rewrite fails.
    EXPECT_FALSE(m_table.PutRecord());
    EXPECT_EQ(ErrorCode(), DuplicateKeyError);

    ASSERT_TRUE(m_table.readPosition(1));
    EXPECT_EQ(m_table.buffer().text("CONTACT"), "changed");
    // The failed rewrite left record 1 with its own id and the earlier change.
    EXPECT_EQ(m_table.buffer().number("RECORDID"), 1);
}

TEST_F(DriverPasswordTable, WatchedRecordChangedElsewhereGives89AndKeepsTheOtherChange)
{
    addPassword(m_table, "shared");
    DataFile otherFile;
    ASSERT_TRUE(otherFile.open(path(), OwnerPassword, allTables()));
    DataTable other(otherFile, passwordTable());

    // The other connection works on a thread of its own, step by step with this one.
    const auto onOtherThread = [](const std::function<int()>& step) {
        int code = -1;
        std::thread([&] { code = step() ? NoFileError : ErrorCode(); }).join();
        return code;
    };
    ASSERT_TRUE(m_table.readPosition(1));
    ASSERT_EQ(onOtherThread([&] { return other.readPosition(1) && other.WatchRecord(); }), NoFileError);
    ASSERT_TRUE(m_table.WatchRecord());
    m_table.buffer().setText("CONTACT", "first");
    // This rewrite changes the record the other connection is watching, so its rewrite at the next
    // step gives 89.
    ASSERT_TRUE(m_table.PutRecord());
    EXPECT_EQ(onOtherThread([&] {
                  other.buffer().setText("CONTACT", "second");
                  return other.PutRecord();
              }),
              RecordChangedError);
    EXPECT_EQ(fileErrorText(RecordChangedError), "Record Changed By Another Station");

    // Our own rewrite does not count as another's change, and a fresh read re-arms cleanly.
    ASSERT_TRUE(m_table.WatchRecord());
    m_table.buffer().setText("CONTACT", "first again");
    // Watching again after our own rewrite succeeds, since that rewrite was ours.
    EXPECT_TRUE(m_table.PutRecord());
    ASSERT_TRUE(other.readPosition(1));
    EXPECT_EQ(other.buffer().text("CONTACT"), "first again");
    ASSERT_TRUE(other.WatchRecord());
    // A fresh read followed by a watch lets the other connection rewrite.
    EXPECT_TRUE(other.PutRecord());

    // A watched record deleted elsewhere is a change too.
    ASSERT_TRUE(m_table.readPosition(1));
    ASSERT_TRUE(m_table.WatchRecord());
    ASSERT_TRUE(other.readPosition(1));
    ASSERT_TRUE(other.DeleteRecord());
    // The other connection deleted the watched record, so our rewrite fails with 89.
    EXPECT_FALSE(m_table.PutRecord());
    EXPECT_EQ(ErrorCode(), RecordChangedError);
}

TEST_F(DriverFileTest, SingleRecordTableIsRewrittenThroughPositionOne)
{
    // The settings record's life: an empty table reads nothing and rewriting gives 33, so the caller
    // adds; later rounds rewrite record 1 under the watch.
    DataTable config(m_file, configTable());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(config.SetFileStart());
        // Round 0 finds an empty table; round 1 finds the record added in round 0.
        EXPECT_EQ(config.NextRecord(), round > 0);
        config.buffer().setText("PASSWORD", QStringLiteral("pw%1").arg(round));
        // Setting position 1 and watching succeed even when no record is there yet.
        ASSERT_TRUE(config.SetFilePosition(1));
        ASSERT_TRUE(config.WatchRecord());
        EXPECT_EQ(ErrorCode(), NoFileError);
        if (round == 0) {
            // With no record at position 1 the rewrite gives 33, and the add puts the record at
            // position 1.
            EXPECT_FALSE(config.PutRecord());
            EXPECT_EQ(ErrorCode(), RecordNotAvailableError);
            ASSERT_TRUE(config.AddRecord());
            EXPECT_EQ(config.buffer().position(), 1);
        } else {
            EXPECT_TRUE(config.PutRecord()) << PushErrorText().toStdString();
        }
    }
    ASSERT_TRUE(config.SetFileStart());
    ASSERT_TRUE(config.NextRecord());
    EXPECT_EQ(config.buffer().text("PASSWORD"), "pw1");
    // Both rounds leave exactly one record.
    EXPECT_FALSE(config.NextRecord());
}

TEST_F(DriverPasswordTable, TransactionFrameRolledBackAfterAFailureLeavesNothing)
{
    addPassword(m_table, "kept");
    ASSERT_TRUE(m_file.beginTransaction());
    // A second begin inside an open frame fails with TransactionError.
    EXPECT_FALSE(m_file.beginTransaction()) << "frames do not nest";
    EXPECT_EQ(ErrorCode(), TransactionError);
    addPassword(m_table, "framed");
    ASSERT_TRUE(m_table.readPosition(1));
    ASSERT_TRUE(m_table.DeleteRecord());
    // The buffer still holds record 1's fields; only the id is set to that of the framed record,
    // so the add collides.
    m_table.buffer().setNumber("RECORDID", 2); // the framed record's id
    EXPECT_FALSE(m_table.AddRecord());
    EXPECT_EQ(ErrorCode(), DuplicateKeyError);
    // The failed add does not end the frame; rollback still undoes the framed add and the delete
    // of record 1.
    ASSERT_TRUE(m_file.rollback());

    // A frame still open when the file closes is rolled back as well.
    ASSERT_TRUE(m_file.beginTransaction());
    addPassword(m_table, "left open");
    // Closing with the frame open rolls it back, so "left open" is gone after reopening.
    m_file.close();
    ASSERT_TRUE(m_file.open(path(), OwnerPassword, allTables()));

    QStringList companies;
    ASSERT_TRUE(m_table.SetFileStart());
    while (m_table.NextRecord()) {
        companies.append(m_table.buffer().text("COMPANY"));
    }
    // Only "kept" remains: its delete was rolled back and both framed adds are gone.
    EXPECT_EQ(companies, QStringList{"kept"});
}

TEST(DriverUse, OperationsOnAClosedFileOrUnknownTableFailClearly)
{
    DataFile file;
    DataTable table(file, passwordTable());
    EXPECT_FALSE(table.SetFileStart());
    EXPECT_EQ(ErrorCode(), NotOpenError);
    EXPECT_FALSE(PushErrorText().isEmpty());

    QTemporaryDir dir;
    // Only the config table is declared at open.
    ASSERT_TRUE(file.open(dir.filePath("passwrd.tps"), OwnerPassword, {configTable()}));
    DataTable config(file, configTable());
    ASSERT_TRUE(config.AddRecord());
    DataTable undeclared(file, passwordTable());
    // The password table was not declared, so the add fails with InvalidDeclarationError.
    EXPECT_FALSE(undeclared.AddRecord());
    EXPECT_EQ(ErrorCode(), InvalidDeclarationError);

    // Declared later, inside a frame: created there, and the other table keeps its current record.
    ASSERT_TRUE(file.beginTransaction());
    // Declaring inside the frame makes the table usable at once.
    ASSERT_TRUE(file.declare(passwordTable()));
    EXPECT_TRUE(undeclared.AddRecord());
    ASSERT_TRUE(file.commit());
    config.buffer().setText("OTHER1", "yes");
    // After the commit, config still has the record it added as its current record, so the rewrite
    // succeeds.
    EXPECT_TRUE(config.PutRecord());
}

} // namespace
