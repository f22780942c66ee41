#pragma once
// What the bench's driver waits for: a paint or an event on the GUI thread, with the moment it came.

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>

class QEvent;

// CPU time, of the whole process by default: the machine may be busy with other work, so wall time
// alone misleads.
inline double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Ends the run at once with what failed: a driver that waits on has nothing to time.
[[noreturn]] void fail(const char* what);

// A moment of the run: the wall clock and the CPU time the program's own threads had used by then.
struct Moment
{
    double wall = 0;
    double cpu = 0;
};

// The driver's own CPU time; asked on the driver's thread.
inline double driverCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// What the driver waits for. The driver arms an expectation (a test of the events the GUI thread
// delivers) before it acts and then sleeps on a condition; the GUI thread's filter marks the moment
// the first event that passes the test was handled, with the process's CPU time then, and wakes the
// driver. So neither the driver nor the GUI thread polls while the program works.
class Watch : public QObject
{
public:
    // When an expectation is met: as its event arrives, or once what it painted is on the screen (the
    // paint has ended when the event loop turns again; then the X server is waited for).
    enum class At
    {
        Event,
        Screen
    };
    using Test = std::function<bool(QObject* watched, QEvent* event)>;

    // Any thread.
    int expect(At at, Test test)
    {
        std::lock_guard lock(m_mutex);
        const int id = ++m_lastId;
        m_expected[id] = {std::move(test), at, false, false, {}};
        ++m_unmatched;
        return id;
    }

    // On the GUI thread: the expectation is met now, for what no event shows (an object deleted).
    void mark(int id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_expected.find(id);
        if (it != m_expected.end() && !it->second.matched) {
            it->second.matched = true;
            --m_unmatched;
            markLocked(it->second);
        }
    }

    // On the driver's thread: the moment the expectation was met; what names it in the failure
    // when it is not met in time.
    Moment wait(int id, const char* what, double timeoutMs = 120000)
    {
        std::unique_lock lock(m_mutex);
        Expectation& expected = m_expected.at(id);
        if (!m_marked.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs),
                               [&] { return expected.marked; })) {
            fail(what);
        }
        const Moment met = expected.moment;
        m_expected.erase(id);
        lock.unlock();
        // The driver slept since the mark: its CPU time now is its CPU time then.
        return {met.wall, met.cpu - driverCpuMs()};
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Expectation
    {
        Test test;
        At at = At::Event;
        bool matched = false;
        bool marked = false;
        Moment moment; // the process's CPU time, the driver's included
    };

    void markLocked(Expectation& expected);

    std::mutex m_mutex;
    std::condition_variable m_marked;
    std::map<int, Expectation> m_expected;
    std::atomic<int> m_unmatched{0};
    int m_lastId = 0;
};
