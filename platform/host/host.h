#pragma once
// What the operating system gives the program, behind one interface: the desktop's real services
// (DesktopHost) or a recording stand-in for tests (RecordingHost). The program picks one at start
// with SetHost; everything else asks CurrentHost().

#include "platform/host/hosttypes.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Host
{
public:
    virtual ~Host();

    // Display.
    virtual DisplayFacts displayFacts() const = 0;

    // The desktop's full-window-dragging setting.
    virtual bool dragFullWindows() const = 0;
    virtual void setDragFullWindows(bool on) = 0;

    // Mounted file systems offered as drives, "/" first.
    virtual std::vector<MountPoint> mountPoints() const = 0;
    // Every entry of a directory, hidden ones included, without "." and ".."; nullopt when the
    // directory cannot be read.
    virtual std::optional<std::vector<DirectoryEntry>> listDirectory(const QString& path) const = 0;

    // The default value of a key under the classes root, answered from the desktop's default
    // applications. A value that does not fit bufferSize characters (its terminating zero included)
    // is an error, as it is for a caller with a fixed buffer.
    virtual RegistryAnswer queryClassesRoot(const QString& keyName, int bufferSize = 200) const = 0;

    // Opens a URL, a mail address ("mailto:...") or a file with the desktop's opener. The answer is
    // above 32 on success, else the shell's error code (2 file not found, 3 path not found,
    // 5 access denied, 31 no program for it, ...).
    virtual int openWithDesktop(const QString& target) = 0;

    // Shows a help file's contents, or a topic given as file + "::/" + topic.
    virtual void showHelp(const QString& path, HelpCommand command) = 0;

    // The notification-area icon. Add answers whether the icon is shown; the other two whether the
    // call was carried out.
    virtual bool trayIcon(TrayAction action, const QString& iconName, const QString& tip) = 0;

    // Receives the end of the session, the deactivation of the program and clicks on its tray icon
    // (the codes of hostnotifications.h). It may be called on the GUI thread or while a signal is
    // handled there, so it must only queue the code for the thread meant to act on it.
    virtual void setNotificationHandler(std::function<void(int code)> handler) = 0;
    // Asked when the desktop wants to end the session: false refuses the end. Without one the
    // session may end.
    virtual void setSessionEndQuery(std::function<bool()> query) = 0;

    // One line of diagnostic output (at most 1023 characters).
    virtual void debugOutput(const QString& text) = 0;
    virtual SystemVersion systemVersion() const = 0;
    // The operating system's own folder, where the design asks for the Windows directory. It is
    // "/" here: no drive letter, so a system-drive placeholder in a command stays as it is.
    virtual QString systemFolder() const = 0;
    // The system sound of the given kind (0x30: exclamation).
    virtual void beep(int kind) = 0;
};

// Chooses the host for the whole run and answers the one chosen before; nullptr goes back to the
// desktop's own. The host is not owned and must outlive its use.
Host* SetHost(Host* host);
// The chosen host; the desktop's own unless SetHost chose another.
Host& CurrentHost();
