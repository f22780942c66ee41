// Fitting a control's text into its place: the largest half-point size that fits, in few steps
// whatever size the font was given.
#include "platform/view/textfit.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Measures the label's text in the label's own font at the given point size. This is how the test
// judges what fits.
int shownWidth(const QLabel& label, double pointSize)
{
    QFont font = label.font();
    font.setPointSizeF(pointSize);
    return QFontMetrics(font).horizontalAdvance(label.text());
}

TEST(TextFit, TakesTheLargestHalfPointSizeThatFits)
{
    QLabel label(QStringLiteral("Password / Reg. Number"));
    QFont designed = label.font();
    designed.setPointSizeF(10);
    // The widths tried are wider than the text, exactly as wide, 90%, 70% and a quarter of its
    // width at 10 pt.
    const int full = shownWidth(label, 10);
    for (const int width : {full + 10, full, full * 9 / 10, full * 7 / 10, full / 4}) {
        SCOPED_TRACE(width);
        FitText(label, designed, width);
        const double size = label.font().pointSizeF();
        // 6 pt is three fifths of the designed 10 pt. At that floor the text may still overflow,
        // so the fitting check below only applies above it.
        EXPECT_GE(size, 6.0) << "never below three fifths of the designed size";
        EXPECT_LE(size, 10.0);
        if (size > 6.0) {
            EXPECT_LE(shownWidth(label, size), width);
        }
        if (size < 10.0) {
            // This checks that the size found is the largest: one half-point step up must overflow
            // the width.
            EXPECT_GT(shownWidth(label, size + 0.5), width) << "half a point larger would have fitted";
        }
    }
}

TEST(TextFit, AHugeDesignedSizeEndsAtOnce)
{
    QLabel label(QStringLiteral("Company"));
    // These include the largest int value as a double. Each must come back no larger than
    // designed, and promptly.
    for (const double huge : {5000.0, 1e7, 2147483647.0}) {
        SCOPED_TRACE(huge);
        QFont designed = label.font();
        designed.setPointSizeF(huge);
        FitText(label, designed, 80);
        EXPECT_LE(label.font().pointSizeF(), huge);
    }
}

} // namespace
