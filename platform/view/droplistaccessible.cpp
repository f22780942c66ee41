/*
 * Presents a combo box to accessibility tools as a combo box container. Its children are its popup
 * list and, when it has one, its line edit. The value is read through the line edit's own
 * accessible interface when one exists, so a masked entry stays masked; otherwise it is the
 * current text. Both advertised actions open the popup.
 */
#include "platform/view/droplistaccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

DropListAccessible::DropListAccessible(QComboBox* combo) : AccessibleContainer(combo, QAccessible::ComboBox) {}

QComboBox* DropListAccessible::combo() const
{
    return static_cast<QComboBox*>(widget());
}

QString DropListAccessible::text(QAccessible::Text t) const
{
    // An entry's text as its own accessible reads it: masked where the entry masks it.
    QAccessibleInterface* entry =
        combo()->lineEdit() ? QAccessible::queryAccessibleInterface(combo()->lineEdit()) : nullptr;
    // Without an entry interface the current item's text is used.
    const QString shown = entry ? entry->text(QAccessible::Value) : combo()->currentText();
    if (t == QAccessible::Value) {
        return shown;
    }
    const QString text = QAccessibleWidget::text(t);
    return t == QAccessible::Name && text.isEmpty() ? shown : text;
}

QList<QWidget*> DropListAccessible::shownChildren() const
{
    QList<QWidget*> parts{combo()->view()};
    if (combo()->lineEdit()) {
        parts.append(combo()->lineEdit());
    }
    return parts;
}

QAccessible::State DropListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Expanded follows whether the popup list is visible.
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
