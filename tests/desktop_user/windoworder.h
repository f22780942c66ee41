#pragma once
// The order in which a person met the program's windows: each window as it shows, and each window the
// person clicks into, goes on top. The topmost shown one is the window a person expects the keys to go
// to, so the keyboard waits until the desktop made that window the active one: a key pressed while a
// new window is still coming up would go to the window under it.
//
// Windows are the top-level windows that take the keyboard (not menus or tips) and the frame's MDI
// children, each in an order of its own.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class QMdiSubWindow;

class WindowOrder : public QObject
{
public:
    // Watches the whole application from the first call on.
    static WindowOrder& instance();

    // A person clicked into the window holding this widget; answers whether it takes the click (a window
    // below a modal one does not, nor does a window under an open menu).
    bool clicked(QWidget* widget);
    // The top-level window and the frame's child that a person expects to take the keys; null when none
    // shows (the child also when the frame is not the window expected).
    QWidget* expectedWindow() const;
    QMdiSubWindow* expectedChild() const;
    // Why the keyboard is not yet where a person expects it; empty once it is.
    QString notReadyForKeys() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowOrder();
    static bool takesKeys(const QWidget* window);
    static void putOnTop(std::vector<QPointer<QWidget>>& order, QWidget* window);
    static QWidget* topmostShown(const std::vector<QPointer<QWidget>>& order);

    std::vector<QPointer<QWidget>> m_windows;  // bottom to top
    std::vector<QPointer<QWidget>> m_children; // bottom to top
};
