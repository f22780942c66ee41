/*
 * Implements Host for a Linux desktop with Qt. File, mount, association and help lookups go to
 * helper functions, and anything that touches widgets runs on the GUI thread through
 * onGuiThreadLater. The mutex guards the view objects that are plugged in, the resource folder and
 * the settings file. Queued work reads those pointers under the lock when it runs rather than
 * capturing them, so a replacement made in the meantime counts. Session watching starts once, with
 * the first non-empty notification handler, and routes signals, logout requests and deactivation
 * into the NotificationRelay.
 */
#include "platform/host/desktophost.h"

#include "platform/host/classesroot.h"
#include "platform/host/debugline.h"
#include "platform/host/defaultapplications.h"
#include "platform/host/directorylisting.h"
#include "platform/host/helppages.h"
#include "platform/host/helpviewer.h"
#include "platform/host/hostnotifications.h"
#include "platform/host/mounttable.h"
#include "platform/host/notificationarea.h"
#include "platform/host/privatefiles.h"
#include "platform/host/resourcefolder.h"
#include "platform/host/sessionsignalwatcher.h"
#include "platform/host/shelltarget.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <unistd.h>

namespace {

// This is false before the application exists or after it is gone, so callers then take the path
// meant for other threads.
bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Runs work on the GUI thread: at once when already there, else queued (never waited for, so a
// procedure thread cannot block on the GUI thread). Without an application nothing runs.
void onGuiThreadLater(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    if (onGuiThread()) {
        work();
    } else {
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    }
}

// QDesktopServices is tried only on the GUI thread. Elsewhere, or when it fails, xdg-open and then
// "gio open" are started detached, and the answer tells only whether a process started, not
// whether the target opened.
bool launch(const QUrl& url)
{
    if (onGuiThread() && QDesktopServices::openUrl(url)) {
        return true;
    }
    // A local file is passed as a plain path; any other URL is passed in its fully encoded form.
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    return QProcess::startDetached("xdg-open", {target}) || QProcess::startDetached("gio", {"open", target});
}

} // namespace

DesktopHost::DesktopHost() = default;

// The watcher is a QObject parented to the application. It is deleted directly only on the GUI
// thread; from any other thread deleteLater hands the deletion to the GUI event loop. The QPointer
// reads null if the application has already destroyed it.
DesktopHost::~DesktopHost()
{
    const std::lock_guard lock(m_mutex);
    if (m_sessionWatcher) {
        if (onGuiThread()) {
            delete m_sessionWatcher.data();
        } else {
            m_sessionWatcher->deleteLater();
        }
    }
}

DisplayFacts DesktopHost::displayFacts() const
{
    DisplayFacts facts;
    const QScreen* screen = qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    // With no GUI application, no primary screen or a depth of 0, the depth falls back to 24 bits.
    facts.bitsPerPixel = screen != nullptr && screen->depth() > 0 ? screen->depth() : 24;
    const bool palette = facts.bitsPerPixel <= 8;
    // A palette is reported only at 8 bits or fewer: 8 bits gives 256 entries and a colour
    // resolution of 18, while 24 bits gives 0 entries and 24.
    facts.paletteSize = palette ? 1 << facts.bitsPerPixel : 0;
    facts.colorResolution = palette ? 18 : 24;
    return facts;
}

QString DesktopHost::desktopSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/password/desktop.ini";
}

bool DesktopHost::dragFullWindows() const
{
    const std::lock_guard lock(m_mutex);
    // A missing file or key reads as 1, so dragging is on by default. The read holds the mutex, as
    // the write does, so the two do not interleave within this host.
    return QSettings(desktopSettingsFile(), QSettings::IniFormat).value("Desktop/DragFullWindows", 1).toInt() != 0;
}

void DesktopHost::setDragFullWindows(bool on)
{
    const std::lock_guard lock(m_mutex);
    // QSettings would make the folder and the file as the umask has it; its rewrite keeps the mode
    // of the file it replaces.
    const QString file = desktopSettingsFile();
    // If either the folder or the file cannot be made private, nothing is written and the previous
    // value stays.
    if (!MakePrivateFolder(QFileInfo(file).absolutePath()) || !MakePrivateFile(file)) {
        return;
    }
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue("Desktop/DragFullWindows", on ? 1 : 0);
    settings.sync();
}

std::vector<MountPoint> DesktopHost::mountPoints() const
{
    return readMountTable();
}

std::optional<std::vector<DirectoryEntry>> DesktopHost::listDirectory(const QString& path) const
{
    return listDirectoryEntries(path);
}

RegistryAnswer DesktopHost::queryClassesRoot(const QString& keyName, int bufferSize) const
{
    // A fresh DefaultApplications is made on every call, so changed association files count at
    // once.
    return ::queryClassesRoot(keyName, bufferSize, DefaultApplications());
}

int DesktopHost::openWithDesktop(const QString& target)
{
    const ShellTarget resolved = resolveShellTarget(target, DefaultApplications());
    // A non-zero error from resolution is already a shell error code and is returned unchanged;
    // otherwise the launch decides between ShellOpened and ShellNoAssociation.
    if (resolved.error != 0) {
        return resolved.error;
    }
    return launch(resolved.url) ? ShellOpened : ShellNoAssociation;
}

