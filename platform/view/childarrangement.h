#pragma once
// The Window menu's arrangements of the frame's children: Tile, Cascade and Arrange Icons. Each child
// stays whole inside the frame's visible client area and no smaller than it may be; the rules are
// WindowPlacement's. GUI thread only.

#include <QSize>

class QMdiArea;
class QMdiSubWindow;

namespace ChildArrangement {

// The least a child can be made: its client area's minimum and the frame around it.
QSize minimumOf(const QMdiSubWindow& child);
// Whether the user may change its size.
bool isResizable(const QMdiSubWindow& child);

void tile(QMdiArea& area);
void cascade(QMdiArea& area);
// The minimised children in a row along the bottom of the area.
void arrangeIcons(QMdiArea& area);

} // namespace ChildArrangement
