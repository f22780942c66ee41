#pragma once
// The host for tests: it records what the program asked for and answers what the test set.
// Directory listings are the real ones (tests list their own temporary folders); everything that
// would reach the desktop (opening, help, tray icon, beep, output) is only recorded.
// Safe to use from any thread.

#include "platform/host/host.h"
#include "platform/host/notificationrelay.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <mutex>

class RecordingHost : public Host
{
public:
    struct HelpRequest
    {
        QString path;
        HelpCommand command;
        bool operator==(const HelpRequest&) const = default;
    };
    struct TrayCall
    {
        TrayAction action;
        QString iconName;
        QString tip;
        bool operator==(const TrayCall&) const = default;
    };

    DisplayFacts displayFacts() const override;
    bool dragFullWindows() const override;
    void setDragFullWindows(bool on) override;
    std::vector<MountPoint> mountPoints() const override;
    std::optional<std::vector<DirectoryEntry>> listDirectory(const QString& path) const override;
    RegistryAnswer queryClassesRoot(const QString& keyName, int bufferSize = 200) const override;
    int openWithDesktop(const QString& target) override;
    void showHelp(const QString& path, HelpCommand command) override;
    bool trayIcon(TrayAction action, const QString& iconName, const QString& tip) override;
    void setNotificationHandler(std::function<void(int code)> handler) override;
    void setSessionEndQuery(std::function<bool()> query) override;
    void debugOutput(const QString& text) override;
    SystemVersion systemVersion() const override;
    QString systemFolder() const override;
    void beep(int kind) override;

    // Answers. By default: 24-bit screen, dragging on, one fixed drive "/", no registered
    // programs, every open succeeds, a tray icon can be shown, a modern system version, "/" as
    // the system folder.
    void setDisplayFacts(const DisplayFacts& facts);
    void setMountPoints(std::vector<MountPoint> drives);
    // A key's default value; keys are compared without case.
    void setClassesRootValue(const QString& keyName, const QString& value);
    void setOpenResult(int result);
    void setTrayAvailable(bool available);
    void setSystemVersion(const SystemVersion& version);
    void setSystemFolder(const QString& folder);

    // What was asked, oldest first.
    QStringList openedTargets() const;
    std::vector<HelpRequest> helpRequests() const;
    std::vector<TrayCall> trayCalls() const;
    QStringList debugLines() const; // as written, each ending in "\n"
    std::vector<int> beeps() const;
    std::vector<bool> dragSettingsWritten() const;

    // The desktop's side: a notification (tray click, deactivation) and the session's end, which
    // asks the program first; answers whether the program let it end.
    void notify(int code);
    bool endSession();

private:
    NotificationRelay m_relay;
    mutable std::mutex m_mutex;
    DisplayFacts m_displayFacts;
    bool m_dragFullWindows = true;
    std::vector<bool> m_dragWrites;
    std::vector<MountPoint> m_mountPoints{MountPoint{"/", DriveFixed, QString(), QString()}};
    QMap<QString, QString> m_classesRoot; // by lower-case key
    int m_openResult = 42;
    QStringList m_opened;
    std::vector<HelpRequest> m_help;
    bool m_trayAvailable = true;
    std::vector<TrayCall> m_tray;
    QStringList m_debugLines;
    SystemVersion m_version;
    QString m_systemFolder = QStringLiteral("/");
    std::vector<int> m_beeps;
};
