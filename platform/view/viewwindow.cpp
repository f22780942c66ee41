#include "platform/view/viewwindow.h"

#include "platform/runtime/color.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/clientarea.h"
#include "platform/view/controlview.h"
#include "platform/view/imageloader.h"
#include "platform/view/messageboxlayout.h"
#include "platform/view/printsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

int parentOf(const WindowModel& model, int control)
{
    return NumberFromText(model.property(control, Prop::Parent));
}

// Properties that change how a list's cells look.
bool isListLookProperty(int property)
{
    switch (property) {
    case Prop::ColumnFontName:
    case Prop::ColumnFontSize:
    case Prop::ColumnFontColor:
    case Prop::ColumnFontStyle:
    case Prop::ColumnStyle:
    case Prop::StyleFontStyle:
    case Prop::StyleFontColor:
    case Prop::ColumnWidth:
    case Prop::Format:
    case Prop::IconList:
        return true;
    default:
        return false;
    }
}

} // namespace

ViewWindow::ViewWindow(const Window& window, QMdiArea* frameArea)
    : m_window(window), m_id(window.id()), m_frameArea(frameArea), m_geometry(*this), m_input(*this)
{
    auto* client = new ClientArea;
    m_client = client;
    client->setKeyHandler([this](QKeyEvent* event) { return m_input.clientKey(event); });
    m_client->setMouseTracking(true); // the pointer's place goes with every event
    m_client->installEventFilter(this);
    if (isFrame()) {
        buildFrame();
    } else if (form() == WindowForm::MdiChild && m_frameArea) {
        m_sub = m_frameArea->addSubWindow(m_client);
        m_subWidget = m_sub.data();
        m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
        m_sub->installEventFilter(this);
        // The area marks its active child; that is the desktop's focus for an MDI child.
        QObject::connect(m_sub, &QMdiSubWindow::windowStateChanged, this,
                         [this](Qt::WindowStates before, Qt::WindowStates now) {
                             if ((before ^ now) & Qt::WindowActive) {
                                 m_input.desktopFocus(now & Qt::WindowActive);
                             }
                         });
        m_sub->hide();
    } else {
        m_client->setWindowFlag(Qt::Dialog, model().isMessageBox() || model().flag(0, Prop::Modal));
    }
    applyTitleButtons();
    buildControls();
    applyAll();
}

// The title bar offers what the window's definition allows: a window that is not resizable and has no
// maximise box cannot be stretched from there either; a message box has its close box alone.
void ViewWindow::applyTitleButtons()
{
    QWidget* top = topWidget();
    if (m_main || !top) {
        return;
    }
    Qt::WindowFlags flags =
        top->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, model().flag(0, Prop::MinimizeBox));
    flags.setFlag(Qt::WindowMaximizeButtonHint, model().flag(0, Prop::MaximizeBox));
    flags.setFlag(Qt::WindowCloseButtonHint, model().flag(0, Prop::CloseBox));
    top->setWindowFlags(flags);
}

Qt::Alignment ViewWindow::textAlignment(int control) const
{
    if (model().flag(control, Prop::Centred)) {
        return Qt::AlignHCenter;
    }
    return model().flag(control, Prop::RightAligned) ? Qt::AlignRight : Qt::AlignLeft;
}

ViewWindow::~ViewWindow()
{
    m_closing = true;
    m_controls.clear();
    m_popup.reset();
    if (m_main) {
        delete m_main.data();
    } else if (m_sub) {
        delete m_sub.data();
    } else {
        delete m_client.data();
    }
}

const WindowModel& ViewWindow::model() const
{
    return m_window.model();
}

WindowForm ViewWindow::form() const
{
    return model().form();
}

bool ViewWindow::isFrame() const
{
    return form() == WindowForm::Frame;
}

QWidget* ViewWindow::topWidget() const
{
    if (m_main) {
        return m_main;
    }
    if (m_sub) {
        return m_sub;
    }
    return m_client;
}

