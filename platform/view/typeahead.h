#pragma once
// Keys typed ahead wait for the program, as they wait in a window's queue on the desktop the program was
// made for: a key typed while a thread has not yet handled the input sent before it, or while the view
// has not yet shown what it did, is held and replayed in order once the threads wait again and the view
// has shown it. A Space that ticks a box enabling entries and a Tab right after it so reach those
// entries. A key that opens a window (Alt+A in the browse, a menu's item, a toolbar button) holds the keys
// after it until that window shows and has the focus, and then they go to it. No key is held longer than
// holdLimitMs (openLimitMs while a window opens): a thread busy for long never freezes the keyboard; but a
// key held while its thread shows a list read in part waits until the thread is idle, so that it acts on
// the whole list (the read ends by itself).
// A click never overtakes keys held before it: they go first. Keys for a window of the view's own (the
// print dialog) wait for no thread. GUI thread only.

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class TypeAhead : public QObject
{
public:
    // ownerThread: the runtime thread whose window holds the widget; 0 when none.
    explicit TypeAhead(std::function<int(const QWidget&)> ownerThread, QObject* parent = nullptr);
    ~TypeAhead() override;

    static constexpr int holdLimitMs = 500;
    static constexpr int openLimitMs = 4000;

    // Filters the application's events from now on.
    void install();
    // Stops filtering; keys still held are dropped with the view.
    void uninstall();
    // How many keys the program's views hold now, for a story that waits as a person sees them arrive.
    static int heldKeys();
    // The thread waits with nothing to take, and the view has shown what it did up to stamp.
    void threadIdle(int thread, std::uint64_t stamp);
    // The view has shown a window, which is to have the focus.
    void windowShown(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldKey
    {
        std::unique_ptr<QKeyEvent> event;
        QPointer<QWidget> receiver;
        bool wentToFocus = false; // replayed where the focus is by then, as the desktop delivers keys
        bool untilIdle = false;   // held while a list was read in part: no hold limit
        bool forWindow = false;   // held while a window opened: openLimitMs
        int thread = 0;
        QElapsedTimer held;
    };

    bool mustHold(int thread) const;
    bool isBusy() const;
    bool opensWindow() const;
    bool windowComing() const;
    // Gives the held keys to their windows as far as the program is ready for them; all of them at once.
    void replay(bool all = false);
    static QWidget* keyTarget();

    std::function<int(const QWidget&)> m_ownerThread;
    std::map<int, std::uint64_t> m_idle; // per thread: the latest idle stamp shown
    std::deque<HeldKey> m_held;
    QPointer<QWidget> m_shown; // the window shown last, until it has the focus
    QElapsedTimer m_shownSince;
    QTimer m_limit;
    // A key (or its shortcut check) let through, as it goes on to the parents.
    const QEvent* m_passing = nullptr;
    QPointer<QWidget> m_passingAt;
    bool m_replaying = false;
    bool m_installed = false;
};
