// What leaves the program: where printed pages go, and texts to and from the desktop's clipboard.

#include "platform/runtime/clipboard.h"
#include "platform/view/helpwindow.h"
#include "platform/view/printsupport.h"
#include "platform/view/qtview.h"
#include "viewfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Builds a fresh three-page document each call. Its title is what the dialog turns into the
// offered file name "Print by Company.pdf" when no file has been chosen.
PrintSupport::Document threePages()
{
    PrintSupport::Document document;
    document.pageCount = 3;
    document.jobName = QStringLiteral("ReportbyCompany");
    document.title = QStringLiteral("Print by Company");
    return document;
}

// What the dialog answered.
struct Answer
{
    // The dialog's three callback arguments, kept as they arrived.
    bool accepted = false;
    PrintSupport::Choice choice;
    QString error;
};

// Returns a callback that fills *answer when the dialog closes. Until then the optional stays
// empty, so a test can see that ask() came back before any answer. The pointed-to optional must
// outlive the dialog.
PrintSupport::Answer keep(std::optional<Answer>* answer)
{
    return [answer](bool accepted, const PrintSupport::Choice& choice, const QString& error) {
        *answer = Answer{accepted, choice, error};
    };
}

// ask() and showSetupDialog() return before the dialog shows, so this polls openDialog() until one
// is visible. On a timeout, EXPECT_TRUE records the failure and the last value seen is returned,
// which callers check against nullptr.
QPrintDialog* shownPrintDialog()
{
    QPrintDialog* dialog = nullptr;
    EXPECT_TRUE(ViewFixture::waitFor([&] {
        dialog = PrintSupport::instance().openDialog();
        return dialog && dialog->isVisible();
    }));
    return dialog;
}

// The run's printer back to "Print to File (PDF)" with no file, as with no printer installed.
void forgetChoice()
{
    // The printer belongs to the one PrintSupport instance for the whole run. Tests reset it so a
    // file name or page range chosen in one test does not carry into the next.
    QPrinter& printer = PrintSupport::instance().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    printer.setPrintRange(QPrinter::AllPages);
}

} // namespace

TEST(PrintSupport, TheChoiceNamesThePdfFileThePagesAndThePaper)
{
    QPrinter& printer = PrintSupport::instance().printer();
    // The layout is saved here so that the A4 paper set below can be undone afterwards.
    const QPageLayout before = printer.pageLayout();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/somewhere/report.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 9);
    PrintSupport::Choice choice;
    QString error;
    const bool usable = PrintSupport::instance().choice(threePages(), &choice, &error);
    // The shared printer is restored before the ASSERT, because a failing ASSERT returns at once
    // and would leave A4 and a page range for later tests.
    forgetChoice();
    printer.setPageLayout(before);
    ASSERT_TRUE(usable) << error.toStdString();
    EXPECT_EQ(choice.pdfFile, "/somewhere/report.pdf");
    EXPECT_TRUE(choice.printer.isEmpty());
    // The range ends with the document.
    EXPECT_EQ(choice.firstPage, 2);
    // The range asked was 2 to 9, but the document has 3 pages, so the last page is clamped from 9
    // to 3.
    EXPECT_EQ(choice.lastPage, 3);
    // A4 is 210 × 297 mm, which is about 8.27 × 11.69 inches.
    EXPECT_NEAR(choice.paperInches.width(), 8.27, 0.01);
    EXPECT_NEAR(choice.paperInches.height(), 11.69, 0.01);
}

TEST(PrintSupport, SaysWhatIsMissingWhenThePagesCannotGoOut)
{
    QPrinter& printer = PrintSupport::instance().printer();
    // PDF output with no file name is the state the first error describes.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    PrintSupport::Choice choice;
    QString error;
    EXPECT_FALSE(PrintSupport::instance().choice(threePages(), &choice, &error));
    EXPECT_EQ(error, "No PDF file was named: choose \"Print to File (PDF)\" and a file in the print dialog");
    forgetChoice();
    PrintSupport::Document none = threePages();
    // With zero pages the answer is a different error, even though forgetChoice() left the file
    // name empty again.
    none.pageCount = 0;
    EXPECT_FALSE(PrintSupport::instance().choice(none, &choice, &error));
    EXPECT_EQ(error, "There is nothing to print");
}

