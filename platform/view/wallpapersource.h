#pragma once
// A window's or a toolbar's wallpaper as its model gives it: the picture, its mode (stretched,
// centred, tiled) and the palette it is quantised to. The picture is read again only when its name or
// the palette changed, not at every apply of the control.

#include "platform/view/clientarea.h"

#include <QImage>
#include <QString>

class WindowModel;

class WallpaperSource
{
public:
    struct Wallpaper
    {
        QImage image; // null: none
        ClientArea::WallpaperMode mode = ClientArea::WallpaperMode::Stretched;
    };

    // control 0: the window's own.
    Wallpaper of(const WindowModel& model, int control);

private:
    QString m_name;
    int m_palette = 0;
    QImage m_image;
};
