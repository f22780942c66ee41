#pragma once
// One runtime window on screen: the frame (a main window with its MDI area, menus, toolbar and status
// bar), an MDI child, or a plain top-level window. It mirrors the window model and passes the user's
// actions on through UserInput; it never waits for the window's thread. Its menus and toolbar
// (FrameMenus), its geometry (WindowGeometry), the user's input (WindowInput), a message box's layout
// and a popup menu each have a class of their own. GUI thread only.

#include "platform/runtime/window.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/view/clientarea.h"
#include "platform/view/framemenus.h"
#include "platform/view/popupmenuview.h"
#include "platform/view/windowgeometry.h"
#include "platform/view/windowinput.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QToolBar>
#include <functional>
#include <map>
#include <memory>

class ControlView;
class QAction;
class WindowModel;

class ViewWindow : public QObject
{
public:
    // frameArea: the MDI area an MDI child opens in; without one it opens as a top-level window.
    ViewWindow(const Window& window, QMdiArea* frameArea);
    ~ViewWindow() override;

    int id() const { return m_id; }
    const WindowModel& model() const;
    WindowForm form() const;
    bool isFrame() const;
    QMdiArea* mdiArea() const { return m_area; }       // the frame's own area
    QWidget* topWidget() const;                        // the window as the desktop sees it
    ClientArea* client() const { return m_client; }    // where the controls lie
    QMainWindow* mainWindow() const { return m_main; } // the frame's; null for other windows
    QMdiSubWindow* subWindow() const { return m_sub; } // an MDI child's; null for other windows
    QToolBar* toolbar() const;
    QWidget* controlWidget(int control) const;
    QAction* menuAction(int control) const;
    ControlView* controlView(int control) const;
    WindowGeometry& geometry() { return m_geometry; }

    // The view changes widgets from the model: nothing is echoed back as input meanwhile.
    bool isApplying() const { return m_applying; }
    bool isActive() const { return m_active; } // the window takes input
    bool isOpened() const { return m_opened; }
    bool isClosing() const { return m_closing; }
    void showMessage(const QString& message) const; // in the frame's status bar

    // owner: the window it must stay above (the one that raised it, or the frame); none for the frame
    // and MDI children, which the frame holds.
    void open(QWidget* owner = nullptr);
    void close(); // the model closed the window: it goes without asking again
    // The user works in this window: the desktop's active window, or the frame's active child.
    bool hasDesktopFocus() const;
    // A window this one raised closed while the user worked in it: this one is the user's again, with the
    // focus where the model has it.
    void takeBackFocus();
    // A popup menu lies over this window: it keeps its look meanwhile, though it takes no input.
    void setUnderPopupMenu(bool under);
    QMenu* popupMenu() const { return m_popup ? m_popup->menu() : nullptr; }
    void applyWindow();
    void applyControl(int control);
    void applyAll();
    void propertyChanged(int control, int property);
    // The program set the window's place or size; placed: the model's pixels as the program left them.
    void geometryChanged(int property, const QRect& placed);
    void controlCreated(int control);
    void controlRemoved(int control);
    void rowsChanged(int control);
    void focusChanged(int control);
    void setActive(bool active);

    // For the control views.
    bool isInToolbar(int control) const;
    bool isControlShown(int control) const;
    bool isControlEnabled(int control) const;
    QRect controlRect(int control) const; // pixels on the client area
    QSize modelClientSize() const;        // the window's size as the model holds it, in pixels
    int selectedTab(int sheet) const;
    int paletteColours() const;
    Qt::Alignment textAlignment(int control) const;
    // A point of any of the window's widgets (toolbar buttons included) in client-area pixels.
    QPoint toClient(const QWidget& source, const QPoint& at) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame();
    void buildControls();
    void addControl(int control);
    void applyTitleButtons();
    void orderControls();
    void stayAbove(QWidget* owner);
    void restoreFocus();
    // Whether holds(control, its parent) is true for the control and each container it lies in.
    bool holdsForItAndItsParents(int control, const std::function<bool(int, int)>& holds) const;

    Window m_window;
    const int m_id;
    QPointer<QMdiArea> m_frameArea; // for an MDI child
    QPointer<QMainWindow> m_main;   // frame
    QPointer<QMdiArea> m_area;      // frame: its MDI area
    QPointer<QMdiSubWindow> m_sub;  // MDI child
    QPointer<QWidget> m_subWidget;  // the same, read as a widget while it is being destroyed
    QPointer<ClientArea> m_client;
    std::unique_ptr<FrameMenus> m_menus;    // frame
    std::unique_ptr<PopupMenuView> m_popup; // a popup menu window: its entries at the pointer
    std::map<int, std::unique_ptr<ControlView>> m_controls;
    WindowGeometry m_geometry;
    WallpaperSource m_wallpaper;
    WindowInput m_input;
    bool m_applying = false;
    bool m_closing = false;
    bool m_opened = false;
    bool m_active = true;
    bool m_underPopupMenu = false;
    bool m_focusToRestore = false; // takeBackFocus came while the window took no input yet
};