TEST(PrintSupport, PrintingAsksInTheDesktopsDialogAndWithoutAPrinterOffersAPdfFile)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // With the working folder set to the temporary one, the offered PDF path lands in a folder the
    // test owns. The QTemporaryDir removes that folder when it goes out of scope.
    QDir::setCurrent(dir.path());
    forgetChoice();
    std::optional<Answer> answer;
    PrintSupport::instance().ask(nullptr, threePages(), keep(&answer));
    QPrintDialog* dialog = shownPrintDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(answer.has_value()); // the call came back while the dialog is open
    // Nothing installed: the file named after the report, in the working folder.
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    const QString offered = QDir(dir.path()).absoluteFilePath("Print by Company.pdf");
    EXPECT_EQ(file->text(), offered);
    dialog->accept();
    ASSERT_TRUE(ViewFixture::waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->accepted);
    EXPECT_EQ(answer->error, QString());
    EXPECT_EQ(answer->choice.pdfFile, offered);
    // Accepting only records the choice; the file is not written.
    EXPECT_FALSE(QFile::exists(offered)) << "whoever asked draws the pages";

    // Cancelled: nothing chosen, and nothing to say.
    answer.reset();
    PrintSupport::instance().ask(nullptr, threePages(), keep(&answer));
    dialog = shownPrintDialog();
    ASSERT_NE(dialog, nullptr);
    // Rejecting reports accepted as false with an empty error.
    dialog->reject();
    ASSERT_TRUE(ViewFixture::waitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->accepted);
    EXPECT_EQ(answer->error, QString());
    QDir::setCurrent(previous);
    forgetChoice();
}

TEST(PrintSupport, PrintSetupIsTheDesktopsDialogAndItsChoiceHolds)
{
    QTemporaryDir dir;
    forgetChoice();
    std::optional<bool> answer;
    PrintSupport::instance().showSetupDialog(nullptr, [&](bool accepted) { answer = accepted; });
    QPrintDialog* dialog = shownPrintDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(answer.has_value()); // the call came back while the dialog is open
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    // The path typed into the setup dialog is kept on the shared printer when the dialog is
    // accepted, as the next check shows.
    file->setText(dir.filePath("chosen.pdf"));
    dialog->accept();
    EXPECT_TRUE(ViewFixture::waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(PrintSupport::instance().printer().outputFileName(), dir.filePath("chosen.pdf"));
    EXPECT_FALSE(QFile::exists(dir.filePath("chosen.pdf"))); // choosing prints nothing
    // Printing later offers the same choice.
    std::optional<Answer> printed;
    PrintSupport::instance().ask(nullptr, threePages(), keep(&printed));
    dialog = shownPrintDialog();
    ASSERT_NE(dialog, nullptr);
    // The print dialog opened later shows the file chosen in setup, because both dialogs read the
    // same printer.
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text(), dir.filePath("chosen.pdf"));
    dialog->accept();
    ASSERT_TRUE(ViewFixture::waitFor([&] { return printed.has_value(); }));
    EXPECT_TRUE(printed->accepted) << printed->error.toStdString();
    EXPECT_EQ(printed->choice.pdfFile, dir.filePath("chosen.pdf"));
    forgetChoice();
}

TEST(ClipboardBridge, JoinsTheProgramsClipboardToTheDesktopsBothWays)
{
    QtView view;
    view.install();
    QClipboard* desktop = QApplication::clipboard();

    // The trailing blanks do not reach the desktop; the wait below expects the text without them.
    SetClipboardText(QStringLiteral("s3cret   "));
    EXPECT_TRUE(ViewFixture::waitFor([&] { return desktop->text() == "s3cret"; }));

    desktop->setText(QStringLiteral("from another program"));
    // Reading back from the desktop is checked at once, with no wait.
    EXPECT_EQ(GetClipboardContents(), "from another program");

    // Wiping empties the desktop's clipboard, and its selection where there is one.
    SetClipboardText(QStringLiteral("s3cret"));
    // Setting an empty text is how a wipe is asked for; a non-empty text is set first so the wipe
    // has something to clear.
    SetClipboardText(QString());
    EXPECT_TRUE(ViewFixture::waitFor([&] {
        return desktop->text().isEmpty() &&
               (!desktop->supportsSelection() || desktop->text(QClipboard::Selection).isEmpty());
    }));
    // The program side is only required to hold blanks at most.
    EXPECT_TRUE(GetClipboardContents().trimmed().isEmpty());
    view.uninstall();
}

TEST(HelpWindow, ShowsTheHelpPageAskedFor)
{
    QTemporaryDir dir;
    QFile page(dir.filePath("backup.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The page is written to the temporary folder; its title is what the help window is expected
    // to show as the window title.
    page.write("<html><head><title>Backup</title></head><body><h1>Backing up</h1></body></html>");
    page.close();
    HelpWindow help;
    help.showHelpPage(QUrl::fromLocalFile(page.fileName()));
    ASSERT_NE(help.browser(), nullptr);
    EXPECT_TRUE(help.browser()->isVisible());
    EXPECT_EQ(help.window()->windowTitle(), "Backup");
    EXPECT_TRUE(help.browser()->toPlainText().contains("Backing up"));
}
