#include "host/printers.h"
#include "platform/host/desktophost.h"
#include "platform/host/helppages.h"
#include "platform/host/helpviewer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(HelpPages, ATopicNamesItsPageInLowerCaseWithDashes)
{
    // Names are lowercased and backslashes become slashes. Runs of spaces and punctuation collapse
    // to single dashes and are trimmed, .htm or .html in any case ends as .html, and .. parts are
    // dropped. A topic that ends up empty, such as "...", gives index.html.
    const std::pair<const char*, const char*> cases[] = {
        {"security", "security.html"},
        {"Backup", "backup.html"},
        {"MakePW Button", "makepw-button.html"},
        {"KVW Password/Finding Your Passwords", "kvw-password/finding-your-passwords.html"},
        {"KVW Password\\Adding Items", "kvw-password/adding-items.html"},
        {"Copy.htm", "copy.html"},
        {"copy.HTML", "copy.html"},
        {"  odd -- name!  ", "odd-name.html"},
        {"../../etc/passwd", "etc/passwd.html"}, // never leaves the help folder
        {"", "index.html"},
        {"...", "index.html"},
    };
    for (const auto& [topic, page] : cases) {
        EXPECT_EQ(helpPageName(topic), page) << topic;
    }
}

class HelpFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* page : {"help/pwhelp2/index.html", "help/pwhelp2/security.html",
                                 "help/pwhelp2/kvw-password/finding-your-passwords.html", "help/pwhelp/index.html"}) {
            const QString path = dir.filePath(page);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<html></html>");
        }
    }

    // The expected answers are file URLs given as strings.
    QString page(const char* name) const { return QUrl::fromLocalFile(dir.filePath(name)).toString(); }
    QString resolve(const QString& path, HelpCommand command = HelpCommand::Topic) const
    {
        return resolveHelpPage(path, command, dir.path()).toString();
    }

    QTemporaryDir dir;
};

TEST_F(HelpFolder, AFileAndTopicOpenTheTopicsPageAndTheContentsOtherwise)
{
    // The .chm name picks the folder regardless of its case and of any Windows path before it, and
    // the topic goes through helpPageName.
    EXPECT_EQ(resolve("pwhelp2.chm::/security"), page("help/pwhelp2/security.html"));
    EXPECT_EQ(resolve("PWHELP2.CHM::/Security"), page("help/pwhelp2/security.html"));
    EXPECT_EQ(resolve("pwhelp2.chm::/KVW Password/Finding Your Passwords"),
              page("help/pwhelp2/kvw-password/finding-your-passwords.html"));
    // An anchor survives the change from .htm to .html.
    EXPECT_EQ(resolve("pwhelp2.chm::/security.htm#master"), page("help/pwhelp2/security.html") + "#master");
    // Contents ignores any topic and opens the index of the help set.
    EXPECT_EQ(resolve("pwhelp2.chm::/security", HelpCommand::Contents), page("help/pwhelp2/index.html"));
    EXPECT_EQ(resolve("pwhelp2.chm", HelpCommand::Contents), page("help/pwhelp2/index.html"));
    // A topic without a page falls back to its help set's index; pwhelp has no Adding Items page,
    // so that request gets its index too.
    EXPECT_EQ(resolve("pwhelp2.chm::/No Such Topic"), page("help/pwhelp2/index.html"));
    EXPECT_EQ(resolve("pwhelp2.chm::/"), page("help/pwhelp2/index.html"));
    EXPECT_EQ(resolve("pwhelp.chm::/KVW Password/Adding Items"), page("help/pwhelp/index.html"));
    EXPECT_EQ(resolve("C:\\Program Files\\kvw\\pwhelp2.chm::/security"), page("help/pwhelp2/security.html"));
    // A .chm with no matching folder, or an empty path, answers an empty URL.
    EXPECT_EQ(resolve("other.chm::/security"), "");
    EXPECT_EQ(resolve(""), "");
}

class RecordingViewer : public HelpViewer
{
public:
    void showHelpPage(const QUrl& page) override { pages.append(page.toString()); }
    QStringList pages;
};

TEST_F(HelpFolder, TheDesktopHostShowsThePageInTheViewersWindow)
{
    DesktopHost host;
    RecordingViewer viewer;
    host.setResourceFolder(dir.path());
    // The host resolves pages against this resource folder and passes each one to the viewer it
    // was given.
    host.setHelpViewer(&viewer);

    host.showHelp("pwhelp2.chm::/security", HelpCommand::Topic);
    host.showHelp("pwhelp2.chm", HelpCommand::Contents);

    EXPECT_EQ(viewer.pages, (QStringList{page("help/pwhelp2/security.html"), page("help/pwhelp2/index.html")}));
}

} // namespace
