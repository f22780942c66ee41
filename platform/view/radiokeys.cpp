/*
 * An event filter for one radio of a ViewWindow. On an arrow key with no modifier, it asks
 * RadioGroup for the next visible, enabled radio in that direction, gives it the focus and chooses
 * it. It consumes the arrow even when there is nowhere to go. Other keys and other events pass on.
 */
#include "platform/view/radiokeys.h"

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"
#include "platform/view/radiogroup.h"
#include "platform/view/viewwindow.h"

#include <QKeyEvent>
#include <QRadioButton>

RadioKeys::RadioKeys(ViewWindow& owner, int radio, QObject* parent) : QObject(parent), m_owner(owner), m_radio(radio) {}

bool RadioKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only the keypad flag is ignored, so keypad arrows count. Shift, Control and the rest leave
    // the key to the widget's own handling.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    bool forward = false;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        forward = true;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        break;
    default:
        return false;
    }
    const int next = RadioGroup::neighbour(m_owner.model(), m_radio, forward, [this](int radio) {
        const QWidget* widget = m_owner.controlWidget(radio);
        return widget && widget->isVisible() && widget->isEnabled();
    });
    // When no neighbour was found, or its widget is not a radio button, the key is still consumed.
    auto* radio = qobject_cast<QRadioButton*>(m_owner.controlWidget(next));
    if (!radio) {
        return true; // a group of one: the arrow goes nowhere
    }
    // The Tab or Backtab reason marks the move as keyboard navigation in the arrow's direction.
    radio->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Chosen as a click chooses it. The model, not the button, knows the choice: the button may not
    // show the last one yet.
    const WindowModel& model = m_owner.model();
    const int option = NumberFromText(model.property(next, Prop::Parent));
    if (NumberFromText(model.property(option, Prop::Selected)) != next) {
        // Clicked only when not already chosen, so reaching the chosen radio sends no second
        // click.
        radio->click();
    }
    return true;
}
