#include "platform/view/windowgeometry.h"

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowplacement.h"
#include "platform/view/centredplace.h"
#include "platform/view/childarrangement.h"
#include "platform/view/viewwindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

bool inNormalState(const QWidget* window)
{
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Minimised, maximised or neither: what the view asks for and the program hears of.
Qt::WindowStates shownState(Qt::WindowStates states)
{
    return states & Qt::WindowMinimized ? Qt::WindowMinimized : states & Qt::WindowMaximized;
}

bool marginsKnown(const QWidget* top)
{
    return top->frameGeometry() != top->geometry();
}

// The desktop's frame around a window of its own; until the desktop told, a title bar above.
QMargins outerMargins(const QWidget* top)
{
    const QRect outer = top->frameGeometry();
    const QRect inner = top->geometry();
    if (marginsKnown(top)) {
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    return {0, top->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, top), 0, 0};
}

QSize grown(const QSize& size, const QMargins& margins)
{
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void keepChildrenInside(QMdiArea& area)
{
    const QRect visible = area.viewport()->rect();
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (!sub->isVisible() || !inNormalState(sub)) {
            continue;
        }
        const bool mayShrink = ChildArrangement::isResizable(*sub);
        const QRect kept =
            WindowPlacement::keptInside(sub->geometry(), visible, mayShrink, ChildArrangement::minimumOf(*sub));
        if (kept != sub->geometry()) {
            sub->setGeometry(kept); // the child tells the model its new place and size itself
        }
    }
}

} // namespace

WindowGeometry::WindowGeometry(ViewWindow& window) : m_window(window) {}

bool WindowGeometry::isGeometry(int property)
{
    return property == Prop::Xpos || property == Prop::Ypos || property == Prop::Width || property == Prop::Height;
}

QRect WindowGeometry::controlRect(int control) const
{
    if (auto laidOut = m_laidOut.find(control); laidOut != m_laidOut.end()) {
        return laidOut->second;
    }
    const WindowModel& m = m_window.model();
    auto pixels = [&](int property, double unit) {
        return int(std::lround(NumberFromText(m.property(control, property)) * unit));
    };
    return {pixels(Prop::Xpos, m.unitX()), pixels(Prop::Ypos, m.unitY()), std::max(1, pixels(Prop::Width, m.unitX())),
            std::max(1, pixels(Prop::Height, m.unitY()))};
}

QSize WindowGeometry::modelClientSize() const
{
    return m_window.model().geometry(0).size();
}

QSize WindowGeometry::modelMinimumSize() const
{
    const WindowModel& m = m_window.model();
    return {int(NumberFromText(m.property(0, Prop::MinWidth)) * m.unitX()),
            int(NumberFromText(m.property(0, Prop::MinHeight)) * m.unitY())};
}

QSize WindowGeometry::frameTopSize(const QSize& client) const
{
    const QMainWindow* frame = m_window.mainWindow();
    const QToolBar* toolbar = m_window.toolbar();
    const int bars = frame->menuBar()->sizeHint().height() + (toolbar ? toolbar->sizeHint().height() : 0) +
                     frame->statusBar()->sizeHint().height();
    return client + QSize(0, bars);
}

void WindowGeometry::place(const QWidget* owner)
{
    QWidget* top = m_window.topWidget();
    if (isLaidOut()) {
        // A message box lies in the middle of the screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect place = top->frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            top->move(place.topLeft());
        }
        return;
    }
    const QRect placed = m_window.model().geometry(0);
    const bool position = !placed.topLeft().isNull();
    if (m_window.subWindow()) {
        placeChild(placed, position, true, true);
        return;
    }
    if (!m_window.mainWindow()) {
        applyClientSize(placed.size());
    }
    // Without a place of its own, a window opens in the middle of the one it belongs to; the frame where
    // the desktop puts it.
    QPoint at = placed.topLeft();
    if (!position && owner && !m_window.mainWindow()) {
        const QMargins margins = outerMargins(m_window.topWidget());
        at = CentredOver(*owner, grown(clientSize(), margins)) + QPoint(margins.left(), margins.top());
    }
    placeOnScreen(m_window.mainWindow() ? frameTopSize(placed.size()) : clientSize(),
                  position || (owner && !m_window.mainWindow()) ? &at : nullptr, !m_window.mainWindow());
}

