#pragma once
// Keeps a resizable window's controls laid out at the window's size: the layout at Init is the
// design, and every size change places the controls in proportion to it.
//
// Strategies: 0 scales every control in both directions; 2 scales positions and widths but keeps
// the height of single-line controls (entries, buttons, prompts, check boxes ...), so only lists,
// text boxes, sheets and the like grow taller. With the minimum-size flag the window cannot be made
// smaller than its designed size; without it, not smaller than the size at which its single-line controls
// still fit apart (the window stays usable).

#include "platform/framework/windowcomponent.h"
#include "platform/runtime/window.h"

#include <QSize>
#include <vector>

class WindowResizer : public WindowComponent
{
public:
    static constexpr int ScaleAll = 0;
    static constexpr int KeepLineHeights = 2;

    // On the calling thread's target window, as it is laid out now.
    void Init(int strategy, int minimumSize = 0, int maximumSize = 0);
    void SetStrategies();
    // Lays the controls out at the window's present size.
    virtual void ResizeNow();

    int TakeEvent() override;

    int strategy() const { return m_strategy; }

private:
    QSize minimum() const; // in the window's units

    struct Placement
    {
        int control = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool keepsHeight = false;
    };

    Window m_window;
    int m_strategy = ScaleAll;
    bool m_minimumSize = false;
    bool m_maximumSize = false;
    int m_designWidth = 0;
    int m_designHeight = 0;
    std::vector<Placement> m_design;
};
