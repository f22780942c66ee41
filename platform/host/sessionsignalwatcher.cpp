#include "platform/host/sessionsignalwatcher.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> signalPipe{-1};
// Signals written but not yet read, for SIGTERM and SIGHUP.
std::atomic<int> undelivered[2];

std::atomic<int>& undeliveredOf(int signal)
{
    return undelivered[signal == SIGTERM ? 0 : 1];
}
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

extern "C" void onSessionSignal(int signal)
{
    const int savedErrno = errno;
    // The same signal again before the first was even picked up means nobody is listening (no
    // event loop runs): the signal then does what it would have done without us.
    if (undeliveredOf(signal).fetch_add(1) > 0) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
    const int pipe = signalPipe.load();
    if (pipe >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // Non-blocking: with the pipe full a signal is already pending, so losing this one is fine.
        [[maybe_unused]] const ssize_t written = ::write(pipe, &number, 1);
    }
    errno = savedErrno;
}

} // namespace

SessionSignalWatcher::SessionSignalWatcher(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    m_previousWriteEnd = signalPipe.exchange(m_writeEnd);
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionSignalWatcher::drain);

    for (std::atomic<int>& count : undelivered) {
        count.store(0);
    }
    struct sigaction action = {};
    action.sa_handler = onSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_previousTerm);
    sigaction(SIGHUP, &action, &m_previousHangUp);
}

SessionSignalWatcher::~SessionSignalWatcher()
{
    if (m_notifier == nullptr) {
        return;
    }
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGHUP, &m_previousHangUp, nullptr);
    signalPipe.store(m_previousWriteEnd);
    delete m_notifier;
    ::close(m_readEnd);
    ::close(m_writeEnd);
}

void SessionSignalWatcher::drain()
{
    unsigned char numbers[16];
    ssize_t count;
    while ((count = ::read(m_readEnd, numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            undeliveredOf(numbers[i]).fetch_sub(1);
            if (m_onSignal) {
                m_onSignal(numbers[i]);
            }
        }
    }
}
