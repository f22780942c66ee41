/*
 * Marks expectations from the GUI thread's event filter. Each delivered event is tested against
 * every expectation not yet matched. An Event expectation is marked at once, and a Screen one is
 * marked on a zero-delay timer after the X server has drawn. fail ends the process with status 3.
 */
#include "paintwatch.h"

#include "benchsupport.h"
#include "xserverdrawn.h"

#include <QTimer>
#include <cstdio>
#include <cstdlib>

void fail(const char* what)
{
    std::fprintf(stderr, "bench_program: %s\n", what);
    std::fflush(stderr);
    std::_Exit(3);
}

bool Watch::eventFilter(QObject* watched, QEvent* event)
{
    // The atomic count lets the filter skip the lock whenever nothing is armed.
    if (m_unmatched.load() == 0) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    for (auto& [id, expected] : m_expected) {
        if (expected.matched || !expected.test(watched, event)) {
            continue;
        }
        expected.matched = true;
        --m_unmatched;
        if (expected.at == At::Event) {
            markLocked(expected);
        } else {
            QTimer::singleShot(0, this, [this, id = id] {
                waitUntilTheXServerHasDrawn();
                std::lock_guard later(m_mutex);
                const auto it = m_expected.find(id);
                if (it != m_expected.end()) {
                    markLocked(it->second);
                }
            });
        }
    }
    return false;
}

void Watch::markLocked(Expectation& expected)
{
    expected.moment = {nowMs(), cpuMs()};
    expected.marked = true;
    m_marked.notify_all();
}
