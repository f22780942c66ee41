// Where windows go: kept inside the screen or the frame, and a new child's first place.

#include "platform/runtime/windowplacement.h"

#include <gtest/gtest.h>

using namespace WindowPlacement;

namespace {

struct KeptCase
{
    const char* what;
    QRect window;
    // False keeps the window's size even when it is larger than the area; only its place then
    // changes.
    bool mayShrink;
    // An empty size sets no least size, so a window too large for the area is shrunk right down to
    // the area's size.
    QSize minimum;
    QRect expected;
};

} // namespace

// Failures show rectangles and points as numbers.
static void PrintTo(const QRect& r, std::ostream* out)
{
    *out << "(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}

// Sizes print as width x height, e.g. 1400x994, for the expected minima and forms below.
static void PrintTo(const QSize& s, std::ostream* out)
{
    *out << s.width() << "x" << s.height();
}

// Points print as (x, y), the form newPlace's results take in failure messages.
static void PrintTo(const QPoint& p, std::ostream* out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}

TEST(WindowPlacement, KeptInsideMovesAsLittleAsNeededAndShrinksOnlyWhatMay)
{
    // The area's right edge is 1280 and its bottom 30 + 994 = 1024, so an 800x600 window pushed
    // back inside lands at x 1280 − 800 = 480 or y 1024 − 600 = 424, as the rows below expect.
    const QRect area(0, 30, 1280, 994); // a screen with a panel along its top
    // In the last two rows, the 1400 minimum width beats the area's 1280, so the width stays 1400
    // from the left edge while the height fits the area at 994. With mayShrink false, the whole
    // 2000x1200 stays and only its top left is pulled to (0, 30).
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
        // The description follows each failure, so the broken row is named without a line number.
        EXPECT_EQ(keptInside(c.window, area, c.mayShrink, c.minimum), c.expected) << c.what;
    }
}

TEST(WindowPlacement, ANewWindowGoesWhereItFitsBesideTheOthersOrCascades)
{
    // With this 1000x600 area and the 400x300 form: beside a 500-wide browse is 500 + 400 = 900,
    // which fits, so (500, 0). A 700-wide one leaves 300, too little, but below it 250 + 300 = 550
    // fits.
    const QRect area(0, 0, 1000, 600);
    const QSize form(400, 300);
    // Each row has the windows already open, in order with the topmost last, and the top left
    // expected for the new one.
    struct Case
    {
        const char* what;
        std::vector<QRect> others;
        QPoint expected;
    };
    // A 700x400 window leaves room neither beside nor below, so the new one cascades 24 down and
    // right from the topmost. From (590, 290) a step would reach (614, 314) and end past 1000, so
    // it is kept inside at (600, 300). From (600, 300) that same keeping lands exactly on the
    // topmost, so it starts again at (0, 0). From (-200, 0) a step gives (-176, 24), kept inside
    // at (0, 24).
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
    // A form wider than the area has no place where it fits, yet still gets the area's left edge
    // rather than a negative x.
    EXPECT_EQ(newPlace({1200, 300}, area, {}, 24), QPoint(0, 0)) << "one wider than the area starts at its left";
}

TEST(WindowPlacement, ARestoredWindowComesBackExactlyWhereItFitsAndBesideACopyOfItself)
{
    // Off the screen, 1000 + 540 passes 1280, so x becomes 1280 − 540 = 740, and y becomes 994 −
    // 410 = 584. A window raised to 300x200 at (1200, 900) moves to (980, 794) the same way.
    const QRect area(0, 0, 1280, 994);
    struct Case
    {
        const char* what;
        QRect window;
        bool mayShrink;
        QSize minimum;
        // Windows already shown. Only one at the window's own place moves it on by a step of 24;
        // mere overlap, as in the 110,100 row, leaves it where it is.
        std::vector<QRect> others;
        QRect expected;
    };
    // The corner copy at (880, 694) already ends at 1280 and 994 exactly, so a step would leave
    // the area, and the window stays on the copy's place.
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

namespace {

// Every window whole inside the area and no smaller than it may be; each title bar (the step's height
// along the window's top) covered by no window placed after it. Empty when all holds.
std::string whyNotArranged(const std::vector<Arranged>& windows, const std::vector<QRect>& places, const QRect& area,
                           int step)
{
    // A short or long result is reported before any index is used, so the loop below may read
    // windows[i] for every i.
    if (places.size() != windows.size()) {
        return "not every window is placed";
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QRect& p = places[i];
        // Each message names the window's index and its place, so a failing arrangement shows
        // which rectangle broke the rule.
        const QString at =
            QStringLiteral(" (window %1 at %2, %3 %4x%5)").arg(i).arg(p.x()).arg(p.y()).arg(p.width()).arg(p.height());
        if (!area.contains(p)) {
            return ("outside the area" + at).toStdString();
        }
        // A resizable window may go down to its minimum. A fixed one must keep exactly its own
        // size, which the second half of the test below checks.
        const QSize least = windows[i].resizable ? windows[i].minimum : windows[i].size;
        if (p.width() < least.width() || p.height() < least.height() ||
            (!windows[i].resizable && p.size() != windows[i].size)) {
            return ("smaller than it may be, or resized though it may not be" + at).toStdString();
        }
        // The title bar is taken as a strip of the given height across the window's top.
        const QRect title(p.topLeft(), QSize(p.width(), step));
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            // This uses contains, not intersects: a title bar only partly covered by a later
            // window passes, and only one wholly hidden fails.
            if (places[j].contains(title)) {
                return ("its title bar hidden under a later window" + at).toStdString();
            }
        }
    }
    // An empty string means every rule held; the tests compare against "" so that any failure
    // prints its reason.
    return {};
}

} // namespace

