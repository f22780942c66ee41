/*
 * Tests the DesktopHost services beside the registry. These are the full-window-dragging setting
 * kept in a file under the configuration home, the reported system version and display facts, and
 * the text that debugLine makes of a message and that goes to standard error. They also cover the
 * tray icon calls passed on to a NotificationArea, which a recording fake replaces here.
 */
#include "host/fakedesktop.h"
#include "host/printers.h"
#include "platform/host/debugline.h"
#include "platform/host/desktophost.h"
#include "platform/host/notificationarea.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST(DesktopHost, KeepsFullWindowDraggingInTheUsersConfigurationOnWhenNeverSet)
{
    FakeDesktop desktop;
    {
        // The inner scope ends this host before the next ones read the setting, so the value must
        // survive in the file and not only in memory.
        DesktopHost host;
        EXPECT_TRUE(host.dragFullWindows());
        host.setDragFullWindows(false);
    }
    // The file lives at <config home>/password/desktop.ini and exists once a value has been set.
    EXPECT_EQ(DesktopHost::desktopSettingsFile(), desktop.configHome() + "/password/desktop.ini");
    EXPECT_TRUE(QFileInfo::exists(DesktopHost::desktopSettingsFile()));

    DesktopHost nextRun;
    EXPECT_FALSE(nextRun.dragFullWindows());
    nextRun.setDragFullWindows(true);
    // A fresh host reads true back, so switching the setting on again is stored as well.
    EXPECT_TRUE(DesktopHost().dragFullWindows());
}

TEST(DesktopHost, ReportsAModernSystemAndTheScreensDepth)
{
    DesktopHost host;
    const SystemVersion version = host.systemVersion();
    EXPECT_EQ(version.platformId, 2);
    EXPECT_GE(version.major, 5);

    const DisplayFacts facts = host.displayFacts();
    EXPECT_EQ(facts.planes, 1);
    EXPECT_GT(facts.bitsPerPixel, 8);
    EXPECT_EQ(facts.paletteSize, 0);
}

TEST(DebugLine, OneLineOfAtMost1023CharactersEndingInANewLine)
{
    // Carriage returns, alone or before a newline, become newlines, and an existing final newline
    // is not doubled. Empty text still yields one newline, 1500 characters are cut to 1023 plus
    // the newline, and text is encoded as UTF-8.
    const std::pair<QString, QByteArray> cases[] = {
        {"Tovrel: hello", "Tovrel: hello\n"},
        {"RegQueryValue: 2\r\n RegSubkeyName: x\r", "RegQueryValue: 2\n RegSubkeyName: x\n"},
        {"already\n", "already\n"},
        {"", "\n"},
        {QString(1500, 'a'), QByteArray(1023, 'a') + '\n'},
        {QString::fromUtf8("caf\u00e9"), "caf\xc3\xa9\n"},
    };
    for (const auto& [text, line] : cases) {
        EXPECT_EQ(debugLine(text), line) << text.left(40).toStdString();
    }
}

TEST(DesktopHost, WritesDebugOutputToStandardError)
{
    DesktopHost host;
    testing::internal::CaptureStderr();
    host.debugOutput("Tovrel: Command to run: mailto:x@example.org");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Tovrel: Command to run: mailto:x@example.org\n");
}

class FakeArea : public NotificationArea
{
public:
    bool isAvailable() const override { return available; }
    void showIcon(const QString& iconName, const QString& tip) override
    {
        calls.append("show " + iconName + ' ' + tip);
    }
    void changeIcon(const QString& iconName, const QString& tip) override
    {
        calls.append("change " + iconName + ' ' + tip);
    }
    void removeIcon() override { calls.append("remove"); }

    bool available = true;
    QStringList calls;
};

TEST(DesktopHost, TrayIconNeedsANotificationArea)
{
    DesktopHost host;
    // With no notification area set, adding an icon fails.
    EXPECT_FALSE(host.trayIcon(TrayAction::Add, "LOCK3-T_ICO", "Passwords"));

    FakeArea area;
    area.available = false;
    host.setNotificationArea(&area);
    EXPECT_FALSE(host.trayIcon(TrayAction::Add, "LOCK3-T_ICO", "Passwords"));

    area.available = true;
    EXPECT_TRUE(host.trayIcon(TrayAction::Add, "LOCK3-T_ICO", "Passwords"));
    // Add, Modify and Delete reach showIcon, changeIcon and removeIcon in the order they are
    // called.
    EXPECT_TRUE(host.trayIcon(TrayAction::Modify, "LOCK3-T_ICO", "Locked"));
    EXPECT_TRUE(host.trayIcon(TrayAction::Delete, "LOCK3-T_ICO", "Locked"));
    EXPECT_EQ(area.calls, (QStringList{"show LOCK3-T_ICO Passwords", "change LOCK3-T_ICO Locked", "remove"}));
    // area is declared after host and so is destroyed first; clearing the pointer leaves the host
    // without it.
    host.setNotificationArea(nullptr);
}

} // namespace
