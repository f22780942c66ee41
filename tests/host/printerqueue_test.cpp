// Handing finished pages to the print system.
#include "platform/host/printerqueue.h"
#include "printers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// With CUPS_SERVER pointed at a socket path in an empty temporary folder, SendToPrinter returns
// false. It fills the error with the printer's name and a reason after the fixed prefix.
TEST(PrinterQueue, APrintSystemThatCannotBeReachedTakesNoJobAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No print system answers on this socket.
    const QByteArray before = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", dir.filePath("no-cups.sock").toLocal8Bit());
    QString error;
    const bool sent = SendToPrinter(QStringLiteral("Office/duplex"), dir.filePath("pages.pdf"),
                                    QStringLiteral("PrintbyProduct"), {{"media", "A4"}}, &error);
    // Restores the earlier CUPS_SERVER, or unsets it when it came back null, before any check
    // runs.
    before.isNull() ? qunsetenv("CUPS_SERVER") : qputenv("CUPS_SERVER", before);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(error.startsWith("The printer \"Office/duplex\" did not take the pages: ")) << error.toStdString();
    EXPECT_GT(error.size(), QStringLiteral("The printer \"Office/duplex\" did not take the pages: ").size());
}