// The program's other windows of their own that show, by their client areas framed with these margins:
// so they compare with this window's place whether or not the desktop told the size of its frame yet.
std::vector<QRect> WindowGeometry::otherOwnWindows(const QMargins& margins) const
{
    std::vector<QRect> others;
    const QWidget* self = m_window.topWidget();
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top != self && top->isVisible() && !qobject_cast<const QMainWindow*>(top) && !top->isMinimized()) {
            others.push_back(top->geometry().marginsAdded(margins));
        }
    }
    return others;
}

QSize WindowGeometry::clientSize() const
{
    const ClientArea* client = m_window.client();
    return client ? client->size() : QSize();
}

void WindowGeometry::changed(int property, const QRect& placed)
{
    QWidget* top = m_window.topWidget();
    if (!m_window.isOpened() || m_window.isClosing() || isLaidOut() || !top || !inNormalState(top)) {
        return; // before opening, the view takes the model as it is then
    }
    // Place and size set together are judged together: the place at the new size.
    const bool both = property == PlaceAndSize;
    const bool position = both || property == Prop::Xpos || property == Prop::Ypos;
    const bool size = both || !position;
    if (m_window.subWindow()) {
        placeChild(placed, position, size, false);
        reportPlace();
        return;
    }
    if (size && !m_window.mainWindow()) {
        applyClientSize(placed.size());
    }
    const QSize topSize = !size ? top->size() : (m_window.mainWindow() ? frameTopSize(placed.size()) : clientSize());
    const QPoint at = placed.topLeft();
    if (position && !at.isNull()) { // nought: no place of its own
        placeOnScreen(topSize, &at);
    } else if (size) {
        placeOnScreen(topSize, nullptr);
    }
    reportPlace();
}

// The client area takes the size; the window around it follows. A resizable window may then be made
// smaller by the user, down to its own minimum.
void WindowGeometry::applyClientSize(const QSize& size)
{
    ClientArea* client = m_window.client();
    const bool resizable = m_window.model().flag(0, Prop::Resizable);
    if (resizable) {
        client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        client->setMinimumSize(size); // what the child's frame measures itself by below
        client->resize(size);
    } else {
        client->setFixedSize(size);
    }
    if (QMdiSubWindow* sub = m_window.subWindow()) {
        sub->setMinimumSize(0, 0);
        sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        sub->adjustSize();
        if (!resizable) {
            sub->setFixedSize(sub->size());
        }
    }
    if (resizable) {
        client->setMinimumSize(modelMinimumSize().boundedTo(size));
    }
}

void WindowGeometry::applyMinimumSize()
{
    const QSize minimum = modelMinimumSize();
    if (!minimum.isEmpty() && !m_window.mainWindow()) {
        m_window.client()->setMinimumSize(minimum);
    }
}

void WindowGeometry::applyWindowState()
{
    QWidget* top = m_window.topWidget();
    if (!top || !top->isVisible()) {
        return;
    }
    Qt::WindowStates state = Qt::WindowNoState;
    if (m_window.model().flag(0, Prop::Iconized)) {
        state = Qt::WindowMinimized;
    } else if (m_window.model().flag(0, Prop::Maximized)) {
        state = Qt::WindowMaximized;
    }
    if (shownState(top->windowState()) != state) {
        top->setWindowState(state);
        if (QWindow* window = top->windowHandle()) {
            window->installEventFilter(&m_window); // the desktop's reports, see lateStateReport
            m_stateUntold = true;
            m_stateAsked = int(state);
            m_stateAsksLeft = MostStateAsks;
        }
    }
}

// The desktop tells the window's state after each change, and a busy desktop may still tell of the state
// from before the one the view asked for (the window opened normal and its program maximised it at once).
// That is not the user restoring it: the window keeps the state asked for, the view asks again and the
// program hears nothing. A desktop that will not have the state is believed after a few asks.
bool WindowGeometry::lateStateReport(QObject* watched, QEvent* event)
{
    const QWidget* top = m_window.topWidget();
    QWindow* window = top ? top->windowHandle() : nullptr;
    if (!m_stateUntold || event->type() != QEvent::WindowStateChange || !window || watched != window) {
        return false;
    }
    const Qt::WindowStates asked(m_stateAsked);
    if (shownState(window->windowStates()) == asked || m_stateAsksLeft == 0) {
        m_stateUntold = false;
        return false;
    }
    --m_stateAsksLeft;
    window->setWindowStates(asked | (window->windowStates() & ~(Qt::WindowMinimized | Qt::WindowMaximized)));
    return true;
}

