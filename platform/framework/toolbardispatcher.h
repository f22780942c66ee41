#pragma once
// A window's toolbar dispatcher: toolbar and menu items (negative controls) of the window that have
// an action registered run it when chosen, before the controller's own handlers see the event.

#include "platform/framework/windowcomponent.h"

#include <functional>
#include <map>

class ToolbarDispatcher : public WindowComponent
{
public:
    // The action answers like a controller's operation; non-zero consumes the event.
    void AddTarget(int control, std::function<int()> action);
    void RemoveTarget(int control);
    bool hasTarget(int control) const { return m_targets.count(control) != 0; }

    int TakeEvent() override;
    void Kill() override { m_targets.clear(); }

private:
    std::map<int, std::function<int()>> m_targets;
};
