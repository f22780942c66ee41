#include "platform/framework/windowresizer.h"

#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/runtime/windowplacement.h"

#include <algorithm>
#include <cmath>

namespace {

int property(const Window& window, int control, int which)
{
    return NumberFromText(window.model().property(control, which));
}

bool isSingleLine(int type)
{
    switch (type) {
    case EntryControl:
    case ButtonControl:
    case PromptControl:
    case StringControl:
    case SmartStringControl:
    case CheckControl:
    case RadioControl:
    case ComboControl:
    case SpinControl:
    case ProgressControl:
        return true;
    default:
        return false;
    }
}

int scaled(int value, int now, int design)
{
    return design > 0 ? int(std::lround(double(value) * now / design)) : value;
}

} // namespace

void WindowResizer::Init(int strategy, int minimumSize, int maximumSize)
{
    m_window = TargetWindow();
    m_strategy = strategy;
    m_minimumSize = minimumSize != 0;
    m_maximumSize = maximumSize != 0;
    m_design.clear();
    if (!m_window) {
        return;
    }
    // The size the controls lie at now: the desktop may have sized the window already as it opened, and
    // the program hears of that size only with the Sized it queued.
    const QSize laidOutFor = m_window.model().programSize();
    m_designWidth = laidOutFor.width();
    m_designHeight = laidOutFor.height();
    for (int control : m_window.model().controls()) {
        if (control <= 0) {
            continue; // menus and toolbar keep their places
        }
        m_design.push_back({control, property(m_window, control, Prop::Xpos), property(m_window, control, Prop::Ypos),
                            property(m_window, control, Prop::Width), property(m_window, control, Prop::Height),
                            isSingleLine(m_window.model().controlType(control))});
    }
}

// The smallest size at which every control is whole and none reaches into another: the designed size
// with the minimum-size flag, else the size down to which the layout still holds.
QSize WindowResizer::minimum() const
{
    if (m_minimumSize) {
        return {m_designWidth, m_designHeight};
    }
    std::vector<WindowPlacement::ScaledControl> controls;
    for (const Placement& p : m_design) {
        controls.push_back({QRect(p.x, p.y, p.width, p.height), m_strategy == KeepLineHeights && p.keepsHeight});
    }
    return WindowPlacement::usableMinimum({m_designWidth, m_designHeight}, controls);
}

void WindowResizer::SetStrategies()
{
    if (!m_window) {
        return;
    }
    // The view keeps the window from being dragged below the minimum, and a saved size is raised to it.
    const QSize least = minimum();
    const Window before = TargetWindow();
    SetTarget(m_window);
    SetProperty(0, Prop::MinWidth, least.width());
    SetProperty(0, Prop::MinHeight, least.height());
    SetTarget(before);
}

void WindowResizer::ResizeNow()
{
    if (!m_window || !m_window.model().isOpen() || m_designWidth <= 0 || m_designHeight <= 0) {
        return;
    }
    const Window before = TargetWindow();
    SetTarget(m_window);
    int width = property(m_window, 0, Prop::Width);
    int height = property(m_window, 0, Prop::Height);
    if (const QSize least = minimum(); width < least.width() || height < least.height()) {
        width = std::max(width, least.width());
        height = std::max(height, least.height());
        SetProperty(0, Prop::Width, width);
        SetProperty(0, Prop::Height, height);
    }
    if (m_maximumSize && (width > m_designWidth || height > m_designHeight)) {
        width = std::min(width, m_designWidth);
        height = std::min(height, m_designHeight);
        SetProperty(0, Prop::Width, width);
        SetProperty(0, Prop::Height, height);
    }
    for (const Placement& p : m_design) {
        const bool keepHeight = m_strategy == KeepLineHeights && p.keepsHeight;
        SetControlPosition(p.control, scaled(p.x, width, m_designWidth), scaled(p.y, height, m_designHeight),
                           scaled(p.width, width, m_designWidth),
                           keepHeight ? p.height : scaled(p.height, height, m_designHeight));
    }
    SetTarget(before);
}

int WindowResizer::TakeEvent()
{
    switch (CurrentEvent()) {
    case Event::Sized:
    case Event::Maximize:
    case Event::Restore:
        ResizeNow();
        break;
    default:
        break;
    }
    return 0;
}
