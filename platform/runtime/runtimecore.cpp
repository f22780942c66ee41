/*
 * Holds the one shared runtime state and the means by which threads block and hand over the
 * runtime lock. Each runtime thread keeps itself and its held runtime lock in thread-local slots.
 * waitUntil uses them to free the runtime lock while it sleeps on the thread's own condition
 * variable, then takes the lock back and throws a pending abort. Posts and wakes signal both that
 * variable and stateChanged, which letReadyThreadsRun and waitForIdle watch from other threads.
 */
#include "platform/runtime/runtimecore.h"

#include "platform/runtime/programaborted.h"
#include "platform/runtime/runtimeclock.h"
#include "platform/runtime/viewobserver.h"
#include "platform/runtime/windowmodel.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace {
// Set by setCurrentThread while a procedure runs; null on any other thread, where waitUntil
// returns at once and currentLock gives null.
thread_local RuntimeThread* t_thread = nullptr;
thread_local std::unique_lock<std::mutex>* t_lock = nullptr;
} // namespace

void AddViewObserver(ViewObserver* observer)
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    core.observers.push_back(observer);
}

void RemoveViewObserver(ViewObserver* observer)
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    std::erase(core.observers, observer);
}

RuntimeCore& RuntimeCore::instance()
{
    static RuntimeCore core;
    return core;
}

void RuntimeCore::notify(const std::function<void(ViewObserver&)>& f)
{
    std::vector<ViewObserver*> observersNow;
    {
        std::lock_guard lock(modelMutex);
        // Iterating a copy lets an observer add or remove observers, or take the model mutex,
        // while it is called.
        observersNow = observers;
    }
    for (ViewObserver* observer : observersNow) {
        f(*observer);
    }
}

void RuntimeCore::setProperty(const Window& window, int control, int property, const QString& value, int index)
{
    // Observers hear only when the model reports a real change; a null window handle is ignored.
    if (window && window.model().setProperty(control, property, value, index)) {
        const int id = window.id();
        notify([=](ViewObserver& o) { o.propertyChanged(id, control, property, index); });
    }
}

void RuntimeCore::wakeAllLocked()
{
    for (auto& [number, thread] : threads) {
        thread->wake.notify_all();
    }
    stateChanged.notify_all();
}

void RuntimeCore::wakeThreadLocked(int thread)
{
    auto it = threads.find(thread);
    if (it != threads.end()) {
        it->second->wake.notify_all();
    }
    stateChanged.notify_all();
}

void RuntimeCore::postLocked(int thread, const EventRecord& record, bool atFront)
{
    auto it = threads.find(thread);
    // Records for an unknown or ended thread are dropped, so no queue grows that nobody will read.
    if (it == threads.end() || it->second->phase == RuntimeThread::Phase::Ended) {
        return;
    }
    // Each post takes a fresh serial, which pendingInputLocked later compares with what the thread
    // last told as idle.
    it->second->lastPosted = ++postSerial;
    if (atFront) {
        it->second->queue.push_front(record);
    } else {
        it->second->queue.push_back(record);
    }
    wakeThreadLocked(thread);
}

RuntimeThread* RuntimeCore::currentThread()
{
    return t_thread;
}

void RuntimeCore::setCurrentThread(RuntimeThread* thread, std::unique_lock<std::mutex>* lock)
{
    t_thread = thread;
    t_lock = lock;
}

std::unique_lock<std::mutex>* RuntimeCore::currentLock()
{
    return t_lock;
}

Window RuntimeCore::topWindowLocked(const RuntimeThread& thread) const
{
    // Newest first, skipping ids already disposed and windows that are not open.
    for (auto it = thread.windows.rbegin(); it != thread.windows.rend(); ++it) {
        Window window = windowLocked(*it);
        if (window && window.model().isOpen()) {
            return window;
        }
    }
    return {};
}

Window RuntimeCore::windowLocked(int id) const
{
    auto it = windows.find(id);
    return it == windows.end() ? Window() : it->second;
}

void RuntimeCore::throwIfAborting()
{
    bool abort = false;
    int code = 0;
    {
        std::lock_guard lock(modelMutex);
        abort = aborting;
        code = exitCode;
    }
    // While an exception already unwinds, a second throw would call std::terminate, so the
    // unwinding one is left to finish.
    if (abort && std::uncaught_exceptions() == 0) {
        throw ProgramAborted(code);
    }
}

