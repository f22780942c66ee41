/*
 * Child count, lookup by index and index of a child all read the one list shownChildren returns,
 * rebuilt on each call, so a subclass that changes that list changes all three alike.
 */
#include "platform/view/accessiblecontainer.h"

#include "platform/view/accessibleroles.h"

#include <QWidget>

int AccessibleContainer::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface* AccessibleContainer::child(int index) const
{
    const QList<QWidget*> children = shownChildren();
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index)) : nullptr;
}

int AccessibleContainer::indexOfChild(const QAccessibleInterface* child) const
{
    // A null child, or one whose object is not a widget in the list, gives -1.
    return child ? int(shownChildren().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
}

QList<QWidget*> AccessibleContainer::shownChildren() const
{
    return AccessibleChildrenOf(widget());
}
