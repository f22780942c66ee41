/*
 * Shows a tray icon that is created on the first showIcon and reports clicks to the callback given
 * at construction. A double click maps to NotifyTrayLeftDoubleClick, a context click to
 * NotifyTrayRightClick, and any other activation to NotifyTrayLeftClick. removeIcon only hides the
 * icon, so a later showIcon reuses it.
 */
#include "platform/view/trayicon.h"

#include "platform/host/hostnotifications.h"
#include "platform/view/imageloader.h"

#include <QSystemTrayIcon>

TrayIcon::TrayIcon(std::function<void(int)> clicked) : m_clicked(std::move(clicked)) {}

TrayIcon::~TrayIcon()
{
    // The icon is made without a parent, so nothing else deletes it.
    delete m_icon.data();
}

bool TrayIcon::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::showIcon(const QString& iconName, const QString& tip)
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon;
        // The icon is the connection's context, so the handler is disconnected once the icon is
        // destroyed.
        QObject::connect(m_icon, &QSystemTrayIcon::activated, m_icon, [this](QSystemTrayIcon::ActivationReason reason) {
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

void TrayIcon::changeIcon(const QString& iconName, const QString& tip)
{
    // Before the first showIcon there is no icon to change.
    if (!m_icon) {
        return;
    }
    QIcon icon = ImageLoader::icon(iconName);
    // An icon name that loads nothing falls back to the standard information icon rather than
    // leaving the tray entry blank.
    if (icon.isNull()) {
        icon = ImageLoader::icon(QStringLiteral("STD:INFORMATION"));
    }
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
}

void TrayIcon::removeIcon()
{
    if (m_icon) {
        m_icon->hide();
    }
}
