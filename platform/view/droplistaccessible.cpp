#include "platform/view/droplistaccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

DropListAccessible::DropListAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QComboBox* DropListAccessible::combo() const
{
    return static_cast<QComboBox*>(widget());
}

QString DropListAccessible::text(QAccessible::Text t) const
{
    const QString shown = combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
    if (t == QAccessible::Value) {
        return shown;
    }
    const QString text = QAccessibleWidget::text(t);
    return t == QAccessible::Name && text.isEmpty() ? shown : text;
}

QList<QObject*> DropListAccessible::parts() const
{
    QList<QObject*> parts{combo()->view()};
    if (combo()->lineEdit()) {
        parts.append(combo()->lineEdit());
    }
    return parts;
}

int DropListAccessible::childCount() const
{
    return int(parts().size());
}

QAccessibleInterface* DropListAccessible::child(int index) const
{
    const QList<QObject*> all = parts();
    return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
}

int DropListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child ? int(parts().indexOf(child->object())) : -1;
}

QAccessible::State DropListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = combo()->view()->isVisible();
    state.editable = combo()->isEditable();
    return state;
}

QStringList DropListAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void DropListAccessible::doAction(const QString& action)
{
    if (action == showMenuAction() || action == pressAction()) {
        combo()->showPopup();
    }
}
