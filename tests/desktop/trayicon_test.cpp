// The tray icon as the frame uses it: the end of the session closes the window, a minimised window
// comes back maximised, and with the notification area allowed the icon, its clicks and the way back.

#include "desktop/trayicon.h"
#include "platform/host/hostnotifications.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowoperations.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// The window's name and caption; the tests find the window by it.
const QString caption = QStringLiteral("Tray");

// Records the hooks; may refuse the end of the session.
class RecordingTray : public TrayIcon
{
public:
    void RightClick() override
    {
        // The base hook runs before the count rises, so a nonzero count means the base handling
        // has already finished.
        TrayIcon::RightClick();
        ++rightClicks;
    }
    BYTE QueryShutdown() override
    {
        // The base's answer is dropped; allowEnd alone decides whether the session may end.
        TrayIcon::QueryShutdown();
        return allowEnd ? 1 : 0;
    }

    // The hooks run on the thread VirtualUser::startThread starts while the test thread reads
    // these fields, hence atomics.
    std::atomic<int> rightClicks = 0;
    std::atomic<bool> allowEnd = true;
};

class TrayIconTest : public testing::Test
{
protected:
    // SetHost hands back the host it replaces; the destructor puts that host back, so tests never
    // see each other's recording host.
    TrayIconTest() : m_before(SetHost(&host)) {}
    ~TrayIconTest() override { SetHost(m_before); }

    // A small window that hands every event to the tray object, as the frame does; bound to the
    // host once this answers.
    VirtualUser start(TrayIcon& tray, BYTE allowTray, BYTE allowShutdown, BYTE toTrayOnLoseFocus = 0)
    {
        // The tray is captured by reference, so each test declares it before the VirtualUser so
        // that it outlives the window's thread. Construct comes before Init, and TOTRAYONLOSEFOCUS
        // is set only after Init. Null events are not passed to TakeEvent. The loop ends when the
        // window closes; Kill then runs before the window is disposed.
        VirtualUser user = VirtualUser::startThread([&tray, allowTray, allowShutdown, toTrayOnLoseFocus] {
            WindowDefinition definition;
            definition.name = caption;
            definition.caption = caption;
            Window window = BuildWindow(definition);
            OpenWindowObject(window);
            tray.Construct();
            tray.Init(window, allowTray, allowShutdown, QStringLiteral("lock3-t.ico"), QStringLiteral("Passwords"));
            tray.TOTRAYONLOSEFOCUS = toTrayOnLoseFocus;
            while (AcceptEvents()) {
                if (CurrentEvent() != Event::Null) {
                    tray.TakeEvent();
                }
            }
            tray.Kill();
            DisposeWindowObject(window);
        });
        // Waiting for the thread to go idle means the window exists before any test looks it up.
        user.waitIdle();
        return user;
    }

    RecordingHost host;

private:
    Host* m_before;
};

TEST_F(TrayIconTest, WithoutTheTrayAMinimisedWindowIsMaximisedAndTheSessionEndClosesIt)
{
    TrayIcon tray;
    VirtualUser user = start(tray, 0, 1);
    VirtualWindow window = user.window(caption);
    ASSERT_TRUE(UserInput::iconize(window.id()));
    user.waitIdle();
    // Without the tray, minimising is turned into maximising, and the window is not left iconized.
    EXPECT_EQ(window.property(0, Prop::Maximized), "1");
    EXPECT_EQ(window.property(0, Prop::Iconized), "");

    EXPECT_TRUE(host.endSession());
    EXPECT_EQ(user.exitCode(), 0) << "the window closed down";
    EXPECT_TRUE(host.trayCalls().empty()) << "no icon is ever shown";
    // The window's thread has already ended, so this notification must find no tray object to
    // reach.
    host.notify(NotifySessionEnd); // nobody listens any more
}

// The session may end while the window's thread runs a window above it (the start-up password check and
// its "Password Error" box): those close down first, then the window itself, and the program ends.
TEST_F(TrayIconTest, TheSessionEndClosesTheWindowsItsThreadRunsAboveTheWindowFirst)
{
    TrayIcon tray;
    // The value -1 shows that ShowMessage had not yet returned; the session end must make it
    // return Ok.
    std::atomic<int> answer{-1};
    VirtualUser user = VirtualUser::startThread([&tray, &answer] {
        WindowDefinition definition;
        definition.name = caption;
        definition.caption = caption;
        Window window = BuildWindow(definition);
        OpenWindowObject(window);
        tray.Construct();
        tray.Init(window, 0, 1, QStringLiteral("lock3-t.ico"), QStringLiteral("Passwords"));
        bool checked = false;
        while (AcceptEvents()) {
            if (CurrentEvent() != Event::Null) {
                tray.TakeEvent();
            }
            // The checked flag makes the check window and the message box open only on the first
            // OpenWindow event.
            if (CurrentEvent() == Event::OpenWindow && !checked) {
                checked = true;
                WindowDefinition checkDefinition;
                checkDefinition.name = QStringLiteral("check");
                checkDefinition.caption = QStringLiteral("Check Password");
                checkDefinition.modal = true;
                Window check = BuildWindow(checkDefinition);
                OpenWindowObject(check);
                answer = ShowMessage(QStringLiteral("Password Incorrect"), QStringLiteral("Password Error"));
                // This inner loop runs the modal check window until the session end closes it.
                while (AcceptEvents()) {
                }
                DisposeWindowObject(check);
                // Once the check window is gone, SetTarget turns the outer loop back to the main
                // window.
                SetTarget(window);
            }
        }
        tray.Kill();
        DisposeWindowObject(window);
    });
    user.waitIdle();
    // The box must be showing, so that the session ends while the windows above the main window
    // are open.
    ASSERT_TRUE(user.hasWindow(QStringLiteral("Password Error")));
    EXPECT_TRUE(host.endSession());
    EXPECT_EQ(user.exitCode(), 0) << "every window closed down";
    EXPECT_EQ(answer.load(), MessageButton::Ok);
}

