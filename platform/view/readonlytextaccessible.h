#pragma once
// A control a screen reader reads as read-only text: its role and name come from the widget, its
// text from the subclass; what only decorates it is not among its children. Without a caret or a selection of its own
// unless the subclass has them.

#include "platform/view/accessiblecontainer.h"

class ReadOnlyTextAccessible : public AccessibleContainer, public QAccessibleTextInterface
{
public:
    ReadOnlyTextAccessible(QWidget* widget, QAccessible::Role role) : AccessibleContainer(widget, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
};
