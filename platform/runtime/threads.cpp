#include "platform/runtime/threads.h"

#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/programaborted.h"
#include "platform/runtime/runtimeclock.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

namespace {

// Shows a fault in a procedure and ends the program.
[[noreturn]] void endWithFault(const char* what)
{
    std::fprintf(stderr, "Runtime error: %s\n", what);
    ShowMessage(QString::fromUtf8(what), "Runtime error", MessageIcon::Hand);
    AbortProgram(ExitCode::RuntimeFault);
}

// Disposes of what a thread left behind; no waits.
void disposeWindowsOf(RuntimeThread& thread)
{
    RuntimeCore& core = RuntimeCore::instance();
    for (;;) {
        Window window;
        {
            std::lock_guard lock(core.modelMutex);
            if (thread.windows.empty()) {
                return;
            }
            window = core.windowLocked(thread.windows.back());
            if (!window) {
                thread.windows.pop_back();
                continue;
            }
        }
        try {
            DisposeWindowObject(window);
        } catch (const ProgramAborted&) {
            // An abnormal end waits for nobody: a frame closing would wait for the other threads'
            // windows. The window is left as it is and the thread forgets it.
            std::lock_guard lock(core.modelMutex);
            if (!thread.windows.empty() && thread.windows.back() == window.id()) {
                thread.windows.pop_back();
            }
        }
    }
}

// The life of one runtime thread: it starts when it gets the runtime lock, runs the body and its end
// hooks (unless the program aborted), and leaves nothing behind.
void runThread(const std::shared_ptr<RuntimeThread>& thread, const std::function<void()>& body,
               const std::function<void()>& end)
{
    RuntimeCore& core = RuntimeCore::instance();
    std::unique_lock runtime(core.runtimeLock);
    RuntimeCore::setCurrentThread(thread.get(), &runtime);
    {
        std::lock_guard lock(core.modelMutex);
        thread->phase = RuntimeThread::Phase::Running;
    }
    try {
        try {
            core.throwIfAborting();
            body();
        } catch (const ProgramAborted&) {
            throw;
        } catch (const std::exception& fault) {
            endWithFault(fault.what());
        } catch (...) {
            endWithFault("unknown fault");
        }
        end();
    } catch (const ProgramAborted&) {
        // An abnormal end: no end hooks, nothing more of the procedure.
    }
    disposeWindowsOf(*thread);
    {
        std::lock_guard lock(core.modelMutex);
        thread->phase = RuntimeThread::Phase::Ended;
        thread->queue.clear();
        core.wakeAllLocked();
    }
    RuntimeCore::setCurrentThread(nullptr, nullptr);
}

std::shared_ptr<RuntimeThread> newThreadLocked(RuntimeCore& core)
{
    auto thread = std::make_shared<RuntimeThread>(core.nextThreadNumber++);
    core.threads[thread->number()] = thread;
    return thread;
}

// Asks every open window of other threads to close, and waits until their threads have ended.
void endOtherThreads(int self)
{
    RuntimeCore& core = RuntimeCore::instance();
    {
        std::lock_guard lock(core.modelMutex);
        for (auto& [id, window] : core.windows) {
            WindowModel& model = window.model();
            if (model.ownerThread() != self && model.state() == WindowState::Open && !model.isMessageBox()) {
                core.postLocked(model.ownerThread(), {EventRecord::Kind::Event, id, Event::CloseDown});
            }
        }
    }
    core.waitUntil([&core, self] {
        for (const auto& [number, thread] : core.threads) {
            if (number != self && thread->phase != RuntimeThread::Phase::Ended) {
                return false;
            }
        }
        return true;
    });
}

} // namespace

int StartThread(std::function<void()> procedure, int /*stackSize*/)
{
    RuntimeCore& core = RuntimeCore::instance();
    std::shared_ptr<RuntimeThread> thread;
    {
        std::lock_guard lock(core.modelMutex);
        thread = newThreadLocked(core);
        // Its first window answers the input that started it: a view holds the keys typed after that input
        // until the thread waits for input and the view has shown the window.
        thread->lastPosted = ++core.postSerial;
    }
    auto body = [procedure = std::move(procedure)] {
        RuntimeHooks::run(RuntimeHooks::ThreadDataInit);
        RuntimeHooks::run(RuntimeHooks::ThreadStart);
        procedure();
    };
    thread->handle = std::thread(runThread, thread, body, [] { RuntimeHooks::run(RuntimeHooks::ThreadEnd); });
    return thread->number();
}

