#include "desktop/trayicon.h"

#include "desktop/targetscope.h"
#include "platform/host/host.h"
#include "platform/host/hostnotifications.h"
#include "platform/host/resourcefolder.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowoperations.h"

#include <QDir>
#include <mutex>

namespace {

// The head of the calling thread's list of tray objects, newest first.
thread_local TrayIcon* TrayInstanceList = nullptr;

// The name under which an icon file is linked into the program: "x.ico" gives "x_ico".
QString resourceName(const QString& fileName)
{
    QString name = ClipView(fileName).toString();
    if (name.size() >= 4 && name[name.size() - 4] == u'.') {
        name[name.size() - 4] = u'_';
    }
    return name;
}

// The program's icon file whose resource name is this one; empty when there is none.
QString iconFileOf(const QString& resource)
{
    if (ClipView(resource).isEmpty()) {
        return {};
    }
    const QDir icons(QDir(programResourceFolder()).filePath(QStringLiteral("icons")));
    for (const QString& file : icons.entryList(QDir::Files)) {
        if (resourceName(file).compare(ClipView(resource), Qt::CaseInsensitive) == 0) {
            return file;
        }
    }
    return {};
}

} // namespace

// What the desktop's handlers reach of the object. They may run on the desktop's thread after the
// object has gone, so they hold this rather than the object.
struct TrayIcon::Binding
{
    std::mutex mutex;
    TrayIcon* tray = nullptr; // null once killed
    int thread = 0;           // the window's thread
    bool allowShutdown = false;
};

TrayIcon::TrayIcon() = default;

TrayIcon::~TrayIcon()
{
    Kill();
}

void TrayIcon::LeftClick() {}
void TrayIcon::RightClick() {}
void TrayIcon::LeftDoubleClick() {}
void TrayIcon::RightDoubleClick() {}

BYTE TrayIcon::QueryShutdown()
{
    return 1;
}

void TrayIcon::Init(const Window& window, BYTE allowTray, BYTE allowShutdown, const QString& iconName,
                    const QString& tooltip, BYTE noTooltip)
{
    MAINWINDOW = window;
    ALLOWTRAYICON = allowTray;
    ALLOWSHUTDOWN = allowShutdown;
    TOTRAYONLOSEFOCUS = 0;
    PRVWINEXT = TrayInstanceList;
    TrayInstanceList = this;
    m_binding = std::make_shared<Binding>();
    m_binding->tray = this;
    m_binding->thread = CurrentThreadNumber();
    m_binding->allowShutdown = allowShutdown == 1;
    bindHost();
    SetIcon(iconName);
    if (noTooltip != 1) {
        SetTooltip(tooltip);
    }
}

// The desktop's news become notifications to the window's thread; the session's end is refused
// without ALLOWSHUTDOWN.
void TrayIcon::bindHost()
{
    const std::shared_ptr<Binding> binding = m_binding;
    CurrentHost().setNotificationHandler([binding](int code) {
        switch (code) {
        case NotifyTrayLeftClick:
        case NotifyTrayRightClick:
        case NotifyTrayLeftDoubleClick:
        case NotifyTrayRightDoubleClick:
            NotifyThread(code, binding->thread, 1);
            break;
        case NotifySessionEnd:
            if (binding->allowShutdown) {
                // Nobody will answer a box any more, on any thread. The window's own loop hears the
                // notification only once the windows its thread runs above it (a password check, a
                // message box) have gone: they are closed down first.
                EndSession();
                CloseDownCalledWindows(binding->thread);
                NotifyThread(TraySessionEnd, binding->thread, 0);
            }
            break;
        case NotifyDeactivated:
            NotifyThread(TrayDeactivated, binding->thread, 0);
            break;
        default:
            break;
        }
    });
    CurrentHost().setSessionEndQuery([binding] {
        const std::lock_guard lock(binding->mutex);
        if (!binding->allowShutdown) {
            return false;
        }
        if (binding->tray == nullptr) {
            return true;
        }
        binding->tray->ONSHUTDOWN = binding->tray->QueryShutdown();
        return binding->tray->ONSHUTDOWN != 0;
    });
}

