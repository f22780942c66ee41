#include "desktop_user/windoworder.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>
#include <algorithm>

namespace {

QString named(const QWidget* window)
{
    return window ? '"' + window->windowTitle() + '"' : QStringLiteral("nothing");
}

QMdiSubWindow* childHolding(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(w)) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

WindowOrder& WindowOrder::instance()
{
    static WindowOrder* order = new WindowOrder; // lives as long as the application's event filters
    return *order;
}

WindowOrder::WindowOrder()
{
    qApp->installEventFilter(this);
}

bool WindowOrder::takesKeys(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return window->isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
           !window->testAttribute(Qt::WA_ShowWithoutActivating);
}

void WindowOrder::putOnTop(std::vector<QPointer<QWidget>>& order, QWidget* window)
{
    std::erase_if(order, [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    order.emplace_back(window);
}

QWidget* WindowOrder::topmostShown(const std::vector<QPointer<QWidget>>& order)
{
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (*it && (*it)->isVisible()) {
            return *it;
        }
    }
    return nullptr;
}

bool WindowOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (auto* child = qobject_cast<QMdiSubWindow*>(widget)) {
            putOnTop(m_children, child);
        } else if (takesKeys(widget)) {
            putOnTop(m_windows, widget);
        }
    }
    return false;
}

bool WindowOrder::clicked(QWidget* widget)
{
    if (!widget || QApplication::activePopupWidget()) {
        return false; // a click in a menu chooses; it leaves the keyboard where it was
    }
    QWidget* window = widget->window();
    // A click on a window below a modal one is refused: the modal one keeps the keys.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        const auto at = [this](QWidget* w) { return std::find(m_windows.begin(), m_windows.end(), w); };
        if (at(window) < at(modal)) {
            return false;
        }
    }
    if (takesKeys(window)) {
        putOnTop(m_windows, window);
    }
    // A child greyed while a window it raised takes the input (the browse under its form) gives the front
    // back to that window: the keys stay where they were.
    if (QMdiSubWindow* child = childHolding(widget); child && (!child->widget() || child->widget()->isEnabled())) {
        putOnTop(m_children, child);
    }
    return true;
}

QWidget* WindowOrder::expectedWindow() const
{
    return topmostShown(m_windows);
}

QMdiSubWindow* WindowOrder::expectedChild() const
{
    auto* child = qobject_cast<QMdiSubWindow*>(topmostShown(m_children));
    return child && child->window() == expectedWindow() ? child : nullptr;
}

QString WindowOrder::notReadyForKeys() const
{
    if (QApplication::activePopupWidget()) {
        return {}; // an open menu takes the keys wherever it is
    }
    QWidget* expected = expectedWindow();
    if (!expected) {
        return QStringLiteral("no window of the program shows");
    }
    const QWindow* handle = expected->windowHandle();
    if (!handle || !handle->isExposed()) {
        return named(expected) + " is not on the screen yet";
    }
    if (QGuiApplication::focusWindow() != handle || QApplication::activeWindow() != expected) {
        return named(expected) + " is not the active window yet (" + named(QApplication::activeWindow()) + " is)";
    }
    if (QMdiSubWindow* child = expectedChild(); child && child->mdiArea()->activeSubWindow() != child) {
        return named(child) + " is not the frame's active window yet (" + named(child->mdiArea()->activeSubWindow()) +
               " is)";
    }
    return {};
}
