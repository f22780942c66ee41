#pragma once
// A toolbar's wallpaper: drawn in place of the toolbar's own background, tiled or centred (or
// stretched, when neither). Its items stay flat, so the picture shows round them.

#include "platform/view/clientarea.h"

#include <QImage>
#include <QObject>

class QToolBar;

class ToolbarWallpaper : public QObject
{
public:
    explicit ToolbarWallpaper(QToolBar& toolbar);

    // A null image gives the toolbar its own background back.
    void setWallpaper(const QImage& image, ClientArea::WallpaperMode mode);
    const QImage& wallpaper() const { return m_image; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolBar& m_toolbar;
    QImage m_image;
    ClientArea::WallpaperMode m_mode = ClientArea::WallpaperMode::Tiled;
};
