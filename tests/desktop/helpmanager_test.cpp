// The help binding: which topic the help key shows, the refused F1 help key, and Kill.

#include "desktop/helpmanager.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowoperations.h"
#include "windows/makepw_ui.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Request = RecordingHost::HelpRequest;
using Requests = std::vector<Request>;

// The caption is how the tests find the password generator's window.
const QString generateCaption = QStringLiteral("Generate Password");

class HelpManagerTest : public testing::Test
{
protected:
    // The recording host takes over for the whole test, and the destructor puts the previous host
    // back.
    HelpManagerTest() : m_before(SetHost(&host)) {}
    ~HelpManagerTest() override { SetHost(m_before); }

    // The password generator's window with a help manager bound as the frame binds it; setUp runs
    // after Init, onEvent for each event of the window's loop.
    static VirtualUser startWindow(std::function<void(HelpManager&)> setUp,
                                   std::function<void(HelpManager&)> onEvent = {})
    {
        // The two functions are copied into the thread because they are parameters of startWindow,
        // which returns before the thread ends.
        return VirtualUser::startThread([setUp, onEvent] {
            Window window = BuildWindow(WindowDefinitionNamed(makepw_ui::windowName));
            OpenWindowObject(window);
            HelpManager help;
            // F12 is bound as the help key, and the cases show that F1 gives the same result while
            // the manager is bound.
            help.Init(QStringLiteral("pwhelp2.chm"), Key::F12);
            setUp(help);
            while (AcceptEvents()) {
                if (onEvent) {
                    onEvent(help);
                }
            }
            // The help manager is killed only after the event loop ends, which happens when the
            // window closes.
            help.Kill();
            DisposeWindowObject(window);
        });
    }

    RecordingHost host;

private:
    Host* m_before;
};

TEST_F(HelpManagerTest, HelpKeyShowsTheFocusedControlsTopicElseTheWindowsElseTheContents)
{
    struct Case
    {
        QString windowTopic;
        int focus;
        QString key;
        Request expected;
    };
    // Of the two topics added for COPYTO, the second replaces the first, so Copy is shown with its
    // trailing blanks clipped. The window topic is clipped the same way. A control without a topic
    // falls back to the window topic, and with no topic at all the bare file is opened as
    // contents.
    const Case cases[] = {
        {"", makepw_ui::COPYTO, "F12", {"pwhelp2.chm::/Copy", HelpCommand::Topic}},
        {"security  ", makepw_ui::COPYTO, "F1", {"pwhelp2.chm::/Copy", HelpCommand::Topic}},
        {"security  ", makepw_ui::SUGGESTEDPASSWORD, "F1", {"pwhelp2.chm::/security", HelpCommand::Topic}},
        {"security", makepw_ui::GENERATE, "F12", {"pwhelp2.chm::/security", HelpCommand::Topic}},
        {"", makepw_ui::SUGGESTEDPASSWORD, "F1", {"pwhelp2.chm", HelpCommand::Contents}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("topic \"%1\", control %2, %3").arg(c.windowTopic).arg(c.focus).arg(c.key).toStdString());
        // The host keeps requests from earlier cases, so only those added after this count are
        // compared.
        const std::size_t before = host.helpRequests().size();
        VirtualUser user = startWindow([&c](HelpManager& help) {
            help.SetTopic(c.windowTopic);
            help.AddControlTopic(QStringLiteral("Old Copy"), makepw_ui::COPYTO);
            help.AddControlTopic(QStringLiteral("Copy  "), makepw_ui::COPYTO);
        });
        VirtualWindow window = user.window(generateCaption);
        window.focus(c.focus);
        window.pressKey(c.key);
        const Requests requests = host.helpRequests();
        EXPECT_EQ(Requests(requests.begin() + std::ptrdiff_t(before), requests.end()), Requests{c.expected});
        window.close();
        EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    }
}

