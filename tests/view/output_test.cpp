// What leaves the program: pages to a PDF file, and texts to and from the desktop's clipboard.

#include "platform/runtime/clipboard.h"
#include "platform/view/helpwindow.h"
#include "platform/view/printsupport.h"
#include "platform/view/qtview.h"
#include "viewfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <optional>

TEST(PrintSupport, PrintsEveryPageToAPdfInThousandthsOfAnInch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("report.pdf");
    PrintSupport& support = PrintSupport::instance();
    support.setPdfOutput(path);
    std::vector<QRectF> pageRects;
    QString error;
    const bool printed = support.printPages(
        3,
        [&](QPainter& painter, int page, const QRectF& pageRect) {
            pageRects.push_back(pageRect);
            painter.drawText(QPointF(1000, 1000), QStringLiteral("Page %1").arg(page));
        },
        QStringLiteral("PrintbyProduct"), &error);
    support.setPdfOutput(QString());
    ASSERT_TRUE(printed) << error.toStdString();
    ASSERT_EQ(pageRects.size(), 3u);
    // A Letter or A4 page, less its margins: about 7-8 inches wide and 10-11 high.
    EXPECT_GT(pageRects[0].width(), 7000);
    EXPECT_LT(pageRects[0].width(), 8500);
    EXPECT_GT(pageRects[0].height(), 9500);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    EXPECT_EQ(content.count("/Type /Page\n") + content.count("/Type /Page\r") + content.count("/Type /Page "), 3);
}

TEST(PrintSupport, NothingToPrintIsReportedNotPrinted)
{
    QString error;
    EXPECT_FALSE(PrintSupport::instance().printPages(
        0, [](QPainter&, int, const QRectF&) {}, "empty", &error));
    EXPECT_FALSE(error.isEmpty());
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

TEST(PrintSupport, SetUpDialogOpensWithoutANestedLoopAndReportsItsAnswer)
{
    std::optional<bool> answer;
    PrintSupport::instance().showSetupDialog(nullptr, [&](bool accepted) { answer = accepted; });
    QDialog* dialog = nullptr;
    ASSERT_TRUE(ViewFixture::waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<QPageSetupDialog*>(top); candidate && candidate->isVisible()) {
                dialog = candidate;
            }
        }
        return dialog != nullptr;
    }));
    EXPECT_FALSE(answer.has_value()); // the call came back while the dialog is open
    dialog->reject();
    EXPECT_TRUE(ViewFixture::waitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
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
    EXPECT_EQ(help.browser()->windowTitle(), "Backup");
    EXPECT_TRUE(help.browser()->toPlainText().contains("Backing up"));
}
