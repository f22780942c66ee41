#pragma once
// The program's icon in the desktop's notification area; clicks on it go to the host's handler.

#include "platform/host/notificationarea.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>

class SystemTrayIcon : public NotificationArea
{
public:
    explicit SystemTrayIcon(std::function<void(int code)> clicked);
    ~SystemTrayIcon() override;
    bool isAvailable() const override;
    void showIcon(const QString& iconName, const QString& tip) override;
    void changeIcon(const QString& iconName, const QString& tip) override;
    void removeIcon() override;

private:
    std::function<void(int)> m_clicked;
    QPointer<QSystemTrayIcon> m_icon;
};
