#pragma once
// Lets a window live in the desktop's notification area and ties it to the end of the session. The
// desktop's news (icon clicks, the session's end, the program's deactivation) arrive through the
// host as notifications to the window's thread, and TakeEvent, called by the window for each of its
// events, acts on them and on the window's close, maximise and minimise events.
//
// One TrayIcon per thread, and one bound to the host at a time: the newest, until it is killed.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/window.h"

#include <QString>
#include <atomic>
#include <memory>

class TrayIcon
{
public:
    // Notify codes.
    static constexpr int TrayLeftClick = 0x661;
    static constexpr int TrayRightClick = 0x662;
    static constexpr int TrayLeftDoubleClick = 0x663;
    static constexpr int TrayRightDoubleClick = 0x664;
    static constexpr int TraySessionEnd = 0x202;
    static constexpr int TrayDeactivated = 0x205;

    TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    // Kills the object when its owner did not.
    virtual ~TrayIcon();

    // Mouse actions on the icon while the window is in the notification area.
    virtual void LeftClick();
    virtual void RightClick();
    virtual void LeftDoubleClick();
    virtual void RightDoubleClick();
    // Whether the session may end; 1 unless overridden. Asked on the desktop's thread, outside the
    // runtime: an override must not wait for the program's threads.
    virtual BYTE QueryShutdown();

    void Construct() {}
    // On the window's thread, with the window open.
    void Init(const Window& window, BYTE allowTray, BYTE allowShutdown, const QString& iconName, const QString& tooltip,
              BYTE noTooltip = 0);
    void Kill();
    void TakeEvent();
    BYTE ToTray();
    void FromTray();
    // "lock3-t.ico" names the icon resource "LOCK3-T_ICO" (resource names compare without case).
    void SetIcon(const QString& name);
    void SetTooltip(const QString& text);
    BYTE AddIcon();
    void ModifyIcon();
    void DeleteIcon();

    Window MAINWINDOW;
    TrayIcon* PRVWINEXT = nullptr;
    BYTE ALLOWTRAYICON = 0;
    BYTE TOTRAYONLOSEFOCUS = 0;
    BYTE ALLOWSHUTDOWN = 0;
    BYTE ONTRAY = 0;
    std::atomic<BYTE> ONSHUTDOWN{0}; // written on the desktop's thread
    CString<128> ICONNAME;
    LONG ICONHANDLE = 0; // not 0 once the icon was found
    CString<64> TOOLTIP;

private:
    struct Binding;

    void bindHost();
    void setWindowProperty(int property, int value);

    std::shared_ptr<Binding> m_binding;
    QString m_iconFile; // the icon file that ICONNAME names
};