int CurrentThreadNumber()
{
    RuntimeThread* thread = RuntimeCore::currentThread();
    return thread ? thread->number() : 0;
}

int RunProgram(std::function<void()> programMain, std::function<void()> started)
{
    // The runtime's state is one per process: a run begins only once the one before it has joined its
    // threads and cleared its windows. Two runs at once would reset each other's threads and both
    // join the same one, which never returns.
    static std::timed_mutex oneRunAtATime;
    std::unique_lock running(oneRunAtATime, std::defer_lock);
    if (!running.try_lock_for(std::chrono::seconds(60))) {
        std::fprintf(stderr, "Runtime error: the program's previous run did not end\n");
        std::abort();
    }
    RuntimeCore& core = RuntimeCore::instance();
    std::shared_ptr<RuntimeThread> first;
    {
        std::lock_guard lock(core.modelMutex);
        core.resetLocked();
        first = newThreadLocked(core);
    }
    if (started) {
        started();
    }
    auto body = [&programMain] {
        RuntimeHooks::run(RuntimeHooks::ModuleInit);
        RuntimeHooks::run(RuntimeHooks::ThreadDataInit);
        RuntimeHooks::run(RuntimeHooks::ThreadStart);
        programMain();
        endOtherThreads(1);
    };
    auto end = [] {
        RuntimeHooks::run(RuntimeHooks::ThreadEnd);
        RuntimeHooks::run(RuntimeHooks::ModuleTerm);
    };
    first->handle = std::thread(runThread, first, body, end);
    first->handle.join();
    // Every other thread has ended or is unwinding after an abnormal end.
    std::map<int, std::shared_ptr<RuntimeThread>> threads;
    {
        std::lock_guard lock(core.modelMutex);
        threads = core.threads;
    }
    for (auto& [number, thread] : threads) {
        if (thread->handle.joinable()) {
            thread->handle.join();
        }
    }
    std::lock_guard lock(core.modelMutex);
    core.windows.clear();
    return core.aborting ? core.exitCode : ExitCode::Normal;
}

void WaitForThread(int number)
{
    RuntimeCore& core = RuntimeCore::instance();
    core.waitUntil([&core, number] {
        auto it = core.threads.find(number);
        return it == core.threads.end() || it->second->phase == RuntimeThread::Phase::Ended;
    });
}

void YieldToOthers()
{
    std::unique_lock<std::mutex>* runtime = RuntimeCore::currentLock();
    if (!runtime) {
        return;
    }
    runtime->unlock();
    // A bare unlock and lock mostly wins the lock straight back, before a woken thread gets to it.
    RuntimeCore::instance().letReadyThreadsRun(std::chrono::milliseconds(2));
    runtime->lock();
    RuntimeCore::instance().throwIfAborting();
}

void RunOutsideRuntime(const std::function<void()>& work)
{
    std::unique_lock<std::mutex>* runtime = RuntimeCore::currentLock();
    if (!runtime) {
        work();
        return;
    }
    runtime->unlock();
    try {
        work();
    } catch (...) {
        runtime->lock();
        throw;
    }
    runtime->lock();
    RuntimeCore::instance().throwIfAborting();
}

void SleepHundredths(int hundredths)
{
    const std::int64_t until = RuntimeClock::nowMs() + std::int64_t(hundredths) * 10;
    RuntimeCore::instance().waitUntil([] { return false; }, until);
}

namespace {

std::atomic<void (*)()> beforeAbortExit{nullptr};

} // namespace

void SetBeforeAbortExit(void (*last)())
{
    beforeAbortExit = last;
}

void AbortProgram(int exitCode)
{
    RuntimeCore& core = RuntimeCore::instance();
    {
        std::lock_guard lock(core.modelMutex);
        if (!core.abortUnwinds) {
            if (auto* last = beforeAbortExit.load()) {
                last();
            }
            std::_Exit(exitCode);
        }
        if (!core.aborting) {
            core.aborting = true;
            core.exitCode = exitCode;
        }
        exitCode = core.exitCode;
        core.wakeAllLocked();
    }
    throw ProgramAborted(exitCode);
}

void RequestAbort(int exitCode)
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    if (!core.aborting) {
        core.aborting = true;
        core.exitCode = exitCode;
    }
    core.wakeAllLocked();
}

void SetAbortUnwinds(bool unwinds)
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    core.abortUnwinds = unwinds;
}

bool ProgramIsAborting()
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    return core.aborting;
}