void RuntimeCore::waitUntil(const std::function<bool()>& ready, std::optional<std::int64_t> deadline)
{
    RuntimeThread* thread = t_thread;
    std::unique_lock<std::mutex>* runtime = t_lock;
    if (!thread || !runtime) {
        return;
    }
    {
        std::unique_lock model(modelMutex);
        if (aborting) {
            if (std::uncaught_exceptions() > 0) {
                return;
            }
            model.unlock();
            throw ProgramAborted(exitCode);
        }
        auto due = [&] { return deadline && RuntimeClock::nowMs() >= *deadline; };
        // A condition already met returns without giving up the runtime lock.
        if (ready() || due()) {
            return;
        }
        // Publishing phase, ready and deadline lets other threads judge through isRunnableLocked
        // whether this one could go on.
        thread->phase = RuntimeThread::Phase::Waiting;
        thread->ready = ready;
        thread->deadline = deadline;
        stateChanged.notify_all();
        // The runtime lock is freed while the model mutex is still held. A thread that takes the
        // runtime lock and posts must wait for the model mutex, which wait releases atomically, so
        // its wake cannot be lost.
        runtime->unlock();
        while (!ready() && !due() && !aborting) {
            // With 940 ms on the clock and a deadline of 1000, the wait lasts at most 60 ms. With
            // the manual clock, only advance() moves time and it wakes everyone, so the wait is
            // untimed.
            if (deadline && !RuntimeClock::isManual()) {
                thread->wake.wait_for(model, std::chrono::milliseconds(*deadline - RuntimeClock::nowMs()));
            } else {
                thread->wake.wait(model);
            }
        }
        thread->phase = RuntimeThread::Phase::Running;
        thread->ready = nullptr;
        thread->deadline.reset();
    }
    // Retaken only after the model mutex is released, keeping the lock order.
    runtime->lock();
    throwIfAborting();
}

void RuntimeCore::letReadyThreadsRun(std::chrono::microseconds atMost)
{
    const RuntimeThread* self = t_thread;
    const auto until = std::chrono::steady_clock::now() + atMost;
    std::unique_lock model(modelMutex);
    const auto othersReady = [&] {
        return std::any_of(threads.begin(), threads.end(), [&](const auto& entry) {
            // Running here means it took the lock or waits for it: the caller freed it.
            return entry.second.get() != self && isRunnableLocked(*entry.second);
        });
    };
    // Measured in real time, not the runtime clock. It loops on each stateChanged signal and stops
    // on an abort, when no other thread is runnable, or once atMost has passed.
    while (!aborting && othersReady() && stateChanged.wait_until(model, until) == std::cv_status::no_timeout) {
    }
}

bool RuntimeCore::isRunnableLocked(const RuntimeThread& thread) const
{
    if (thread.phase == RuntimeThread::Phase::Ended) {
        return false;
    }
    // A waiting thread counts once its ready() holds or its deadline has passed, since it will
    // wake and continue.
    return thread.phase != RuntimeThread::Phase::Waiting || (thread.ready && thread.ready()) ||
           (thread.deadline && RuntimeClock::nowMs() >= *thread.deadline);
}

bool RuntimeCore::isIdleLocked(QString* busy) const
{
    QStringList busyThreads;
    for (const auto& [number, thread] : threads) {
        if (isRunnableLocked(*thread)) {
            busyThreads << QString::number(number);
        }
    }
    if (busy) {
        *busy = busyThreads.join(", ");
    }
    return busyThreads.isEmpty();
}

bool RuntimeCore::waitForIdle(std::chrono::milliseconds timeout, QString* busy)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(modelMutex);
    // Returns as soon as no thread is runnable, or false once the real-time timeout has passed.
    while (!isIdleLocked(busy)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Slices, so that a change nobody announced is still seen.
        stateChanged.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

std::uint64_t RuntimeCore::pendingInputLocked(int thread) const
{
    auto it = threads.find(thread);
    if (it == threads.end()) {
        return 0;
    }
    // A loop that waits with nothing to wake it left what was posted for a loop below its own.
    const RuntimeThread& t = *it->second;
    // A thread in a window loop's wait that is not runnable, with lastIdleTold 7 and lastPosted 9,
    // gives 7.
    return t.waitsForEvents && !isRunnableLocked(t) ? t.lastIdleTold : t.lastPosted;
}

void RuntimeCore::resetLocked()
{
    // Observers, screenArea, nextWindowId, abortUnwinds and postSerial survive, so stamps keep
    // rising from run to run.
    threads.clear();
    nextThreadNumber = 1;
    windows.clear();
    aborting = false;
    exitCode = 0;
    keyAliases.clear();
    clipboard.clear();
    systemProperties.clear();
    activeWindow = 0;
    closingFrameThread = 0;
    sessionEnding = false;
}
