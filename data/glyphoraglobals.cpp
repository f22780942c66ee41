/*
 * Holds the shared default font and brings each value read from settings into a meaningful range.
 */
#include "data/glyphoraglobals.h"

#include "platform/runtime/fontstyle.h"

#include <algorithm>

GlyphoraGlobals GLYPHORA;

namespace {

constexpr LONG LargestColour = 0xFFFFFF;
constexpr LONG HeaviestWeight = 1000;
constexpr LONG LargestCharset = 255;

bool isStyle(LONG style)
{
    const LONG attributes = FontStyleItalic | FontStyleUnderline | FontStyleStrikeOut;
    // A valid style is non-negative, uses only weight and attribute bits, and has a weight of 1000
    // or less.
    return style >= 0 && (style & ~(FontStyleWeightMask | attributes)) == 0 &&
           (style & FontStyleWeightMask) <= HeaviestWeight;
}

} // namespace

void GlyphoraGlobals::keepMeaningful()
{
    // A size of 0 or below becomes -1; other sizes are clamped, so 3 becomes 6 and 100 becomes 72.
    FONTSIZE = FONTSIZE <= 0 ? -1 : std::clamp(FONTSIZE, SmallestFontSize, LargestFontSize);
    // Colours from -1 to 0xFFFFFF are kept.
    if (FONTCOLOR < -1 || FONTCOLOR > LargestColour) {
        FONTCOLOR = -1;
    }
    if (FONTSTYLE != FontStyleOwn && !isStyle(FONTSTYLE)) {
        FONTSTYLE = FontStyleOwn;
    }
    if (FONTCHARSET < 0 || FONTCHARSET > LargestCharset) {
        FONTCHARSET = 0;
    }
}
