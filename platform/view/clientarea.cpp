/*
 * Fills its background, takes no focus, draws an optional wallpaper in one of three modes, and
 * offers keys to a handler first.
 */
#include "platform/view/clientarea.h"

#include <QKeyEvent>
#include <QPainter>

ClientArea::ClientArea(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void ClientArea::setWallpaper(const QImage& image, WallpaperMode mode)
{
    m_wallpaper = image;
    m_mode = mode;
    update();
}

void ClientArea::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A null image draws nothing, leaving only the filled background.
    if (!m_wallpaper.isNull()) {
        QPainter painter(this);
        paintWallpaper(painter, rect(), m_wallpaper, m_mode);
    }
}

void ClientArea::paintWallpaper(QPainter& painter, const QRect& area, const QImage& image, WallpaperMode mode)
{
    switch (mode) {
    case WallpaperMode::Tiled:
        painter.drawTiledPixmap(area, QPixmap::fromImage(image));
        break;
    case WallpaperMode::Centred: {
        // Centred keeps the image's own size; a larger image overflows the area evenly.
        QRect place(QPoint(0, 0), image.size());
        place.moveCenter(area.center());
        painter.drawImage(place, image);
        break;
    }
    case WallpaperMode::Stretched:
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, image);
        break;
    }
}

void ClientArea::keyPressEvent(QKeyEvent* event)
{
    // A handler returning true consumes the key; otherwise QWidget passes it on to the parent.
    if (m_keyHandler && m_keyHandler(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