// A window of its own: made no larger than the screen's available area, and at the place given (or,
// once shown, where it is) kept on it.
void WindowGeometry::placeOnScreen(const QSize& topSize, const QPoint* at, bool besideOthers)
{
    QWidget* top = m_window.topWidget();
    // Once the desktop framed it, a window given no place is kept on the screen where it lies.
    const QPoint current = top->geometry().topLeft();
    if (!at && top->isVisible() && marginsKnown(top)) {
        at = &current;
    }
    const QMargins margins = outerMargins(top);
    // Places are the client area's: they mean the same before and after the desktop framed the window.
    const QPoint corner = (at ? *at : current) - QPoint(margins.left(), margins.top());
    const QRect wanted(corner, grown(topSize, margins));
    QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen) {
        screen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    }
    if (!screen) {
        top->resize(topSize);
        return;
    }
    const bool mayShrink = m_window.mainWindow() || m_window.model().flag(0, Prop::Resizable);
    const QSize minimum = grown(top->minimumSize(), margins);
    // A window opening exactly where another of its own lies (a second copy of it) goes a step down and right.
    const int step = top->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, top);
    const QRect kept = besideOthers && at
                           ? WindowPlacement::restored(wanted, screen->availableGeometry(), mayShrink, minimum,
                                                       otherOwnWindows(margins), step)
                           : WindowPlacement::keptInside(wanted, screen->availableGeometry(), mayShrink, minimum);
    const QRect client = kept.marginsRemoved(margins);
    if (!at) {
        top->resize(client.size()); // where the desktop puts it
    } else if (client != top->geometry()) {
        top->setGeometry(client);
    }
    m_fitPending = !marginsKnown(top);
    m_asked = at ? client : QRect();
    m_placesAgain = m_fitPending ? MostPlacesAgain : 0;
}

// A child: at the program's place, or at a free place the view finds for it, always wholly inside the
// frame's visible client area (made smaller when it is larger and may be resized).
void WindowGeometry::placeChild(const QRect& placed, bool position, bool size, bool opening)
{
    QMdiSubWindow* sub = m_window.subWindow();
    if (!sub->mdiArea()) {
        return;
    }
    if (opening || size) {
        applyClientSize(placed.size());
    }
    if (opening) {
        m_autoPlaced = !position;
    } else if (position) {
        // Nought, or a place the view chose itself, is the program keeping the place the view found.
        const QPoint at = placed.topLeft();
        const bool kept = at.isNull() || std::find(m_ownPlaces.begin(), m_ownPlaces.end(), at) != m_ownPlaces.end();
        if (kept && m_autoPlaced && !size) {
            return;
        }
        m_autoPlaced = m_autoPlaced && kept;
    }
    const bool mayShrink = m_window.model().flag(0, Prop::Resizable);
    growFrameFor(mayShrink ? ChildArrangement::minimumOf(*sub) : sub->size());
    const QRect area = sub->mdiArea()->viewport()->rect();
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    QPoint at = (position || opening) ? placed.topLeft() : sub->pos();
    if (m_autoPlaced) {
        at = WindowPlacement::newPlace(sub->size(), area, otherChildren(), step);
    }
    // A window given its place and size together comes back exactly there, beside a copy of itself.
    const bool restoring = position && size && !m_autoPlaced;
    const QRect kept = restoring ? WindowPlacement::restored(QRect(at, sub->size()), area, mayShrink,
                                                             ChildArrangement::minimumOf(*sub), otherChildren(), step)
                                 : WindowPlacement::keptInside(QRect(at, sub->size()), area, mayShrink,
                                                               ChildArrangement::minimumOf(*sub));
    if (kept.size() != sub->size()) {
        sub->resize(kept.size()); // its client area follows, and the model hears the new size from it
    }
    sub->move(kept.topLeft());
    if (m_autoPlaced) {
        m_ownPlaces.push_back(kept.topLeft());
    }
}

// A child that cannot be made as small as the frame's client area: the frame grows to hold it, as far as
// the screen allows (the frame tells the model its new size itself).
void WindowGeometry::growFrameFor(const QSize& child)
{
    QMdiArea* area = m_window.subWindow()->mdiArea();
    QWidget* frame = area->window();
    const QSize missing = (child - area->viewport()->size()).expandedTo(QSize(0, 0));
    QScreen* screen = frame->screen();
    if ((missing.width() == 0 && missing.height() == 0) || !screen || !inNormalState(frame)) {
        return;
    }
    const QMargins margins = outerMargins(frame);
    const QRect outer(frame->geometry().topLeft() - QPoint(margins.left(), margins.top()),
                      grown(frame->size() + missing, margins));
    const QRect kept = WindowPlacement::keptInside(outer, screen->availableGeometry(), true, {});
    frame->setGeometry(kept.marginsRemoved(margins));
}

