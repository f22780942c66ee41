/*
 * Checks ApplyFontStyle, which sets a QFont's weight, italic, underline and strike-out from a
 * single LONG style value, and FontStyleOf, which packs those back into a value. Each case applies
 * a style to a font whose attributes start out inverted, then checks every attribute and the
 * packed read-back.
 */
#include "platform/runtime/fontstyle.h"

#include <gtest/gtest.h>

namespace {

TEST(FontStyle, AppliesWeightAndAttributes)
{
    struct Case
    {
        LONG style;
        int weight;
        bool italic, underline, strikeOut;
        LONG readBack;
    };
    // readBack can differ from style. Strike-out alone applies with regular weight 400 and reads
    // back with that weight included, and 0xFFF gives weight 1000 with no attribute and reads back
    // as just 1000.
    const Case cases[] = {
        {400, 400, false, false, false, 400},
        {FontWeightBold, 700, false, false, false, 700},
        {0x2190, 400, false, true, false, 0x2190}, // the About window's underlined links
        {0x190, 400, false, false, false, 0x190},
        {FontWeightBold | FontStyleItalic, 700, true, false, false, 0x12BC},
        {FontStyleStrikeOut, 400, false, false, true, 0x4190}, // weight 0: regular
        {FontStyleItalic | FontStyleUnderline | FontStyleStrikeOut | 900, 900, true, true, true, 0x7384},
        {0xFFF, 1000, false, false, false, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QFont font;
        // Starting each attribute the opposite way proves that ApplyFontStyle clears attributes as
        // well as sets them.
        font.setItalic(!c.italic); // every attribute starts the other way
        font.setUnderline(!c.underline);
        font.setStrikeOut(!c.strikeOut);
        ApplyFontStyle(font, c.style);
        EXPECT_EQ(font.weight(), c.weight);
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_EQ(font.underline(), c.underline);
        EXPECT_EQ(font.strikeOut(), c.strikeOut);
        EXPECT_EQ(FontStyleOf(font), c.readBack);
    }
}

TEST(FontStyle, OwnStyleLeavesTheFont)
{
    QFont font;
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    // FontStyleOwn leaves the font untouched, so the bold and italic set above read back
    // unchanged.
    ApplyFontStyle(font, FontStyleOwn);
    EXPECT_EQ(FontStyleOf(font), FontWeightBold | FontStyleItalic);
}

} // namespace
