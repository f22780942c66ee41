/*
 * Paints a picture as a toolbar's background through an event filter on the toolbar. setWallpaper
 * stores the image and mode and requests a repaint, and each paint then draws it with
 * ClientArea::paintWallpaper.
 */
#include "platform/view/toolbarwallpaper.h"

#include <QEvent>
#include <QPainter>
#include <QToolBar>

ToolbarWallpaper::ToolbarWallpaper(QToolBar& toolbar) : QObject(&toolbar), m_toolbar(toolbar)
{
    m_toolbar.installEventFilter(this);
}

void ToolbarWallpaper::setWallpaper(const QImage& image, ClientArea::WallpaperMode mode)
{
    m_image = image;
    m_mode = mode;
    m_toolbar.update();
}

bool ToolbarWallpaper::eventFilter(QObject* watched, QEvent* event)
{
    // With a null image the toolbar paints itself as usual.
    if (watched != &m_toolbar || event->type() != QEvent::Paint || m_image.isNull()) {
        return false;
    }
    // The picture is the toolbar's whole background: the style's own panel would cover it.
    QPainter painter(&m_toolbar);
    ClientArea::paintWallpaper(painter, m_toolbar.rect(), m_image, m_mode);
    return true;
}