TEST_F(TrayIconTest, SessionEndIsRefusedWhenNotAllowedOrWhenTheQueryRefuses)
{
    struct Case
    {
        BYTE allowShutdown;
        bool queryAllows;
    };
    // One case where shutdown is not allowed although the query agrees, and one where it is
    // allowed but the query refuses; both must refuse.
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        RecordingTray tray;
        tray.allowEnd = c.queryAllows;
        VirtualUser user = start(tray, 0, c.allowShutdown);
        EXPECT_FALSE(host.endSession());
        if (c.allowShutdown == 0) {
            host.notify(NotifySessionEnd); // a signal asks nobody; still refused
        }
        user.waitIdle();
        VirtualWindow window = user.window(caption);
        EXPECT_TRUE(window.isOpen());
        // The refused end leaves the window open, so the test closes it itself to let the thread
        // finish with exit code 0.
        window.close();
        EXPECT_EQ(user.exitCode(), 0);
    }
}

TEST_F(TrayIconTest, InTheTrayTheWindowHidesAndTheIconsClicksReachTheHooks)
{
    using Call = RecordingHost::TrayCall;
    RecordingTray tray;
    VirtualUser user = start(tray, 1, 1);
    VirtualWindow window = user.window(caption);
    host.notify(NotifyTrayRightClick);
    user.waitIdle();
    // Before the window is iconized there is no icon, so a tray right-click does not reach the
    // hook.
    EXPECT_EQ(tray.rightClicks, 0) << "no icon, no click";

    ASSERT_TRUE(UserInput::iconize(window.id()));
    user.waitIdle();
    EXPECT_TRUE(window.hidden(0));
    host.notify(NotifyTrayRightClick);
    user.waitIdle();
    EXPECT_EQ(tray.rightClicks, 1);

    ASSERT_TRUE(UserInput::maximize(window.id()));
    user.waitIdle();
    EXPECT_FALSE(window.hidden(0));
    EXPECT_EQ(window.property(0, Prop::Iconized), "");
    // The window is first hidden into the tray and then brought back, so the host sees exactly one
    // Add and one Delete, each with the icon name and tooltip given to Init.
    EXPECT_EQ(host.trayCalls(), (std::vector<Call>{{TrayAction::Add, "lock3-t.ico", "Passwords"},
                                                   {TrayAction::Delete, "lock3-t.ico", "Passwords"}}));
    window.close();
    EXPECT_EQ(user.exitCode(), 0);
}

TEST_F(TrayIconTest, DeactivationMovesToTheTrayOnlyWhenAskedTo)
{
    for (BYTE toTray : {0, 1}) {
        TrayIcon tray;
        VirtualUser user = start(tray, 1, 1, toTray);
        const std::size_t before = host.trayCalls().size();
        host.notify(NotifyDeactivated);
        user.waitIdle();
        VirtualWindow window = user.window(caption);
        EXPECT_EQ(window.hidden(0), toTray == 1);
        // When asked to, deactivation hides the window and adds one tray call; otherwise it
        // changes nothing.
        EXPECT_EQ(host.trayCalls().size() - before, toTray);
        if (toTray == 1) {
            // The window is brought back from the tray before it is closed.
            ASSERT_TRUE(UserInput::maximize(window.id()));
        }
        window.close();
        EXPECT_EQ(user.exitCode(), 0);
    }
}

TEST_F(TrayIconTest, IconNameFollowsTheResourceRuleAndTheTooltipIsCut)
{
    struct Case
    {
        QString name;
        QString resource;
        LONG handle;
    };
    // The resource name is the file name with its dot made _; a name without a dot is kept as it
    // is. ICONHANDLE is nonzero only where the host finds the resource.
    const Case cases[] = {
        {"lock3-t.ico", "lock3-t_ico", 1},
        {"LOCK3-T.ICO", "LOCK3-T_ICO", 1}, // resource names compare without case
        {"abc", "abc", 0},
        {"missing.ico", "missing_ico", 0},
    };
    TrayIcon tray;
    for (const Case& c : cases) {
        tray.SetIcon(c.name);
        EXPECT_EQ(tray.ICONNAME.clipped(), c.resource);
        EXPECT_EQ(tray.ICONHANDLE, c.handle) << c.name.toStdString();
    }
    // A tooltip of 70 characters is cut to 63. Since the icon is not in the tray, neither change
    // makes a tray call.
    tray.SetTooltip(QString(70, u't'));
    EXPECT_EQ(tray.TOOLTIP.clipped(), QString(63, u't'));
    EXPECT_TRUE(host.trayCalls().empty()) << "not in the tray: nothing to change";
}

} // namespace
