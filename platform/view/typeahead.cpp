#include "platform/view/typeahead.h"

#include "platform/runtime/userinput.h"

#include <QApplication>
#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> g_held{0};
} // namespace

int TypeAhead::heldKeys()
{
    return g_held;
}

TypeAhead::TypeAhead(std::function<int(const QWidget&)> ownerThread, QObject* parent)
    : QObject(parent), m_ownerThread(std::move(ownerThread))
{
    m_limit.setSingleShot(true);
    QObject::connect(&m_limit, &QTimer::timeout, this, [this] { replay(); });
}

TypeAhead::~TypeAhead()
{
    uninstall();
}

void TypeAhead::uninstall()
{
    if (m_installed && qApp) {
        qApp->removeEventFilter(this);
    }
    m_installed = false;
    g_held -= int(m_held.size());
    m_held.clear();
    m_limit.stop();
}

void TypeAhead::install()
{
    if (!m_installed) {
        qApp->installEventFilter(this);
        m_installed = true;
    }
}

void TypeAhead::threadIdle(int thread, std::uint64_t stamp)
{
    // Rows of a list shown before the idle are laid out when the event loop turns (ViewWindow::rowsChanged):
    // the idle counts from then on, so that no replay, not even the limit's, gives a key to the list before.
    QMetaObject::invokeMethod(
        this,
        [this, thread, stamp] {
            std::uint64_t& idle = m_idle[thread];
            idle = std::max(idle, stamp);
            replay();
        },
        Qt::QueuedConnection);
}

void TypeAhead::windowShown(QWidget* window)
{
    if (window && window->isVisible()) {
        m_shown = window;
        m_shownSince.start();
        if (!windowComing()) {
            m_shown.clear(); // it took the focus as it showed
        }
    }
}

// Some thread has not yet answered the input before the key, or the view has not yet shown the answer: the
// key may be for a window the answer opens, or act otherwise once the answer is shown.
bool TypeAhead::isBusy() const
{
    for (const UserInput::Awaited& awaited : UserInput::pendingInput()) {
        auto it = m_idle.find(awaited.thread);
        if (awaited.stamp > (it == m_idle.end() ? 0 : it->second)) {
            return true;
        }
    }
    return false;
}

bool TypeAhead::opensWindow() const
{
    return UserInput::opensWindow() || windowComing();
}

// The window shown last does not have the focus yet: the desktop activates a window of its own a moment
// after it shows.
bool TypeAhead::windowComing() const
{
    const QWidget* shown = m_shown;
    if (!shown || !shown->isVisible() || m_shownSince.hasExpired(openLimitMs)) {
        return false;
    }
    const QWidget* focus = QApplication::focusWidget();
    return !(focus ? shown == focus || shown->isAncestorOf(focus) : QApplication::activeWindow() == shown);
}

// A key behind a held one waits too, whatever window it is for: keys keep their order. A key for a window
// of the view's own (thread 0) waits for no thread.
bool TypeAhead::mustHold(int thread) const
{
    return !m_held.empty() || (thread != 0 && (opensWindow() || isBusy()));
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_replaying) {
        return false;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // The click comes after the keys typed before it, and says where the person works now.
        if (!m_held.empty()) {
            replay(true);
        }
        m_shown.clear();
        return false;
    }
    if ((type == QEvent::FocusIn || type == QEvent::WindowActivate) && m_shown) {
        // The window shown may have the focus now: it is no longer waited for, and once the focus has
        // settled the keys held for it go on.
        if (!windowComing()) {
            m_shown.clear();
        }
        if (!m_held.empty()) {
            QMetaObject::invokeMethod(
                this, [this] { replay(); }, Qt::QueuedConnection);
        }
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) ||
        !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    const QWidget* passedAt = m_passingAt;
    if (event == m_passing && passedAt != nullptr && widget == passedAt->parentWidget()) {
        m_passingAt = widget;
        return false;
    }
    const int thread = m_ownerThread(*widget);
    if (!mustHold(thread)) {
        // Decided once, at the first widget: on its way to the parents a key may pass into a window whose
        // thread is busy (a child's into the frame's).
        m_passing = event;
        m_passingAt = widget;
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Claimed for the focus widget: no shortcut fires now, the key comes as a key press to be held,
        // and its replay tries the shortcuts then.
        event->accept();
        return true;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    HeldKey held;
    held.event = std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                             key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                             key->isAutoRepeat(), key->count());
    held.receiver = widget;
    held.wentToFocus = widget == keyTarget();
    held.thread = thread;
    held.untilIdle = UserInput::showsListInPart(thread);
    held.forWindow = opensWindow();
    held.held.start();
    const int limit = held.forWindow ? openLimitMs : holdLimitMs;
    m_held.push_back(std::move(held));
    ++g_held;
    if (!m_limit.isActive()) {
        m_limit.start(limit);
    }
    event->accept();
    return true;
}

// Where the desktop sends a key now: an open popup, else the focus widget, else the active window.
QWidget* TypeAhead::keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() ? popup->focusWidget() : popup;
    }
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    return QApplication::activeWindow();
}

void TypeAhead::replay(bool all)
{
    if (m_replaying) {
        return;
    }
    m_limit.stop();
    while (!m_held.empty()) {
        HeldKey& front = m_held.front();
        const qint64 age = front.held.elapsed();
        const bool busy = isBusy();
        const bool opening = opensWindow();
        front.untilIdle = front.untilIdle || (busy && UserInput::showsListInPart(front.thread));
        front.forWindow = front.forWindow || opening;
        const int limit = front.forWindow ? openLimitMs : holdLimitMs;
        if (!all && (busy || opening) && (age < limit || (busy && front.untilIdle))) {
            // Past the limit it is looked at again now and then; the thread's idle lets it go.
            m_limit.start(age < limit ? int(limit - age) : holdLimitMs);
            return;
        }
        HeldKey key = std::move(front);
        m_held.pop_front();
        --g_held;
        QWidget* target = key.wentToFocus || !key.receiver ? keyTarget() : key.receiver.data();
        if (target) {
            // Not spontaneous: the application tries the shortcuts first, as for a key from the desktop.
            m_replaying = true;
            QApplication::sendEvent(target, key.event.get());
            m_replaying = false;
        }
    }
    if (!windowComing()) {
        m_shown.clear();
    }
}
