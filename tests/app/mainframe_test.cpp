// The frame: what the first run shows, what its menus and toolbar start, styling off and on, and the
// ways the program ends.

#include "appearance/styleengine.h"
#include "configfile.h"
#include "mainframetesting.h"
#include "platform/runtime/clipboard.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "soundandclipboard.h"
#include "windows/main_ui.h"

#include <QFile>

namespace {

using MainFrame = MainFrameTest;

// On a first run the frame creates passwrd.tps, shows no password check and enables its browse,
// report and set-up entries; the only probe recorded is the browse.
TEST_F(MainFrame, AFirstRunCreatesTheDataFileAsksNothingAndOpensTheBrowse)
{
    VirtualUser user = startProgram();
    VirtualWindow frame = user.window(FrameCaption);
    EXPECT_TRUE(QFile::exists("passwrd.tps"));
    EXPECT_FALSE(user.hasWindow("Check Password"));
    for (int control : {Main_ui::BROWSEMENU, Main_ui::REPORT, Main_ui::FILESETUPPASSWORDS}) {
        EXPECT_TRUE(frame.enabled(control)) << control;
    }
    // The fixture's probes each record "name@thread", so exactly one entry means the frame started
    // nothing but the browse.
    ASSERT_EQ(startedWindows.size(), 1);
    EXPECT_EQ(startedNames(), QStringList{"BrowsePassword"});
    // Thread 1 is the program's first thread, which runs the frame, so a started browse must carry
    // another number.
    EXPECT_NE(startedWindows[0], "BrowsePassword@1") << "the browse runs on a thread of its own";
    EXPECT_TRUE(configfile::records().empty()) << "an unprotected first run writes no config record";

    frame.press(Main_ui::EXIT);
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    // Exiting writes the preserved globals and the frame's position to the profile; these checks
    // only require the entries to exist.
    EXPECT_NE(ini("Preserved", "Glo:PwLen"), "(missing)");
    EXPECT_NE(ini("Main", "XPos"), "(missing)") << "the frame keeps its position";
}

TEST_F(MainFrame, EachMenuItemAndToolbarButtonStartsItsWindowOnANewThread)
{
    struct Case
    {
        int control;
        const char* started;
    };
    // The browse is listed twice so that a second browse press is also checked for a thread of its
    // own.
    const Case cases[] = {{Main_ui::BROWSEPASSWORD, "BrowsePassword"},
                          {Main_ui::REPORTPRINTALLRECORDS, "Printall"},
                          {Main_ui::REPORTPRINTBYCOMPANY, "printbycompany"},
                          {Main_ui::STYLESMYCHOOSESTYLE, "mychoosestyle"},
                          {Main_ui::STYLESMYCHANGEDEFAULTFONT, "changefont"},
                          {Main_ui::HELPABOUT, "About"},
                          {Main_ui::BUTTON4, "backup"},
                          {Main_ui::BUTTON5, "makepw"},
                          {Main_ui::BROWSEPASSWORD, "BrowsePassword"}};
    VirtualUser user = startProgram();
    VirtualWindow frame = user.window(FrameCaption);
    // Drops the browse started at start-up so that only the nine presses below are counted.
    startedWindows.clear();
    QStringList expected;
    for (const Case& c : cases) {
        frame.press(c.control);
        expected << c.started;
    }
    EXPECT_EQ(startedNames(), expected);
    // Names repeat only for the two browse entries, so a set as large as the list shows that those
    // two ran on different threads.
    EXPECT_EQ(QSet<QString>(startedWindows.begin(), startedWindows.end()).size(), startedWindows.size())
        << "every start has its own thread, also a second browse: " << startedWindows.join(", ").toStdString();

    // A window whose procedure does not exist yet starts nothing.
    AboutProcedure = nullptr;
    // With the procedure pointer null the press records nothing, so the count stays at the nine
    // cases; TearDown puts the saved pointer back for later tests.
    frame.press(Main_ui::HELPABOUT);
    EXPECT_EQ(startedWindows.size(), std::size(cases));

    // Help, from the menu and from the toolbar, shows the contents of the frame's help file.
    frame.press(Main_ui::HELPCONTENTS);
    // The menu item and the toolbar button must each reach the host as a help request, giving two
    // in all.
    frame.press(Main_ui::BUTTON2);
    const auto help = host().helpRequests();
    ASSERT_EQ(help.size(), 2);
    EXPECT_TRUE(help[0].path.endsWith("pwhelp2.chm")) << help[0].path.toStdString();
    frame.close();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

TEST_F(MainFrame, F1AndF12InTheBareFrameShowTheContentsAndEscLeavesItOpen)
{
    VirtualUser user = startProgram();
    VirtualWindow frame = user.window(FrameCaption);
    // F1 and F12 both ask for the contents of pwhelp2.chm; Esc, pressed last, must not close the
    // bare frame.
    frame.pressKey("F1");
    frame.pressKey("F12");
    frame.pressKey("Esc");
    const auto help = host().helpRequests();
    ASSERT_EQ(help.size(), 2);
    for (const auto& request : help) {
        EXPECT_EQ(request.path, "pwhelp2.chm");
        EXPECT_EQ(request.command, HelpCommand::Contents);
    }
    EXPECT_TRUE(frame.isOpen());
    closeProgram(user);
}

TEST_F(MainFrame, TheStylesMenuSwitchesStylingAndKeepsTheChoiceInTheProfile)
{
    VirtualUser user = startProgram();
    VirtualWindow frame = user.window(FrameCaption);
    // Reads Enabled from the password profile, with "(missing)" as the answer when the entry is
    // absent.
    const auto enabled = [] { return ReadIniString("password", "Enabled", "(missing)", QString()); };

    frame.press(Main_ui::STYLESDEACTIVATESTYLES);
    EXPECT_EQ(enabled(), "0");
    // Deactivating styles sets the colour depth to zero; reactivating raises it again and goes
    // back to the basic style set.
    EXPECT_EQ(GlobalStyle.COLORDEPTH, 0);

    frame.press(Main_ui::STYLESREACTIVATESTYLES);
    EXPECT_EQ(enabled(), "1");
    EXPECT_GT(GlobalStyle.COLORDEPTH, 0);
    EXPECT_EQ(GlobalStyle.SETNAME, GlobalStyle.BasicSetName());
    frame.close();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

TEST_F(MainFrame, ClosingTheFrameWipesTheClipboardClosesEveryChildAndEndsNormally)
{
    SoundAndClipboard heard;
    VirtualUser user = startProgram();
    VirtualWindow frame = user.window(FrameCaption);
    frame.press(Main_ui::FILESETUPPASSWORDS);
    frame.press(Main_ui::FILESETUPPASSWORDS);
    // The set-up window has an empty caption, which is listed as a quoted empty string, so two
    // presses give two such entries.
    ASSERT_EQ(user.captions().count("\"\""), 2) << "two set-up windows, without a caption";
    SetClipboardFromDesktop("copied in another program");

    frame.press(Main_ui::EXIT);
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    const QStringList clipboard = heard.clipboardTexts();
    ASSERT_GE(clipboard.size(), 2);
    // Exit first overwrites the clipboard with a fixed 58-character text (16 + 20 + 22), then
    // empties it; the text copied in another program does not survive.
    EXPECT_EQ(clipboard[clipboard.size() - 2], QString(16, 'f') + QString(20, 'x') + QString(22, 'f'));
    EXPECT_EQ(clipboard.last(), "");
    EXPECT_EQ(GetClipboardContents(), "");
    EXPECT_NE(ini("setpass", "XPos"), "(missing)") << "the children saved their positions";
    EXPECT_NE(ini("Preserved", "Glo:PwLen"), "(missing)");
}

TEST_F(MainFrame, TheEndOfTheSessionClosesTheProgramInOrder)
{
    SoundAndClipboard heard;
    VirtualUser user = startProgram();
    user.window(FrameCaption).press(Main_ui::FILESETUPPASSWORDS);
    SetClipboardFromDesktop("copied in another program");
    // The session end closes the open set-up window, which saves its position, then ends the
    // program normally.
    EXPECT_TRUE(host().endSession());
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_NE(ini("setpass", "XPos"), "(missing)");
    EXPECT_NE(ini("Preserved", "Glo:PwLen"), "(missing)");
    // Two writes are heard, the wipe and the empty one; the desktop's own copy is not among them.
    EXPECT_EQ(heard.clipboardTexts().size(), 2) << "the wipe, then empty";
    EXPECT_EQ(GetClipboardContents(), "");
}

TEST_F(MainFrame, AMinimisedFrameComesBackMaximisedWithoutATrayIcon)
{
    VirtualUser user = startProgram();
    VirtualWindow frame = user.window(FrameCaption);
    UserInput::iconize(frame.id());
    user.waitIdle();
    // After UserInput::iconize and waitIdle, the frame has answered minimising by maximising, and
    // the host has recorded no tray call.
    EXPECT_EQ(frame.property(0, Prop::Maximized), "1");
    EXPECT_NE(frame.property(0, Prop::Iconized), "1");
    EXPECT_TRUE(host().trayCalls().empty()) << "no icon is ever shown";
    frame.close();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

} // namespace
