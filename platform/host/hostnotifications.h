#pragma once
// Codes of what the host tells the program about the desktop, delivered through the notification
// handler (Host::setNotificationHandler).

constexpr int NotifySessionEnd = 0x202;
constexpr int NotifyDeactivated = 0x205;
constexpr int NotifyTrayLeftClick = 0x661;
constexpr int NotifyTrayRightClick = 0x662;
constexpr int NotifyTrayLeftDoubleClick = 0x663;
constexpr int NotifyTrayRightDoubleClick = 0x664;
