// The report engine and the filter expressions of report views.

#include "platform/framework/filterexpression.h"
#include "platform/framework/report.h"
#include "platform/framework/reportprinting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Who may read or write the file (the current user's copy of the owner's bits left out).
QFileDevice::Permissions accessOf(const QString& path)
{
    // Qt's User bits repeat the permissions of whoever runs the test, so they are masked out. A
    // file only its owner may read and write then gives exactly ReadOwner | WriteOwner.
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// How many pages a PDF file holds.
int pdfPages(const QString& path)
{
    // Returns -1 when the file cannot be opened.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray content = file.readAll();
    int pages = 0;
    for (qsizetype at = content.indexOf("/Type /Page"); at >= 0; at = content.indexOf("/Type /Page", at + 1)) {
        // Both kinds of object begin with "/Type /Page". A match is left uncounted when its 12
        // characters read "/Type /Pages", the node that lists the pages.
        pages += content.mid(at, 12) != "/Type /Pages";
    }
    return pages;
}

TEST(FilterExpression, MatchesRecordsByTheirFieldsNamedWithoutCase)
{
    const std::map<QString, QVariant> record = {{"PAS:NOPRINT", 0}, {"PAS:COMPANY", "Acme   "}, {"PAS:RECORDID", 12}};
    // Field names are looked up without case, and an unknown name gives nullopt.
    const auto resolve = [&](const QString& name) -> std::optional<QVariant> {
        for (const auto& [field, value] : record) {
            if (field.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return std::nullopt;
    };
    struct Case
    {
        const char* expression;
        bool matches;
    };
    // The cases show trailing blanks ignored but case counted in text, | as OR, <> as not equal,
    // NOT of a zero field as true, an empty expression matching everything, and an unknown field
    // parsing yet matching nothing.
    const Case cases[] = {
        {"pas:noprint=0", true},
        {"PAS:NoPrint = 1", false},
        {"pas:company='Acme'", true}, // trailing blanks never count
        {"pas:company='acme'", false},
        {"pas:recordid > 9 AND pas:recordid <= 12", true},
        {"pas:recordid < 9 OR NOT pas:noprint", true},
        {"(pas:recordid <> 12) | pas:company = \"Acme\"", true},
        {"NOT (pas:noprint = 0)", false},
        {"", true},
        {"pas:missing = 0", false},
    };
    for (const Case& c : cases) {
        FilterExpression filter;
        ASSERT_TRUE(filter.parse(c.expression)) << c.expression << ": " << filter.error().toStdString();
        EXPECT_EQ(filter.matches(resolve), c.matches) << c.expression;
    }
}

TEST(FilterExpression, RefusesWhatIsNotAnExpression)
{
    // Each text is refused and leaves an error message: a missing operand, an unbalanced bracket,
    // an unknown operator or an unclosed quote.
    for (const char* text :
         {"pas:noprint =", "(pas:noprint = 0", "pas:noprint = 0 )", "= 1", "pas:noprint # 0", "'open"}) {
        FilterExpression filter;
        EXPECT_FALSE(filter.parse(text)) << text;
        EXPECT_FALSE(filter.error().isEmpty()) << text;
    }
}

// Two details to a page: the detail area is 6000 high and each detail 2500.
ReportDefinition twoToAPage()
{
    ReportDefinition report;
    report.name = QStringLiteral("Test");
    report.font = {QStringLiteral("Arial"), 10, false};
    report.detailX = 500;
    report.detailY = 2000;
    report.detailWidth = 7000;
    // The layout fits two details in 6000: 2 × 2500 = 5000, while a third would need 7500.
    report.detailHeight = 6000;
    ReportBand header{ReportBand::Header, 0, {}, true, 500, 500, 7000, 1000, {}};
    ReportElement title;
    title.text = QStringLiteral("Title");
    header.elements = {title};
    // This band is number 1, the one PrintReportBand prints below. Asking for band 2 fails.
    ReportBand detail{ReportBand::Detail, 1, {}, false, 0, 0, 7000, 2500, {}};
    ReportElement name;
    name.kind = ReportElement::Field;
    name.variable = QStringLiteral("NAME");
    // The picture cuts a value to 10 characters, so "five long name" prints as "five long".
    name.picture = QStringLiteral("@s10");
    detail.elements = {name};
    ReportBand footer{ReportBand::Footer, 0, {}, true, 500, 10000, 7000, 300, {}};
    ReportElement number;
    number.kind = ReportElement::PageCount;
    number.picture = QStringLiteral("pPage <<<#p");
    footer.elements = {number};
    report.bands = {header, detail, footer};
    return report;
}

TEST(Report, DetailsFillPagesThatEachCarryHeaderAndNumber)
{
    QString name;
    // The resolver reads name when each band prints, so the loop sets name before every band.
    Report report = BuildReport(twoToAPage(), [&](const QString&) { return name; });
    EXPECT_EQ(PrintReportBand(report, 2), -1) << "not a detail band of the report";
    for (const char* entry : {"one", "two", "three", "four", "five long name"}) {
        name = entry;
        EXPECT_EQ(PrintReportBand(report, 1), 0);
    }
    report.Close();
    EXPECT_EQ(PrintReportBand(report, 1), -1) << "a closed report takes no more";
    // Five details at two to a page fill three pages: 2, 2, 1.
    ASSERT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.pageTexts(1), QStringList({"Title", "one", "two", "Page 1"}));
    EXPECT_EQ(report.pageTexts(3), QStringList({"Title", "five long", "Page 3"})) << "the picture cuts the value";

    const QImage page = report.pageImage(1, 100);
    EXPECT_EQ(page.size(), QSize(850, 1100));
}

TEST(Report, WritesItsPagesToAPdfAndNothingOnceDiscarded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Report report(twoToAPage(), [](const QString&) { return QStringLiteral("x"); });
    for (int i = 0; i < 3; ++i) {
        // Three details make two pages, as the PDF check below expects.
        report.PrintBand(1);
    }
    report.Close();
    QString error;
    ASSERT_TRUE(report.writePdf(dir.filePath("out.pdf"), &error)) << error.toStdString();
    EXPECT_EQ(pdfPages(dir.filePath("out.pdf")), 2);
    // Every password is in it: the owner's alone, also when it replaces a file others could read.
    EXPECT_EQ(accessOf(dir.filePath("out.pdf")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The file is opened to group and others, and a second write must close it to them again.
    QFile::setPermissions(dir.filePath("out.pdf"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(report.writePdf(dir.filePath("out.pdf"), &error)) << error.toStdString();
    EXPECT_EQ(accessOf(dir.filePath("out.pdf")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_FALSE(report.writePdf(dir.filePath("missing/out.pdf"), &error));
    EXPECT_EQ(error,
              "The folder " + dir.filePath("missing") + " does not exist, so the file out.pdf cannot be written");

    // Discard drops every page, so nothing is left to write.
    report.Discard();
    EXPECT_EQ(report.pageCount(), 0);
    EXPECT_FALSE(report.writePdf(dir.filePath("none.pdf"), &error));
    EXPECT_EQ(error, "There is nothing to print");
}

// Rows "r0", "r1", ... of a reading: every seventh one is not for the report, and every tenth
// prints a second band ("r4+"), which may fall on the next page.
class RowFeed : public ReportFeed
{
public:
    RowFeed(Report& report, QString& name, int rows) : m_report(report), m_name(name), m_rows(rows) {}

    bool feedRecord() override
    {
        // Rows 3, 10, 17 and so on are passed over before the failing row or the end is checked.
        // The row after a skipped one can therefore be the one set to fail.
        while (m_next < m_rows && m_next % 7 == 3) {
            ++m_next;
        }
        // The failing row reports false and leaves m_next on it, so failed() stays true.
        if (m_next == failAt) {
            return false;
        }
        if (m_next >= m_rows) {
            return false;
        }
        const int row = m_next++;
        // beginRecord tells the report which row the coming bands belong to, so it can tie each
        // page to the row it starts with.
        m_report.beginRecord(row);
        m_name = QStringLiteral("r%1").arg(row);
        PrintReportBand(m_report, 1);
        // Rows 4, 14, 24 and so on print a second band.
        if (row % 10 == 4) {
            m_name += u'+';
            PrintReportBand(m_report, 1);
        }
        return true;
    }
    bool readFrom(qint64 row) override
    {
        // Reading starts again at the given row, and the skipped rows are passed over as usual.
        m_next = int(row);
        return true;
    }
    qint64 nextRow() const override { return m_next; }
    bool failed() const override { return m_next == failAt; }

    int failAt = -1; // the row whose read fails

    // What each page shows, two bands to a page.
    std::vector<QStringList> expectedPages() const
    {
        // This mirrors feedRecord's skipping and second bands, then cuts the bands into pages of
        // two. The bands begin r0, r1, r2, r4, r4+, r5, so the pages begin [r0 r1], [r2 r4], [r4+
        // r5], with r4+ on the page after r4.
        QStringList bands;
        for (int row = 0; row < m_rows; ++row) {
            if (row % 7 != 3) {
                bands << QStringLiteral("r%1").arg(row);
                if (row % 10 == 4) {
                    bands << QStringLiteral("r%1+").arg(row);
                }
            }
        }
        std::vector<QStringList> pages;
        for (int at = 0; at < bands.size(); at += 2) {
            pages.push_back(QStringList{"Title"} + bands.mid(at, 2) +
                            QStringList{QStringLiteral("Page %1").arg(pages.size() + 1)});
        }
        return pages;
    }

private:
    Report& m_report;
    QString& m_name;
    int m_rows;
    int m_next = 0;
};

TEST(Report, KeepsAFewPagesAndLaysAnyOtherOutAgainFromItsFirstRecord)
{
    QString name;
    Report report(twoToAPage(), [&](const QString&) { return name; });
    RowFeed feed(report, name, 400);
    report.setFeed(&feed);
    const std::vector<QStringList> expected = feed.expectedPages();
    const int pages = int(expected.size());

    // The first page is there before the rest is read.
    EXPECT_TRUE(report.countMore(0, 1));
    EXPECT_FALSE(report.isClosed());
    EXPECT_EQ(report.pageTexts(1), expected[0]);
    // A page far ahead is laid out as the count goes on to it.
    ASSERT_TRUE(report.ensurePage(150));
    EXPECT_EQ(report.pageTexts(150), expected[149]);
    report.countAll();
    EXPECT_EQ(report.pageCount(), pages);
    // Once the count is complete, a page past the last one is refused.
    EXPECT_FALSE(report.ensurePage(pages + 1));

    // Backwards, then forwards: each page as it was, and never more than a few kept.
    for (int page = pages; page >= 1; page -= 7) {
        ASSERT_TRUE(report.ensurePage(page));
        EXPECT_EQ(report.pageTexts(page), expected[size_t(page - 1)]) << "page " << page;
    }
    for (int page = 1; page <= pages; ++page) {
        ASSERT_TRUE(report.ensurePage(page));
        EXPECT_EQ(report.pageTexts(page), expected[size_t(page - 1)]) << "page " << page;
    }
    int kept = 0;
    for (int page = 1; page <= pages; ++page) {
        // pageTexts gives an empty list for a page that is not kept.
        kept += !report.pageTexts(page).isEmpty();
    }
    EXPECT_LE(kept, Report::KeptPages);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writing needs every page, so each page not kept is laid out again for the PDF.
    ASSERT_TRUE(report.writePdf(dir.filePath("all.pdf")));
    EXPECT_EQ(pdfPages(dir.filePath("all.pdf")), pages);
}

TEST(Report, APrintStoppedBeforeItsEndLeavesTheFileThatWasThereAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Twenty details at two to a page make 10 pages. Starting at page 3 leaves 8 to print.
    Report report(twoToAPage(), [](const QString&) { return QStringLiteral("x"); });
    for (int i = 0; i < 20; ++i) {
        report.PrintBand(1);
    }
    report.Close();
    const QString path = dir.filePath("out.pdf");
    ASSERT_TRUE(report.writePdf(path));
    // The file's bytes are kept so that they can be compared after the stopped prints.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    PrintTarget target;
    target.pdfFile = path;
    target.firstPage = 3;
    // One print is cancelled. The other is left unfinished when printing goes out of scope at the
    // end of the loop body.
    for (const bool cancelled : {true, false}) {
        ReportPrinting printing(report, target);
        ASSERT_TRUE(printing.start(nullptr));
        EXPECT_EQ(printing.pageCount(), 8);
        printing.printMore(1);
        if (cancelled) {
            printing.cancel();
        } // else dropped unfinished
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "the file that was there stays as it was";
    // Hidden files are listed too, so no left-over work file goes unseen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("out.pdf")) << "and nothing else";

    // To its end, the file is replaced whole: the pages chosen, and nothing is left beside it.
    ReportPrinting printing(report, target);
    ASSERT_TRUE(printing.start(nullptr));
    // printMore returns false once every page is done, and only then is finish called.
    while (printing.printMore(0)) {
    }
    QString error;
    ASSERT_TRUE(printing.finish(&error)) << error.toStdString();
    EXPECT_EQ(pdfPages(path), 8);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("out.pdf"));
}

TEST(Report, AReadThatFailsEndsTheCountAndNothingIsPrinted)
{
    QString name;
    Report report(twoToAPage(), [&](const QString&) { return name; });
    RowFeed feed(report, name, 400);
    // The read of row 100 fails, and the count stops there.
    feed.failAt = 100;
    report.setFeed(&feed);
    ASSERT_TRUE(report.countMore(0, 1));
    report.countAll();
    EXPECT_TRUE(report.readFailed());
    // The count ends early, so fewer pages exist than a full read would give.
    EXPECT_LT(report.pageCount(), int(feed.expectedPages().size()));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    // A report whose records could not all be read is never written, not even in part.
    EXPECT_FALSE(report.writePdf(dir.filePath("part.pdf"), &error));
    EXPECT_EQ(error, "The records could not all be read, so the report is not printed");
}

} // namespace
