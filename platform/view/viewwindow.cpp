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
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

int parentOf(const WindowModel& model, int control)
{
    return NumberFromText(model.property(control, Prop::Parent));
}

// Arranges the minimised children in a row along the bottom of the area.
void arrangeIcons(QMdiArea& area)
{
    int x = 0;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        if (sub->isMinimized()) {
            sub->move(x, area.viewport()->height() - sub->height());
            x += sub->width();
        }
    }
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

// The focus moved because of the user, not because a window was activated or the view placed it.
bool userMovedFocus(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

ViewWindow::ViewWindow(const Window& window, QMdiArea* frameArea)
    : m_window(window), m_id(window.id()), m_frameArea(frameArea)
{
    m_client = new ClientArea;
    m_client->setKeyHandler([this](QKeyEvent* event) { return clientKey(event); });
    m_client->setMouseTracking(true); // the pointer's place goes with every event
    m_client->installEventFilter(this);
    if (isFrame()) {
        buildFrame();
    } else if (form() == WindowForm::MdiChild && m_frameArea) {
        m_sub = m_frameArea->addSubWindow(m_client);
        m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
        m_sub->installEventFilter(this);
        // The area marks its active child; that is the desktop's focus for an MDI child.
        QObject::connect(m_sub, &QMdiSubWindow::windowStateChanged, this,
                         [this](Qt::WindowStates before, Qt::WindowStates now) {
                             if ((before ^ now) & Qt::WindowActive) {
                                 desktopFocus(now & Qt::WindowActive);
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
// maximise box cannot be stretched from there either.
void ViewWindow::applyTitleButtons()
{
    QWidget* top = topWidget();
    if (m_main || !top || model().isMessageBox()) {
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
    delete m_popup.data();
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
    auto it = m_actions.find(control);
    return it == m_actions.end() ? nullptr : it->second.data();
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
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_main->setCentralWidget(m_area);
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
        addMenuItem(control);
        return;
    }
    if (type == ToolbarControl) {
        if (m_main && !m_toolbar) {
            m_toolbar = m_main->addToolBar(model().property(control, Prop::Text));
            m_toolbar->setObjectName(QStringLiteral("control%1").arg(control));
            m_toolbar->setMovable(false);
            m_toolbar->setIconSize(QSize(16, 16));
        }
        return;
    }
    QWidget* parent = m_client;
    if (isInToolbar(control) && m_toolbar) {
        parent = m_toolbar;
    }
    auto view = std::make_unique<ControlView>(*this, control, type, parent);
    if (view->widget() && parent == m_toolbar) {
        m_toolbar->addWidget(view->widget());
    }
    m_controls[control] = std::move(view);
}

void ViewWindow::addMenuItem(int control)
{
    if (!m_main) {
        return; // only the frame carries menus
    }
    const WindowModel& m = model();
    const int parent = parentOf(m, control);
    QMenu* parentMenu = nullptr;
    if (QAction* parentAction = menuAction(parent)) {
        parentMenu = parentAction->menu();
    }
    QAction* action = nullptr;
    if (m.controlType(control) == MenuControl) {
        auto* menu = parentMenu ? parentMenu->addMenu(QString()) : m_main->menuBar()->addMenu(QString());
        menu->setObjectName(QStringLiteral("control%1").arg(control));
        action = menu->menuAction();
    } else if (m.controlType(control) == ItemControl) {
        action = parentMenu ? parentMenu->addAction(QString()) : m_main->menuBar()->addAction(QString());
        QObject::connect(action, &QAction::triggered, this, [this, control] { menuItemChosen(control); });
    } else {
        return;
    }
    action->setObjectName(QStringLiteral("control%1").arg(control));
    m_actions[control] = action;
}

void ViewWindow::menuItemChosen(int control)
{
    const QString action = model().property(control, Prop::Action);
    if (action == QLatin1String("tile") && m_area) {
        m_area->tileSubWindows();
    } else if (action == QLatin1String("cascade") && m_area) {
        m_area->cascadeSubWindows();
    } else if (action == QLatin1String("arrange") && m_area) {
        arrangeIcons(*m_area);
    } else if (action == QLatin1String("printsetup")) {
        PrintSupport::instance().showSetupDialog(m_main);
    }
    // Cut, Copy and Paste, like every other item, go to the runtime: they act on the focused control
    // of the window the user last worked in, whichever thread owns it.
    UserInput::accept(m_id, control);
}

void ViewWindow::applyMenuItem(int control)
{
    QAction* action = menuAction(control);
    if (!action) {
        return;
    }
    const WindowModel& m = model();
    QString text = m.property(control, Prop::Text);
    // "&Copy     Ctrl+c": what follows the blanks is the key shown beside the item.
    const int gap = text.indexOf(QLatin1String("  "));
    if (gap > 0 && !text.mid(gap).trimmed().isEmpty()) {
        text = text.left(gap) + '\t' + text.mid(gap).trimmed();
    } else {
        text = text.trimmed();
    }
    action->setText(text);
    const bool enabled = !m.flag(control, Prop::Disable);
    if (QMenu* menu = action->menu()) {
        // Disabled on its own, a menu stays so when the menu bar it lies in is enabled again.
        menu->setEnabled(enabled);
    }
    action->setEnabled(enabled);
    action->setVisible(!m.flag(control, Prop::Hide));
    action->setStatusTip(m.property(control, Prop::Message));
    action->setToolTip(m.property(control, Prop::Tip));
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
        view->widget()->setFocusPolicy(Qt::StrongFocus);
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
        openPopupMenu();
        return;
    }
    if (model().isMessageBox()) {
        layoutMessageBox();
    }
    applyAll();
    QWidget* top = topWidget();
    stayAbove(owner);
    const QSize size = modelClientSize();
    if (m_main) {
        m_main->resize(size + QSize(0, m_main->menuBar()->sizeHint().height() +
                                           (m_toolbar ? m_toolbar->sizeHint().height() : 0) +
                                           m_main->statusBar()->sizeHint().height()));
    } else if (m_placed.empty()) {
        applyClientSize();
    }
    const int x = int(NumberFromText(model().property(0, Prop::Xpos)) * model().unitX());
    const int y = int(NumberFromText(model().property(0, Prop::Ypos)) * model().unitY());
    if (model().flag(0, Prop::Centred) && !m_sub) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect place = top->frameGeometry();
            place.moveCenter(screen->availableGeometry().center());
            top->move(place.topLeft());
        }
    } else if (x != 0 || y != 0) {
        top->move(x, y);
    }
    if (model().flag(0, Prop::Modal) || model().isMessageBox()) {
        // Modal without a nested loop: the runtime keeps the owner's windows inactive meanwhile.
        top->setWindowModality(model().isMessageBox() ? Qt::NonModal : Qt::ApplicationModal);
    }
    m_applying = true;
    m_opened = true;
    top->setVisible(!model().flag(0, Prop::Hide));
    applyWindowState();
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

// A popup menu window shows as a menu at the pointer: each button is an entry, and closing the menu
// without a choice closes the window (Esc chooses nothing).
void ViewWindow::openPopupMenu()
{
    m_opened = true;
    m_popup = new QMenu;
    m_popup->setObjectName(QStringLiteral("popupMenu"));
    const WindowModel& m = model();
    for (int control : m.controls()) {
        if (m.controlType(control) != ButtonControl) {
            continue;
        }
        QAction* action = m_popup->addAction(m.property(control, Prop::Text));
        action->setObjectName(QStringLiteral("control%1").arg(control));
        action->setEnabled(!m.flag(control, Prop::Disable) && !m.flag(control, Prop::Hide));
        QObject::connect(action, &QAction::triggered, this, [this, control] {
            m_popupChosen = true;
            UserInput::accept(m_id, control);
        });
    }
    // The menu hides before its chosen entry triggers: look once the choice had its turn.
    QObject::connect(m_popup, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_popupChosen && !m_closing) {
                    UserInput::closeWindow(m_id);
                }
            },
            Qt::QueuedConnection);
    });
    m_popup->popup(QCursor::pos());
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
    const bool was = m_applying;
    m_applying = true;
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
    m_applying = was;
}

