// The reports as a person meets them with no printer installed: the progress window, the preview and
// its zoom, and printing to a PDF file through the print dialog.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/view/printsupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// Who may read or write the file (the current user's copy of the owner's bits left out).
QFileDevice::Permissions accessOf(const QString& path)
{
    // Clearing the current user's bits leaves only the owner, group and other bits. For example, a
    // file with mode 0600 owned by the runner reports ReadOwner|WriteOwner|ReadUser|WriteUser, and
    // this returns ReadOwner|WriteOwner, which is the value the tests expect.
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Captions of the three report windows that the tests find by title; they must match the program's
// window titles exactly.
const QString Progress = QStringLiteral("Progress...");
const QString Preview = QStringLiteral("Print Preview");
const QString Printing = QStringLiteral("Printing...");

// Runs an external tool to completion, waiting up to 30 seconds, and returns only what it wrote to
// standard output. If the tool never starts, the text is empty, so any later contains() or count()
// check fails instead of hanging.
QString toolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The files of a folder a print could have left: a PDF, or a part of one under any name.
QStringList printFilesIn(const QString& folder)
{
    // Hidden and system files are listed too, so a partly written file with a leading dot still
    // counts. Sorting by name keeps the list stable when it is compared with an expected one.
    return QDir(folder).entryList({QStringLiteral("*pdf*"), QStringLiteral("*Print*")},
                                  QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// "Page 12 of 2728 printed" on the printing window: the pages printed and their number; {-1, -1}
// while it shows no such text.
std::pair<int, int> pagesPrinted(QWidget* window)
{
    // The pattern is anchored at both ends, so a label that only contains the phrase inside longer
    // text does not count; the first label that matches gives both numbers.
    static const QRegularExpression shown(QStringLiteral("^Page (\\d+) of (\\d+) printed$"));
    // A null window searches an empty list, which falls through to {-1, -1}; callers wait for
    // first >= 1 rather than checking for null.
    for (const QLabel* label : window ? window->findChildren<QLabel*>() : QList<QLabel*>()) {
        if (const auto match = shown.match(label->text()); match.hasMatch()) {
            return {match.captured(1).toInt(), match.captured(2).toInt()};
        }
    }
    return {-1, -1};
}

QPrintDialog* shownPrintDialog()
{
    // Returns the first visible top-level QPrintDialog, or null while none shows, so callers can
    // poll it inside waitFor.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(top); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The page as the preview shows it: its picture's size, and the room it is shown in.
struct ShownPage
{
    // Stays a default QSize, which counts as empty, when the preview has no scroll area or its
    // widget is not a label; keepsShape then reports false.
    QSize picture;
    // The scroll area's viewport: the room left for the page once any scroll bars are drawn.
    QSize room;
    bool scrollBars = false;
};

ShownPage shownPage(QWidget* preview)
{
    ShownPage shown;
    const auto areas = preview ? preview->findChildren<QScrollArea*>() : QList<QScrollArea*>();
    if (areas.isEmpty()) {
        return shown;
    }
    // Only the first scroll area found is measured; the preview is expected to hold one page view.
    const QScrollArea* area = areas.front();
    if (const auto* label = qobject_cast<const QLabel*>(area->widget())) {
        shown.picture = label->pixmap().size();
    }
    shown.room = area->viewport()->size();
    shown.scrollBars = area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
    return shown;
}

// The preview shows the sheet the chosen printer prints on.
QSizeF chosenPaper()
{
    // Measured in inches from the shared printer's page layout, so only the ratio of its sides
    // matters to keepsShape, not its units.
    return PrintSupport::instance().printer().pageLayout().fullRect(QPageLayout::Inch).size();
}

bool keepsShape(QSize picture, QSizeF paper)
{
    // The empty check comes first, so a zero height never reaches the division. The ratios must
    // agree within 0.01. A4 portrait at about 0.707 and Letter at about 0.773 are 0.066 apart, so
    // a page drawn in the wrong paper fails.
    return !picture.isEmpty() &&
           std::abs(double(picture.width()) / picture.height() - paper.width() / paper.height()) < 0.01;
}

bool keepsPaperShape(QSize picture)
{
    return keepsShape(picture, chosenPaper());
}

} // namespace

class Reports : public DesktopUser
{
protected:
    // 30,000 entries, eleven to a page: 2,728 pages, long enough to watch them go out.
    void seedManyEntries()
    {
        // 30000 / 11 = 2727.3, so the last page is partly filled and the report has 2,728 pages.
        std::vector<StoredEntry> entries(30000);
        for (size_t i = 0; i < entries.size(); ++i) {
            // Zero-padded to five digits, for example "Company 00042", so the entries sort by name
            // in numeric order.
            entries[i].company = QStringLiteral("Company %1").arg(i, 5, 10, QChar(u'0'));
            entries[i].product = QStringLiteral("Product %1").arg(i, 5, 10, QChar(u'0'));
            entries[i].password = QStringLiteral("secret-%1").arg(i);
        }
        seedEntries(entries);
    }

    // Print in the preview, then OK in the print dialog: the file it offers, named after the report.
    QFileInfo printToTheOfferedFile()
    {
        // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
        // returning void. On failure it returns an empty QFileInfo, which callers reject by
        // checking for an empty path.
        click(control(Preview, "Print"));
        QPrintDialog* dialog = nullptr;
        EXPECT_TRUE(waitFor([&] { return (dialog = shownPrintDialog()) != nullptr; }, "the print dialog shows"));
        auto* file = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
        if (!file || !buttons) {
            ADD_FAILURE() << "no file name or buttons in the print dialog";
            return QFileInfo();
        }
        // The offered name is read before OK is clicked, because the dialog and its line edit go
        // away afterwards.
        const QFileInfo offered(file->text());
        click(buttons->button(QDialogButtonBox::Ok));
        return offered;
    }

    // Order matters: the Report menu exists only once the program has started and its Browse
    // window has shown.
    void openReport(const QString& item)
    {
        startProgram();
        waitForWindow(Browse);
        chooseMenu("Report", item);
    }
};

TEST_F(Reports, PrintByCompanyGoesToAPdfFileWithoutAnyPrinter)
{
    // More pages than a report keeps laid out at once: the printer is given each in turn.
    std::vector<StoredEntry> entries;
    // Every sixth entry is marked noPrint, so 180 entries leave 150 printable ones. 150 / 11 =
    // 13.6, which rounds up to the 14 pages checked below.
    for (int i = 1; i <= 180; ++i) {
        StoredEntry entry;
        // Three-digit padding, for example "Company 007", keeps the report's company order the
        // same as i.
        entry.company = QStringLiteral("Company %1").arg(i, 3, 10, QChar(u'0'));
        entry.product = QStringLiteral("Product %1").arg(i);
        entry.password = QStringLiteral("secret-%1").arg(i);
        entry.noPrint = i % 6 == 0;
        entries.push_back(entry);
    }
    seedEntries(entries);
    openReport("Print by Company");
    click(control(Preview, "Print"));
    QPrintDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = shownPrintDialog()) != nullptr; }, "the print dialog shows"));
    // Nothing installed: the dialog offers a PDF file named after the report, in the working folder.
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    const QFileInfo offered(file->text());
    EXPECT_EQ(offered.fileName(), "Print by Company.pdf");
    // Both sides are canonicalised, so a symlinked temporary folder or a trailing "." still
    // compares equal.
    EXPECT_EQ(offered.absoluteDir().canonicalPath(), QDir(m_dir.filePath(".")).canonicalPath());
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    click(buttons->button(QDialogButtonBox::Ok));
    ASSERT_TRUE(waitForWindowGone(Preview)) << "printing closes the preview";
    // The file can still be growing after the preview closes, so this polls until it exists with
    // content rather than checking once.
    ASSERT_TRUE(waitFor([&] { return offered.exists() && offered.size() > 0; }, "the PDF file is written"));
    EXPECT_EQ(accessOf(offered.absoluteFilePath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "the printed passwords are the owner's alone";

    // 150 printable entries, eleven to a page; each printable one once, none of the others.
    const QString text = toolOutput("pdftotext", {offered.absoluteFilePath(), "-"});
    // pdftotext ends each page with a form feed, so counting them counts the pages.
    EXPECT_EQ(text.count(QChar(u'\f')), 14);
    EXPECT_TRUE(text.contains("Page 1") && text.contains("Page 14"));
    for (const StoredEntry& entry : entries) {
        // The word boundaries stop "secret-1" from matching inside "secret-10", because there is
        // no boundary between two digits. Each printable password must appear exactly once.
        EXPECT_EQ(text.count(QRegularExpression("\\b" + entry.password + "\\b")), entry.noPrint ? 0 : 1)
            << entry.password.toStdString();
    }
    EXPECT_TRUE(
        toolOutput("pdfinfo", {offered.absoluteFilePath()}).contains(QRegularExpression("Title: +Print by Company\n")));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

TEST_F(Reports, ALongPrintShowsHowFarItIsWhileTheWindowsAnswerAndCancelLeavesNoFile)
{
    seedManyEntries();
    openReport("Print by Product");
    QWidget* preview = waitForWindow(Preview);
    QFileInfo target = printToTheOfferedFile();
    ASSERT_FALSE(target.filePath().isEmpty());

    // A window says how far the pages are, and it moves on while the screen is redrawn.
    QWidget* printing = waitForWindow(Printing);
    // Keeps the first reading, so the next wait can require a page number beyond it. This shows
    // that printing moves on while the event loop keeps running.
    std::pair<int, int> first;
    ASSERT_TRUE(waitFor([&] { return (first = pagesPrinted(printing)).first >= 1; }, "the pages printed show"));
    EXPECT_EQ(first.second, 2728);
    ASSERT_TRUE(waitFor([&] { return pagesPrinted(printing).first > first.first; }, "more pages printed show"));
    auto* bar = printing->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(waitFor([&] { return bar->value() > bar->minimum(); }, "the bar moves"));
    // If the print had already reached page 2,728, the cancel below would prove nothing.
    EXPECT_LT(pagesPrinted(printing).first, 2728) << "too few pages to watch";

    click(control(Printing, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Printing));
    EXPECT_FALSE(target.exists()) << "a cancelled print leaves no file";
    // Cancelling must remove the partial output as well as the named file; no file with "pdf" or
    // "Print" in its name may remain in the working folder.
    EXPECT_EQ(printFilesIn(m_dir.filePath(".")), QStringList()) << "nor a part of one";
    // The preview is still there and answers.
    ASSERT_TRUE(waitFor([&] { return activeCaption() == Preview; }, "the preview is active again"));
    // Turning to the next page shows that the preview still answers input after the cancelled
    // print.
    click(control(Preview, "Next"));
    ASSERT_TRUE(waitFor(
        [&] {
            for (const QLabel* label : preview->findChildren<QLabel*>()) {
                if (label->text() == "Page 2 of 2728") {
                    return true;
                }
            }
            return false;
        },
        "Next shows the second page"));

    // Printed to its end, the file holds every page, the owner's alone, and nothing else is left.
    target = printToTheOfferedFile();
    // Printing all 2,728 pages takes longer than the default wait, so the timeout is raised to two
    // minutes; the preview closing marks the end.
    ASSERT_TRUE(waitFor([&] { return findWindow(Preview) == nullptr; }, "the print ends", 120000));
    EXPECT_TRUE(target.exists());
    EXPECT_TRUE(toolOutput("pdfinfo", {target.absoluteFilePath()}).contains(QRegularExpression("Pages: +2728\n")));
    EXPECT_EQ(accessOf(target.absoluteFilePath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Exactly one print file may remain, the finished PDF, with no leftover parts beside it.
    EXPECT_EQ(printFilesIn(m_dir.filePath(".")), QStringList(target.fileName()));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

TEST_F(Reports, EscapeStopsALongPrintAsCancelDoes)
{
    seedManyEntries();
    openReport("Print by Product");
    const QFileInfo target = printToTheOfferedFile();
    ASSERT_FALSE(target.filePath().isEmpty());
    QWidget* printing = waitForWindow(Printing);
    ASSERT_TRUE(waitFor([&] { return pagesPrinted(printing).first >= 1; }, "the pages printed show"));
    // Escape is sent to the active window, so this waits until the printing window has the focus.
    ASSERT_TRUE(waitFor([&] { return activeCaption() == Printing; }, "the printing window is active"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Printing));
    EXPECT_FALSE(target.exists());
    EXPECT_EQ(printFilesIn(m_dir.filePath(".")), QStringList());
    ASSERT_TRUE(waitFor([&] { return activeCaption() == Preview; }, "the preview is active again"));
    click(control(Preview, "Close"));
    ASSERT_TRUE(waitForWindowGone(Preview));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

TEST_F(Reports, ThePreviewKeepsThePageShapeAtEveryZoom)
{
    std::vector<StoredEntry> entries(3);
    entries[0].company = QStringLiteral("Acme");
    entries[1].company = QStringLiteral("Beta");
    entries[2].company = QStringLiteral("Gamma");
    seedEntries(entries);
    openReport("Print by Product");
    QWidget* preview = waitForWindow(Preview);
    // Maximised at page width: the page fills the preview across, less a scroll bar's room.
    ASSERT_TRUE(waitFor(
        [&] {
            const ShownPage page = shownPage(preview);
            // A viewport wider than 1000 px shows the preview is maximised. The picture must be
            // within 30 px of the viewport width less 24. For a 1900 px viewport that means
            // between 1847 and 1905 px, exclusive.
            return keepsPaperShape(page.picture) && page.room.width() > 1000 &&
                   std::abs(page.picture.width() - (page.room.width() - 24)) < 30;
        },
        "the page fills the maximised preview's width"));
    EXPECT_TRUE(shownPage(preview).scrollBars) << "a page wider than tall does not fit the screen";

    QSize before = shownPage(preview).picture;
    int steps = 0;
    // Zooms in until the button disables. Each step must give a wider picture than the last, and
    // `before` is updated after each step so growth is always measured step to step.
    while (control(Preview, "Zoom In")->isEnabled()) {
        click(control(Preview, "Zoom In"));
        ASSERT_TRUE(waitFor([&] { return shownPage(preview).picture.width() > before.width(); },
                            "Zoom In gives a larger page"));
        before = shownPage(preview).picture;
        EXPECT_TRUE(keepsPaperShape(before)) << before.width() << "x" << before.height();
        ++steps;
    }
    // At least two zoom-in steps are required before zooming out starts; steps keeps counting
    // during zoom-out, but only this check reads it.
    EXPECT_GE(steps, 2);
    while (control(Preview, "Zoom Out")->isEnabled()) {
        click(control(Preview, "Zoom Out"));
        ASSERT_TRUE(waitFor([&] { return shownPage(preview).picture.width() < before.width(); },
                            "Zoom Out gives a smaller page"));
        before = shownPage(preview).picture;
        EXPECT_TRUE(keepsPaperShape(before)) << before.width() << "x" << before.height();
        ++steps;
    }
    // The smallest is the whole page: it fits, without scroll bars.
    const ShownPage whole = shownPage(preview);
    // After the last zoom-out the whole page must fit the viewport's height with no scroll bars.
    EXPECT_LE(whole.picture.height(), whole.room.height());
    EXPECT_FALSE(whole.scrollBars);
    click(control(Preview, "Close"));
    ASSERT_TRUE(waitForWindowGone(Preview));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

// A4 and Letter differ in shape: the preview follows the paper the printer was set to, not Letter.
TEST_F(Reports, ThePreviewShowsThePageOnThePrintersPaper)
{
    std::vector<StoredEntry> entries(1);
    entries[0].company = QStringLiteral("Acme");
    seedEntries(entries);
    startProgram();
    waitForWindow(Browse);
    for (const auto size : {QPageSize::A4, QPageSize::Letter}) {
        // Sets the paper on the shared printer before each preview opens, so each report is laid
        // out on the size just chosen.
        PrintSupport::instance().printer().setPageSize(QPageSize(size));
        chooseMenu("Report", "Print by Product");
        QWidget* preview = waitForWindow(Preview);
        ASSERT_TRUE(waitFor([&] { return !shownPage(preview).picture.isEmpty(); }, "the preview shows a page"));
        const QSize picture = shownPage(preview).picture;
        // Compared with the paper's portrait size in inches, so A4 must show about 0.707 wide to
        // tall and Letter about 0.773.
        EXPECT_TRUE(keepsShape(picture, QPageSize(size).size(QPageSize::Inch)))
            << QPageSize(size).name().toStdString() << ": " << picture.width() << "x" << picture.height();
        click(control(Preview, "Close"));
        ASSERT_TRUE(waitForWindowGone(Preview));
    }
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

TEST_F(Reports, TheFirstPageShowsWhileThePagesAreCountedAndHomeAndEndTurnToTheEnds)
{
    // 2,000 entries, eleven to a page: 182 pages.
    std::vector<StoredEntry> entries;
    for (int i = 0; i < 2000; ++i) {
        StoredEntry entry;
        entry.company = QStringLiteral("Acme Holdings %1").arg(i, 4, 10, QChar(u'0'));
        entry.product = QStringLiteral("Product %1").arg(i);
        entry.password = QStringLiteral("secret-%1").arg(i);
        entry.notes = QStringLiteral("renew in May");
        entries.push_back(entry);
    }
    seedEntries(entries);
    openReport("Print by Company");
    QPoint shownAt;
    QSizeF unit; // pixels per unit of the window
    ASSERT_TRUE(waitFor(
        [&] {
            // While the progress window exists, each poll records its position and its pixels per
            // unit, so the last values seen before it closes are kept for the checks at the end.
            if (QWidget* progress = findWindow(Progress)) {
                EXPECT_NE(progress->findChild<QProgressBar*>(), nullptr);
                shownAt = progress->geometry().topLeft(); // a window of its own is placed by its client area
                unit = QSizeF(progress->width() / 142.0, progress->height() / 62.0); // its size in units
            }
            return findWindow(Preview) != nullptr;
        },
        "the preview shows"));
    EXPECT_EQ(findWindow(Progress), nullptr) << "the progress window goes when the first page shows";
    QWidget* preview = waitForWindow(Preview);
    // Returns the first label starting "Page ", or an empty string if there is none, so the waits
    // below can poll it.
    const auto pageText = [&] {
        for (const QLabel* label : preview->findChildren<QLabel*>()) {
            if (label->text().startsWith("Page ")) {
                return label->text();
            }
        }
        return QString();
    };
    // The count reaches 182 (2000 / 11 = 181.8, rounded up) only once every page is laid out.
    ASSERT_TRUE(waitFor([&] { return pageText() == "Page 1 of 182"; }, "every page is counted"));
    EXPECT_TRUE(control(Preview, "Next")->isEnabled());

    // End goes to the last page, Home back to the first.
    ASSERT_TRUE(waitFor([&] { return activeCaption() == Preview; }, "the preview is active"));
    press(Qt::Key_End);
    ASSERT_TRUE(waitFor([&] { return pageText() == "Page 182 of 182"; }, "End shows the last page"));
    // On the last page the Next button must be disabled.
    EXPECT_FALSE(control(Preview, "Next")->isEnabled());
    press(Qt::Key_Home);
    ASSERT_TRUE(waitFor([&] { return pageText() == "Page 1 of 182"; }, "Home shows the first page"));
    // Alt+N and Alt+V are Next and Previous; P is Print's alone.
    press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return pageText() == "Page 2 of 182"; }, "Alt+N shows the second page"));
    press(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return pageText() == "Page 1 of 182"; }, "Alt+V shows the first page"));
    click(control(Preview, "Next"));
    ASSERT_TRUE(waitFor([&] { return pageText() == "Page 2 of 182"; }, "Next shows the second page"));
    click(control(Preview, "Previous"));
    ASSERT_TRUE(waitFor([&] { return pageText() == "Page 1 of 182"; }, "Previous shows the first page"));
    click(control(Preview, "Close"));
    ASSERT_TRUE(waitForWindowGone(Preview));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    // The progress window's place is kept where it was shown.
    ASSERT_FALSE(unit.isEmpty());
    // The stored position is in window units. Multiplying by pixels per unit gives the on-screen
    // x, which may differ by up to two units in pixels.
    EXPECT_NEAR(ini("printbycompany", "XPos").toInt() * unit.width(), shownAt.x(), 2 * unit.width());
    EXPECT_NEAR(ini("printbycompany", "YPos").toInt() * unit.height(), shownAt.y(), 2 * unit.height());
}

TEST_F(Reports, ThePrinterChosenInPrintSetupHoldsForThePrintsThatFollow)
{
    std::vector<StoredEntry> entries(2);
    entries[0].company = QStringLiteral("Acme");
    entries[0].password = QStringLiteral("rocket-fuel");
    entries[1].company = QStringLiteral("Beta");
    entries[1].password = QStringLiteral("mail-box");
    seedEntries(entries);
    startProgram();
    waitForWindow(Browse);
    chooseMenu("File", "Print Setup ...");
    QPrintDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = shownPrintDialog()) != nullptr; }, "the print set-up shows"));
    EXPECT_EQ(dialog->windowTitle(), "Print Setup");
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    // Ctrl+A selects the offered name, so the typed path replaces it instead of being appended.
    click(file);
    press(Qt::Key_A, Qt::ControlModifier);
    const QString chosen = m_dir.filePath("chosen.pdf");
    type(chosen);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // The button must read OK rather than Print, since the set-up only chooses a printer;
    // withoutMnemonic strips the accelerator mark first.
    EXPECT_EQ(withoutMnemonic(buttons->button(QDialogButtonBox::Ok)->text()), "OK") << "the set-up prints nothing";
    click(buttons->button(QDialogButtonBox::Ok));
    ASSERT_TRUE(waitFor([&] { return shownPrintDialog() == nullptr; }, "the print set-up closes"));
    // Closing the set-up must not create the chosen file.
    EXPECT_FALSE(QFile::exists(chosen));

    chooseMenu("Report", "Print by Product");
    click(control(Preview, "Print"));
    ASSERT_TRUE(waitFor([&] { return (dialog = shownPrintDialog()) != nullptr; }, "the print dialog shows"));
    file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    // The later print dialog must offer the file chosen in the set-up instead of a name taken from
    // the report.
    EXPECT_EQ(file->text(), chosen);
    buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    click(buttons->button(QDialogButtonBox::Ok));
    ASSERT_TRUE(waitForWindowGone(Preview));
    ASSERT_TRUE(waitFor([&] { return QFileInfo(chosen).size() > 0; }, "the chosen PDF file is written"));
    const QString text = toolOutput("pdftotext", {chosen, "-"});
    // Both seeded passwords must reach the chosen PDF file.
    EXPECT_TRUE(text.contains("rocket-fuel") && text.contains("mail-box"));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}
