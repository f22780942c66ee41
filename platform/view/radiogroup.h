#pragma once
// The radios of one option as a keyboard and a screen reader meet them: the group is one Tab stop,
// its chosen radio (the first while none is chosen), and the arrows move within it in reading order,
// down each column from the left one, round from the last radio to the first.

#include <functional>
#include <vector>

class WindowModel;

namespace RadioGroup {

// The radios of the radio's option in reading order.
std::vector<int> members(const WindowModel& model, int radio);
// Whether Tab stops at the radio.
bool isTabStop(const WindowModel& model, int radio);
// The radio an arrow leads to from this one, passing over those that cannot take the focus; 0: none.
int neighbour(const WindowModel& model, int radio, bool forward, const std::function<bool(int)>& canTakeFocus);

} // namespace RadioGroup