void TrayIcon::Kill()
{
    if (!m_binding) {
        return;
    }
    {
        const std::lock_guard lock(m_binding->mutex);
        m_binding->tray = nullptr;
    }
    m_binding.reset();
    if (TrayInstanceList == this) {
        TrayInstanceList = PRVWINEXT;
        if (PRVWINEXT != nullptr && PRVWINEXT->m_binding) {
            PRVWINEXT->bindHost();
        } else {
            CurrentHost().setNotificationHandler({});
            CurrentHost().setSessionEndQuery({});
        }
    }
}

void TrayIcon::setWindowProperty(int property, int value)
{
    const TargetScope target(MAINWINDOW);
    SetProperty(0, property, value);
}

void TrayIcon::TakeEvent()
{
    switch (CurrentEvent()) {
    case Event::CloseWindow:
        if (ONTRAY != 0) {
            DeleteIcon();
            setWindowProperty(Prop::Hide, 0);
            setWindowProperty(Prop::Active, 1);
            ONTRAY = 0;
        }
        break;
    case Event::Maximize:
        if (ONTRAY != 0) {
            FromTray();
        }
        break;
    case Event::Iconize:
        // A window that cannot go to the notification area does not stay minimised.
        if (ToTray() == 0) {
            QueueEvent(Event::Maximize);
        }
        break;
    case Event::Notify: {
        int code = 0;
        int sender = 0;
        long long parameter = 0;
        if (!ReadNotification(code, sender, parameter)) {
            break;
        }
        // The desktop's news come from off the program's threads (sender 0).
        if (sender == CurrentThreadNumber() || sender == 0) {
            if (ONTRAY != 0) {
                switch (code) {
                case TrayLeftClick:
                    LeftClick();
                    break;
                case TrayRightClick:
                    RightClick();
                    break;
                case TrayLeftDoubleClick:
                    LeftDoubleClick();
                    break;
                case TrayRightDoubleClick:
                    RightDoubleClick();
                    break;
                default:
                    break;
                }
            } else if (code == TrayDeactivated && TOTRAYONLOSEFOCUS == 1) {
                ToTray();
            }
        }
        if (code == TraySessionEnd) {
            QueueEvent(Event::CloseDown);
        }
        break;
    }
    default:
        break;
    }
}

BYTE TrayIcon::ToTray()
{
    if (ALLOWTRAYICON == 1 && ONTRAY == 0) {
        if (AddIcon() == 1) {
            setWindowProperty(Prop::Hide, 1);
            setWindowProperty(Prop::Active, 0);
            ONTRAY = 1;
        } else {
            ONTRAY = 0;
        }
    }
    return ONTRAY;
}

void TrayIcon::FromTray()
{
    if (ONTRAY != 1) {
        return;
    }
    ONTRAY = 0;
    DeleteIcon();
    setWindowProperty(Prop::Hide, 0);
    setWindowProperty(Prop::Active, 1);
    const TargetScope target(MAINWINDOW);
    SetProperty(0, Prop::Iconized, QString());
}

void TrayIcon::SetIcon(const QString& name)
{
    ICONNAME = resourceName(name.left(127));
    m_iconFile = iconFileOf(ICONNAME.clipped());
    ICONHANDLE = m_iconFile.isEmpty() ? 0 : 1;
    if (ONTRAY == 1 && ALLOWTRAYICON == 1) {
        ModifyIcon();
    }
}

void TrayIcon::SetTooltip(const QString& text)
{
    TOOLTIP = text;
    if (ONTRAY == 1 && ALLOWTRAYICON == 1) {
        ModifyIcon();
    }
}

BYTE TrayIcon::AddIcon()
{
    return CurrentHost().trayIcon(TrayAction::Add, m_iconFile, TOOLTIP.clipped()) ? 1 : 0;
}

void TrayIcon::ModifyIcon()
{
    CurrentHost().trayIcon(TrayAction::Modify, m_iconFile, TOOLTIP.clipped());
}

void TrayIcon::DeleteIcon()
{
    CurrentHost().trayIcon(TrayAction::Delete, m_iconFile, TOOLTIP.clipped());
}
