// The shipped help pages as the help window shows them: their look comes from the one style sheet
// they link, at whatever depth the page lies.

#include "platform/view/helpwindow.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QString helpFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../resources/help/";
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

} // namespace