TEST_F(HelpManagerTest, OtherAlertKeysPassThroughAndKillEndsHelpInTheWindow)
{
    QList<int> alertKeys;
    // F5 is added as an alert key, so it reaches the window's loop without asking for help.
    VirtualUser user = startWindow([](HelpManager&) { AddAlertKeys(Key::F5); },
                                   [&alertKeys](HelpManager& help) {
                                       if (CurrentEvent() == Event::AlertKey) {
                                           alertKeys << CurrentKeyCode();
                                       }
                                       if (AcceptedControl() == makepw_ui::GENERATE) {
                                           EXPECT_EQ(help.Kill(), 1);
                                       }
                                   });
    VirtualWindow window = user.window(generateCaption);
    window.pressKey("F5");
    EXPECT_TRUE(host.helpRequests().empty());
    // F1 reaches the loop as F12, because of the alias, and opens the contents when the window has
    // no topic.
    window.pressKey("F1");
    EXPECT_EQ(host.helpRequests(), (Requests{{"pwhelp2.chm", HelpCommand::Contents}}));
    // The window's own code still sees the help key.
    EXPECT_EQ(alertKeys, QList<int>({Key::F5, Key::F12}));

    // Pressing GENERATE makes the loop kill the help manager, which answers 1. After that neither
    // key asks for help, and the F1 alias is gone.
    window.press(makepw_ui::GENERATE);
    window.pressKey("F12");
    window.pressKey("F1");
    EXPECT_EQ(host.helpRequests().size(), 1u);
    EXPECT_EQ(KeyAliasOf(Key::F1), Key::F1);
    window.close();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

TEST_F(HelpManagerTest, F1KeepsWorkingWhileAnyManagerIsBound)
{
    VirtualUser user = startWindow([](HelpManager&) {});
    VirtualWindow window = user.window(generateCaption);
    {
        // Another window's manager, bound twice and then killed, as when that window closes.
        HelpManager other;
        // The second manager is bound twice and killed once. F1 still stays aliased to F12,
        // because the window's manager is still bound.
        other.Init(QStringLiteral("pwhelp2.chm"), Key::F12);
        other.Init(QStringLiteral("pwhelp2.chm"), Key::F12);
        other.Kill();
    }
    EXPECT_EQ(KeyAliasOf(Key::F1), Key::F12);
    window.pressKey("F1");
    EXPECT_EQ(host.helpRequests(), (Requests{{"pwhelp2.chm", HelpCommand::Contents}}));
    window.close();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(KeyAliasOf(Key::F1), Key::F1) << "the last manager killed takes the alias away";
}

TEST_F(HelpManagerTest, RefusesF1AsTheHelpKey)
{
    BYTE answer = 9;
    BYTE killed = 9;
    VirtualUser user = VirtualUser::startThread([&] {
        Window window = BuildWindow(WindowDefinitionNamed(makepw_ui::windowName));
        OpenWindowObject(window);
        HelpManager help;
        // Binding F1 as the help key shows the Stop message and answers 0. Every help call after
        // that does nothing, F1 gets no alias, and Kill still answers 1 and clears the topics.
        answer = help.Init(QStringLiteral("pwhelp2.chm"), Key::F1);
        help.SetTopic(QStringLiteral("security"));
        help.AddControlTopic(QStringLiteral("Copy"), makepw_ui::COPYTO);
        help.ShowContents();
        help.ShowControlHelp(makepw_ui::COPYTO);
        while (AcceptEvents()) {
        }
        killed = help.Kill();
        EXPECT_TRUE(help.PROCEDURETOPIC.isBlank());
        EXPECT_EQ(help.QHELPTOPICS, nullptr);
        DisposeWindowObject(window);
    });
    EXPECT_EQ(user.messageText("Stop"), "HTML Help Cannot use the F1Key as it's Aliased KEY!");
    user.answer("Stop", "&Ignore");
    VirtualWindow window = user.window(generateCaption);
    window.pressKey("F1");
    window.pressKey("F12");
    EXPECT_EQ(KeyAliasOf(Key::F1), Key::F1);
    window.close();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(host.helpRequests().empty());
}

// Without a window there is nothing to register, which leaves the topics and paths alone to look at.
TEST_F(HelpManagerTest, PathsAreFileThenTopicCutTo511Characters)
{
    HelpManager help;
    // Init succeeds without a window and cuts the 300-character file name to 255 characters.
    ASSERT_EQ(help.Init(QString(300, 'h'), Key::F12), 1);
    EXPECT_EQ(help.SZHELPFILE.text().size(), 255);
    // The 300-character topic is cut to 253 so that 255 characters of file, 3 of "::/" and 253 of
    // topic make 511 in all. The negative control number is kept as a second topic.
    help.AddControlTopic(QString(300, 't'), 10);
    help.AddControlTopic(QStringLiteral("Copy"), -30);
    help.ShowControlHelp(10);
    // ShowTopic clips trailing blanks before adding the topic to the path.
    help.ShowTopic(QStringLiteral("KVW Password/Adding Items   "));
    EXPECT_EQ(help.QHELPTOPICS->size(), 2u);
    const Requests requests = host.helpRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, QString(255, 'h') + "::/" + QString(253, 't'));
    EXPECT_EQ(requests[1].path, QString(255, 'h') + "::/KVW Password/Adding Items");
    help.Kill();
}

TEST_F(HelpManagerTest, AnEmptyHelpFileShowsNothing)
{
    HelpManager help;
    // A help file made only of blanks still binds and answers 1, but none of the Show calls send a
    // request.
    ASSERT_EQ(help.Init(QStringLiteral("   "), Key::F12), 1);
    help.ShowContents();
    help.ShowTopic(QStringLiteral("security"));
    help.ShowControlHelp(1);
    EXPECT_TRUE(host.helpRequests().empty());
    help.Kill();
}

} // namespace
