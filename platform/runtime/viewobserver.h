#pragma once
// What a view (or a test) hears about the window model. The runtime calls these on the thread that
// made the change, holding neither the model mutex nor waiting for anything; an observer must not
// block for long, and must not wait for the runtime lock: the Qt view marshals each call to the GUI
// thread and reads the model there (every WindowModel read takes the model mutex itself).

#include <QString>
#include <cstdint>

class ViewObserver
{
public:
    virtual ~ViewObserver() = default;

    virtual void windowCreated(int /*window*/) {}
    virtual void windowOpened(int /*window*/) {}
    virtual void windowClosed(int /*window*/) {}
    virtual void windowDestroyed(int /*window*/) {}
    // Active: the window's thread runs no other window's loop above it, so the window takes input.
    virtual void windowActivityChanged(int /*window*/, bool /*active*/) {}
    // The program set the window's place and size together (SetWindowPlace).
    virtual void windowPlaced(int /*window*/) {}
    // control 0 is the window itself; index 0 for unindexed properties.
    virtual void propertyChanged(int /*window*/, int /*control*/, int /*property*/, int /*index*/) {}
    virtual void controlCreated(int /*window*/, int /*control*/) {}
    virtual void controlRemoved(int /*window*/, int /*control*/) {}
    virtual void listRowsChanged(int /*window*/, int /*control*/) {}
    virtual void focusChanged(int /*window*/, int /*control*/) {}
    // An entry refused what the user typed (a bad date, a required entry left blank).
    virtual void inputRefused(int /*window*/, int /*control*/, const QString& /*message*/) {}
    // Message boxes are windows too: windowCreated/windowOpened come first.
    virtual void messageBoxShown(int /*window*/) {}
    virtual void messageBoxAnswered(int /*window*/, int /*button*/) {}
    virtual void clipboardChanged(const QString& /*text*/) {}
    virtual void beep(int /*sound*/) {}
    // The session ends and nobody is left to answer: a dialog the view shows of its own (the printer's)
    // is cancelled as the program's boxes are.
    virtual void sessionEnding() {}
    // The thread waits for events with none to take, after what it showed before: it has handled every
    // record posted to it up to the stamp (UserInput::pendingInput).
    virtual void threadIdle(int /*thread*/, std::uint64_t /*stamp*/) {}
};

// Observers are told of changes until removed; the runtime does not own them.
void AddViewObserver(ViewObserver* observer);
void RemoveViewObserver(ViewObserver* observer);
