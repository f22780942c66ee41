// The three reports, told as a user's story: the progress window, then the preview of the pages.

#include "app/printall.h"
#include "app/printbycompany.h"
#include "app/printsingle2.h"
#include "app/reports.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "data/programglobals.h"
#include "platform/framework/previewwindow.h"
#include "platform/framework/reportprinter.h"
#include "platform/runtime/daynumber.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimeclock.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/virtualuser.h"
#include "programtest.h"
#include "seedentry.h"
#include "windows/reportprogress_ui.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

namespace {

namespace ui = ReportProgress_ui;

// A report prints the password, so each entry has one unless the test gives it.
struct Entry : SeedEntry
{
    // The password defaults to "pw-" plus the product, so {"Acme", "Delta Tool"} stores "pw-Delta
    // Tool", which the tests look for on the pages. product_ is copied rather than moved into
    // SeedEntry because the password expression in the same argument list still reads it, and C++
    // leaves the order in which arguments are evaluated unspecified.
    Entry(QString company_, QString product_, BYTE noPrint_ = 0, QString password_ = {}, QString notes_ = {})
        : SeedEntry(std::move(company_), product_, {},
                    password_.isEmpty() ? QStringLiteral("pw-") + product_ : std::move(password_))
    {
        // SeedEntry's constructor takes no Do Not Print flag and no notes, so they are set after
        // it.
        noPrint = noPrint_;
        notes = std::move(notes_);
    }
};

// Captions the tests find the progress window and the preview by.
const QString Progress = QStringLiteral("Progress...");
const QString Preview = QStringLiteral("Print Preview");

// Runs a report as the program's main procedure, with the test's entries stored first, so each
// test drives the real progress window and preview.
class ReportsTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        // The base SetUp saves the program's MainProcedure for TearDown to restore, so runReport
        // may only be put in after it.
        ProgramTest::SetUp();
        // A fixed today makes the date each entry prints predictable, 03/14/2026 below. With the
        // manual clock, the progress timer ticks only when a test advances it.
        SetTodayForTesting(QDate(2026, 3, 14));
        RuntimeClock::setManual(true);
        RegisterReports();
        MainProcedure = runReport;
    }
    void TearDown() override
    {
        // Undoes the PDF target that the print test sets, before the base TearDown restores the
        // main procedure and the host.
        ReportPrinter::setPdfOutput(QString());
        RuntimeClock::setManual(false);
        SetTodayForTesting(QDate());
        ProgramTest::TearDown();
    }

    // The entries get record ids 1, 2, ... in this order; the report starts on a thread of its
    // own, and Printsingle2 is handed printId right after the start, as the browse does.
    VirtualUser start(std::vector<Entry> entries, void (*report)(), int printId = 0)
    {
        // runReport is a plain function pointer with no captures, so the entries, the report and
        // the id reach it through these statics. Entry adds no fields to SeedEntry, so copying
        // into SeedEntry loses nothing.
        entriesToStore().assign(entries.begin(), entries.end());
        reportToRun() = report;
        idToPrint() = printId;
        // ProgramMain runs MainProcedure, here runReport. Waiting for idle lets the report's first
        // window open before the test looks for it.
        VirtualUser user = VirtualUser::start(ProgramMain);
        user.waitIdle();
        return user;
    }

    // The timer reads the records, a slice at each tick; the preview opens when they are all in the
    // report.
    static VirtualWindow runToPreview(VirtualUser& user)
    {
        EXPECT_TRUE(user.hasWindow(Progress));
        // At most 1000 ticks of 10, so a report that never opens its preview cannot keep the test
        // in this loop.
        for (int tick = 0; tick < 1000 && !user.hasWindow(Preview); ++tick) {
            user.advanceClock(10);
        }
        return user.window(Preview);
    }

    // Every text the preview's pages show, page by page.
    static std::vector<QStringList> pages(const VirtualWindow& preview, int count)
    {
        std::vector<QStringList> texts;
        for (int page = 1; page <= count; ++page) {
            // Preview pages are numbered from 1.
            texts.push_back(PreviewWindow::pageTexts(preview.id(), page));
        }
        return texts;
    }

