/*
 * Implements the test host: each desktop call appends to a record or returns an answer set by the
 * test, all under one mutex. Notifications and the session end go through the NotificationRelay,
 * which has its own lock. A test sets answers, drives the program, then reads the records as
 * copies.
 */
#include "platform/host/recordinghost.h"

#include "platform/host/classesroot.h"
#include "platform/host/debugline.h"
#include "platform/host/directorylisting.h"

DisplayFacts RecordingHost::displayFacts() const
{
    const std::lock_guard lock(m_mutex);
    return m_displayFacts;
}

bool RecordingHost::dragFullWindows() const
{
    const std::lock_guard lock(m_mutex);
    return m_dragFullWindows;
}

void RecordingHost::setDragFullWindows(bool on)
{
    const std::lock_guard lock(m_mutex);
    m_dragFullWindows = on;
    // Every write is recorded, even an unchanged value, so a test can count writes.
    m_dragWrites.push_back(on);
}

std::vector<MountPoint> RecordingHost::mountPoints() const
{
    const std::lock_guard lock(m_mutex);
    return m_mountPoints;
}

std::optional<std::vector<DirectoryEntry>> RecordingHost::listDirectory(const QString& path) const
{
    // This reads the real file system, so it takes no lock and records nothing.
    return listDirectoryEntries(path);
}

RegistryAnswer RecordingHost::queryClassesRoot(const QString& keyName, int bufferSize) const
{
    const std::lock_guard lock(m_mutex);
    // Keys are stored lower-cased, so a query for ".TXT" finds a value set for ".txt".
    // fittedAnswer then applies bufferSize to the found value, or to the missing one.
    const auto found = m_classesRoot.constFind(keyName.toLower());
    return fittedAnswer(found == m_classesRoot.cend() ? std::nullopt : std::optional<QString>(*found), bufferSize);
}

int RecordingHost::openWithDesktop(const QString& target)
{
    const std::lock_guard lock(m_mutex);
    m_opened.append(target);
    // The target is recorded before the answer, which is 42 unless setOpenResult changed it.
    return m_openResult;
}

void RecordingHost::showHelp(const QString& path, HelpCommand command)
{
    const std::lock_guard lock(m_mutex);
    m_help.push_back(HelpRequest{path, command});
}

bool RecordingHost::trayIcon(TrayAction action, const QString& iconName, const QString& tip)
{
    const std::lock_guard lock(m_mutex);
    m_tray.push_back(TrayCall{action, iconName, tip});
    // The call is recorded even when the tray is set unavailable.
    return m_trayAvailable;
}

void RecordingHost::setNotificationHandler(std::function<void(int)> handler)
{
    // This is not under m_mutex; the relay locks for itself, so a handler it runs can call this
    // host's locking methods.
    m_relay.setHandler(std::move(handler));
}

void RecordingHost::setSessionEndQuery(std::function<bool()> query)
{
    m_relay.setSessionEndQuery(std::move(query));
}

void RecordingHost::debugOutput(const QString& text)
{
    const std::lock_guard lock(m_mutex);
    // The line is stored as formatted by debugLine, not as passed.
    m_debugLines.append(QString::fromUtf8(debugLine(text)));
}

SystemVersion RecordingHost::systemVersion() const
{
    const std::lock_guard lock(m_mutex);
    return m_version;
}

QString RecordingHost::systemFolder() const
{
    const std::lock_guard lock(m_mutex);
    return m_systemFolder;
}

void RecordingHost::setSystemFolder(const QString& folder)
{
    const std::lock_guard lock(m_mutex);
    m_systemFolder = folder;
}

void RecordingHost::beep(int kind)
{
    const std::lock_guard lock(m_mutex);
    m_beeps.push_back(kind);
}

void RecordingHost::setDisplayFacts(const DisplayFacts& facts)
{
    const std::lock_guard lock(m_mutex);
    m_displayFacts = facts;
}

void RecordingHost::setMountPoints(std::vector<MountPoint> drives)
{
    const std::lock_guard lock(m_mutex);
    m_mountPoints = std::move(drives);
}

void RecordingHost::setClassesRootValue(const QString& keyName, const QString& value)
{
    const std::lock_guard lock(m_mutex);
    m_classesRoot.insert(keyName.toLower(), value);
}

void RecordingHost::setOpenResult(int result)
{
    const std::lock_guard lock(m_mutex);
    m_openResult = result;
}

void RecordingHost::setTrayAvailable(bool available)
{
    const std::lock_guard lock(m_mutex);
    m_trayAvailable = available;
}

void RecordingHost::setSystemVersion(const SystemVersion& version)
{
    const std::lock_guard lock(m_mutex);
    m_version = version;
}

QStringList RecordingHost::openedTargets() const
{
    const std::lock_guard lock(m_mutex);
    return m_opened;
}

std::vector<RecordingHost::HelpRequest> RecordingHost::helpRequests() const
{
    const std::lock_guard lock(m_mutex);
    return m_help;
}

std::vector<RecordingHost::TrayCall> RecordingHost::trayCalls() const
{
    const std::lock_guard lock(m_mutex);
    return m_tray;
}

QStringList RecordingHost::debugLines() const
{
    const std::lock_guard lock(m_mutex);
    return m_debugLines;
}

std::vector<int> RecordingHost::beeps() const
{
    const std::lock_guard lock(m_mutex);
    return m_beeps;
}

std::vector<bool> RecordingHost::dragSettingsWritten() const
{
    const std::lock_guard lock(m_mutex);
    return m_dragWrites;
}

void RecordingHost::notify(int code)
{
    m_relay.notify(code);
}

bool RecordingHost::endSession()
{
    // With no question set the end is allowed; when allowed, the handler receives
    // NotifySessionEnd.
    return m_relay.requestSessionEnd();
}
