#pragma once

#include <QString>

// The program's icon in the desktop's notification area; the view gives the real one and reports
// clicks on it through DesktopHost::notify with the tray codes of hostnotifications.h.
// Apart from isAvailable, called on the GUI thread.
class NotificationArea
{
public:
    virtual ~NotificationArea() = default;
    // Whether the desktop has a notification area; may be asked on any thread.
    virtual bool isAvailable() const = 0;
    virtual void showIcon(const QString& iconName, const QString& tip) = 0;
    virtual void changeIcon(const QString& iconName, const QString& tip) = 0;
    virtual void removeIcon() = 0;
};
