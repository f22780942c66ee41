#pragma once
// Something a window controller carries along (toolbar dispatcher, resizer, browse list): it sees
// every event before the controller's own handlers and follows the controller's refreshes.

class WindowComponent
{
public:
    virtual ~WindowComponent() = default;

    // Non-zero: the event was consumed and the controller's handlers do not see it.
    virtual int TakeEvent() = 0;
    virtual void Refresh(int /*force*/) {}
    virtual void UpdateFromScreen() {}
    // The controller shuts down.
    virtual void Kill() {}
};
