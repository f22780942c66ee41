/*
 * Mirrors the program's windows as Qt widgets. Observer callbacks post closures as queued calls to
 * this object, where each window's ViewWindow is made on demand in m_windows, updated, and erased
 * when the window closes. A frame view, once made, lends its MDI area to the windows made after
 * it. Geometry changes carry a serial per window, under a mutex, so only the latest of a burst is
 * applied, and raised-by links decide which window owns another and which takes the focus back.
 * install starts observing and uninstall stops it.
 */
#include "platform/view/qtview.h"

#include "platform/runtime/window.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/accessibleroles.h"
#include "platform/view/clipboardbridge.h"
#include "platform/view/focusring.h"
#include "platform/view/printsupport.h"
#include "platform/view/typeahead.h"
#include "platform/view/viewwindow.h"
#include "platform/view/windowgeometry.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <utility>

QtView::QtView(QObject* parent) : QObject(parent) {}

QtView::~QtView()
{
    // Observation stops before the views are destroyed, so no new change is posted for a window
    // being torn down.
    uninstall();
    m_windows.clear();
}

void QtView::install()
{
    // Repeated installs do nothing; the clipboard bridge and type-ahead survive uninstall and are
    // reused when installed again.
    if (m_installed) {
        return;
    }
    m_installed = true;
    if (!m_clipboard) {
        m_clipboard = new ClipboardBridge(this);
    }
    if (!m_typeAhead) {
        m_typeAhead = new TypeAhead([this](const QWidget& widget) { return ownerThreadOf(widget); }, this);
    }
    m_typeAhead->install();
    AddViewObserver(this);
    // Centred windows open in the middle of the screen's free area, as the program sees it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        SetScreenArea(screen->availableGeometry());
        QObject::connect(screen, &QScreen::availableGeometryChanged, this,
                         [](const QRect& area) { SetScreenArea(area); });
    }
    FocusRing::install();
    InstallAccessibleRoles();
}

void QtView::uninstall()
{
    if (m_installed) {
        RemoveViewObserver(this);
        // An empty rectangle clears the screen area set at install.
        SetScreenArea({});
        m_typeAhead->uninstall();
        m_installed = false;
    }
}

