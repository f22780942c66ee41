// What leaves the program: pages to a PDF file, and texts to and from the desktop's clipboard.

#include "platform/runtime/clipboard.h"
#include "platform/view/printsupport.h"
#include "platform/view/qtview.h"
#include "viewfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
