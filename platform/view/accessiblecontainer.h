#pragma once
// A widget as a screen reader meets it, with the children it should meet: its own, without what only
// decorates them (see AccessibleChildrenOf), unless a subclass says otherwise.

#include <QAccessibleWidget>
#include <QList>

class AccessibleContainer : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    virtual QList<QWidget*> shownChildren() const;
};
