/*
 * Checks the conversion between the runtime's packed colour values and QColor in both directions.
 * In the packed value red is the low byte and blue the high byte. The tests also cover the
 * no-colour value and inputs that lose something on the way.
 */
#include "platform/runtime/color.h"

#include <gtest/gtest.h>

namespace {

// 192 in all three bytes is 0xC0C0C0, which is 12632256, and pure blue fills the top byte.
static_assert(ColorFromRgb(192, 192, 192) == 12632256);
static_assert(ColorFromRgb(0, 0, 255) == 0xFF0000);

TEST(Color, WindowsLayoutToQColorAndBack)
{
    struct Case
    {
        LONG color;
        QColor qColor;
    };
    const Case cases[] = {
        {0xFF0000, QColor(0, 0, 255)}, // blue is the high byte
        {0x0000FF, QColor(255, 0, 0)},        {0x008000, QColor(0, 128, 0)}, {0xC0C0C0, QColor(192, 192, 192)},
        {0xBDDADE, QColor(0xDE, 0xDA, 0xBD)}, {0, QColor(0, 0, 0)}, // black is a colour, not "none"
        {0xFFFFFF, QColor(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(ColorToQColor(c.color), c.qColor);
        EXPECT_EQ(ColorFromQColor(c.qColor), c.color);
    }
}

TEST(Color, NoneAndOddValues)
{
    EXPECT_FALSE(ColorToQColor(ColorNone).isValid());
    EXPECT_FALSE(ColorToQColor(-2).isValid());
    EXPECT_EQ(ColorFromQColor(QColor()), ColorNone);
    EXPECT_EQ(ColorToQColor(0x01FF0000), QColor(0, 0, 255)); // only the low 24 bits count
    // The alpha of 40 is dropped, so only red, green and blue go into the packed value.
    EXPECT_EQ(ColorFromQColor(QColor(10, 20, 30, 40)), ColorFromRgb(10, 20, 30));
    EXPECT_EQ(ColorFromQColor(QColor::fromHsv(240, 255, 255)), 0xFF0000);
}

} // namespace
