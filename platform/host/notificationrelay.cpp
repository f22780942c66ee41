/*
 * Keeps the handler and the session-end question under one mutex and calls them only through
 * copies taken under it. A handler may therefore call back into the relay without deadlocking.
 */
#include "platform/host/notificationrelay.h"

#include "platform/host/hostnotifications.h"

void NotificationRelay::setHandler(std::function<void(int)> handler)
{
    const std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void NotificationRelay::setSessionEndQuery(std::function<bool()> query)
{
    const std::lock_guard lock(m_mutex);
    m_query = std::move(query);
}

bool NotificationRelay::hasHandler() const
{
    const std::lock_guard lock(m_mutex);
    return static_cast<bool>(m_handler);
}

void NotificationRelay::notify(int code) const
{
    std::function<void(int)> handler;
    {
        const std::lock_guard lock(m_mutex);
        handler = m_handler;
    }
    if (handler) {
        handler(code);
    }
}

bool NotificationRelay::requestSessionEnd() const
{
    std::function<bool()> query;
    {
        const std::lock_guard lock(m_mutex);
        query = m_query;
    }
    // The question runs outside the lock. NotifySessionEnd goes to the handler only after a yes,
    // or when no question is set.
    const bool allowed = !query || query();
    if (allowed) {
        notify(NotifySessionEnd);
    }
    return allowed;
}
