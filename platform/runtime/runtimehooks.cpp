/*
 * Stores hooks per kind in a mutex-guarded table and runs them in registration order. run works on
 * a copy, so a hook may add or clear hooks without deadlock; such changes apply from the next run.
 */
#include "platform/runtime/runtimehooks.h"

#include <array>
#include <mutex>

namespace {
std::mutex g_mutex;
std::array<std::vector<RuntimeHooks::Hook>, RuntimeHooks::KindCount> g_hooks;
} // namespace

void RuntimeHooks::add(Kind kind, Hook hook)
{
    std::lock_guard lock(g_mutex);
    g_hooks[kind].push_back(std::move(hook));
}

void RuntimeHooks::clear()
{
    std::lock_guard lock(g_mutex);
    for (auto& hooks : g_hooks) {
        hooks.clear();
    }
}

void RuntimeHooks::run(Kind kind)
{
    std::vector<Hook> hooks;
    {
        std::lock_guard lock(g_mutex);
        hooks = g_hooks[kind];
    }
    for (const Hook& hook : hooks) {
        hook();
    }
}
