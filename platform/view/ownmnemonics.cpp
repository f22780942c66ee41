/*
 * Finds a window's visible, enabled buttons and buddied prompts whose underlined letter matches
 * the key. A single match takes the focus and, when it is a button, is clicked; several matches
 * pass the focus round among themselves. A prompt counts only while its buddy is usable, and the
 * focus goes to that buddy.
 */
#include "platform/view/ownmnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QWidget>
#include <vector>

namespace {

bool usable(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->isEnabled();
}

// The button itself, or the control a prompt names.
QWidget* focusTarget(QWidget* control)
{
    auto* label = qobject_cast<QLabel*>(control);
    return label ? label->buddy() : control;
}

std::vector<QWidget*> controlsWith(QWidget& window, const QKeySequence& key)
{
    std::vector<QWidget*> found;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
        } else if (auto* label = qobject_cast<QLabel*>(widget); label && usable(label->buddy())) {
            text = label->text();
        }
        if (usable(widget) && !text.isEmpty() && QKeySequence::mnemonic(text) == key) {
            found.push_back(widget);
        }
    }
    return found;
}

} // namespace

bool OwnMnemonics::activate(QWidget& window, const QKeySequence& key)
{
    const std::vector<QWidget*> found = controlsWith(window, key);
    if (found.empty()) {
        return false;
    }
    if (found.size() == 1) {
        QWidget* target = focusTarget(found.front());
        // A control that refuses focus is still clicked, just not focused.
        if (target->focusPolicy() != Qt::NoFocus) {
            target->setFocus(Qt::ShortcutFocusReason);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(found.front())) {
            button->click(); // at once, as the button's own letter is (WindowInput)
        }
        return true;
    }
    // The next one after the control that has the focus.
    std::size_t next = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (focusTarget(found[i]) == QApplication::focusWidget()) {
            // Every match is checked, so with the focus on the last of three the next is the
            // first; when none of them has the focus, next stays 0, the first.
            next = (i + 1) % found.size();
        }
    }
    focusTarget(found[next])->setFocus(Qt::ShortcutFocusReason);
    return true;
}