TEST(WindowPlacement, CascadeKeepsEveryTitleBarInViewAndTheSizesThatFit)
{
    const QRect area(0, 0, 1000, 600);
    // The braces read as size, least size and whether it may be resized, as the expected places
    // below bear out.
    const Arranged browse{{640, 373}, {300, 200}, true};
    const Arranged fixed{{400, 300}, {400, 300}, false};
    struct Case
    {
        const char* what;
        std::vector<Arranged> windows;
        std::vector<QRect> expected; // none: only the rule is checked
    };
    // A resizable 990x590 window placed at (24, 24) would end at 1014, 614, so it is cut to 1000 −
    // 24 by 600 − 24, i.e. 976x576. A fixed 990x590 cannot be cut, so the step becomes 1000 − 990
    // = 10. Forty windows at 24 would reach 39 × 24 = 936, so their step shrinks too.
    const Case cases[] = {
        {"each a step down and right, keeping its size",
         {browse, fixed, {{900, 500}, {200, 100}, true}, {{300, 200}, {100, 100}, true}},
         {{0, 0, 640, 373}, {24, 24, 400, 300}, {48, 48, 900, 500}, {72, 72, 300, 200}}},
        {"one that would reach past the edge is made smaller, never put back onto the first",
         {browse, {{990, 590}, {300, 200}, true}},
         {{0, 0, 640, 373}, {24, 24, 976, 576}}},
        {"two tiled side by side, as tall as the area",
         {{{500, 600}, {300, 200}, true}, {{500, 600}, {300, 200}, true}},
         {{0, 0, 500, 600}, {24, 24, 500, 576}}},
        {"a fixed window as large as the area: the step shrinks to fit",
         {browse, {{990, 590}, {990, 590}, false}},
         {{0, 0, 640, 373}, {10, 10, 990, 590}}},
        {"many windows: the step shrinks so the last still fits", std::vector<Arranged>(40, browse), {}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<QRect> places = cascaded(c.windows, area, 24);
        if (!c.expected.empty()) {
            EXPECT_EQ(places, c.expected) << c.what;
        }
        // The check uses a title height of 8, not the step of 24, so even a shrunken step must
        // leave that strip of each earlier window uncovered.
        EXPECT_EQ(whyNotArranged(c.windows, places, area, 8), "") << c.what;
    }
}

TEST(WindowPlacement, TileKeepsEveryWindowWholeAndNoSmallerThanItMayBe)
{
    // Two side by side split 1070 into 535 each. At 800 wide, two 450 minima cannot stand side by
    // side, so they stack, and 661 splits into 330 and 331.
    const QRect area(0, 0, 1070, 661); // the frame's client area at its first size
    const Arranged browse{{640, 373}, {450, 260}, true};
    const Arranged font{{520, 300}, {520, 300}, false}; // a window that may not change size
    struct Case
    {
        const char* what;
        std::vector<Arranged> windows;
        QRect area;
        std::vector<QRect> expected; // none: only the rule is checked
    };
    // Beside the fixed 520 window, the browse gets 1070 − 520 = 550. At 700 wide only 180 would be
    // left, below its 450 minimum, so the two stack. In the grid-less order, the fixed window
    // takes (0, 0), the first browse the remaining 980 − 390 = 590, and the second the row below
    // at 661 − 340 = 321.
    const Case cases[] = {
        {"two side by side", {browse, browse}, area, {{0, 0, 535, 661}, {535, 0, 535, 661}}},
        {"stacked where side by side does not fit",
         {browse, browse},
         {0, 0, 800, 661},
         {{0, 0, 800, 330}, {0, 330, 800, 331}}},
        {"a fixed window keeps its size, the other takes the rest",
         {browse, font},
         area,
         {{0, 0, 550, 661}, {550, 0, 520, 300}}},
        {"fixed beside a browse that no longer fits beside it: stacked",
         {browse, font},
         {0, 0, 700, 600},
         {{0, 0, 700, 300}, {0, 300, 520, 300}}},
        {"four in a square",
         {browse, browse, browse, browse},
         {0, 0, 1000, 600},
         {{0, 0, 500, 300}, {500, 0, 500, 300}, {0, 300, 500, 300}, {500, 300, 500, 300}}},
        {"three: the last row takes the whole width",
         {browse, browse, browse},
         {0, 0, 1000, 600},
         {{0, 0, 500, 300}, {500, 0, 500, 300}, {0, 300, 1000, 300}}},
        {"a fixed window shares the first row where the order given fits no grid",
         {{{640, 373}, {500, 260}, true}, {{640, 373}, {500, 260}, true}, {{390, 340}, {390, 340}, false}},
         {0, 0, 980, 661},
         {{390, 0, 590, 340}, {0, 340, 980, 321}, {0, 0, 390, 340}}},
        {"no grid holds them: cascaded, each whole", {browse, font, browse}, {0, 0, 640, 450}, {}},
        {"none", {}, area, {}},
    };
    for (const Case& c : cases) {
        const std::vector<QRect> places = tiled(c.windows, c.area, 24);
        if (!c.expected.empty()) {
            EXPECT_EQ(places, c.expected) << c.what;
        }
        EXPECT_EQ(whyNotArranged(c.windows, places, c.area, 8), "") << c.what;
    }
}

TEST(WindowPlacement, BesideAnotherItCoversNoneOfIt)
{
    // All but the last row place a 640x480 help window, with a least size of 320x240, on this
    // 1280x1024 screen.
    const QRect screen(0, 0, 1280, 1024);
    const QSize help(640, 480);
    struct Case
    {
        const char* what;
        QRect other;
        QRect area;
        QRect expected;
        QSize least = {320, 240};
    };
    // On the left, 700 − 640 = 60. Near the bottom, 900 + 480 passes 1024, so the top moves to
    // 1024 − 480 = 544. A window spanning 400 to 1000 and 100 to 924 leaves 400 on the left, the
    // most of any side, so the help is 400 wide at x 0. Around a window from 100 to 1180 every
    // side has only 100, below the least, so the answer is empty. On the 640x512 screen, below and
    // above both leave 181, and below is taken.
    const Case cases[] = {
        {"right of it, lined up with its top", {100, 200, 300, 150}, screen, {400, 200, 640, 480}},
        {"left where the right has no room", {700, 200, 300, 150}, screen, {60, 200, 640, 480}},
        {"lined up as far as the area allows", {700, 900, 300, 100}, screen, {60, 544, 640, 480}},
        {"below where neither side has room", {340, 100, 600, 150}, screen, {340, 250, 640, 480}},
        {"above where only the top has room", {340, 500, 600, 500}, screen, {340, 20, 640, 480}},
        {"made smaller on the side with the most room", {400, 100, 600, 824}, screen, {0, 100, 400, 480}},
        {"no room for its least anywhere", {100, 100, 1080, 824}, screen, {}},
        {"a small screen at 200 %", {170, 181, 300, 150}, {0, 0, 640, 512}, {0, 331, 640, 181}, {240, 160}},
    };
    for (const Case& c : cases) {
        const QRect place = beside(c.other, help, c.least, c.area);
        EXPECT_EQ(place, c.expected) << c.what;
        EXPECT_FALSE(place.intersects(c.other)) << c.what;
        // An empty place is the no-room answer and is not held to the inside rule.
        EXPECT_TRUE(place.isEmpty() || c.area.contains(place)) << c.what;
    }
}

TEST(WindowPlacement, TheUsableMinimumKeepsSingleLineControlsApartAndInside)
{
    struct Case
    {
        const char* what;
        // Each control is its designed rectangle and whether it keeps its height when the window
        // is scaled down.
        std::vector<ScaledControl> controls;
        QSize expected;
    };
    const QSize design(200, 100);
    // Every expected minimum keeps the design's 2:1 shape (110x55, 160x80, 84x42, 28x14). Rows
    // that touch in the design leave no room to shrink at all, so their minimum is the designed
    // size itself.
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
