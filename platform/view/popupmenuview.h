#pragma once
// A popup menu window of the model (a list's right-click menu) shown as a menu at the pointer: each of
// its buttons is an entry; choosing one accepts that button, closing the menu without a choice (Esc, a
// click elsewhere) closes the window. GUI thread only.

#include <QMenu>
#include <QObject>
#include <QPointer>

class WindowModel;

class PopupMenuView : public QObject
{
public:
    PopupMenuView(int window, const WindowModel& model);
    ~PopupMenuView() override;

    void show();
    void close(); // the model closed the window
    QMenu* menu() const { return m_menu; }

private:
    const int m_window;
    QPointer<QMenu> m_menu;
    bool m_chosen = false;
    bool m_closing = false;
};