void DesktopHost::showHelp(const QString& path, HelpCommand command)
{
    QString folder;
    {
        const std::lock_guard lock(m_mutex);
        // Only the folder is copied under the lock; page resolution reads the disk outside it.
        folder = m_resourceFolder.isEmpty() ? programResourceFolder() : m_resourceFolder;
    }
    const QUrl page = resolveHelpPage(path, command, folder);
    if (page.isEmpty()) {
        qWarning("No help pages for %s", qPrintable(path));
        return;
    }
    // The page is resolved on the calling thread, and only its display is queued. Without a viewer
    // the page goes to the desktop's browser through launch.
    onGuiThreadLater([this, page] {
        HelpViewer* viewer;
        {
            const std::lock_guard lock(m_mutex);
            viewer = m_helpViewer;
        }
        if (viewer != nullptr) {
            viewer->showHelpPage(page);
        } else {
            launch(page);
        }
    });
}

bool DesktopHost::trayIcon(TrayAction action, const QString& iconName, const QString& tip)
{
    NotificationArea* area;
    {
        const std::lock_guard lock(m_mutex);
        area = m_notificationArea;
    }
    // Availability is checked at once on the caller's thread, so the answer does not wait for the
    // GUI thread. The queued call reads the area again and does nothing if it has been removed by
    // then.
    if (area == nullptr || !area->isAvailable()) {
        return false;
    }
    onGuiThreadLater([this, action, iconName, tip] {
        NotificationArea* current;
        {
            const std::lock_guard lock(m_mutex);
            current = m_notificationArea;
        }
        if (current == nullptr) {
            return;
        }
        switch (action) {
        case TrayAction::Add:
            current->showIcon(iconName, tip);
            break;
        case TrayAction::Modify:
            current->changeIcon(iconName, tip);
            break;
        case TrayAction::Delete:
            current->removeIcon();
            break;
        }
    });
    return true;
}

void DesktopHost::setNotificationHandler(std::function<void(int)> handler)
{
    // Whether to start watching is decided before the handler is moved into the relay; an empty
    // handler only replaces the old one.
    const bool start = static_cast<bool>(handler);
    m_relay.setHandler(std::move(handler));
    if (start) {
        watchSession();
    }
}

void DesktopHost::setSessionEndQuery(std::function<bool()> query)
{
    m_relay.setSessionEndQuery(std::move(query));
}

void DesktopHost::notify(int code)
{
    m_relay.notify(code);
}

// A signal ends the session without a question: it is no request that could be refused. The
// desktop's logout asks first and is cancelled when the program refuses.
void DesktopHost::watchSession()
{
    // exchange lets only one call start the watching, even with calls from several threads.
    // Without an application the flag stays false, so a later call can still start it.
    if (QCoreApplication::instance() == nullptr || m_sessionWatched.exchange(true)) {
        return;
    }
    onGuiThreadLater([this] {
        QCoreApplication* app = QCoreApplication::instance();
        // The application owns the watcher. Its callback passes NotifySessionEnd through the relay
        // without asking the session-end query.
        auto* watcher = new SessionSignalWatcher([this](int) { m_relay.notify(NotifySessionEnd); }, app);
        {
            const std::lock_guard lock(m_mutex);
            m_sessionWatcher = watcher;
        }
        // A core-only application gets signal watching but no logout or deactivation connections.
        if (qGuiApp == nullptr) {
            return;
        }
        // The watcher is the context of the connections, so they end when it is destroyed. The
        // logout is cancelled only when the query refuses and the session manager allows
        // interaction.
        QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, watcher, [this](QSessionManager& manager) {
            if (!m_relay.requestSessionEnd() && manager.allowsInteraction()) {
                manager.cancel();
            }
        });
        // wasActive starts from the state at connection time, and only a change from active to
        // inactive notifies; a repeated inactive state does not.
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, watcher,
                         [this, wasActive = QGuiApplication::applicationState() ==
                                            Qt::ApplicationActive](Qt::ApplicationState state) mutable {
                             const bool active = state == Qt::ApplicationActive;
                             if (wasActive && !active) {
                                 m_relay.notify(NotifyDeactivated);
                             }
                             wasActive = active;
                         });
    });
}

void DesktopHost::debugOutput(const QString& text)
{
    const QByteArray line = debugLine(text);
    // One write, so that lines of several threads do not mix.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
}

SystemVersion DesktopHost::systemVersion() const
{
    SystemVersion version;
    // Only the description is filled in; the numeric fields keep SystemVersion's defaults.
    version.description = QSysInfo::prettyProductName();
    return version;
}

QString DesktopHost::systemFolder() const
{
    return QStringLiteral("/");
}

void DesktopHost::beep(int kind)
{
    // The beeper is copied under the lock and called outside it, so a beeper that calls back into
    // setBeeper does not block on the non-recursive mutex.
    onGuiThreadLater([this, kind] {
        std::function<void(int)> beeper;
        {
            const std::lock_guard lock(m_mutex);
            beeper = m_beeper;
        }
        if (beeper) {
            beeper(kind);
        }
    });
}

void DesktopHost::setHelpViewer(HelpViewer* viewer)
{
    const std::lock_guard lock(m_mutex);
    // Queued help calls read this pointer later, so a viewer about to be destroyed has to be
    // cleared here first.
    m_helpViewer = viewer;
}

void DesktopHost::setNotificationArea(NotificationArea* area)
{
    const std::lock_guard lock(m_mutex);
    m_notificationArea = area;
}

void DesktopHost::setBeeper(std::function<void(int)> beeper)
{
    const std::lock_guard lock(m_mutex);
    m_beeper = std::move(beeper);
}

void DesktopHost::setResourceFolder(const QString& folder)
{
    const std::lock_guard lock(m_mutex);
    m_resourceFolder = folder;
}