QWidget* ViewWindow::controlWidget(int control) const
{
    const ControlView* view = controlView(control);
    return view ? view->widget() : nullptr;
}

QAction* ViewWindow::menuAction(int control) const
{
    return m_menus ? m_menus->action(control) : nullptr;
}

QToolBar* ViewWindow::toolbar() const
{
    return m_menus ? m_menus->toolbar() : nullptr;
}

ControlView* ViewWindow::controlView(int control) const
{
    auto it = m_controls.find(control);
    return it == m_controls.end() ? nullptr : it->second.get();
}

void ViewWindow::buildFrame()
{
    m_main = new QMainWindow;
    m_main->installEventFilter(this);
    m_area = new QMdiArea;
    // The area listens to every key of the program for Ctrl+Tab, with which it would cycle its children;
    // here that key belongs to the window with the focus, where it switches a sheet's tabs.
    qApp->removeEventFilter(m_area);
    m_area->installEventFilter(this); // its size is the frame's size in the model
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_main->setCentralWidget(m_area);
    m_menus = std::make_unique<FrameMenus>(m_id, model(), *m_main, *m_area);
    m_main->statusBar(); // menu and control messages show here
    // The frame's own controls (none in practice besides menus and toolbar) lie over the MDI area's top.
    m_client->setParent(m_main);
    m_client->hide();
}

void ViewWindow::buildControls()
{
    for (int control : model().controls()) {
        addControl(control);
    }
    orderControls();
}

void ViewWindow::addControl(int control)
{
    const int type = model().controlType(control);
    if (type == MenuControl || type == ItemControl || type == MenuBarControl) {
        if (m_menus) { // only the frame carries menus
            m_menus->addItem(control);
        }
        return;
    }
    if (type == ToolbarControl) {
        if (m_menus) {
            m_menus->addToolbar(control);
        }
        return;
    }
    QWidget* parent = m_client;
    QToolBar* bar = toolbar();
    if (isInToolbar(control) && bar) {
        parent = bar;
    }
    auto view = std::make_unique<ControlView>(*this, control, type, parent);
    if (view->widget() && parent == bar) {
        bar->addWidget(view->widget());
    }
    m_controls[control] = std::move(view);
}

void ViewWindow::orderControls()
{
    // The tab order is the field order.
    QWidget* previous = nullptr;
    for (int control : model().controls()) {
        ControlView* view = controlView(control);
        if (!view || !view->canTakeFocus() || isInToolbar(control)) {
            continue;
        }
        view->widget()->setFocusPolicy(view->tabFocusPolicy());
        if (previous) {
            QWidget::setTabOrder(previous, view->widget());
        }
        previous = view->widget();
    }
    // A prompt gives its mnemonic to the control after it.
    const std::vector<int> order = model().controls();
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        if (model().controlType(order[i]) != PromptControl) {
            continue;
        }
        auto* label = qobject_cast<QLabel*>(controlWidget(order[i]));
        ControlView* next = controlView(order[i + 1]);
        if (label && next && next->canTakeFocus()) {
            label->setBuddy(next->widget());
        }
    }
}

void ViewWindow::open(QWidget* owner)
{
    if (model().isPopupMenu()) {
        m_opened = true;
        m_popup = std::make_unique<PopupMenuView>(m_id, model());
        m_popup->show();
        return;
    }
    if (model().isMessageBox()) {
        const MessageBoxLayout layout = LayOutMessageBox(model(), *m_client);
        m_geometry.setLaidOut(layout.places);
        if (auto* label = qobject_cast<QLabel*>(controlWidget(layout.text))) {
            label->setWordWrap(true);
        }
    }
    applyAll();
    QWidget* top = topWidget();
    stayAbove(owner);
    m_geometry.place(owner);
    if (model().flag(0, Prop::Modal) || model().isMessageBox()) {
        // Modal without a nested loop: the runtime keeps the owner's windows inactive meanwhile.
        top->setWindowModality(model().isMessageBox() ? Qt::NonModal : Qt::ApplicationModal);
    }
    m_applying = true;
    m_opened = true;
    top->setVisible(!model().flag(0, Prop::Hide));
    m_geometry.applyWindowState();
    m_applying = false;
    if (m_sub && m_frameArea) {
        m_frameArea->setActiveSubWindow(m_sub);
    } else {
        top->activateWindow();
        top->raise();
    }
    setActive(model().property(0, Prop::Active) != QLatin1String("0"));
    if (const int focus = model().focus()) {
        focusChanged(focus);
    }
}