private:
    // These are function-local statics. start fills them on the test's thread, and runReport reads
    // them on the program's thread.
    static std::vector<SeedEntry>& entriesToStore()
    {
        static std::vector<SeedEntry> entries;
        return entries;
    }
    static void (*&reportToRun())()
    {
        static void (*report)() = nullptr;
        return report;
    }
    static int& idToPrint()
    {
        static int id = 0;
        return id;
    }

    // The entries are stored on the program's own thread before the report starts, so the report
    // reads them all. PRINTRECORDID is set only after StartThread returns, and the single report
    // still prints the entry with that id. Waiting for the thread keeps runReport, and with it
    // ProgramMain, running until the report ends, so exitCode covers the whole run.
    static void runReport()
    {
        storeSeedEntries(entriesToStore());
        const int thread = StartThread(reportToRun(), 25000);
        GLO.PRINTRECORDID = idToPrint();
        WaitForThread(thread);
    }
};

// Runs an external tool, waits at most 30 seconds and returns its standard output as UTF-8. A tool
// that cannot start gives an empty string.
QString toolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The products printed, in the order printed.
QStringList productsIn(const QStringList& page, const std::vector<Entry>& entries)
{
    // The outer loop walks the page's texts, so products come out in printed order. Texts that are
    // not products, such as titles or passwords, are skipped. For a page of "Title", "Alpha App"
    // and "pw-Alpha App", the answer is just "Alpha App".
    QStringList products;
    for (const QString& text : page) {
        for (const Entry& entry : entries) {
            if (text == entry.product) {
                products << text;
            }
        }
    }
    return products;
}

// Companies in mixed case test the company order. The fourth entry, record id 4, is marked Do Not
// Print, and the last has its own password and notes.
const std::vector<Entry> SomeEntries = {
    {"zeta corp", "Beta Suite"},
    {"Acme", "Delta Tool"},
    {"beta ltd", "Alpha App"},
    {"Hidden Inc", "Gamma Secret", 1},
    {"alpha co", "Epsilon Editor", 0, "s3cr3t", "renew in May"},
};

TEST_F(ReportsTest, ListingsLeaveOutDoNotPrintEntriesInTheirKeyOrder)
{
    struct Case
    {
        void (*report)();
        QString title;
        QStringList order;
    };
    const std::vector<Case> cases = {
        {Printall, "Password file by Product", {"Alpha App", "Beta Suite", "Delta Tool", "Epsilon Editor"}},
        // Company order ignores case: Acme, alpha co, beta ltd, zeta corp.
        {printbycompany, "Password file by Company", {"Delta Tool", "Epsilon Editor", "Alpha App", "Beta Suite"}},
    };
    // The data file outlives each run, so the second run stores nothing. Storing SomeEntries again
    // would list every product twice.
    bool stored = false; // both runs read the one data file
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        VirtualUser user = start(stored ? std::vector<Entry>() : SomeEntries, c.report);
        stored = true;
        VirtualWindow progress = user.window(Progress);
        // The progress window's user text is empty for these listings.
        EXPECT_EQ(progress.text(ui::PROGRESS_USERSTRING), "");
        VirtualWindow preview = runToPreview(user);
        EXPECT_EQ(progress.text(ui::PROGRESS_PCTTEXT), "100% Complete");
        // The four printable entries fit on one page, and listings open maximized at page width.
        EXPECT_EQ(preview.text(PreviewWindow::PageText), "Page 1 of 1");
        EXPECT_EQ(preview.text(PreviewWindow::ZoomText), "Page Width");
        EXPECT_EQ(preview.property(0, Prop::Maximized), "1");
        const QStringList page = PreviewWindow::pageTexts(preview.id(), 1);
        EXPECT_EQ(productsIn(page, SomeEntries), c.order);
        EXPECT_TRUE(page.contains(c.title));
        EXPECT_TRUE(page.contains("Page 1"));
        EXPECT_TRUE(page.contains("s3cr3t")) << "passwords print in clear";
        EXPECT_TRUE(page.contains("renew in May"));
        // The Do Not Print entry's default password is absent, so that entry is left out.
        EXPECT_FALSE(page.contains("pw-Gamma Secret"));
        preview.press("Close");
        EXPECT_FALSE(user.hasWindow(Progress)) << "the run ends with its preview";
        EXPECT_EQ(user.exitCode(), 0);
    }
}

