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
    std::uint64_t& idle = m_idle[thread];
    idle = std::max(idle, stamp);
    // A list's rows shown before the idle are laid out when the event loop turns: the keys come after.
    QMetaObject::invokeMethod(
        this, [this] { replay(); }, Qt::QueuedConnection);
}

bool TypeAhead::isBusy(int thread) const
{
    if (thread == 0) {
        return false;
    }
    const std::uint64_t pending = UserInput::pendingInput(thread);
    auto it = m_idle.find(thread);
    return pending > (it == m_idle.end() ? 0 : it->second);
}

// A key behind a held one waits too, whatever window it is for: keys keep their order.
bool TypeAhead::mustHold(int thread) const
{
    return !m_held.empty() || isBusy(thread);
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) || m_replaying ||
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
    held.held.start();
    m_held.push_back(std::move(held));
    ++g_held;
    if (!m_limit.isActive()) {
        m_limit.start(holdLimitMs);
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

void TypeAhead::replay()
{
    if (m_replaying) {
        return;
    }
    m_limit.stop();
    while (!m_held.empty()) {
        HeldKey& front = m_held.front();
        const qint64 age = front.held.elapsed();
        const bool busy = isBusy(front.thread);
        front.untilIdle = front.untilIdle || (busy && UserInput::showsListInPart(front.thread));
        if (busy && (age < holdLimitMs || front.untilIdle)) {
            // Past the limit it is looked at again now and then; the thread's idle lets it go.
            m_limit.start(age < holdLimitMs ? int(holdLimitMs - age) : holdLimitMs);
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
}
