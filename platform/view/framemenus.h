#pragma once
// The frame's menus and toolbar: built from the model's menu, item and toolbar controls, showing the
// texts and states the model gives them, and passing a chosen item on to the window's thread. The
// Window menu's standard actions and the printer set-up act here as well. GUI thread only.

#include "platform/view/toolbarwallpaper.h"
#include "platform/view/wallpapersource.h"

#include <QMdiArea>
#include <QObject>
#include <QPointer>
#include <QToolBar>
#include <map>

class QAction;
class QMainWindow;
class WindowModel;

class FrameMenus : public QObject
{
public:
    FrameMenus(int window, const WindowModel& model, QMainWindow& frame, QMdiArea& area);

    // The frame's one toolbar, made for its first toolbar control.
    void addToolbar(int control);
    QToolBar* toolbar() const { return m_toolbar; }
    // A menu or an item of one; other controls are not the menus'.
    void addItem(int control);
    void removeItem(int control);
    QAction* action(int control) const; // null when the control is no menu or item
    void apply(int control);
    // The window takes input or not: the bar and the toolbar follow, and what lies in them shows again
    // what the model enables.
    void setActive(bool active);

protected:
    // The menu bar's letters give way to those of the active child's own controls.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chosen(int control);
    void applyToolbar();

    const int m_window;
    const WindowModel& m_model;
    QMainWindow& m_frame;
    QPointer<QMdiArea> m_area;
    QPointer<QToolBar> m_toolbar;
    int m_toolbarControl = 0;
    WallpaperSource m_wallpaper;
    QPointer<ToolbarWallpaper> m_toolbarWallpaper;
    std::map<int, QPointer<QAction>> m_actions;
};