// A message box carries its text and buttons without places: lay them out as a desktop box looks, the
// icon left of the text and the buttons in a row below, right-aligned.
void ViewWindow::layoutMessageBox()
{
    m_client->setWindowFlag(Qt::Dialog, true);
    const QFontMetrics metrics(m_client->font());
    const int margin = metrics.height();
    int textLeft = margin;
    const int iconNumber = NumberFromText(model().property(0, Prop::Icon));
    if (iconNumber != 0) {
        const char* name = iconNumber == MessageIcon::Hand          ? "STD:ERROR"
                           : iconNumber == MessageIcon::Question    ? "STD:QUESTION"
                           : iconNumber == MessageIcon::Exclamation ? "STD:WARNING"
                                                                    : "STD:INFORMATION";
        auto* icon = new QLabel(m_client);
        icon->setObjectName(QStringLiteral("messageIcon"));
        icon->setPixmap(ImageLoader::icon(QLatin1String(name)).pixmap(32, 32));
        icon->setGeometry(margin, margin, 32, 32);
        textLeft += 32 + margin;
    }
    std::vector<int> buttons;
    int text = 0;
    for (int control : model().controls()) {
        const int type = model().controlType(control);
        if (type == ButtonControl) {
            buttons.push_back(control);
        } else if (type == StringControl && text == 0) {
            text = control;
        }
    }
    const QRect textBounds =
        metrics.boundingRect(QRect(0, 0, 420, 10000), Qt::TextWordWrap, model().property(text, Prop::Text));
    const int buttonHeight = metrics.height() + 12;
    int buttonsWidth = 0;
    std::vector<int> widths;
    for (int button : buttons) {
        const QString label = model().property(button, Prop::Text).remove('&');
        widths.push_back(std::max(metrics.horizontalAdvance(label) + 24, 80));
        buttonsWidth += widths.back() + margin / 2;
    }
    const int width = std::max(textLeft + textBounds.width() + margin, buttonsWidth + margin * 2);
    const int textHeight = std::max(textBounds.height(), iconNumber ? 32 : 0);
    m_placed[text] = QRect(textLeft, margin, textBounds.width() + 2, textHeight);
    int x = width - margin - buttonsWidth + margin / 2;
    const int y = margin * 2 + textHeight;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        m_placed[buttons[i]] = QRect(x, y, widths[i], buttonHeight);
        x += widths[i] + margin / 2;
    }
    if (auto* label = qobject_cast<QLabel*>(controlWidget(text))) {
        label->setWordWrap(true);
    }
    m_client->setFixedSize(width, y + buttonHeight + margin);
}

