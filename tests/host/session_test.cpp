/*
 * Tests how the end of a session reaches the program. SessionSignalWatcher turns SIGTERM and
 * SIGHUP into callbacks run from the Qt event loop, and it puts the earlier handlers back when it
 * is destroyed. DesktopHost turns SIGTERM and the loss of activation into notification codes.
 * RecordingHost asks a query callback before it reports the end of a session. The signal tests
 * depend on a running event loop, which waitUntil drives until the expected calls have arrived.
 */
#include "host/printers.h"
#include "platform/host/desktophost.h"
#include "platform/host/hostnotifications.h"
#include "platform/host/recordinghost.h"
#include "platform/host/sessionsignalwatcher.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Runs the event loop until the condition holds; false after a generous timeout.
bool waitUntil(const std::function<bool()>& condition)
{
    // Ten seconds in all. Each pass waits at most 100 ms for events, so the condition is checked
    // again even when none arrive.
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}

TEST(SessionSignals, TermAndHangUpReachTheWatcherThroughTheEventLoop)
{
    std::vector<int> received;
    {
        SessionSignalWatcher watcher([&](int signal) { received.push_back(signal); });
        ASSERT_TRUE(watcher.isWatching());
        ASSERT_EQ(raise(SIGTERM), 0);
        ASSERT_EQ(raise(SIGHUP), 0);
        // The callback runs only once the event loop processes the signals, so the raise calls
        // alone leave `received` empty until waitUntil pumps events.
        ASSERT_TRUE(waitUntil([&] { return received.size() == 2; })) << "signals never arrived";
    }
    // Checked after the watcher's scope has ended, so its destruction must not drop or reorder
    // what was already delivered.
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP}));
}

// Nobody picks the first signal up here: the second one ends the program.
TEST(SessionSignalsDeathTest, TheSameSignalTwiceWithoutAnEventLoopEndsTheProgram)
{
    // The threadsafe style runs the child by starting the test binary again rather than forking
    // the running process. The child is expected to die by SIGTERM, so the std::exit(0) line is
    // never reached.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SessionSignalWatcher watcher([](int) {});
            raise(SIGTERM);
            raise(SIGTERM);
            std::exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}

TEST(SessionSignals, TheEarlierHandlersComeBackWhenTheWatcherGoes)
{
    // SIGHUP is set to be ignored first. That lets the test see whether the watcher installs its
    // own handler, and whether the earlier disposition, SIG_IGN, comes back afterwards.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before = {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    {
        SessionSignalWatcher watcher([](int) {});
        struct sigaction during = {};
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_NE(during.sa_handler, SIG_IGN);
    }
    struct sigaction after = {};
    // Reads the current disposition while reinstalling the one saved at the start, so the check
    // also restores the process state for later tests.
    sigaction(SIGHUP, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

TEST(SessionEnd, SigtermBecomesTheEndOfSessionNotification)
{
    DesktopHost host;
    std::vector<int> codes;
    host.setNotificationHandler([&](int code) { codes.push_back(code); });

    ASSERT_EQ(raise(SIGTERM), 0);

    ASSERT_TRUE(waitUntil([&] { return !codes.empty(); })) << "no notification after SIGTERM";
    EXPECT_EQ(codes, std::vector<int>{NotifySessionEnd});
}

TEST(SessionEnd, LosingTheActivationIsNotifiedOnceAndGainingItIsNot)
{
    DesktopHost host;
    std::vector<int> codes;
    host.setNotificationHandler([&](int code) { codes.push_back(code); });

    // What the platform reports when the user switches to another program and back.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    // Only a move from active to a non-active state notifies. Inactive reports NotifyDeactivated,
    // the Hidden that follows does not report again, and becoming active reports nothing.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);

    EXPECT_EQ(codes, std::vector<int>{NotifyDeactivated});
}

TEST(SessionEnd, TheProgramIsAskedBeforeTheDesktopEndsTheSession)
{
    RecordingHost host;
    std::vector<int> codes;
    bool allow = false;
    host.setNotificationHandler([&](int code) { codes.push_back(code); });
    host.setSessionEndQuery([&] { return allow; });

    // While the query answers false, the session end is refused and no notification goes out. Once
    // the query allows it, NotifySessionEnd is sent before endSession returns.
    EXPECT_FALSE(host.endSession());
    EXPECT_TRUE(codes.empty());

    allow = true;
    EXPECT_TRUE(host.endSession());
    host.notify(NotifyDeactivated);
    EXPECT_EQ(codes, (std::vector<int>{NotifySessionEnd, NotifyDeactivated}));

    host.setSessionEndQuery(nullptr); // no question: the session may end
    EXPECT_TRUE(host.endSession());
}

} // namespace
