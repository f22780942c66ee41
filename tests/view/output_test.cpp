// What leaves the program: pages to a PDF file, and texts to and from the desktop's clipboard.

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
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The pages' texts and the document's title, as a reader of the file sees them.
QString pdfText(const QString& path, const QString& tool = QStringLiteral("pdftotext"))
{
    QProcess process;
    process.start(tool,
                  tool == QLatin1String("pdftotext") ? QStringList{path, QStringLiteral("-")} : QStringList{path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

PrintSupport::Document threePages(QStringList* drawn = nullptr)
{
    PrintSupport::Document document;
    document.pageCount = 3;
    document.jobName = QStringLiteral("ReportbyCompany");
    document.title = QStringLiteral("Print by Company");
    document.paint = [drawn](QPainter& painter, int page, double dpi) {
        // An inch in from the paper's corner.
        painter.drawText(QPointF(dpi, dpi), QStringLiteral("Sheet %1").arg(page));
        if (drawn) {
            *drawn << QStringLiteral("%1@%2").arg(page).arg(dpi);
        }
    };
    return document;
}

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
    QPrinter& printer = PrintSupport::instance().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    printer.setPrintRange(QPrinter::AllPages);
}

} // namespace

TEST(PrintSupport, PrintsEveryPageToThePdfFileTitledAsTheUserKnowsTheReport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("report.pdf");
    QPrinter& printer = PrintSupport::instance().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QStringList drawn;
    QString error;
    const bool printed = PrintSupport::instance().printPages(threePages(&drawn), &error);
    forgetChoice();
    ASSERT_TRUE(printed) << error.toStdString();
    EXPECT_EQ(drawn.size(), 3);
    const QString text = pdfText(path);
    for (const char* page : {"Sheet 1", "Sheet 2", "Sheet 3"}) {
        EXPECT_TRUE(text.contains(page)) << page;
    }
    EXPECT_EQ(text.count(QChar(u'\f')), 3); // one form feed a page
    EXPECT_TRUE(pdfText(path, QStringLiteral("pdfinfo")).contains(QRegularExpression("Title: +Print by Company\n")));
}

TEST(PrintSupport, SaysWhatIsMissingWhenThePagesCannotGoOut)
{
    QTemporaryDir dir;
    QPrinter& printer = PrintSupport::instance().printer();
    struct Case
    {
        QPrinter::OutputFormat format;
        QString file;
        QString error;
    } cases[] = {
        {QPrinter::PdfFormat, QString(),
         "No PDF file was named: choose \"Print to File (PDF)\" and a file in the print dialog"},
        {QPrinter::PdfFormat, dir.filePath("gone/report.pdf"),
         "The folder " + dir.filePath("gone") + " does not exist, so the file report.pdf cannot be written"},
    };
    for (const Case& c : cases) {
        printer.setOutputFormat(c.format);
        printer.setOutputFileName(c.file);
        QString error;
        EXPECT_FALSE(PrintSupport::instance().printPages(threePages(), &error));
        EXPECT_EQ(error, c.error);
    }
    forgetChoice();
    QString error;
    PrintSupport::Document none = threePages();
    none.pageCount = 0;
    EXPECT_FALSE(PrintSupport::instance().printPages(none, &error));
    EXPECT_EQ(error, "There is nothing to print");
}

TEST(PrintSupport, PrintingAsksInTheDesktopsDialogAndWithoutAPrinterOffersAPdfFile)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    forgetChoice();
    std::optional<std::pair<bool, QString>> answer;
    PrintSupport::instance().print(
        nullptr, threePages(), [&](bool printed, const QString& error) { answer = std::make_pair(printed, error); });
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
    EXPECT_TRUE(answer->first) << answer->second.toStdString();
    EXPECT_TRUE(pdfText(offered).contains("Sheet 3"));

    // Cancelled: nothing printed, and nothing to say.
    answer.reset();
    PrintSupport::instance().print(
        nullptr, threePages(), [&](bool printed, const QString& error) { answer = std::make_pair(printed, error); });
    dialog = shownPrintDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    ASSERT_TRUE(ViewFixture::waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::make_pair(false, QString()));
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
    file->setText(dir.filePath("chosen.pdf"));
    dialog->accept();
    EXPECT_TRUE(ViewFixture::waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_EQ(PrintSupport::instance().printer().outputFileName(), dir.filePath("chosen.pdf"));
    EXPECT_FALSE(QFile::exists(dir.filePath("chosen.pdf"))); // choosing prints nothing
    // Printing later offers the same choice.
    std::optional<std::pair<bool, QString>> printed;
    PrintSupport::instance().print(nullptr, threePages(),
                                   [&](bool done, const QString& error) { printed = std::make_pair(done, error); });
    dialog = shownPrintDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text(), dir.filePath("chosen.pdf"));
    dialog->accept();
    ASSERT_TRUE(ViewFixture::waitFor([&] { return printed.has_value(); }));
    EXPECT_TRUE(printed->first) << printed->second.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("chosen.pdf")));
    forgetChoice();
}

TEST(ClipboardBridge, JoinsTheProgramsClipboardToTheDesktopsBothWays)
{
    QtView view;
    view.install();
    QClipboard* desktop = QApplication::clipboard();

    SetClipboardText(QStringLiteral("s3cret   "));
    EXPECT_TRUE(ViewFixture::waitFor([&] { return desktop->text() == "s3cret"; }));

    desktop->setText(QStringLiteral("from another program"));
    EXPECT_EQ(GetClipboardContents(), "from another program");

    // Wiping empties the desktop's clipboard, and its selection where there is one.
    SetClipboardText(QStringLiteral("s3cret"));
    SetClipboardText(QString());
    EXPECT_TRUE(ViewFixture::waitFor([&] {
        return desktop->text().isEmpty() &&
               (!desktop->supportsSelection() || desktop->text(QClipboard::Selection).isEmpty());
    }));
    EXPECT_TRUE(GetClipboardContents().trimmed().isEmpty());
    view.uninstall();
}

TEST(HelpWindow, ShowsTheHelpPageAskedFor)
{
    QTemporaryDir dir;
    QFile page(dir.filePath("backup.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Backup</title></head><body><h1>Backing up</h1></body></html>");
    page.close();
    HelpWindow help;
    help.showHelpPage(QUrl::fromLocalFile(page.fileName()));
    ASSERT_NE(help.browser(), nullptr);
    EXPECT_TRUE(help.browser()->isVisible());
    EXPECT_EQ(help.window()->windowTitle(), "Backup");
    EXPECT_TRUE(help.browser()->toPlainText().contains("Backing up"));
}
