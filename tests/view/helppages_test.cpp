// The shipped help pages as the help window shows them: their look comes from the one style sheet
// they link, at whatever depth the page lies.

#include "platform/host/resourcefolder.h"
#include "platform/view/helpwindow.h"

#include <QAccessible>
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
    EXPECT_EQ(help.window()->parentWidget(), &modal);
    EXPECT_TRUE(help.window()->isWindow());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(help.window()->windowTitle(), "Passwords help: contents");

    // The first link by keyboard, as a click would follow it.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_TRUE(browser->source().path().endsWith("finding-your-passwords.html"))
        << browser->source().toString().toStdString();
    EXPECT_EQ(help.window()->windowTitle(), browser->documentTitle());
    EXPECT_NE(help.window()->windowTitle(), "Passwords help: contents");

    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_FALSE(help.window()->isVisible());

    // Without a modal window it is a window of its own again.
    modal.hide();
    help.showHelpPage(QUrl::fromLocalFile(helpFolder() + "pwhelp2/backup.html"));
    EXPECT_EQ(help.window()->parentWidget(), nullptr);
    EXPECT_TRUE(help.window()->isVisible());
}

} // namespace

namespace {

// The help as a screen reader reads it: a window named by the page's title that holds the page as a
// read-only document whose text can be read.
TEST(HelpWindow, IsAWindowNamedByItsPageThatHoldsThePageAsAReadOnlyDocument)
{
    HelpWindow help;
    help.showHelpPage(QUrl::fromLocalFile(helpFolder() + "pwhelp2/backup.html"));
    ASSERT_NE(help.browser(), nullptr);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(help.window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Backup");
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(help.browser());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->role(), QAccessible::Document);
    EXPECT_TRUE(page->state().readOnly);
    EXPECT_TRUE(page->state().multiLine);
    EXPECT_EQ(page->text(QAccessible::Name), "Backup");
    ASSERT_NE(page->textInterface(), nullptr);
    EXPECT_TRUE(
        page->textInterface()->text(0, page->textInterface()->characterCount()).contains("copies your data file"));
    EXPECT_EQ(window->indexOfChild(page), 0) << "the page lies in its window";
    for (int i = 0; i < page->childCount(); ++i) {
        EXPECT_NE(page->child(i)->object(), help.browser()->viewport()) << "an unnamed filler that takes the focus";
    }
}

} // namespace
