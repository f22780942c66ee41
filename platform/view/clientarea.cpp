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
    if (m_wallpaper.isNull()) {
        return;
    }
    QPainter painter(this);
    switch (m_mode) {
    case WallpaperMode::Tiled:
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(m_wallpaper));
        break;
    case WallpaperMode::Centred: {
        QRect place(QPoint(0, 0), m_wallpaper.size());
        place.moveCenter(rect().center());
        painter.drawImage(place, m_wallpaper);
        break;
    }
    case WallpaperMode::Stretched:
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_wallpaper);
        break;
    }
}

void ClientArea::keyPressEvent(QKeyEvent* event)
{
    if (m_keyHandler && m_keyHandler(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
