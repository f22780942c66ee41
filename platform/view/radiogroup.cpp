/*
 * Works out a radio's group from the model alone. The group is every radio control whose Parent
 * property reads as the same number, sorted into reading order. Tab and the arrows are then
 * decided from that order and the option's Selected property. Each call scans all the model's
 * controls again, so nothing is kept between calls.
 */
#include "platform/view/radiogroup.h"

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"

#include <QRect>
#include <algorithm>

namespace {

// The radio's option, as the number its Parent property holds.
int optionOf(const WindowModel& model, int radio)
{
    return NumberFromText(model.property(radio, Prop::Parent));
}

} // namespace

std::vector<int> RadioGroup::members(const WindowModel& model, int radio)
{
    const int option = optionOf(model, radio);
    std::vector<int> radios;
    for (int control : model.controls()) {
        // The radio itself is among them when its own type is RadioControl.
        if (model.controlType(control) == RadioControl && optionOf(model, control) == option) {
            radios.push_back(control);
        }
    }
    // Sorted by left edge, then top. Radios at (10,40), (10,20) and (80,20) come out as (10,20),
    // (10,40), (80,20). Radios at the same place keep the model's order because the sort is
    // stable.
    std::stable_sort(radios.begin(), radios.end(), [&](int a, int b) {
        const QRect first = model.geometry(a);
        const QRect second = model.geometry(b);
        return first.left() != second.left() ? first.left() < second.left() : first.top() < second.top();
    });
    return radios;
}

bool RadioGroup::isTabStop(const WindowModel& model, int radio)
{
    const int option = optionOf(model, radio);
    if (option == 0 || model.controlType(option) != OptionControl) {
        return true; // a radio of no option stands alone
    }
    const std::vector<int> radios = members(model, radio);
    const int chosen = NumberFromText(model.property(option, Prop::Selected));
    // A chosen radio outside the group counts as no choice, so the first radio takes the stop. An
    // empty group has no stop.
    if (std::find(radios.begin(), radios.end(), chosen) != radios.end()) {
        return radio == chosen;
    }
    return !radios.empty() && radios.front() == radio;
}

int RadioGroup::neighbour(const WindowModel& model, int radio, bool forward,
                          const std::function<bool(int)>& canTakeFocus)
{
    const std::vector<int> radios = members(model, radio);
    const auto at = std::find(radios.begin(), radios.end(), radio);
    if (at == radios.end()) {
        return 0;
    }
    const int count = int(radios.size());
    const int from = int(at - radios.begin());
    for (int step = 1; step < count; ++step) {
        // The index wraps both ways. With 3 radios, going back one step from index 0 gives ((0 -
        // 1) % 3 + 3) % 3 = 2. Steps stop short of count, so the radio itself is never returned.
        const int candidate = radios[std::size_t(((from + (forward ? step : -step)) % count + count) % count)];
        if (canTakeFocus(candidate)) {
            return candidate;
        }
    }
    return 0;
}
