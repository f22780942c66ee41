#pragma once
// Holds the program's notification handler and session-end question for a host, and passes the
// desktop's news on to them. Safe to use from any thread; the handler runs outside the lock.

#include <functional>
#include <mutex>

class NotificationRelay
{
public:
    void setHandler(std::function<void(int code)> handler);
    void setSessionEndQuery(std::function<bool()> query);
    bool hasHandler() const;

    // Passes a code on; without a handler nothing happens.
    void notify(int code) const;
    // The desktop wants to end the session: asks the question (no question: yes) and, when the
    // end is allowed, notifies the end of the session. Answers whether it was allowed.
    bool requestSessionEnd() const;

private:
    mutable std::mutex m_mutex;
    std::function<void(int)> m_handler;
    std::function<bool()> m_query;
};
