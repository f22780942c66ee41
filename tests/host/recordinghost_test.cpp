/*
 * Checks the test double for the host and the choice of the process-wide host. RecordingHost keeps
 * every request in the order it came and answers with values set beforehand. SetHost swaps the
 * current host and returns the one it replaced.
 */
#include "host/printers.h"
#include "platform/host/desktophost.h"
#include "platform/host/host.h"
#include "platform/host/recordinghost.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingHost, RecordsWhatTheProgramAskedAndAnswersWhatTheTestSet)
{
    RecordingHost host;
    // The set answers come back as given: openWithDesktop returns 31, and the tray call reports
    // false because no tray is available.
    host.setOpenResult(31);
    host.setTrayAvailable(false);
    host.setClassesRootValue("MailTo\\shell\\open\\command", "mailer %u");

    EXPECT_EQ(host.openWithDesktop("mailto:a@example.org"), 31);
    host.showHelp("pwhelp2.chm::/security", HelpCommand::Topic);
    EXPECT_FALSE(host.trayIcon(TrayAction::Add, "LOCK3-T_ICO", "tip"));
    host.beep(0x30);
    host.debugOutput("Tovrel: a\r\nb");
    host.setDragFullWindows(false);

    EXPECT_EQ(host.openedTargets(), QStringList{"mailto:a@example.org"});
    EXPECT_EQ(host.helpRequests(),
              (std::vector<RecordingHost::HelpRequest>{{"pwhelp2.chm::/security", HelpCommand::Topic}}));
    EXPECT_EQ(host.trayCalls(), (std::vector<RecordingHost::TrayCall>{{TrayAction::Add, "LOCK3-T_ICO", "tip"}}));
    EXPECT_EQ(host.beeps(), std::vector<int>{0x30});
    // The recorded debug line has its CR LF turned into LF and gets a line end appended, so
    // "a\r\nb" is kept as "a\nb\n".
    EXPECT_EQ(host.debugLines(), QStringList{"Tovrel: a\nb\n"});
    EXPECT_EQ(host.dragSettingsWritten(), std::vector<bool>{false});
    EXPECT_FALSE(host.dragFullWindows());

    // Classes-root keys match regardless of case. A key that was never set answers error 2. The
    // same key asked with a second argument of 9 answers error 234 instead of the value.
    EXPECT_EQ(host.queryClassesRoot("mailto\\SHELL\\open\\command"), (RegistryAnswer{0, "mailer %u"}));
    EXPECT_EQ(host.queryClassesRoot(".htm").error, 2);
    EXPECT_EQ(host.queryClassesRoot("mailto\\shell\\open\\command", 9).error, 234);
}

TEST(CurrentHost, IsTheDesktopsUntilAnotherIsChosen)
{
    RecordingHost recording;
    Host* const before = SetHost(&recording);
    EXPECT_EQ(&CurrentHost(), &recording);
    EXPECT_EQ(SetHost(before), &recording);

    // SetHost(nullptr) falls back to a DesktopHost rather than leaving no host. Restoring `before`
    // afterwards keeps later tests on the host they started with.
    SetHost(nullptr);
    EXPECT_NE(dynamic_cast<DesktopHost*>(&CurrentHost()), nullptr);
    SetHost(before);
}

} // namespace
