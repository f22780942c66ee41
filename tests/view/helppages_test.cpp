// The shipped help pages as the help window shows them: their look comes from the one style sheet
// they link, at whatever depth the page lies.

#include "platform/host/resourcefolder.h"
#include "platform/view/helpwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString helpFolder()
{
    return programResourceFolder() + "/help/"; // the checkout's own
}

// The colour the heading's text is drawn in; invalid when the page has no such block.
QColor headingColour(const QTextDocument& document, const QString& heading)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == heading && block.begin() != block.end()) {
            return block.begin().fragment().charFormat().foreground().color();
        }
    }
    return {};
}

TEST(HelpPages, ShowTheirHeadingsInTheStyleSheetsColour)
{
    const struct
    {
        const char* page;
        const char* heading;
    } pages[] = {
        {"pwhelp2/backup.html", "Backup"},
        {"pwhelp/index.html", "The record form"},
        {"pwhelp2/kvw-password/finding-your-passwords.html", "Finding your passwords"},
    };
    for (const auto& [page, heading] : pages) {
        SCOPED_TRACE(page);
        HelpWindow help;
        help.showHelpPage(QUrl::fromLocalFile(helpFolder() + page));
        ASSERT_NE(help.browser(), nullptr);
        EXPECT_EQ(headingColour(*help.browser()->document(), heading), QColor(0x1c, 0x4f, 0x86));
    }
}

TEST(HelpWindow, OverAModalWindowItIsItsChildFollowsLinksWithTheirTitlesAndEscClosesIt)
{
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    HelpWindow help;
    help.showHelpPage(QUrl::fromLocalFile(helpFolder() + "pwhelp2/index.html"));
    QTextBrowser* browser = help.browser();
    ASSERT_NE(browser, nullptr);
    // A window the modality does not block: one the modal window owns.
    EXPECT_EQ(browser->parentWidget(), &modal);
    EXPECT_TRUE(browser->isWindow());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), "Passwords help: contents");

    // The first link by keyboard, as a click would follow it.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_TRUE(browser->source().path().endsWith("finding-your-passwords.html"))
        << browser->source().toString().toStdString();
    EXPECT_EQ(browser->windowTitle(), browser->documentTitle());
    EXPECT_NE(browser->windowTitle(), "Passwords help: contents");

    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_FALSE(browser->isVisible());

    // Without a modal window it is a window of its own again.
    modal.hide();
    help.showHelpPage(QUrl::fromLocalFile(helpFolder() + "pwhelp2/backup.html"));
    EXPECT_EQ(help.browser()->parentWidget(), nullptr);
    EXPECT_TRUE(help.browser()->isVisible());
}

} // namespace
