#include "platform/view/windowinput.h"

#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowmodel.h"
#include "platform/view/controlview.h"
#include "platform/view/flatlistview.h"
#include "platform/view/ownmnemonics.h"
#include "platform/view/viewwindow.h"

#include <QAbstractButton>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// The focus moved because of the user, not because a window was activated or the view placed it.
bool userMovedFocus(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

int runtimeMouseEvent(QEvent::Type type, bool immediate)
{
    switch (type) {
    case QEvent::Enter:
        return immediate ? Event::MouseIn : 0;
    case QEvent::Leave:
        return immediate ? Event::MouseOut : 0;
    case QEvent::MouseMove:
        return immediate ? Event::MouseMove : 0;
    case QEvent::MouseButtonPress:
        return Event::MouseDown;
    default:
        return Event::MouseUp;
    }
}

} // namespace

WindowInput::WindowInput(ViewWindow& window) : m_window(window), m_id(window.id()) {}

bool WindowInput::filter(QObject* watched, QEvent* event)
{
    if (m_window.isClosing()) {
        return false;
    }
    QWidget* client = m_window.client();
    if (watched == m_window.topWidget() && topEvent(event)) {
        return true;
    }
    if (watched == client && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        UserInput::pointer(m_id, at.x(), at.y());
        return false;
    }
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget != client) {
        const QVariant control = widget->property("runtimeControl");
        if (control.isValid()) {
            return controlEvent(control.toInt(), *widget, event);
        }
    }
    return false;
}

// The window has just been minimised, by the desktop or the view.
bool WindowInput::minimisedNow(QEvent* event) const
{
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    return (m_window.topWidget()->windowState() & Qt::WindowMinimized) && !(before & Qt::WindowMinimized);
}

// A window that stands over another of the desktop's (the check over the frame) goes when that one goes.
bool WindowInput::minimisedWithItsOwner() const
{
    const QWindow* window = m_window.topWidget()->windowHandle();
    return m_window.subWindow() == nullptr && !m_window.isFrame() && window && window->transientParent();
}

// The window as the desktop sees it: activation, moves, the close box, minimising and maximising.
bool WindowInput::topEvent(QEvent* event)
{
    const bool inFrame = m_window.subWindow() != nullptr;
    if (m_window.mdiArea() && event->type() == QEvent::KeyPress && !m_window.mdiArea()->activeSubWindow() &&
        clientKey(static_cast<QKeyEvent*>(event))) {
        // The frame's own keys (F1 for its help) when no child has them.
        event->accept();
        return true;
    }
    if (!inFrame && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
        desktopFocus(event->type() == QEvent::WindowActivate);
    }
    if (event->type() == QEvent::Close) {
        // The close box asks the window's thread; the window goes when the model says so. An inactive
        // window takes no input: its thread is busy with a window above it.
        event->ignore();
        if (m_window.isActive()) {
            UserInput::closeWindow(m_id);
        }
        return true;
    }
    if (event->type() == QEvent::WindowStateChange && !m_window.isApplying() && minimisedNow(event) &&
        !m_window.model().flag(0, Prop::Iconized) && (!m_window.isActive() || minimisedWithItsOwner())) {
        // A window whose thread is busy with a window above it (the frame under the password check) must not
        // take that window out of reach with it, nor may a window the desktop minimised along with its owner
        // (the check with the frame): no taskbar would bring them back. So it comes back at once, each time
        // the desktop minimises it (the desktop's own minimising may arrive after the view's), and the
        // program hears of it once its thread is free. The frame's own program maximises it again, and a
        // window its program minimised stays so.
        QWidget* top = m_window.topWidget();
        // The frame comes back maximised at once, as its program has it come back once its thread is free.
        Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (m_window.mainWindow()) {
            before = (before & ~Qt::WindowMinimized) | Qt::WindowMaximized;
        }
        UserInput::iconize(m_id);
        QTimer::singleShot(0, top, [top, before] {
            if (top->windowState() & Qt::WindowMinimized) {
                top->setWindowState(before);
            }
        });
        return false;
    }
    if (event->type() == QEvent::WindowStateChange && !m_window.isApplying() && m_window.isActive()) {
        const Qt::WindowStates state = m_window.topWidget()->windowState();
        if (state & Qt::WindowMinimized) {
            UserInput::iconize(m_id);
        } else if (state & Qt::WindowMaximized) {
            UserInput::maximize(m_id);
        } else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() &
                   (Qt::WindowMinimized | Qt::WindowMaximized)) {
            UserInput::restore(m_id);
        }
    }
    return false;
}

bool WindowInput::clientKey(QKeyEvent* event)
{
    if (!event || m_window.isApplying()) {
        return false;
    }
    const int code = KeyCodeFromQt(event->key(), event->modifiers());
    return code != 0 && UserInput::pressKey(m_id, code).ok;
}

