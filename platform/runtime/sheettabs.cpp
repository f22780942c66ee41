/*
 * Finds sheets and tabs by following the Parent property of a window model's controls. A sheet's
 * tabs are the TabControls whose parent is that sheet, in the model's control order. chosenTab
 * checks the sheet's ChoiceTab against that list, and neighbourTab walks round it from the chosen
 * tab. Every walk up the parents stops after 64 steps, so a cycle of parents cannot loop for ever.
 */
#include "platform/runtime/sheettabs.h"

#include "platform/runtime/keycode.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"

#include <algorithm>
#include <vector>

namespace {

int parentOf(const WindowModel& model, int control)
{
    const int parent = NumberFromText(model.property(control, Prop::Parent));
    // A control that names itself as its parent counts as having none, which ends a walk.
    return parent == control ? 0 : parent;
}

// True when the control lies within `container`, at any depth.
bool liesIn(const WindowModel& model, int control, int container)
{
    // Starts at the parent, so a control never lies within itself.
    for (int c = parentOf(model, control), depth = 0; c != 0 && depth < 64; c = parentOf(model, c), ++depth) {
        if (c == container) {
            return true;
        }
    }
    return false;
}

std::vector<int> tabsOf(const WindowModel& model, int sheet)
{
    std::vector<int> tabs;
    for (int control : model.controls()) {
        if (model.controlType(control) == TabControl && parentOf(model, control) == sheet) {
            tabs.push_back(control);
        }
    }
    return tabs;
}

} // namespace

namespace SheetTabs {

int sheetFor(const WindowModel& model, int control)
{
    for (int c = control, depth = 0; c != 0 && depth < 64; c = parentOf(model, c), ++depth) {
        if (model.controlType(c) == SheetControl) {
            return c;
        }
    }
    // When the control sits on no sheet, the first SheetControl in control order is used.
    for (int candidate : model.controls()) {
        if (model.controlType(candidate) == SheetControl) {
            return candidate;
        }
    }
    return 0;
}

int chosenTab(const WindowModel& model, int sheet)
{
    const std::vector<int> tabs = tabsOf(model, sheet);
    const int chosen = NumberFromText(model.property(sheet, Prop::ChoiceTab));
    // A ChoiceTab that names no tab of this sheet falls back to the first tab.
    if (std::find(tabs.begin(), tabs.end(), chosen) != tabs.end()) {
        return chosen;
    }
    return tabs.empty() ? 0 : tabs.front();
}

int neighbourTab(const WindowModel& model, int sheet, int step)
{
    const std::vector<int> tabs = tabsOf(model, sheet);
    const int chosen = chosenTab(model, sheet);
    const auto at = std::find(tabs.begin(), tabs.end(), chosen);
    if (at == tabs.end()) {
        return 0;
    }
    const int count = int(tabs.size());
    const int from = int(at - tabs.begin());
    // Visits each other tab once. The double modulo keeps negative steps in range: with 4 tabs,
    // from index 0 with step -1, (-1 % 4 + 4) % 4 is 3, the last tab.
    for (int i = 1; i < count; ++i) {
        const int tab = tabs[std::size_t(((from + i * step) % count + count) % count)];
        if (!model.flag(tab, Prop::Hide) && !model.flag(tab, Prop::Disable)) {
            return tab;
        }
    }
    return chosen;
}

int firstInputOn(const WindowModel& model, int tab)
{
    for (int control : model.controls()) {
        if (control > 0 && liesIn(model, control, tab) && model.canTakeInput(control)) {
            return control;
        }
    }
    return 0;
}

int stepOfKey(int key)
{
    switch (key) {
    case Key::Ctrl | Key::Tab:
    case Key::Ctrl | Key::PgDn:
        return 1;
    case Key::Ctrl | Key::Shift | Key::Tab:
    case Key::Ctrl | Key::PgUp:
        return -1;
    default:
        return 0;
    }
}

} // namespace SheetTabs
