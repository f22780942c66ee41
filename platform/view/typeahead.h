#pragma once
// Keys typed ahead wait for the program, as they wait in a window's queue on the desktop the program was
// made for: a key for a window whose thread has not yet handled the input sent before it, or whose
// changes the view has not yet shown, is held and replayed in order once the thread waits again and the
// view has shown what it did. A Space that ticks a box enabling entries and a Tab right after it so reach
// those entries. No key is held longer than holdLimit: a thread busy for long never freezes the keyboard;
// but a key held while its thread shows a list read in part waits until the thread is idle, so that it
// acts on the whole list (the read ends by itself).
// Mouse input is not held. GUI thread only.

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

    // Filters the application's events from now on.
    void install();
    // Stops filtering; keys still held are dropped with the view.
    void uninstall();
    // How many keys the program's views hold now, for a story that waits as a person sees them arrive.
    static int heldKeys();
    // The thread waits with nothing to take, and the view has shown what it did up to stamp.
    void threadIdle(int thread, std::uint64_t stamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldKey
    {
        std::unique_ptr<QKeyEvent> event;
        QPointer<QWidget> receiver;
        bool wentToFocus = false; // replayed where the focus is by then, as the desktop delivers keys
        bool untilIdle = false;   // held while a list was read in part: no hold limit
        int thread = 0;
        QElapsedTimer held;
    };

    bool mustHold(int thread) const;
    bool isBusy(int thread) const;
    void replay();
    static QWidget* keyTarget();

    std::function<int(const QWidget&)> m_ownerThread;
    std::map<int, std::uint64_t> m_idle; // per thread: the latest idle stamp shown
    std::deque<HeldKey> m_held;
    QTimer m_limit;
    // A key (or its shortcut check) let through, as it goes on to the parents.
    const QEvent* m_passing = nullptr;
    QPointer<QWidget> m_passingAt;
    bool m_replaying = false;
    bool m_installed = false;
};
