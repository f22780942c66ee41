/*
 * Maps controls to actions and, for an accepted negative control that has one, answers what its
 * action answers.
 */
#include "platform/framework/toolbardispatcher.h"

#include "platform/runtime/eventloop.h"

void ToolbarDispatcher::AddTarget(int control, std::function<int()> action)
{
    m_targets[control] = std::move(action);
}

void ToolbarDispatcher::RemoveTarget(int control)
{
    m_targets.erase(control);
}

int ToolbarDispatcher::TakeEvent()
{
    const int control = AcceptedControl();
    // Controls of zero or above are left to other handlers; 0 leaves the event unconsumed.
    if (control >= 0) {
        return 0;
    }
    auto it = m_targets.find(control);
    return it == m_targets.end() ? 0 : it->second();
}
