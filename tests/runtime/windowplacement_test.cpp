// Where windows go: kept inside the screen or the frame, and a new child's first place.

#include "platform/runtime/windowplacement.h"

#include <gtest/gtest.h>

using namespace WindowPlacement;

namespace {

struct KeptCase
{
    const char* what;
    QRect window;
    bool mayShrink;
    QSize minimum;
    QRect expected;
};

} // namespace

// Failures show rectangles and points as numbers.
static void PrintTo(const QRect& r, std::ostream* out)
{
    *out << "(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}

static void PrintTo(const QSize& s, std::ostream* out)
{
    *out << s.width() << "x" << s.height();
}

static void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}

TEST(WindowPlacement, KeptInsideMovesAsLittleAsNeededAndShrinksOnlyWhatMay)
{
    const QRect area(0, 30, 1280, 994); // a screen with a panel along its top
    const KeptCase cases[] = {
        {"inside already", {100, 100, 800, 600}, true, {}, {100, 100, 800, 600}},
        {"far off to the right", {30000, 100, 800, 600}, true, {}, {480, 100, 800, 600}},
        {"far off to the bottom", {100, 30000, 800, 600}, true, {}, {100, 424, 800, 600}},
        {"negative place", {-500, -400, 800, 600}, true, {}, {0, 30, 800, 600}},
        {"right edge beyond a smaller screen", {900, 500, 800, 600}, true, {}, {480, 424, 800, 600}},
        {"under the panel", {100, 0, 800, 600}, true, {}, {100, 30, 800, 600}},
        {"larger than the area, shrinks", {-10, 10, 2000, 1200}, true, {}, {0, 30, 1280, 994}},
        {"larger, shrinks to its minimum", {50, 50, 2000, 1200}, true, {1400, 500}, {0, 30, 1400, 994}},
        {"larger, may not shrink: top left stays in view", {50, 50, 2000, 1200}, false, {}, {0, 30, 2000, 1200}},
    };
    for (const KeptCase& c : cases) {
        EXPECT_EQ(keptInside(c.window, area, c.mayShrink, c.minimum), c.expected) << c.what;
    }
}

TEST(WindowPlacement, ANewWindowGoesWhereItFitsBesideTheOthersOrCascades)
{
    const QRect area(0, 0, 1000, 600);
    const QSize form(400, 300);
    struct Case
    {
        const char* what;
        std::vector<QRect> others;
        QPoint expected;
    };
    const Case cases[] = {
        {"the first at the top left", {}, {0, 0}},
        {"beside the browse", {{0, 0, 500, 400}}, {500, 0}},
        {"below the browse when it is too wide to stand beside", {{0, 0, 700, 250}}, {0, 250}},
        {"cascaded when there is no free place", {{0, 0, 700, 400}}, {24, 24}},
        {"cascaded from the topmost", {{0, 0, 700, 400}, {24, 24, 700, 400}}, {48, 48}},
        {"a cascade kept inside the area", {{0, 0, 700, 400}, {590, 290, 410, 310}}, {600, 300}},
        {"a cascade pushed back onto the topmost starts again", {{0, 0, 700, 400}, {600, 300, 400, 300}}, {0, 0}},
        {"an area taken by a window moved off to the left", {{-200, 0, 1100, 600}}, {0, 24}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(newPlace(form, area, c.others, 24), c.expected) << c.what;
    }
    EXPECT_EQ(newPlace({1200, 300}, area, {}, 24), QPoint(0, 0)) << "one wider than the area starts at its left";
}

TEST(WindowPlacement, ARestoredWindowComesBackExactlyWhereItFitsAndBesideACopyOfItself)
{
    const QRect area(0, 0, 1280, 994);
    struct Case
    {
        const char* what;
        QRect window;
        bool mayShrink;
        QSize minimum;
        std::vector<QRect> others;
        QRect expected;
    };
    const Case cases[] = {
        {"small, near the bottom right where the designed size would not fit",
         {701, 554, 540, 410},
         true,
         {},
         {},
         {701, 554, 540, 410}},
        {"at its restored size off the screen: moved as little as needed",
         {1000, 800, 540, 410},
         true,
         {},
         {},
         {740, 584, 540, 410}},
        {"below its minimum: raised to it where it lies",
         {100, 100, 40, 20},
         true,
         {300, 200},
         {},
         {100, 100, 300, 200}},
        {"raised to its minimum near the edge: moved only as far as that needs",
         {1200, 900, 40, 20},
         true,
         {300, 200},
         {},
         {980, 794, 300, 200}},
        {"on a copy's place: a step down and right",
         {100, 100, 400, 300},
         true,
         {},
         {{100, 100, 400, 300}},
         {124, 124, 400, 300}},
        {"on two copies' places: two steps",
         {100, 100, 400, 300},
         true,
         {},
         {{100, 100, 400, 300}, {124, 124, 400, 300}},
         {148, 148, 400, 300}},
        {"over another window, but not at its place: stays",
         {110, 100, 400, 300},
         true,
         {},
         {{100, 100, 400, 300}},
         {110, 100, 400, 300}},
        {"a copy held in the corner stays there",
         {880, 694, 400, 300},
         true,
         {},
         {{880, 694, 400, 300}},
         {880, 694, 400, 300}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(restored(c.window, area, c.mayShrink, c.minimum, c.others, 24), c.expected) << c.what;
    }
}

TEST(WindowPlacement, CascadeMovesTheWindowsAndKeepsTheirSizes)
{
    const QRect area(0, 0, 1000, 600);
    const std::vector<QPoint> places = cascaded({{640, 373}, {400, 300}, {900, 500}, {300, 200}}, area, 24);
    const std::vector<QPoint> expected{{0, 0}, {24, 24}, {48, 48}, {72, 72}};
    EXPECT_EQ(places, expected);
    EXPECT_EQ(cascaded({{640, 373}, {990, 590}}, area, 24), (std::vector<QPoint>{{0, 0}, {0, 0}}))
        << "one that would reach past the edge starts again at the top left";
    EXPECT_TRUE(cascaded({}, area, 24).empty());
}

TEST(WindowPlacement, TheUsableMinimumKeepsSingleLineControlsApartAndInside)
{
    struct Case
    {
        const char* what;
        std::vector<ScaledControl> controls;
        QSize expected;
    };
    const QSize design(200, 100);
    const Case cases[] = {
        {"nothing keeps its height: no minimum", {{{10, 10, 100, 80}, false}}, {0, 0}},
        {"a prompt above a list that grows", {{{10, 10, 100, 10}, true}, {{10, 30, 100, 60}, false}}, {110, 55}},
        {"a button at the bottom keeps inside the window", {{{10, 80, 50, 15}, true}}, {160, 80}},
        {"an entry inside a sheet keeps inside the sheet",
         {{{0, 0, 200, 100}, false}, {{10, 50, 50, 20}, true}},
         {84, 42}},
        {"side by side, they never meet", {{{10, 10, 50, 10}, true}, {{100, 20, 50, 10}, true}}, {28, 14}},
        {"rows that touch in the design: the designed size",
         {{{10, 10, 50, 10}, true}, {{10, 20, 50, 10}, true}},
         {200, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usableMinimum(design, c.controls), c.expected) << c.what;
    }
}
