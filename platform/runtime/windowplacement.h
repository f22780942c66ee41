#pragma once
// Where a window goes: the rules alone, apart from the widgets, so that each can be tried on its own.
// Rectangles are a window's outer geometry (title bar and borders included) in the coordinates of the
// place it lies in: the screen's available area for a window of its own, the frame's visible client
// area for a child of the frame.

#include <QRect>
#include <QSize>
#include <vector>

namespace WindowPlacement {

// The window moved as little as needed to lie fully inside the area. One larger than the area is made
// as large as the area when it may shrink (never below its minimum); what still does not fit starts
// at the area's left or top edge, so that its title bar and its top left stay in view.
QRect keptInside(const QRect& window, const QRect& area, bool mayShrink, const QSize& minimum = {});

// Where a new window of the size goes among the others (bottom to top as they lie): the first place,
// row by row from the area's top left, where it lies fully inside the area and covers none of them
// (beside or below one of them); else one step down and right of the topmost, kept inside the area.
QPoint newPlace(const QSize& size, const QRect& area, const std::vector<QRect>& others, int step);

// A window coming back to the place and size it was left at: exactly there while it fits inside the area
// at that size, else moved (or shrunk) as keptInside says, and never smaller than its minimum. While it
// would lie exactly at the place of one of the others (a second copy of a window that keeps one place),
// it goes a step down and right.
QRect restored(const QRect& window, const QRect& area, bool mayShrink, const QSize& minimum,
               const std::vector<QRect>& others, int step);

// One of the windows that Tile or Cascade arranges: its size now, the least it may be made, and whether it
// may change size at all (a window that may not keeps its size wherever it goes).
struct Arranged
{
    QSize size;
    QSize minimum;
    bool resizable = true;
};

// Where Cascade puts the windows (bottom to top): each a step down and right of the one before, from the
// area's top left, keeping its size where it fits and made smaller where it would reach past the area
// (never below its minimum). The step is made smaller where the windows would not all fit at their
// least, so that every one's title bar stays in view.
std::vector<QRect> cascaded(const std::vector<Arranged>& windows, const QRect& area, int step);

// Where Tile puts the windows (in the order given): in a grid that fills the area, side by side where
// they fit, with fewer columns (stacked) where they do not, every window whole inside the area and no
// smaller than its minimum; one that may not change size keeps it at its cell's top left (and goes first
// where that lets them all fit). Where no grid holds them all, they are cascaded.
std::vector<QRect> tiled(const std::vector<Arranged>& windows, const QRect& area, int step);

// Where a window of the size goes beside another so as to cover none of it: right of it, left, below or
// above, on the first side with room for it whole, else on the side with the most room for it made
// smaller (never below its minimum); inside the area, lined up with the other's top or left edge. An
// empty rectangle when no side has room for its minimum.
QRect beside(const QRect& other, const QSize& size, const QSize& minimum, const QRect& area);

// One control of a layout that a resizer scales from its design: its designed place, and whether it keeps
// its designed height (a single-line control) while places and other heights scale.
struct ScaledControl
{
    QRect design;
    bool keepsHeight = false;
};

// The smallest size, scaled alike in both directions from the designed one, at which the layout still
// holds: no control that keeps its height reaches into a control below it, or past the bottom of a
// control or window it lies in, where it did not at the designed size (a unit of the gap is kept).
QSize usableMinimum(const QSize& design, const std::vector<ScaledControl>& controls);

} // namespace WindowPlacement
