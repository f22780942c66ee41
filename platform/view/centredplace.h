#pragma once
// Where a window of its own opens when it has no place of its own: in the middle of the window it belongs
// to; over the frame, in the middle of its client area and not above it, so that its menus and toolbar
// stay in view where the screen leaves room. GUI thread only.

#include <QPoint>
#include <QSize>

class QWidget;

// The top left, on the screen, of a window of this outer size (title bar and borders included).
QPoint CentredOver(const QWidget& owner, const QSize& outerSize);