// A resizable window grows from the size it opened with; any other keeps the model's size.
void ViewWindow::applyClientSize(bool opening)
{
    const QSize size = modelClientSize();
    if (model().flag(0, Prop::Resizable)) {
        m_client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (opening) {
            m_client->setMinimumSize(size);
        }
        m_client->resize(size);
    } else {
        m_client->setFixedSize(size);
    }
    if (m_sub) {
        m_sub->setMinimumSize(0, 0);
        m_sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_sub->adjustSize();
        if (!model().flag(0, Prop::Resizable)) {
            m_sub->setFixedSize(m_sub->size());
        }
    }
}

void ViewWindow::close()
{
    m_closing = true;
    if (m_popup) {
        m_popup->hide();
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
    const QString wallpaper = m.property(0, Prop::Wallpaper).trimmed();
    const auto mode = m.flag(0, Prop::Tiled)              ? ClientArea::WallpaperMode::Tiled
                      : m.flag(0, Prop::WallpaperCentred) ? ClientArea::WallpaperMode::Centred
                                                          : ClientArea::WallpaperMode::Stretched;
    m_client->setWallpaper(wallpaper.isEmpty() ? QImage() : ImageLoader::image(wallpaper, paletteColours()), mode);
    if (m_main && m_area) {
        m_area->setBackground(m_client->wallpaper().isNull() ? QBrush(palette.color(QPalette::Dark))
                                                             : QBrush(m_client->wallpaper()));
    }
    const QSize minimum(int(NumberFromText(m.property(0, Prop::MinWidth)) * m.unitX()),
                        int(NumberFromText(m.property(0, Prop::MinHeight)) * m.unitY()));
    if (!minimum.isEmpty() && !m_main) {
        m_client->setMinimumSize(minimum);
    }
    // Hide and unhide an open window; a window the model has not opened yet stays hidden.
    if (m_opened && !m_closing && topWidget()->isVisible() == m.flag(0, Prop::Hide)) {
        topWidget()->setVisible(!m.flag(0, Prop::Hide));
    }
}

void ViewWindow::applyWindowState()
{
    QWidget* top = topWidget();
    if (!top || !top->isVisible()) {
        return;
    }
    Qt::WindowStates state = Qt::WindowNoState;
    if (model().flag(0, Prop::Iconized)) {
        state = Qt::WindowMinimized;
    } else if (model().flag(0, Prop::Maximized)) {
        state = Qt::WindowMaximized;
    }
    if ((top->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != state) {
        top->setWindowState(state);
    }
}

void ViewWindow::applyControl(int control)
{
    const bool was = m_applying;
    m_applying = true;
    if (ControlView* view = controlView(control)) {
        view->apply();
    } else {
        applyMenuItem(control);
    }
    m_applying = was;
}

void ViewWindow::applyAll()
{
    const bool was = m_applying;
    m_applying = true;
    applyWindow();
    for (int control : model().controls()) {
        applyControl(control);
        if (ControlView* view = controlView(control); view && WindowModel::typeIsList(view->type())) {
            view->applyRows();
        }
    }
    m_applying = was;
}

void ViewWindow::propertyChanged(int control, int property)
{
    if (control == 0) {
        const bool was = m_applying;
        m_applying = true;
        if (property == Prop::Maximized || property == Prop::Iconized) {
            applyWindowState();
        } else if (property == Prop::FontName || property == Prop::FontSize || property == Prop::FontStyle ||
                   property == Prop::Pixels) {
            applyAll(); // the window's units changed with its font
        } else if (property == Prop::Width || property == Prop::Height) {
            if (!m_main && m_placed.empty()) {
                applyClientSize(false);
            }
        } else if (property == Prop::Active) {
            setActive(model().property(0, Prop::Active) != QLatin1String("0"));
        } else {
            applyWindow();
        }
        m_applying = was;
        return;
    }
    const int type = model().controlType(control);
    if (isListLookProperty(property)) {
        rowsChanged(control);
    }
    const bool container = type == SheetControl || type == TabControl || type == OptionControl || type == GroupControl;
    if (container || property == Prop::Selected) {
        // What lies in it (or the option's radios) follows.
        const bool was = m_applying;
        m_applying = true;
        for (int other : model().controls()) {
            applyControl(other);
        }
        m_applying = was;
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
    if (QAction* action = menuAction(control)) {
        m_actions.erase(control);
        delete action;
    }
}

void ViewWindow::rowsChanged(int control)
{
    if (ControlView* view = controlView(control)) {
        const bool was = m_applying;
        m_applying = true;
        view->applyRows();
        m_applying = was;
    }
}

void ViewWindow::focusChanged(int control)
{
    QWidget* widget = controlWidget(control);
    if (!widget || widget->hasFocus()) {
        return;
    }
    const bool was = m_applying;
    m_applying = true;
    widget->setFocus(Qt::OtherFocusReason);
    m_applying = was;
}

void ViewWindow::setActive(bool active)
{
    // A window whose thread runs another window's loop takes no input. The frame keeps its MDI area
    // usable: the children belong to other threads.
    m_active = active;
    m_client->setEnabled(active || m_underPopupMenu);
    if (m_main) {
        m_main->menuBar()->setEnabled(active);
        if (m_toolbar) {
            m_toolbar->setEnabled(active);
        }
        // Enabling the bar enables what lies in it: the screen shows what the model enables.
        for (const auto& [control, action] : m_actions) {
            if (active) {
                applyControl(control);
            }
        }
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
    if (auto placed = m_placed.find(control); placed != m_placed.end()) {
        return placed->second;
    }
    const WindowModel& m = model();
    auto pixels = [&](int property, double unit) {
        return int(std::lround(NumberFromText(m.property(control, property)) * unit));
    };
    return {pixels(Prop::Xpos, m.unitX()), pixels(Prop::Ypos, m.unitY()), std::max(1, pixels(Prop::Width, m.unitX())),
            std::max(1, pixels(Prop::Height, m.unitY()))};
}

QSize ViewWindow::modelClientSize() const
{
    const QRect window = controlRect(0);
    return window.size();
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

QString ViewWindow::promptTextFor(int control) const
{
    const std::vector<int> order = model().controls();
    auto it = std::find(order.begin(), order.end(), control);
    if (it == order.begin() || it == order.end()) {
        return {};
    }
    const int before = *(it - 1);
    const int type = model().controlType(before);
    if (type != PromptControl && type != StringControl) {
        return {};
    }
    return model().property(before, Prop::Text).remove('&').remove(':').trimmed();
}

bool ViewWindow::clientKey(QKeyEvent* event)
{
    if (!event || m_applying) {
        return false;
    }
    const int code = KeyCodeFromQt(event->key(), event->modifiers());
    return code != 0 && UserInput::pressKey(m_id, code).ok;
}

bool ViewWindow::filterControlEvent(int control, QWidget* source, QEvent* event)
{
    QWidget* widget = controlWidget(control);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_applying && userMovedFocus(static_cast<QFocusEvent*>(event)->reason())) {
            UserInput::focus(m_id, control);
        }
        showMessage(model().property(control, Prop::Message));
        return false;

    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (qobject_cast<QTreeWidget*>(widget)) {
            // Enter, the locator's letters and Backspace go to the program; arrows stay the list's.
            const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Backspace ||
                typing) {
                const int code = KeyCodeFromQt(key->key(), key->modifiers());
                return code != 0 && UserInput::pressKey(m_id, code).ok;
            }
        }
        return false;
    }
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (widget && source) {
            controlMouse(control, *source, event);
        }
        return false;
    default:
        return false;
    }
}

void ViewWindow::controlMouse(int control, QWidget& source, QEvent* event)
{
    const bool isMouseEvent = event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseButtonRelease;
    const QPoint at =
        isMouseEvent ? static_cast<QMouseEvent*>(event)->position().toPoint() : source.mapFromGlobal(QCursor::pos());
    const QPoint inWindow = toClient(source, at);
    const bool immediate = model().flag(control, Prop::Imm);
    int runtimeEvent = 0;
    switch (event->type()) {
    case QEvent::Enter:
        runtimeEvent = immediate ? Event::MouseIn : 0;
        break;
    case QEvent::Leave:
        runtimeEvent = immediate ? Event::MouseOut : 0;
        break;
    case QEvent::MouseMove:
        runtimeEvent = immediate ? Event::MouseMove : 0;
        break;
    case QEvent::MouseButtonPress:
        runtimeEvent = Event::MouseDown;
        break;
    default:
        runtimeEvent = Event::MouseUp;
        break;
    }
    if (event->type() != QEvent::Leave) {
        UserInput::pointer(m_id, inWindow.x(), inWindow.y());
    }
    auto* tree = qobject_cast<QTreeWidget*>(controlWidget(control));
    if (tree && &source == tree->viewport()) {
        const ListPoint point =
            event->type() == QEvent::Leave ? ListPoint{0, 0, ListZone::Empty} : controlView(control)->listPointAt(at);
        UserInput::mouse(m_id, control, runtimeEvent, inWindow.x(), inWindow.y(), point);
    } else if (model().controlType(control) == RegionControl && runtimeEvent != 0) {
        UserInput::mouse(m_id, control, runtimeEvent, inWindow.x(), inWindow.y());
        regionClick(control, source, event);
    }
}

// A left click on a region (pressed and released over it) accepts it, as a click accepts a button: the
// About window's links open on it.
void ViewWindow::regionClick(int control, const QWidget& source, QEvent* event)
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
QPoint ViewWindow::toClient(const QWidget& source, const QPoint& at) const
{
    if (&source == m_client || m_client->isAncestorOf(&source)) {
        return source.mapTo(m_client, at);
    }
    return m_client->mapFromGlobal(source.mapToGlobal(at));
}

void ViewWindow::desktopFocus(bool gained)
{
    if (!m_opened || m_closing || gained == m_hasFocus) {
        return;
    }
    m_hasFocus = gained;
    UserInput::windowFocus(m_id, gained);
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_closing) {
        return false;
    }
    if (watched == topWidget()) {
        if (!m_sub && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
            desktopFocus(event->type() == QEvent::WindowActivate);
        }
        if (event->type() == QEvent::Close) {
            // The close box asks the window's thread; the window goes when the model says so. An
            // inactive window takes no input: its thread is busy with a window above it.
            event->ignore();
            if (m_active) {
                UserInput::closeWindow(m_id);
            }
            return true;
        }
        if (event->type() == QEvent::WindowStateChange && !m_applying && m_active) {
            const Qt::WindowStates state = topWidget()->windowState();
            if (state & Qt::WindowMinimized) {
                UserInput::iconize(m_id);
            } else if (state & Qt::WindowMaximized) {
                UserInput::maximize(m_id);
            } else if (static_cast<QWindowStateChangeEvent*>(event)->oldState() &
                       (Qt::WindowMinimized | Qt::WindowMaximized)) {
                UserInput::restore(m_id);
            }
        }
    }
    if (watched == m_client && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        UserInput::pointer(m_id, at.x(), at.y());
        return false;
    }
    if (watched == m_client && event->type() == QEvent::Resize && !m_applying && m_active && m_client->isVisible() &&
        !m_main) {
        // Only a size the user gave: the one the model holds needs no Sized event.
        const QSize size = m_client->size();
        if (size != modelClientSize()) {
            UserInput::resize(m_id, size.width(), size.height());
        }
        return false;
    }
    if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget != m_client) {
        const QVariant control = widget->property("runtimeControl");
        if (control.isValid()) {
            return filterControlEvent(control.toInt(), widget, event);
        }
    }
    return false;
}
