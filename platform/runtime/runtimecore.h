#pragma once
// The runtime's shared state: the runtime lock, the model mutex and what it guards (threads, windows,
// queues), the observers and the program-wide tables. Internal to the runtime.
//
// Lock order: the runtime lock before the model mutex; the model mutex is never held while a thread
// waits for the runtime lock or calls an observer.

#include "platform/runtime/runtimethread.h"
#include "platform/runtime/window.h"

#include <QRect>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class ViewObserver;

class RuntimeCore
{
public:
    static RuntimeCore& instance();

    std::mutex runtimeLock;
    std::mutex modelMutex;
    std::condition_variable stateChanged; // a thread began to wait, ended, or a window changed state

    // Guarded by modelMutex
    std::map<int, std::shared_ptr<RuntimeThread>> threads;
    int nextThreadNumber = 1;
    std::map<int, Window> windows; // until disposed
    int nextWindowId = 1;
    bool aborting = false;
    int exitCode = 0;
    bool abortUnwinds = false;
    std::map<int, int> keyAliases;
    QString clipboard;
    std::map<int, QString> systemProperties;
    std::vector<ViewObserver*> observers;
    int activeWindow = 0;         // the window that last took input or opened (the frame's Edit menu acts on it)
    int closingFrameThread = 0;   // the thread whose frame closes the program's other windows; 0: none
    bool sessionEnding = false;   // nobody is left to answer a box (EndSession)
    QRect screenArea;             // where windows of their own can lie, as a view reports it; empty: no screen
    std::uint64_t postSerial = 0; // stamps every record posted, over all runs: a view compares them

    // Calls f on every observer, outside the model mutex.
    void notify(const std::function<void(ViewObserver&)>& f);
    // Sets a property of a window's control and tells the observers when it changed.
    void setProperty(const Window& window, int control, int property, const QString& value, int index = 0);
    void wakeAllLocked();              // model mutex held
    void wakeThreadLocked(int thread); // model mutex held
    void postLocked(int thread, const EventRecord& record, bool atFront = false);

    // The calling runtime thread, or null off the runtime's threads.
    static RuntimeThread* currentThread();
    static void setCurrentThread(RuntimeThread* thread, std::unique_lock<std::mutex>* lock);
    static std::unique_lock<std::mutex>* currentLock();

    // The innermost open window of a thread (model mutex held); null handle when none.
    Window topWindowLocked(const RuntimeThread& thread) const;
    Window windowLocked(int id) const;

    // Waits with the runtime lock free until ready() (read under the model mutex) or the deadline in
    // the runtime clock. Throws ProgramAborted when the program is ending abnormally (not while
    // unwinding, where it returns at once).
    void waitUntil(const std::function<bool()>& ready, std::optional<std::int64_t> deadline = std::nullopt);
    void throwIfAborting();
    // Called with the runtime lock just freed by the calling thread: waits, at most atMost, while
    // another thread is ready to run, so that it takes the lock before the caller takes it back.
    void letReadyThreadsRun(std::chrono::microseconds atMost);
    bool isIdleLocked(QString* busy) const;
    // Neither ended nor waiting for something that has not come.
    bool isRunnableLocked(const RuntimeThread& thread) const;
    // From outside the runtime's threads: waits until every thread waits with nothing to do (or has
    // ended); false, naming the busy threads in *busy, after the timeout.
    bool waitForIdle(std::chrono::milliseconds timeout, QString* busy);
    // The stamp of the input a view must wait for before the thread's next key: its latest record while
    // it runs or has something to take, else what it last told as idle; 0 when there is no such thread.
    std::uint64_t pendingInputLocked(int thread) const;
    void resetLocked(); // a new program run
};