ViewWindow* QtView::window(int id) const
{
    auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

ViewWindow* QtView::frame() const
{
    for (const auto& [id, view] : m_windows) {
        if (view->isFrame()) {
            return view.get();
        }
    }
    return nullptr;
}

ViewWindow* QtView::windowWithCaption(const QString& caption) const
{
    for (const auto& [id, view] : m_windows) {
        if (view->model().caption() == caption) {
            return view.get();
        }
    }
    return nullptr;
}

std::vector<int> QtView::windowIds() const
{
    std::vector<int> ids;
    for (const auto& [id, view] : m_windows) {
        ids.push_back(id);
    }
    return ids;
}

void QtView::post(std::function<void()> f)
{
    // Queued even on the GUI thread, so changes run later in the order they were posted, after
    // their caller has returned.
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

void QtView::postTo(int window, std::function<void(ViewWindow&)> f)
{
    post([this, window, f = std::move(f)] {
        // The window is looked up when the call runs: a window closed in between drops the call.
        if (ViewWindow* view = this->window(window)) {
            f(*view);
        }
    });
}

ViewWindow* QtView::ensure(int id)
{
    if (ViewWindow* view = window(id)) {
        return view;
    }
    const Window handle = Window::withId(id);
    if (!handle) {
        return nullptr; // disposed before the view came to it
    }
    ViewWindow* frameView = frame();
    // Windows made before a frame view exists, the frame among them, get no MDI area.
    auto view = std::make_unique<ViewWindow>(handle, frameView ? frameView->mdiArea() : nullptr);
    ViewWindow* raw = view.get();
    if (QMdiArea* area = raw->mdiArea()) {
        // Activations in the area are watched so that a child clicked while a window it raised is
        // still open can hand the focus back.
        QObject::connect(area, &QMdiArea::subWindowActivated, area,
                         [this](QMdiSubWindow* child) { childActivated(child); });
    }
    m_windows[id] = std::move(view);
    return raw;
}

int QtView::ownerThreadOf(const QWidget& widget) const
{
    // The innermost window holding it: a child's widgets lie in the frame's too. A window of the view's own
    // (the print dialog over a preview) belongs to none.
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        for (const auto& [id, view] : m_windows) {
            if (view->topWidget() == w) {
                return view->model().ownerThread();
            }
        }
        // The first top-level widget without a view ends the search: a dialog of the view's own
        // belongs to thread 0.
        if (w->isWindow()) {
            return 0;
        }
    }
    return 0;
}

void QtView::windowCreated(int window)
{
    // Only the view is made here; it shows once windowOpened comes.
    post([this, window] { ensure(window); });
}

void QtView::windowOpened(int window)
{
    post([this, window] {
        if (ViewWindow* view = ensure(window); view && view->model().isOpen()) {
            if (ViewWindow* raiser = this->window(view->model().raisedBy()); raiser && view->model().isPopupMenu()) {
                // A popup menu marks the window that raised it until the menu closes.
                raiser->setUnderPopupMenu(true);
            }
            view->open(ownerOf(*view));
            // Popup menus are left out of type-ahead.
            if (m_typeAhead && !view->model().isPopupMenu()) {
                m_typeAhead->windowShown(view->topWidget());
            }
        }
    });
}

// A window of its own stays above the window that raised it, or above the frame when its thread had none.
QWidget* QtView::ownerOf(const ViewWindow& view) const
{
    // The frame is top level and owned by nothing.
    if (view.isFrame()) {
        return nullptr;
    }
    if (ViewWindow* raiser = window(view.model().raisedBy())) {
        return raiser->topWidget();
    }
    ViewWindow* frameView = frame();
    return frameView ? frameView->topWidget() : nullptr;
}

void QtView::childActivated(QMdiSubWindow* child)
{
    for (const auto& [id, view] : m_windows) {
        if (child && view->topWidget() == child) {
            if (view->isOpened() && !view->isClosing() && !view->isActive()) {
                // The user activated a child that still has an open window raised from it: the
                // focus goes back to the last of that chain, the window the child waits on.
                if (ViewWindow* above = windowTakingInputFrom(*view)) {
                    // After the area has finished activating the child it was given.
                    QTimer::singleShot(0, child, [this, window = above->id()] {
                        if (ViewWindow* taking = this->window(window)) {
                            taking->takeBackFocus();
                        }
                    });
                }
            }
            return;
        }
    }
}

// The window raised last from it: the one it raised, or one raised in turn from that.
ViewWindow* QtView::windowTakingInputFrom(const ViewWindow& busy) const
{
    ViewWindow* found = nullptr;
    // Follows the raised-by chain: when A raised B and B raised C, starting from A finds B, then
    // C, and returns C; it stops once no open, not closing window was raised by the last one
    // found.
    for (int from = busy.id(); from != 0;) {
        const int raiser = from;
        from = 0;
        for (const auto& [id, view] : m_windows) {
            if (view->model().raisedBy() == raiser && view->isOpened() && !view->isClosing()) {
                found = view.get();
                from = id;
                break;
            }
        }
    }
    return found;
}

void QtView::windowClosed(int window)
{
    post([this, window] {
        ViewWindow* view = this->window(window);
        if (!view) {
            return;
        }
        // The window the user worked in goes: the one that raised it is the user's again.
        const bool userWasInIt = view->hasDesktopFocus();
        ViewWindow* raiser = this->window(view->model().raisedBy());
        const bool popupMenu = view->model().isPopupMenu();
        // The raiser is another entry of the map, so its pointer stays valid after this view is
        // erased.
        view->close();
        m_windows.erase(window);
        m_geometrySkipped.erase(window);
        // Only the serial map is shared with geometryChanged callers; the skipped flags are
        // touched on this thread alone.
        std::lock_guard lock(m_geometryMutex);
        m_geometrySerial.erase(window);
        if (raiser && popupMenu) {
            raiser->setUnderPopupMenu(false);
        }
        // The focus returns only when the user was in the closed window or it was a popup menu.
        if ((userWasInIt || popupMenu) && raiser) {
            raiser->takeBackFocus();
        }
    });
}

void QtView::windowDestroyed(int window)
{
    // A window destroyed without closing first is closed here; a second close for the same id
    // finds no view and does nothing.
    windowClosed(window);
}

void QtView::windowActivityChanged(int window, bool active)
{
    postTo(window, [active](ViewWindow& view) { view.setActive(active); });
}

void QtView::geometryChanged(int window, int property)
{
    // The place and size as the program set them: the model may hold the screen's again by the time the
    // view comes to it.
    const Window handle = Window::withId(window);
    // Read now, at the call, not when the posted update runs.
    const QRect placed = handle ? handle.model().geometry(0) : QRect();
    unsigned serial = 0;
    {
        std::lock_guard lock(m_geometryMutex);
        // Every change bumps the window's serial; the posted update whose serial is still the
        // latest is the only one that applies.
        serial = ++m_geometrySerial[window];
    }
    postTo(window, [this, window, property, placed, serial](ViewWindow& view) {
        {
            std::lock_guard lock(m_geometryMutex);
            if (serial != m_geometrySerial[window]) {
                m_geometrySkipped[window] = true; // a later change shows what this one set, too
                return;
            }
        }
        // After skipped updates the one that runs applies place and size both, since a skipped one
        // may have changed the other part: a move and a resize posted together skip the move, and
        // the resize applies the whole rectangle it read.
        const bool skipped = std::exchange(m_geometrySkipped[window], false);
        view.geometryChanged(skipped ? WindowGeometry::PlaceAndSize : property, placed);
    });
}

void QtView::windowPlaced(int window)
{
    geometryChanged(window, WindowGeometry::PlaceAndSize);
}

void QtView::propertyChanged(int window, int control, int property, int /*index*/)
{
    // Control 0 is the window itself; its geometry takes the serialised path.
    if (control == 0 && WindowGeometry::isGeometry(property)) {
        geometryChanged(window, property);
        return;
    }
    postTo(window, [control, property](ViewWindow& view) { view.propertyChanged(control, property); });
}

void QtView::controlCreated(int window, int control)
{
    postTo(window, [control](ViewWindow& view) { view.controlCreated(control); });
}

void QtView::controlRemoved(int window, int control)
{
    postTo(window, [control](ViewWindow& view) { view.controlRemoved(control); });
}

void QtView::listRowsChanged(int window, int control)
{
    postTo(window, [control](ViewWindow& view) { view.rowsChanged(control); });
}

void QtView::focusChanged(int window, int control)
{
    postTo(window, [control](ViewWindow& view) { view.focusChanged(control); });
}

void QtView::inputRefused(int window, int control, const QString& message)
{
    postTo(window, [this, control, message](ViewWindow& view) {
        QWidget* widget = view.controlWidget(control);
        if (!widget) {
            return;
        }
        if (ViewWindow* frameView = frame()) {
            if (auto* main = qobject_cast<QMainWindow*>(frameView->topWidget())) {
                // The message stays on the frame's status bar for five seconds.
                main->statusBar()->showMessage(message, 5000);
            }
        }
        // The tip appears just below the refused control's bottom-left corner.
        QToolTip::showText(widget->mapToGlobal(QPoint(0, widget->height())), message, widget);
    });
}

void QtView::clipboardChanged(const QString& text)
{
    post([this, text] {
        if (m_clipboard) {
            m_clipboard->programCopied(text);
        }
    });
}

void QtView::beep(int /*sound*/)
{
    post([] { QApplication::beep(); });
}

void QtView::sessionEnding()
{
    post([] {
        // An open print dialog is rejected, so its owner hears a cancel and the dialog does not
        // hold up the session's end.
        if (QPrintDialog* dialog = PrintSupport::instance().openDialog()) {
            dialog->reject();
        }
    });
}

void QtView::threadIdle(int thread, std::uint64_t stamp)
{
    // Posted as the changes are: it comes once the view has shown what the thread did before it.
    post([this, thread, stamp] {
        if (m_typeAhead) {
            // Nothing is passed on once the type-ahead is gone.
            m_typeAhead->threadIdle(thread, stamp);
        }
    });
}
