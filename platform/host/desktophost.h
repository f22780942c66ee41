#pragma once
// The desktop's own services behind the Host interface. The view plugs in what needs widgets:
// the help window, the notification-area icon and the beep; without them help pages open in the
// desktop's browser, there is no tray icon, and a beep is silent.
//
// The full-window-dragging setting has no counterpart on Linux desktops, so the host keeps it:
// in the user's configuration folder, file "password/desktop.ini", section "Desktop", key
// "DragFullWindows" (on when missing). Kept in a file, it survives the run as the desktop's
// setting would, an abnormal end with the setting switched off included.

#include "platform/host/host.h"
#include "platform/host/notificationrelay.h"

#include <QPointer>
#include <QString>
#include <atomic>
#include <mutex>

class HelpViewer;
class NotificationArea;
class SessionSignalWatcher;

class DesktopHost : public Host
{
public:
    DesktopHost();
    ~DesktopHost() override;

    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    DisplayFacts displayFacts() const override;
    bool dragFullWindows() const override;
    void setDragFullWindows(bool on) override;
    std::vector<MountPoint> mountPoints() const override;
    std::optional<std::vector<DirectoryEntry>> listDirectory(const QString& path) const override;
    RegistryAnswer queryClassesRoot(const QString& keyName, int bufferSize = 200) const override;
    int openWithDesktop(const QString& target) override;
    void showHelp(const QString& path, HelpCommand command) override;
    bool trayIcon(TrayAction action, const QString& iconName, const QString& tip) override;
    // The first handler given while a Qt application exists also starts watching SIGTERM, SIGHUP,
    // the desktop's logout request and the program's deactivation (on the GUI thread), so give it
    // after the application object is made.
    void setNotificationHandler(std::function<void(int code)> handler) override;
    void setSessionEndQuery(std::function<bool()> query) override;
    void debugOutput(const QString& text) override;
    SystemVersion systemVersion() const override;
    QString systemFolder() const override;
    void beep(int kind) override;

    // What the view plugs in; not owned, and kept until replaced (nullptr removes).
    void setHelpViewer(HelpViewer* viewer);
    void setNotificationArea(NotificationArea* area);
    void setBeeper(std::function<void(int kind)> beeper);
    // Passes a code to the program's handler, as the view does for clicks on the tray icon.
    void notify(int code);

    // The resources folder the help pages are found in (by default the program's own).
    void setResourceFolder(const QString& folder);

    // The file that keeps the full-window-dragging setting.
    static QString desktopSettingsFile();

private:
    void watchSession();

    NotificationRelay m_relay;
    mutable std::mutex m_mutex; // guards what follows and the settings file
    HelpViewer* m_helpViewer = nullptr;
    NotificationArea* m_notificationArea = nullptr;
    std::function<void(int)> m_beeper;
    QString m_resourceFolder;
    std::atomic<bool> m_sessionWatched{false};
    QPointer<SessionSignalWatcher> m_sessionWatcher;
};
