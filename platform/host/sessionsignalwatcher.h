#pragma once
// Turns SIGTERM and SIGHUP (the session or the service manager ending the program) into a call on
// the thread this object lives in, through its event loop. The signal handler only writes the
// signal's number into a pipe (the self-pipe pattern), so nothing unsafe runs inside it.
// The same signal arriving again before the first was picked up ends the program as if there were
// no watcher, so a program whose event loop does not run can still be stopped.
// One watcher at a time; the handlers that were there before come back when it is destroyed.

#include <QObject>
#include <csignal>
#include <functional>

class QSocketNotifier;

class SessionSignalWatcher : public QObject
{
public:
    explicit SessionSignalWatcher(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~SessionSignalWatcher() override;

    SessionSignalWatcher(const SessionSignalWatcher&) = delete;
    SessionSignalWatcher& operator=(const SessionSignalWatcher&) = delete;

    // False when the pipe could not be made: no signal is watched then.
    bool isWatching() const { return m_notifier != nullptr; }

private:
    void drain();

    std::function<void(int)> m_onSignal;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    int m_previousWriteEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previousTerm = {};
    struct sigaction m_previousHangUp = {};
};
