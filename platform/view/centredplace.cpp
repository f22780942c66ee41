/*
 * Centres a window of the given outer size over its owner's window, or over a main window's
 * central widget.
 */
#include "platform/view/centredplace.h"

#include <QMainWindow>
#include <QRect>
#include <algorithm>

QPoint CentredOver(const QWidget& owner, const QSize& outerSize)
{
    const QWidget* over = owner.window();
    if (const auto* frame = qobject_cast<const QMainWindow*>(over); frame && frame->centralWidget()) {
        over = frame->centralWidget();
    }
    const QRect area(over->mapToGlobal(QPoint(0, 0)), over->size());
    QRect place(QPoint(), outerSize);
    place.moveCenter(area.center());
    // A taller window keeps its top level with the area's.
    place.moveTop(std::max(place.top(), area.top()));
    return place.topLeft();
}
