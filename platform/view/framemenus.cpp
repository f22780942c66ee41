/*
 * Builds the frame's menu bar entries, menus and single toolbar from the model's controls, keeping
 * each action it makes in a map by control number so that later calls find it again. addItem hangs
 * an entry under its parent's menu only when that parent was added first; otherwise the entry goes
 * onto the bar itself. apply copies text, enabled and hidden state, status text and tip from the
 * model onto an action, and setActive applies every entry again after enabling the bar. A chosen
 * item runs its frame-side action, if it has one, and is then always passed to UserInput.
 */
#include "platform/view/framemenus.h"

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowmodel.h"
#include "platform/view/childarrangement.h"
#include "platform/view/ownmnemonics.h"
#include "platform/view/printsupport.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QStyle>
#include <QToolButton>

namespace {

// "&Copy     Ctrl+c": what follows the blanks is the key shown beside the item.
QString itemText(const QString& text)
{
    // "&Copy     Ctrl+c" has its first double blank at 5, and "Ctrl+c" follows it, so this gives
    // "&Copy\tCtrl+c", the tab setting the key apart. A text with a double blank at 0, or with
    // nothing after it, is only trimmed.
    const int gap = text.indexOf(QLatin1String("  "));
    if (gap > 0 && !text.mid(gap).trimmed().isEmpty()) {
        return text.left(gap) + '\t' + text.mid(gap).trimmed();
    }
    return text.trimmed();
}

} // namespace

FrameMenus::FrameMenus(int window, const WindowModel& model, QMainWindow& frame, QMdiArea& area)
    : m_window(window), m_model(model), m_frame(frame), m_area(&area)
{
    // The bar's Shortcut events are the menu titles' letters; the filter sees them before the bar
    // opens a menu.
    m_frame.menuBar()->installEventFilter(this);
}

bool FrameMenus::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true takes the letter from the bar. With no active child, or when its controls
    // take no such letter, false lets the bar act on it.
    if (event->type() != QEvent::Shortcut || watched != m_frame.menuBar() || !m_area) {
        return false;
    }
    QMdiSubWindow* child = m_area->activeSubWindow();
    return child && child->widget() &&
           OwnMnemonics::activate(*child->widget(), static_cast<QShortcutEvent*>(event)->key());
}

void FrameMenus::addToolbar(int control)
{
    // Only the first toolbar control gets a bar; later ones are ignored, and m_toolbarControl
    // keeps the first.
    if (m_toolbar) {
        return;
    }
    QToolBar* toolbar = m_frame.addToolBar(m_model.property(control, Prop::Text));
    toolbar->setObjectName(QStringLiteral("control%1").arg(control));
    // A screen reader names the bar, and the toolkit's own button that shows the items that do not fit.
    const QString title = m_model.property(control, Prop::Text).trimmed();
    toolbar->setAccessibleName(title.isEmpty() ? QStringLiteral("Toolbar") : title);
    for (QToolButton* more : toolbar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        more->setAccessibleName(QStringLiteral("More tools"));
        more->setToolTip(QStringLiteral("More tools"));
    }
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(16, 16));
    m_toolbar = toolbar;
    m_toolbarControl = control;
    // Until this exists, applyToolbar does nothing.
    m_toolbarWallpaper = new ToolbarWallpaper(*toolbar);
}

// The toolbar's wallpaper, tiled or centred as the model says.
void FrameMenus::applyToolbar()
{
    if (!m_toolbarWallpaper) {
        return;
    }
    const WallpaperSource::Wallpaper wallpaper = m_wallpaper.of(m_model, m_toolbarControl);
    m_toolbarWallpaper->setWallpaper(wallpaper.image, wallpaper.mode);
}

void FrameMenus::addItem(int control)
{
    // The entry goes onto the bar when the parent has no action here (not added yet, or unknown),
    // or when the parent is an item and so has no menu.
    const int parent = NumberFromText(m_model.property(control, Prop::Parent));
    QMenu* parentMenu = nullptr;
    if (QAction* parentAction = action(parent)) {
        parentMenu = parentAction->menu();
    }
    QAction* added = nullptr;
    if (m_model.controlType(control) == MenuControl) {
        auto* menu = parentMenu ? parentMenu->addMenu(QString()) : m_frame.menuBar()->addMenu(QString());
        menu->setObjectName(QStringLiteral("control%1").arg(control));
        added = menu->menuAction();
    } else if (m_model.controlType(control) == ItemControl) {
        added = parentMenu ? parentMenu->addAction(QString()) : m_frame.menuBar()->addAction(QString());
        // The lambda holds the control number, so chosen reads the model's Action when the item is
        // chosen, not when it was made.
        QObject::connect(added, &QAction::triggered, this, [this, control] { chosen(control); });
    } else {
        return;
    }
    added->setObjectName(QStringLiteral("control%1").arg(control));
    m_actions[control] = added;
}

void FrameMenus::removeItem(int control)
{
    // Erased before the delete, so action() no longer returns it.
    if (QAction* removed = action(control)) {
        m_actions.erase(control);
        delete removed;
    }
}

QAction* FrameMenus::action(int control) const
{
    auto it = m_actions.find(control);
    // The QPointer reads null once the action was deleted elsewhere, for instance together with
    // its menu.
    return it == m_actions.end() ? nullptr : it->second.data();
}

void FrameMenus::chosen(int control)
{
    const QString action = m_model.property(control, Prop::Action);
    // The Window menu's arrangements need the area, which reads null once the area is gone; the
    // choice still reaches the runtime below.
    if (action == QLatin1String("tile") && m_area) {
        ChildArrangement::tile(*m_area);
    } else if (action == QLatin1String("cascade") && m_area) {
        ChildArrangement::cascade(*m_area);
    } else if (action == QLatin1String("arrange") && m_area) {
        ChildArrangement::arrangeIcons(*m_area);
    } else if (action == QLatin1String("printsetup")) {
        PrintSupport::instance().showSetupDialog(&m_frame);
    }
    // Cut, Copy and Paste, like every other item, go to the runtime: they act on the focused control
    // of the window the user last worked in, whichever thread owns it.
    UserInput::accept(m_window, control);
}

void FrameMenus::apply(int control)
{
    // m_toolbarControl is 0 until a toolbar is added, so control 0 is never mistaken for it.
    if (control == m_toolbarControl && control != 0) {
        applyToolbar();
        return;
    }
    QAction* shown = action(control);
    if (!shown) {
        return;
    }
    shown->setText(itemText(m_model.property(control, Prop::Text)));
    const bool enabled = !m_model.flag(control, Prop::Disable);
    if (QMenu* menu = shown->menu()) {
        // Disabled on its own, a menu stays so when the menu bar it lies in is enabled again.
        menu->setEnabled(enabled);
    }
    shown->setEnabled(enabled);
    shown->setVisible(!m_model.flag(control, Prop::Hide));
    shown->setStatusTip(m_model.property(control, Prop::Message));
    shown->setToolTip(m_model.property(control, Prop::Tip));
}

void FrameMenus::setActive(bool active)
{
    m_frame.menuBar()->setEnabled(active);
    if (QToolBar* toolbar = m_toolbar) {
        toolbar->setEnabled(active);
    }
    // Enabling the bar enables what lies in it.
    if (active) {
        // This puts back the disabled state the model gives single entries.
        for (const auto& [control, shown] : m_actions) {
            apply(control);
        }
    }
}
