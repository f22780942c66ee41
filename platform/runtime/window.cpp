/*
 * Builds Window handles from the runtime core's window table, holding the core's model mutex while
 * reading it so the table cannot change mid-lookup. Shared pointers keep a handle's model and loop
 * alive.
 */
#include "platform/runtime/window.h"

#include "platform/runtime/runtimecore.h"
#include "platform/runtime/windowmodel.h"

Window::Window(std::shared_ptr<WindowModel> model, std::shared_ptr<WindowLoop> loop)
    : m_model(std::move(model)), m_loop(std::move(loop))
{}

Window Window::withId(int id)
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    return core.windowLocked(id);
}

std::vector<Window> Window::all()
{
    RuntimeCore& core = RuntimeCore::instance();
    std::lock_guard lock(core.modelMutex);
    std::vector<Window> windows;
    for (const auto& [id, window] : core.windows) {
        windows.push_back(window);
    }
    return windows;
}

int Window::id() const
{
    // A null handle has id 0.
    return m_model ? m_model->id() : 0;
}