void ViewWindow::setUnderPopupMenu(bool under)
{
    m_underPopupMenu = under;
    if (under) {
        m_client->setEnabled(true);
    }
}

// A window of its own (a message box, a called window, the password check) is the transient of the
// window it belongs to: the window manager keeps it above that window, and a modal window it belongs to
// does not block it. A widget parent would do the same, but disabling an inactive owner would then
// disable the box too.
void ViewWindow::stayAbove(QWidget* owner)
{
    if (!owner || m_main || m_sub || owner->window() == m_client) {
        return;
    }
    m_client->winId(); // the native window exists from here on
    QWindow* ownerWindow = owner->window()->windowHandle();
    if (QWindow* window = m_client->windowHandle(); window && ownerWindow) {
        window->setTransientParent(ownerWindow);
    }
}

bool ViewWindow::hasDesktopFocus() const
{
    if (m_sub) {
        return m_frameArea && m_frameArea->activeSubWindow() == m_sub && m_sub->isActiveWindow();
    }
    QWidget* top = topWidget();
    return top && top->isVisible() && top->isActiveWindow();
}

void ViewWindow::takeBackFocus()
{
    if (m_closing || !m_opened) {
        return;
    }
    if (m_sub && m_frameArea) {
        m_frameArea->setActiveSubWindow(m_sub);
        m_frameArea->window()->activateWindow();
    } else if (QWidget* top = topWidget()) {
        top->raise();
        top->activateWindow();
    }
    m_focusToRestore = true;
    if (m_active) {
        restoreFocus();
    }
}

