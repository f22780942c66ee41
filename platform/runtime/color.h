#pragma once
// Colours as the data and the window definitions hold them: 0x00BBGGRR, red in the low byte,
// so 0xFF0000 is blue. -1 means no colour of the control's own.

#include "platform/runtime/numbers.h"

#include <QColor>

constexpr LONG ColorNone = -1;

constexpr LONG ColorFromRgb(int red, int green, int blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// An invalid QColor for ColorNone (and any other negative value); otherwise the low 24 bits.
QColor ColorToQColor(LONG color);

// ColorNone for an invalid QColor; transparency is dropped.
LONG ColorFromQColor(const QColor& color);
