/*
 * Keeps the chosen host in an atomic pointer; without one, CurrentHost falls back to one
 * DesktopHost made on first use.
 */
#include "platform/host/host.h"

#include "platform/host/desktophost.h"

#include <atomic>

namespace {
std::atomic<Host*> chosenHost{nullptr};
} // namespace

Host::~Host() = default;

Host* SetHost(Host* host)
{
    return chosenHost.exchange(host);
}

Host& CurrentHost()
{
    if (Host* host = chosenHost.load()) {
        return *host;
    }
    static DesktopHost desktop;
    return desktop;
}