// Accented letters sort with their base letter, as the list has them, in both listings.
TEST_F(ReportsTest, ListingsPutAccentedLettersWithTheirBaseLetter)
{
    // Companies and products start with plain or accented letters, so both orders test accents. By
    // product, É sorts with E. By company, ä sorts with A after Apfel, and Č sorts with C.
    const std::vector<Entry> entries = {
        {"Zoom", "Zed"}, {"äpfel GmbH", "Éclair"}, {"Čapek Software", "Robots"}, {"Apfel", "Fruit"}};
    const struct
    {
        void (*report)();
        QStringList order;
    } cases[] = {
        {Printall, {"Éclair", "Fruit", "Robots", "Zed"}},
        {printbycompany, {"Fruit", "Éclair", "Robots", "Zed"}},
    };
    bool stored = false;
    for (const auto& c : cases) {
        VirtualUser user = start(stored ? std::vector<Entry>() : entries, c.report);
        stored = true;
        VirtualWindow preview = runToPreview(user);
        EXPECT_EQ(productsIn(PreviewWindow::pageTexts(preview.id(), 1), entries), c.order);
        preview.press("Close");
        EXPECT_EQ(user.exitCode(), 0);
    }
}

TEST_F(ReportsTest, ManyEntriesFillSeveralPagesEachWithHeaderAndNumber)
{
    std::vector<Entry> entries;
    for (int i = 1; i <= 25; ++i) {
        // Two-digit numbers keep text order the same as numeric order, so Product 10 follows
        // Product 09.
        entries.push_back({QStringLiteral("Company %1").arg(i, 2, 10, QChar('0')),
                           QStringLiteral("Product %1").arg(i, 2, 10, QChar('0'))});
    }
    VirtualUser user = start(entries, Printall);
    VirtualWindow preview = runToPreview(user);
    // 8604 / 760: eleven entries to a page.
    EXPECT_EQ(preview.text(PreviewWindow::PageText), "Page 1 of 3");
    const std::vector<QStringList> texts = pages(preview, 3);
    for (int page = 0; page < 3; ++page) {
        EXPECT_TRUE(texts[page].contains("Password file by Product"));
        EXPECT_TRUE(texts[page].contains("Password / Reg. Number"));
        EXPECT_TRUE(texts[page].contains(QStringLiteral("Page %1").arg(page + 1)));
    }
    EXPECT_EQ(productsIn(texts[0], entries).size(), 11);
    EXPECT_EQ(productsIn(texts[2], entries), QStringList({"Product 23", "Product 24", "Product 25"}));
    preview.press("Next");
    preview.press("Next");
    EXPECT_EQ(preview.text(PreviewWindow::PageText), "Page 3 of 3");
    // Two presses from page 1 reach the last page, where Next is disabled.
    EXPECT_FALSE(preview.enabled("Next"));
    preview.press("Zoom In");
    EXPECT_TRUE(preview.text(PreviewWindow::ZoomText).endsWith("%")) << "a larger page than at page width";
    // Closing the preview by its close box also ends the run.
    preview.close();
    EXPECT_EQ(user.exitCode(), 0);
}

TEST_F(ReportsTest, SingleReportPrintsTheEntryHandedOverEvenWhenNotForPrinting)
{
    // Record id 4 is the Hidden Inc entry, marked Do Not Print, which the single report prints
    // anyway.
    VirtualUser user = start(SomeEntries, Printsingle2, 4);
    VirtualWindow preview = runToPreview(user);
    EXPECT_EQ(preview.text(PreviewWindow::PageText), "Page 1 of 1");
    // Unlike the listings, the single report opens at whole page and is not maximized.
    EXPECT_EQ(preview.text(PreviewWindow::ZoomText), "Whole Page");
    EXPECT_NE(preview.property(0, Prop::Maximized), "1");
    const QStringList page = PreviewWindow::pageTexts(preview.id(), 1);
    EXPECT_TRUE(page.contains("KVW Password Report"));
    EXPECT_TRUE(page.contains("Hidden Inc"));
    EXPECT_TRUE(page.contains("pw-Gamma Secret"));
    EXPECT_TRUE(page.contains("03/14/2026")) << "the entry's date";
    EXPECT_FALSE(page.contains("Acme"));
    preview.press("Close");
    EXPECT_EQ(user.exitCode(), 0);
}

