/*
 * Answers a screen reader's text queries for text that cannot be edited: there is never a
 * selection or a caret, attribute runs are empty, and the state adds readOnly to the container's.
 */
#include "platform/view/readonlytextaccessible.h"

#include <algorithm>

void* ReadOnlyTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The object itself serves the text interface; every other interface is left to the container.
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return AccessibleContainer::interface_cast(type);
}

QAccessible::State ReadOnlyTextAccessible::state() const
{
    QAccessible::State state = AccessibleContainer::state();
    state.readOnly = true;
    return state;
}

void ReadOnlyTextAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString ReadOnlyTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = std::clamp(offset, 0, characterCount());
    *endOffset = *startOffset;
    return {};
}
