/*
 * Creates the tray icon on the first showIcon and turns Qt's activation reasons into the host's
 * click codes. Before that, changeIcon does nothing and removeIcon has nothing to hide; afterwards
 * removeIcon only hides the icon.
 */
#include "platform/view/systemtrayicon.h"

#include "platform/host/hostnotifications.h"
#include "platform/view/imageloader.h"

#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon(std::function<void(int)> clicked) : m_clicked(std::move(clicked)) {}

SystemTrayIcon::~SystemTrayIcon()
{
    // QPointer gives null if the icon is already gone, and deleting null does nothing.
    delete m_icon.data();
}

bool SystemTrayIcon::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::showIcon(const QString& iconName, const QString& tip)
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon;
        // The icon is the connection's context, so the connection ends with the icon.
        QObject::connect(m_icon, &QSystemTrayIcon::activated, m_icon, [this](QSystemTrayIcon::ActivationReason reason) {
            // Trigger, middle click and any other reason all count as a left click.
            const int code = reason == QSystemTrayIcon::DoubleClick ? NotifyTrayLeftDoubleClick
                             : reason == QSystemTrayIcon::Context   ? NotifyTrayRightClick
                                                                    : NotifyTrayLeftClick;
            if (m_clicked) {
                m_clicked(code);
            }
        });
    }
    changeIcon(iconName, tip);
    m_icon->show();
}

void SystemTrayIcon::changeIcon(const QString& iconName, const QString& tip)
{
    if (!m_icon) {
        return;
    }
    QIcon icon = ImageLoader::icon(iconName);
    if (icon.isNull()) {
        // An icon name that loads nothing falls back to the standard information icon.
        icon = ImageLoader::icon(QStringLiteral("STD:INFORMATION"));
    }
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
}

void SystemTrayIcon::removeIcon()
{
    if (m_icon) {
        m_icon->hide();
    }
}
