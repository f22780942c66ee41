/*
 * Gives a control's wallpaper picture and mode from the model, keeping the last picture read so
 * that it is loaded again only when the trimmed name or the window's palette changes.
 */
#include "platform/view/wallpapersource.h"

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"
#include "platform/view/imageloader.h"

WallpaperSource::Wallpaper WallpaperSource::of(const WindowModel& model, int control)
{
    const QString name = model.property(control, Prop::Wallpaper).trimmed();
    // The palette is always the window's own (control 0), whichever control is asked for.
    const int palette = NumberFromText(model.property(0, Prop::Palette));
    if (name != m_name || palette != m_palette) {
        m_name = name;
        m_palette = palette;
        m_image = name.isEmpty() ? QImage() : ImageLoader::image(name, palette);
    }
    // Tiled wins when both flags are set; with neither, the picture is stretched.
    const auto mode = model.flag(control, Prop::Tiled)              ? ClientArea::WallpaperMode::Tiled
                      : model.flag(control, Prop::WallpaperCentred) ? ClientArea::WallpaperMode::Centred
                                                                    : ClientArea::WallpaperMode::Stretched;
    return {m_image, mode};
}
