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

} // namespace WindowPlacement
