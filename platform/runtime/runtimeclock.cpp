/*
 * Returns steady-clock milliseconds, or in manual mode a counter that only advance() moves.
 * Advancing wakes every runtime thread, because a wait on a manual deadline is untimed and
 * rechecks only when woken.
 */
#include "platform/runtime/runtimeclock.h"

#include "platform/runtime/runtimecore.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<bool> g_manual{false};
std::atomic<std::int64_t> g_manualMs{0};
} // namespace

std::int64_t RuntimeClock::nowMs()
{
    if (g_manual) {
        return g_manualMs;
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool RuntimeClock::isManual()
{
    return g_manual;
}

void RuntimeClock::setManual(bool manual)
{
    // Cleared whichever way the switch goes, so a manual run always starts at 0.
    g_manualMs = 0;
    g_manual = manual;
}

void RuntimeClock::advance(std::int64_t ms)
{
    g_manualMs += ms;
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    core.wakeAllLocked();
}