TEST_F(ReportsTest, NothingToPrintSaysNoRecordsAndOpensNoPreview)
{
    struct Case
    {
        std::vector<Entry> entries;
        void (*report)();
        int id;
    };
    // The second case's file holds only a Do Not Print entry. By the third case the file holds ids
    // 1 to 6, so 99 matches none.
    const std::vector<Case> cases = {
        {{}, Printall, 0},
        {{{"Only", "Hidden", 1}}, printbycompany, 0},
        {SomeEntries, Printsingle2, 99}, // an entry that no longer exists
    };
    // Each case adds its entries to the file the cases before it left.
    for (const Case& c : cases) {
        VirtualUser user = start(c.entries, c.report, c.id);
        // One tick lets the report find that it has nothing to read.
        user.advanceClock(10);
        EXPECT_EQ(user.messageText("No Records"), "There are no records available to process.");
        user.answer("No Records", "OK");
        EXPECT_FALSE(user.hasWindow(Preview));
        EXPECT_FALSE(user.hasWindow(Progress));
        EXPECT_EQ(user.exitCode(), 0);
    }
}

TEST_F(ReportsTest, CancelEndsTheRunWithoutPreview)
{
    VirtualUser user = start(SomeEntries, printbycompany);
    // Cancel is pressed before the clock moves, so no record has been read yet.
    user.window(Progress).press(ui::PROGRESS_CANCEL);
    user.advanceClock(10);
    EXPECT_FALSE(user.hasWindow(Preview));
    EXPECT_FALSE(user.hasWindow(Progress));
    EXPECT_EQ(user.exitCode(), 0);
}

TEST_F(ReportsTest, PrintWritesEveryPageToThePdfAndKeepsThePreviewPlace)
{
    std::vector<Entry> entries;
    // Twelve entries, one more than a page holds, give two pages.
    for (int i = 1; i <= 12; ++i) {
        entries.push_back({QStringLiteral("C%1").arg(i), QStringLiteral("P%1").arg(i)});
    }
    const QString pdf = m_dir.filePath("report.pdf");
    ReportPrinter::setPdfOutput(pdf);
    VirtualUser user = start(entries, Printall);
    VirtualWindow preview = runToPreview(user);
    EXPECT_EQ(preview.text(PreviewWindow::PageText), "Page 1 of 2");
    preview.press("Print");
    EXPECT_FALSE(user.hasWindow(Preview)) << "printing closes the preview";
    EXPECT_EQ(user.exitCode(), 0);

    // Every entry once, a page number on each page, and the report's name as the user knows it.
    const QString text = toolOutput("pdftotext", {pdf, "-"});
    // pdftotext ends each page with a form feed, so two pages give two form feeds.
    EXPECT_EQ(text.count(QChar(u'\f')), 2);
    EXPECT_TRUE(text.contains("Page 1") && text.contains("Page 2"));
    for (const Entry& entry : entries) {
        // The word boundaries keep pw-P1 from matching inside pw-P10, pw-P11 and pw-P12, so each
        // count is of that one entry.
        EXPECT_EQ(text.count(QRegularExpression("\\b" + entry.password + "\\b")), 1) << entry.password.toStdString();
    }
    // The PDF's title is the report's name, Print by Product, not the preview's caption.
    EXPECT_TRUE(toolOutput("pdfinfo", {pdf}).contains(QRegularExpression("Title: +Print by Product\n")));
    // The preview keeps its maximized state in the program's INI file under _PreviewWindow_.
    EXPECT_EQ(ReadIniString("_PreviewWindow_", "Maximize", "(missing)", m_dir.filePath("password.INI")), "1");
}

} // namespace