// The control the model gives the focus has it again; a disabled client area lost it on the way.
void ViewWindow::restoreFocus()
{
    m_focusToRestore = false;
    const QScopedValueRollback applying(m_applying, true);
    QWidget* widget = controlWidget(model().focus());
    if (!widget || !widget->isEnabled() || !widget->isVisible()) {
        widget = m_client->nextInFocusChain();
        while (widget && widget != m_client &&
               !(m_client->isAncestorOf(widget) && widget->isEnabled() && widget->isVisible() &&
                 (widget->focusPolicy() & Qt::TabFocus))) {
            widget = widget->nextInFocusChain();
        }
    }
    if (widget && widget != m_client && m_client->isAncestorOf(widget)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void ViewWindow::close()
{
    m_closing = true;
    if (m_popup) {
        m_popup->close();
    }
    if (QWidget* top = topWidget()) {
        top->hide();
    }
}

void ViewWindow::applyWindow()
{
    const WindowModel& m = model();
    const QString caption = m.caption();
    QIcon icon = ImageLoader::icon(m.property(0, Prop::Icon));
    if (icon.isNull()) {
        icon = ImageLoader::icon(GetSystemProperty(Prop::Icon));
    }
    if (QWidget* top = topWidget()) {
        top->setWindowTitle(caption);
        // A window its program shows without a caption (the set-up opened from the menu) is still named
        // for a screen reader, by the caption it was designed with.
        // (Set only on a change: setting makes the window's accessible object, before its role is known.)
        if (const QString name = caption.isEmpty() ? m.designedCaption() : QString(); top->accessibleName() != name) {
            top->setAccessibleName(name);
        }
        top->setWindowIcon(icon);
    }
    m_client->setFont(m.font());
    QPalette palette = QApplication::palette(m_client);
    const QString colorText = m.property(0, Prop::Color);
    const QColor color = colorText.isEmpty() ? QColor() : ColorToQColor(NumberFromText(colorText));
    if (color.isValid()) {
        palette.setColor(QPalette::Window, color);
    }
    m_client->setPalette(palette);
    const WallpaperSource::Wallpaper wallpaper = m_wallpaper.of(m, 0);
    m_client->setWallpaper(wallpaper.image, wallpaper.mode);
    if (m_main && m_area) {
        m_area->setBackground(m_client->wallpaper().isNull() ? QBrush(palette.color(QPalette::Dark))
                                                             : QBrush(m_client->wallpaper()));
    }
    m_geometry.applyMinimumSize();
    // Hide and unhide an open window; a window the model has not opened yet stays hidden.
    if (m_opened && !m_closing && topWidget()->isVisible() == m.flag(0, Prop::Hide)) {
        topWidget()->setVisible(!m.flag(0, Prop::Hide));
    }
}

void ViewWindow::applyControl(int control)
{
    const QScopedValueRollback applying(m_applying, true);
    if (ControlView* view = controlView(control)) {
        view->apply();
    } else if (m_menus) {
        m_menus->apply(control);
    }
}

void ViewWindow::applyAll()
{
    const QScopedValueRollback applying(m_applying, true);
    applyWindow();
    for (int control : model().controls()) {
        applyControl(control);
        if (ControlView* view = controlView(control); view && WindowModel::typeIsList(view->type())) {
            view->applyRows();
        }
    }
}

void ViewWindow::propertyChanged(int control, int property)
{
    if (control == 0) {
        const QScopedValueRollback applying(m_applying, true);
        if (property == Prop::Maximized || property == Prop::Iconized) {
            m_geometry.applyWindowState();
        } else if (property == Prop::FontName || property == Prop::FontSize || property == Prop::FontStyle ||
                   property == Prop::Pixels) {
            applyAll(); // the window's units changed with its font
        } else if (property == Prop::Active) {
            setActive(model().property(0, Prop::Active) != QLatin1String("0"));
        } else {
            applyWindow();
        }
        return;
    }
    const int type = model().controlType(control);
    if (isListLookProperty(property)) {
        rowsChanged(control);
    }
    if (property == Prop::LinkRegion) {
        orderControls(); // a link takes its place among the Tab stops
    }
    const bool container = type == SheetControl || type == TabControl || type == OptionControl || type == GroupControl;
    if (container || property == Prop::Selected) {
        // What lies in it (or the option's radios) follows.
        const QScopedValueRollback applying(m_applying, true);
        for (int other : model().controls()) {
            applyControl(other);
        }
        return;
    }
    applyControl(control);
}

void ViewWindow::controlCreated(int control)
{
    addControl(control);
    ControlView* view = controlView(control);
    if (view && view->widget()) {
        // Run-time images lie behind the controls they back, regions over them to take the mouse.
        if (view->type() == RegionControl) {
            view->widget()->raise();
        } else {
            view->widget()->lower();
        }
    }
    orderControls();
    applyControl(control);
}

void ViewWindow::controlRemoved(int control)
{
    m_controls.erase(control);
    if (m_menus) {
        m_menus->removeItem(control);
    }
}

void ViewWindow::rowsChanged(int control)
{
    // However many changes arrive together, the list is rebuilt once, when the event loop turns.
    ControlView* view = controlView(control);
    if (!view || !view->widget() || !view->markRowsDue()) {
        return;
    }
    QTimer::singleShot(0, view->widget(), [this, control] {
        ControlView* due = controlView(control);
        if (due && due->rowsDue()) {
            const QScopedValueRollback applying(m_applying, true);
            due->applyRows();
        }
    });
}

void ViewWindow::focusChanged(int control)
{
    QWidget* widget = controlWidget(control);
    if (!widget || widget->hasFocus()) {
        return;
    }
    const QScopedValueRollback applying(m_applying, true);
    widget->setFocus(Qt::OtherFocusReason);
}

void ViewWindow::setActive(bool active)
{
    // A window whose thread runs another window's loop takes no input. The frame keeps its MDI area
    // usable: the children belong to other threads.
    m_active = active;
    m_client->setEnabled(active || m_underPopupMenu);
    if (m_menus) {
        const QScopedValueRollback applying(m_applying, true);
        m_menus->setActive(active);
    }
    if (active && m_focusToRestore) {
        restoreFocus();
    }
}

void ViewWindow::showMessage(const QString& message) const
{
    QMainWindow* frame = m_main ? m_main.data() : nullptr;
    if (!frame && m_sub && m_frameArea) {
        frame = qobject_cast<QMainWindow*>(m_frameArea->window());
    }
    if (frame) {
        frame->statusBar()->showMessage(message);
    }
}

bool ViewWindow::isInToolbar(int control) const
{
    return model().flag(control, Prop::InToolbar) || model().controlType(parentOf(model(), control)) == ToolbarControl;
}

bool ViewWindow::holdsForItAndItsParents(int control, const std::function<bool(int, int)>& holds) const
{
    const WindowModel& m = model();
    for (int c = control, guard = 0; c != 0 && guard < 64; ++guard) {
        const int parent = parentOf(m, c);
        if (!holds(c, parent)) {
            return false;
        }
        if (parent == c) {
            break;
        }
        c = parent;
    }
    return true;
}

bool ViewWindow::isControlShown(int control) const
{
    const WindowModel& m = model();
    // Hidden itself or in a hidden container, or on a tab not chosen.
    return holdsForItAndItsParents(control, [&](int c, int parent) {
        return !m.flag(c, Prop::Hide) &&
               !(parent != 0 && m.controlType(parent) == TabControl && selectedTab(parentOf(m, parent)) != parent);
    });
}

bool ViewWindow::isControlEnabled(int control) const
{
    return holdsForItAndItsParents(control, [this](int c, int) { return !model().flag(c, Prop::Disable); });
}

QRect ViewWindow::controlRect(int control) const
{
    return m_geometry.controlRect(control);
}

QSize ViewWindow::modelClientSize() const
{
    return m_geometry.modelClientSize();
}

int ViewWindow::selectedTab(int sheet) const
{
    const WindowModel& m = model();
    const int chosen = NumberFromText(m.property(sheet, Prop::ChoiceTab));
    if (chosen != 0 && m.controlType(chosen) == TabControl) {
        return chosen;
    }
    for (int control : m.controls()) {
        if (m.controlType(control) == TabControl && parentOf(m, control) == sheet) {
            return control;
        }
    }
    return 0;
}

int ViewWindow::paletteColours() const
{
    return NumberFromText(model().property(0, Prop::Palette));
}

QPoint ViewWindow::toClient(const QWidget& source, const QPoint& at) const
{
    return m_input.toClient(source, at);
}

void ViewWindow::geometryChanged(int property, const QRect& placed)
{
    const QScopedValueRollback applying(m_applying, true);
    m_geometry.changed(property, placed);
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_closing && m_geometry.lateStateReport(watched, event)) {
        return true;
    }
    if (!m_closing) {
        m_geometry.watch(watched, event); // the input's turn follows: a move is activation too
    }
    // Events still come while the child is destroyed, when it is a plain widget no longer.
    const QWidget* sub = m_subWidget;
    if (event->type() == QEvent::FocusIn && sub && m_opened && !m_closing && !sub->isVisible()) {
        // A child is hidden while it is maximised or restored, and the focus moves on from the control hidden
        // with it: no person moved it, so the program does not hear of it, and it goes back once the child
        // shows again.
        const QScopedValueRollback applying(m_applying, true);
        const bool handled = m_input.filter(watched, event);
        QTimer::singleShot(0, m_client, [this] {
            if (m_active) {
                restoreFocus();
            }
        });
        return handled;
    }
    return m_input.filter(watched, event);
}
