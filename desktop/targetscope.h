#pragma once
// Makes a window the calling thread's target for as long as the scope lasts, so that property calls
// reach the window an object belongs to whatever window the thread targets meanwhile (a message
// box, a called window). A null window leaves the target alone.

#include "platform/runtime/windowoperations.h"

class TargetScope
{
public:
    explicit TargetScope(const Window& window) : m_before(TargetWindow()), m_changed(window && !(window == m_before))
    {
        if (m_changed) {
            SetTarget(window);
        }
    }
    ~TargetScope()
    {
        if (m_changed) {
            SetTarget(m_before);
        }
    }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;

private:
    Window m_before;
    bool m_changed;
};
