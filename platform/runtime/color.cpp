/*
 * Converts between QColor and the stored colour numbers, and maps negative numbers and invalid
 * colours to "no colour".
 */
#include "platform/runtime/color.h"

QColor ColorToQColor(LONG color)
{
    if (color < 0) {
        return {};
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

LONG ColorFromQColor(const QColor& color)
{
    if (!color.isValid()) {
        return ColorNone;
    }
    const QColor rgb = color.toRgb();
    return ColorFromRgb(rgb.red(), rgb.green(), rgb.blue());
}
