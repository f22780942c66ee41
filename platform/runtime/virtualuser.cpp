/*
 * Runs a program on its own thread and drives it for tests, finding its open windows by caption
 * and waiting for the runtime to go idle before each query. start gives a shared Run record to the
 * runner thread, which stores the exit code, sets the finished flag and wakes waiters on the
 * core's state condition. The caller blocks until RunProgram signals set-up. The destructor aborts
 * a program that has not finished, joins the runner and turns the manual clock off.
 */
#include "platform/runtime/virtualuser.h"

#include "platform/runtime/exitcodes.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimeclock.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowmodel.h"

#include <atomic>
#include <future>

// Held by both the handle and the runner lambda, so the thread can still write its result while
// the handle moves.
struct VirtualUser::Run
{
    std::thread runner;
    // Atomic because the runner writes it while the test thread reads it; exitCode is read only
    // after join.
    std::atomic<bool> finished{false};
    int exitCode = 0;
};

namespace {

std::vector<Window> openWindows()
{
    std::vector<Window> windows = Window::all();
    std::erase_if(windows, [](const Window& window) { return !window.model().isOpen(); });
    return windows;
}

Window openWindowWithCaption(const QString& caption)
{
    Window found;
    // Captions must match exactly; a null Window comes back when none does.
    for (const Window& window : openWindows()) {
        if (window.model().caption() == caption) {
            found = window; // windows are in id order: the last is the innermost
        }
    }
    return found;
}

} // namespace

VirtualUser VirtualUser::start(std::function<void()> programMain)
{
    SetAbortUnwinds(true);
    auto run = std::make_shared<Run>();
    // Held by shared_ptr because std::function needs copyable captures and std::promise is
    // move-only; set_value may run once only.
    auto started = std::make_shared<std::promise<void>>();
    std::future<void> setUp = started->get_future();
    run->runner = std::thread([run, programMain = std::move(programMain), started] {
        run->exitCode = RunProgram(programMain, [started] { started->set_value(); });
        // finished is set first, and the notify happens under modelMutex, so a waiter that checks
        // finished under that mutex cannot miss the wake-up.
        run->finished = true;
        RuntimeCore& core = RuntimeCore::instance();
        std::lock_guard lock(core.modelMutex);
        core.stateChanged.notify_all();
    });
    // Blocks until RunProgram calls the set-up callback, so the first lookup finds a started
    // program.
    setUp.wait();
    return VirtualUser(run);
}

VirtualUser VirtualUser::startThread(std::function<void()> procedure)
{
    // Thread 1 only starts the procedure's thread and waits for it, so the program's end follows
    // that thread's end.
    return start([procedure = std::move(procedure)] { WaitForThread(StartThread(procedure)); });
}

VirtualUser::VirtualUser(std::shared_ptr<Run> run) : m_run(std::move(run)) {}

VirtualUser::VirtualUser(VirtualUser&& other) noexcept = default;

VirtualUser::~VirtualUser()
{
    // A moved-from handle has no Run, and after exitCode() the runner is already joined.
    if (!m_run || !m_run->runner.joinable()) {
        return;
    }
    if (!m_run->finished) {
        // The program may still finish before join; join waits either way.
        RequestAbort(ExitCode::Aborted);
    }
    m_run->runner.join();
    RuntimeClock::setManual(false);
}

void VirtualUser::waitIdle() const
{
    QString busy;
    if (!RuntimeCore::instance().waitForIdle(m_timeout, &busy)) {
        throw VirtualUserError(QStringLiteral("the program did not become idle within %1 ms; busy threads: %2")
                                   .arg(m_timeout.count())
                                   .arg(busy));
    }
}

VirtualWindow VirtualUser::window(const QString& caption) const
{
    waitIdle();
    Window window = openWindowWithCaption(caption);
    if (!window) {
        // Lists every open caption, e.g. no open window "Login"; open: "Main", "About".
        throw VirtualUserError(QStringLiteral("no open window \"%1\"; open: %2").arg(caption, captions().join(", ")));
    }
    return VirtualWindow(window.id(), m_timeout);
}

bool VirtualUser::hasWindow(const QString& caption) const
{
    waitIdle();
    return bool(openWindowWithCaption(caption));
}

QStringList VirtualUser::captions() const
{
    QStringList list;
    for (const Window& window : openWindows()) {
        list << QStringLiteral("\"%1\"").arg(window.model().caption());
    }
    return list;
}

void VirtualUser::answer(const QString& caption, const QString& buttonText) const
{
    VirtualWindow box = window(caption);
    // Looks the window up again by id, because VirtualWindow keeps only the id.
    if (!Window::withId(box.id()).model().isMessageBox()) {
        throw VirtualUserError(QStringLiteral("window \"%1\" is no message box").arg(caption));
    }
    box.press(buttonText);
}

QString VirtualUser::messageText(const QString& caption) const
{
    return window(caption).text(1);
}

void VirtualUser::advanceClock(int hundredths) const
{
    if (!RuntimeClock::isManual()) {
        throw VirtualUserError(QStringLiteral("the runtime clock is not manual"));
    }
    // Times 10 turns hundredths into thousandths: advanceClock(5) passes 50. Widening to int64
    // first keeps large counts from overflowing.
    RuntimeClock::advance(std::int64_t(hundredths) * 10);
    // Waits so the timers that fired have run before the test reads anything.
    waitIdle();
}

bool VirtualUser::finished() const
{
    return m_run->finished;
}

int VirtualUser::exitCode()
{
    // Blocks until the program ends; the destructor then finds the runner not joinable and skips
    // the abort.
    if (m_run->runner.joinable()) {
        m_run->runner.join();
    }
    return m_run->exitCode;
}
