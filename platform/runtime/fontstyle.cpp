/*
 * Converts between the packed style numbers and QFont: ApplyFontStyle unpacks the weight and
 * attribute bits into a font, and FontStyleOf packs a font's weight and attributes back.
 */
#include "platform/runtime/fontstyle.h"

#include <algorithm>

void ApplyFontStyle(QFont& font, LONG style)
{
    if (style < 0) {
        return;
    }
    const int weight = style & FontStyleWeightMask;
    // Qt takes the same weight scale, but only from 1 to 1000.
    font.setWeight(static_cast<QFont::Weight>(weight == 0 ? FontWeightRegular : std::clamp(weight, 1, 1000)));
    font.setItalic((style & FontStyleItalic) != 0);
    font.setUnderline((style & FontStyleUnderline) != 0);
    font.setStrikeOut((style & FontStyleStrikeOut) != 0);
}

LONG FontStyleOf(const QFont& font)
{
    // The weight fills the low bits. Example: a bold italic font gives 700 | 0x1000 = 0x12BC.
    LONG style = font.weight();
    if (font.italic()) {
        style |= FontStyleItalic;
    }
    if (font.underline()) {
        style |= FontStyleUnderline;
    }
    if (font.strikeOut()) {
        style |= FontStyleStrikeOut;
    }
    return style;
}