std::vector<QRect> WindowGeometry::otherChildren() const
{
    std::vector<QRect> others;
    const QMdiSubWindow* self = m_window.subWindow();
    for (QMdiSubWindow* sub : self->mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
        if (sub != self && sub->isVisible() && !sub->isMinimized()) {
            others.push_back(sub->geometry());
        }
    }
    return others;
}

void WindowGeometry::reportPlace()
{
    const QWidget* top = m_window.topWidget();
    if (m_window.isOpened() && !m_window.isClosing() && top && inNormalState(top)) {
        // A child's frame in the frame's area; a window of its own by its client area (see placeOnScreen).
        const QPoint at = m_window.subWindow() ? top->pos() : top->geometry().topLeft();
        if (at != m_window.model().geometry(0).topLeft()) {
            UserInput::move(m_window.id(), at.x(), at.y());
        }
    }
}

// Moves and sizes that the user or the desktop made reach the model, so that the program reads (and
// saves) where the window really lies. A maximised or minimised window keeps its normal place there.
bool WindowGeometry::watch(QObject* watched, QEvent* event)
{
    QWidget* top = m_window.topWidget();
    if (!m_window.isOpened() || m_window.isClosing() || !top) {
        return false;
    }
    const bool placeEvent = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    // The desktop may frame a window without moving its client area: it is seen at the next paint or
    // activation.
    const bool framedEvent = placeEvent || event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate;
    if (watched == top && m_fitPending && framedEvent && top->isVisible() && marginsKnown(top)) {
        // Judged by the place and size the view asked for last: the desktop may still be telling of an
        // earlier one, so the check goes on until it shows the one asked for.
        const QScreen* screen = top->screen();
        const QRect asked = m_asked.isValid() ? m_asked : top->geometry();
        m_fitPending = m_asked.isValid() && top->geometry() != m_asked;
        if (inNormalState(top) && screen && !screen->availableGeometry().contains(asked + outerMargins(top))) {
            const QPoint at = asked.topLeft();
            placeOnScreen(asked.size(), &at);
        } else if (m_fitPending && placeEvent && inNormalState(top) && m_placesAgain > 0) {
            // The desktop placed the window by its own rule as it framed it, after the place the program gave
            // it (a saved one): it goes there again, a few times at most, in case the desktop will not have it.
            --m_placesAgain;
            top->setGeometry(m_asked);
        }
    }
    if (watched == top && (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate)) {
        if (m_window.subWindow() && !m_window.isApplying() && event->type() == QEvent::Move) {
            m_autoPlaced = false; // the user moved it
        }
        reportPlace();
        return true;
    }
    QMainWindow* frame = m_window.mainWindow();
    QWidget* client = m_window.client();
    const bool frameArea = frame && watched == m_window.mdiArea() && inNormalState(frame);
    if (event->type() == QEvent::Resize && frameArea) {
        // A frame made smaller (by the screen it must fit, or by the user) keeps its children in view,
        // once its area took the new size.
        QMetaObject::invokeMethod(
            m_window.mdiArea(), [area = m_window.mdiArea()] { keepChildrenInside(*area); }, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::Resize && (frameArea || (watched == client && !frame && client->isVisible()))) {
        reportSize(*static_cast<QWidget*>(watched));
        return true;
    }
    if (event->type() == QEvent::WindowStateChange && watched == top && m_window.subWindow()) {
        // A child being maximised or restored lays its client area out while it is hidden for the change:
        // its new size is told once it shows again.
        QMetaObject::invokeMethod(
            client,
            [this, client] {
                if (m_window.isOpened() && !m_window.isClosing() && client->isVisible()) {
                    reportSize(*client);
                }
            },
            Qt::QueuedConnection);
    }
    return false;
}

// Only a size the model does not hold yet: the one it holds needs no Sized event.
void WindowGeometry::reportSize(const QWidget& area)
{
    const QSize size = area.size();
    if (size != modelClientSize()) {
        UserInput::resize(m_window.id(), size.width(), size.height(), inNormalState(m_window.topWidget()));
    }
}
