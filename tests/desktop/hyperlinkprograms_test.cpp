// Finding the registered programs: the browser and the mail program at Init, the system-drive
// placeholder, and the keys a lookup by extension tries.

#include "tests/desktop/hyperlinkfixture.h"

namespace {

using namespace links;

// The classes-root key that Init and a later lookup for a mail address both read the mail
// program's command from.
const QString mailKey = QStringLiteral("mailto\\shell\\open\\command");

TEST_F(HyperlinkTest, InitFindsTheBrowserAndTheMailProgram)
{
    // Init finds the browser in two steps: .htm gives a program identifier, and that identifier's
    // shell\open\command key gives the command.
    host.setClassesRootValue(".htm", "firefox.desktop");
    host.setClassesRootValue("firefox.desktop\\shell\\open\\command", "firefox %u");
    host.setClassesRootValue(mailKey, "thunderbird -compose %u");
    HyperlinkManager manager;
    manager.Init();
    EXPECT_EQ(manager.HYPERBROWSER.clipped(), "firefox %u");
    EXPECT_EQ(manager.HYPEREMAIL.clipped(), "thunderbird -compose %u");
    EXPECT_EQ(manager.INITED, 1);
    // Init called with no argument leaves HANDCURSOR at 0.
    EXPECT_EQ(manager.HANDCURSOR, 0) << "no tracking event given";

    EXPECT_EQ(manager.GetOpenProgram("www.kelvory.example"), 1);
    EXPECT_EQ(manager.OPENPROGRAM.clipped(), "firefox %u");
    EXPECT_EQ(manager.GetOpenProgram("info@kelvory.example"), 1);
    EXPECT_EQ(manager.OPENPROGRAM.clipped(), "thunderbird -compose %u");
}

TEST_F(HyperlinkTest, NothingRegisteredIsReportedOnlyUnderTheDebugSwitch)
{
    // Without the debug switch on the command line, an empty registry leaves no debug lines at
    // all.
    HyperlinkManager quiet;
    quiet.Init();
    EXPECT_TRUE(host.debugLines().isEmpty());

    // The switch is matched without case: /tvdebug here and /TVDebug in the extension test both
    // write debug lines.
    SetCommandLine(QStringList{"password", "/tvdebug"});
    HyperlinkManager manager;
    // Whatever value Init is given is kept in HANDCURSOR unchanged.
    manager.Init(0x20B);
    EXPECT_TRUE(manager.HYPERBROWSER.isBlank());
    EXPECT_TRUE(manager.HYPEREMAIL.isBlank());
    EXPECT_EQ(manager.HANDCURSOR, 0x20B);
    EXPECT_EQ(host.debugLines(),
              QStringList({"Tovrel: No Browser found in the registry.\n", "Tovrel: No Email program found\n"}));
    // With the mail program blank, a mail address finds no program and gives 0; a name of blanks
    // only also gives 0.
    EXPECT_EQ(manager.GetOpenProgram("info@kelvory.example"), 0);
    EXPECT_EQ(manager.GetOpenProgram("    "), 0);
}

TEST_F(HyperlinkTest, SystemDrivePlaceholderTakesTheDriveOfTheSystemFolder)
{
    struct Case
    {
        QString folder;
        QString command;
        QString expected;
    };
    // Only the first %SystemDrive%, written in exactly this case, is replaced, by the drive of the
    // system folder. For example, D:\WINNT gives D:, so "%SystemDrive%\mail.exe" becomes
    // "D:\mail.exe" and the second placeholder stays. A folder such as / has no drive and leaves
    // the command as it is.
    const Case cases[] = {
        {"C:\\WINDOWS", "%SystemDrive%\\mail.exe %1", "C:\\mail.exe %1"},
        {"D:\\WINNT", "\"%SystemDrive%\\mail.exe\" %SystemDrive%", "\"D:\\mail.exe\" %SystemDrive%"},
        {"C:\\WINDOWS", "mail %systemdrive%", "mail %systemdrive%"},
        {"/", "%SystemDrive%\\mail.exe", "%SystemDrive%\\mail.exe"}, // no drive here: unchanged
    };
    for (const Case& c : cases) {
        host.setSystemFolder(c.folder);
        host.setClassesRootValue(mailKey, c.command);
        HyperlinkManager atInit;
        atInit.Init();
        EXPECT_EQ(atInit.HYPEREMAIL.clipped(), c.expected) << c.command.toStdString();

        // Found later, when a mail address meets an empty mail program.
        atInit.HYPEREMAIL = QString();
        // Emptying HYPEREMAIL makes GetOpenProgram look the mail program up again, and the same
        // replacement applies to it.
        EXPECT_EQ(atInit.GetOpenProgram("info@kelvory.example"), 1);
        EXPECT_EQ(atInit.OPENPROGRAM.clipped(), c.expected);
    }
}

TEST_F(HyperlinkTest, LookupByExtensionTriesThreeKeysAndFollowsTheProgramIdentifier)
{
    SetCommandLine(QStringList{"password", "/TVDebug", "/TVdbgReg"});
    host.setClassesRootValue(".gz", "org.gnome.FileRoller.desktop");
    host.setClassesRootValue("org.gnome.FileRoller.desktop\\shell\\open\\command", "file-roller %U");
    host.setClassesRootValue(".htm", "firefox.desktop");
    host.setClassesRootValue("firefox.desktop\\shell\\open\\command", "firefox %u");
    HyperlinkManager manager;
    manager.Init();
    // The browser is emptied so that the web address below has to look it up again, and its Tried
    // lines are logged.
    manager.HYPERBROWSER = QString(); // as if Init had found none
    // Counting the lines Init wrote lets the comparison below see only the lookups made in this
    // test.
    const qsizetype before = host.debugLines().size();

    // The extension is taken after the last dot, so report.tar.gz is looked up as gz. The lookup
    // tries <ext>file, then <ext>_auto_file, then .<ext>; the value of .<ext> is a program
    // identifier, whose shell\open\command key (3+) gives the command. As the keys set here show,
    // a key with a value logs 0 and a missing key logs 2.
    EXPECT_EQ(manager.GetOpenProgram("report.tar.gz"), 1);
    EXPECT_EQ(manager.OPENPROGRAM.clipped(), "file-roller %U");
    // A name with no dot is used whole in the first two keys, and step 3 tries an empty key.
    EXPECT_EQ(manager.GetOpenProgram("readme"), 0);
    // The upper-case scheme is not taken as a web address, so the name is looked up by its
    // extension html, which is not registered.
    EXPECT_EQ(manager.GetOpenProgram("HTTP://kelvory.example/page.html"), 0)
        << "looked up as html, not as a web address";
    // A lower-case http address meeting an empty browser looks the browser up by htm and stores
    // the result in HYPERBROWSER.
    EXPECT_EQ(manager.GetOpenProgram("http://kelvory.example"), 1);
    EXPECT_EQ(manager.HYPERBROWSER.clipped(), "firefox %u") << "a web address met an empty browser";

    QStringList tried;
    for (const QString& line : host.debugLines().mid(before)) {
        if (line.startsWith("Tovrel: Tried")) {
            tried.append(line);
        }
    }
    const QStringList expected = {
        "Tovrel: Tried(1): gzfile\\shell\\open\\command\nReturned:2\n",
        "Tovrel: Tried(2): gz_auto_file\\shell\\open\\command\nReturned:2\n",
        "Tovrel: Tried(3): .gz\nReturned:0\n",
        "Tovrel: Tried(3+): org.gnome.FileRoller.desktop\\shell\\open\\command\nReturned:0\n",
        "Tovrel: Tried(1): readmefile\\shell\\open\\command\nReturned:2\n",
        "Tovrel: Tried(2): readme_auto_file\\shell\\open\\command\nReturned:2\n",
        "Tovrel: Tried(3): \nReturned:2\n",
        "Tovrel: Tried(1): htmlfile\\shell\\open\\command\nReturned:2\n",
        "Tovrel: Tried(2): html_auto_file\\shell\\open\\command\nReturned:2\n",
        "Tovrel: Tried(3): .html\nReturned:2\n",
        "Tovrel: Tried(1): htmfile\\shell\\open\\command\nReturned:2\n",
        "Tovrel: Tried(2): htm_auto_file\\shell\\open\\command\nReturned:2\n",
        "Tovrel: Tried(3): .htm\nReturned:0\n",
        "Tovrel: Tried(3+): firefox.desktop\\shell\\open\\command\nReturned:0\n",
    };
    EXPECT_EQ(tried, expected) << tried.join("").toStdString();
}

TEST_F(HyperlinkTest, CheckedLinksBecomeInactiveWithoutAProgram)
{
    host.setClassesRootValue(mailKey, "thunderbird -compose %u");
    HyperlinkManager manager;
    // With CHECKURLS set, RefreshItem makes each link look for its program. The mail program is
    // registered and the browser is not, so only the email link gets the hand cursor and the
    // website link is disabled.
    VirtualUser user = start(manager, {}, [](HyperlinkManager& links) {
        links.CHECKURLS = 1;
        links.AddLink(EMAIL, {}, blue, blue, 0x2190, 0x190);
        links.AddLink(WEBSITE, {}, blue, blue, 0x2190, 0x190);
        links.RefreshItem(0);
    });
    VirtualWindow window = user.window(caption);
    EXPECT_EQ(window.property(overlay(EMAIL), Prop::Cursor), hand);
    EXPECT_EQ(window.property(overlay(WEBSITE), Prop::Cursor), "") << "no browser is registered";
    EXPECT_FALSE(window.enabled(overlay(WEBSITE)));
    finish(user);
}

} // namespace