bool WindowInput::controlEvent(int control, QWidget& source, QEvent* event)
{
    QWidget* widget = m_window.controlWidget(control);
    switch (event->type()) {
    case QEvent::FocusIn:
        if ((!m_window.isApplying() && userMovedFocus(static_cast<QFocusEvent*>(event)->reason())) ||
            lostItsControl()) {
            UserInput::focus(m_id, control);
        }
        m_window.showMessage(m_window.model().property(control, Prop::Message));
        return false;
    case QEvent::KeyPress:
        if (dynamic_cast<FlatListView*>(widget) && listKey(static_cast<QKeyEvent*>(event))) {
            return true;
        }
        return unansweredAltLetter(static_cast<QKeyEvent*>(event));
    case QEvent::Shortcut: {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !shortcut->isAmbiguous()) {
            // A button's letter clicks it at once, not after a pressed look of 100 ms: the window the click
            // opens holds the keys typed after it only once the click has reached the program.
            button->click();
            return true;
        }
        // A letter this control shares with a frame's menu title is the window's own.
        return shortcut->isAmbiguous() && OwnMnemonics::activate(*m_window.client(), shortcut->key());
    }
    case QEvent::InputMethodQuery:
        return dynamic_cast<FlatListView*>(widget) && listInputMethodQuery(*widget, event);
    case QEvent::InputMethod: {
        // What an input method commits in a list is typed there, for the locator.
        const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
        if (dynamic_cast<FlatListView*>(widget) && !committed.isEmpty()) {
            UserInput::pressKey(m_id, Key::Character, committed);
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (widget) {
            controlMouse(control, source, event);
        }
        return false;
    default:
        return false;
    }
}

// The control the model gives the focus is hidden or disabled (a click on a sheet's tab hid the
// controls of the tab it left, the program disabled a button): the focus went on to the next control,
// which the model hears of, as it would of a Tab.
bool WindowInput::lostItsControl() const
{
    const int held = m_window.model().focus();
    return held != 0 && !(m_window.isControlShown(held) && m_window.isControlEnabled(held));
}

// Enter, what is typed (for the locator) and Backspace go to the program; arrows stay the list's.
bool WindowInput::listKey(QKeyEvent* key)
{
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Backspace || typing) {
        int code = KeyCodeFromQt(key->key(), key->modifiers());
        if (code == 0 && typing) {
            code = Key::Character; // a character no key code names: it travels with the key
        }
        return code != 0 && UserInput::pressKey(m_id, code, typing ? key->text() : QString()).ok;
    }
    return false;
}

// An Alt letter that reaches a control was no button's, tab's or menu's letter (those are shortcuts, taken
// before the control sees the key): it is not typed, as a text field would type the bare letter.
bool WindowInput::unansweredAltLetter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !key->text().isEmpty() &&
           key->text().at(0).isPrint();
}

// A list takes input methods even while no cell is edited (the item view allows them only then).
bool WindowInput::listInputMethodQuery(QWidget& list, QEvent* event)
{
    auto* query = static_cast<QInputMethodQueryEvent*>(event);
    for (int bit = 0; bit < 32; ++bit) {
        const auto asked = Qt::InputMethodQuery(int(query->queries()) & (1 << bit));
        if (asked != 0) {
            query->setValue(asked, asked == Qt::ImEnabled ? QVariant(true) : list.inputMethodQuery(asked));
        }
    }
    return true;
}

void WindowInput::controlMouse(int control, QWidget& source, QEvent* event)
{
    const bool isMouseEvent = event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseButtonRelease;
    const QPoint at =
        isMouseEvent ? static_cast<QMouseEvent*>(event)->position().toPoint() : source.mapFromGlobal(QCursor::pos());
    const QPoint inWindow = toClient(source, at);
    const WindowModel& model = m_window.model();
    const int runtimeEvent = runtimeMouseEvent(event->type(), model.flag(control, Prop::Imm));
    if (event->type() != QEvent::Leave) {
        UserInput::pointer(m_id, inWindow.x(), inWindow.y());
    }
    auto* list = dynamic_cast<FlatListView*>(m_window.controlWidget(control));
    if (list && &source == list->viewport()) {
        const ListPoint point = event->type() == QEvent::Leave ? ListPoint{0, 0, ListZone::Empty}
                                                               : m_window.controlView(control)->listPointAt(at);
        UserInput::mouse(m_id, control, runtimeEvent, inWindow.x(), inWindow.y(), point);
    } else if (model.controlType(control) == RegionControl && runtimeEvent != 0) {
        UserInput::mouse(m_id, control, runtimeEvent, inWindow.x(), inWindow.y());
        regionClick(control, source, event);
    }
}

// A left click on a region (pressed and released over it) accepts it, as a click accepts a button: the
// About window's links open on it.
void WindowInput::regionClick(int control, const QWidget& source, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) {
        return;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressedRegion = control;
        return;
    }
    const bool clicked = m_pressedRegion == control && source.rect().contains(mouse->position().toPoint());
    m_pressedRegion = 0;
    if (clicked) {
        UserInput::accept(m_id, control);
    }
}

// A toolbar's buttons and the frame's own widgets do not lie on the client area: mapTo would walk past
// the top of their parents looking for it.
QPoint WindowInput::toClient(const QWidget& source, const QPoint& at) const
{
    const QWidget* client = m_window.client();
    if (&source == client || client->isAncestorOf(&source)) {
        return source.mapTo(client, at);
    }
    return client->mapFromGlobal(source.mapToGlobal(at));
}

void WindowInput::desktopFocus(bool gained)
{
    if (!m_window.isOpened() || m_window.isClosing() || gained == m_hasFocus) {
        return;
    }
    m_hasFocus = gained;
    UserInput::windowFocus(m_id, gained);
}
