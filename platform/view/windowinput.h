#pragma once
// The user's pointer and keys on one window, turned into the model's input: the keys no control took,
// a list's Enter, Backspace and typing, the pointer's place, the mouse over lists and regions, a click on
// a region, the focus a click or Tab moved, the close box, minimising and maximising, and the desktop's
// focus. It never waits for the window's thread. GUI thread only.

#include <QPoint>

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;
class ViewWindow;

class WindowInput
{
public:
    explicit WindowInput(ViewWindow& window);

    // Events of the window's widgets and of its controls' widgets; true when the event was used up.
    bool filter(QObject* watched, QEvent* event);
    bool clientKey(QKeyEvent* event); // a key no control took
    void desktopFocus(bool gained);   // GainFocus / LoseFocus, once per change
    // A point of any of the window's widgets (toolbar buttons included) in client-area pixels.
    QPoint toClient(const QWidget& source, const QPoint& at) const;

private:
    bool topEvent(QEvent* event);
    bool minimisedNow(QEvent* event) const;
    bool minimisedWithItsOwner() const;
    bool controlEvent(int control, QWidget& source, QEvent* event);
    bool lostItsControl() const;
    bool listKey(QKeyEvent* key);
    static bool unansweredAltLetter(const QKeyEvent* key);
    bool listInputMethodQuery(QWidget& list, QEvent* event);
    void controlMouse(int control, QWidget& source, QEvent* event);
    void regionClick(int control, const QWidget& source, QEvent* event);

    ViewWindow& m_window;
    const int m_id;
    int m_pressedRegion = 0; // the region the left button went down on
    bool m_hasFocus = false;
};
