#include "platform/view/columnfit.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

std::vector<int> FitColumnWidths(const std::vector<int>& designed, const std::vector<int>& least, int room)
{
    if (designed.empty()) {
        return {};
    }
    std::vector<int> shown(designed.begin(), designed.end() - 1);
    const int wanted = std::accumulate(shown.begin(), shown.end(), 0);
    const int left = std::max(0, room - designed.back()); // what the columns before the last may take
    if (wanted <= left) {
        return shown;
    }
    auto leastOf = [&](std::size_t i) { return std::min(designed[i], i < least.size() ? std::max(0, least[i]) : 0); };
    // Each column keeps the same share of its width, except those held at their least; their room is taken
    // from the others, which may bring more of them to their least.
    std::vector<bool> held(shown.size(), false);
    for (bool changed = true; changed;) {
        changed = false;
        long long heldWidth = 0, freeDesigned = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (held[i]) {
                heldWidth += leastOf(i);
            } else {
                freeDesigned += designed[i];
            }
        }
        const double share = freeDesigned > 0 ? std::max(0.0, double(left - heldWidth) / double(freeDesigned)) : 0.0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (held[i]) {
                continue;
            }
            const int width = int(designed[i] * share);
            if (width <= leastOf(i)) {
                held[i] = true;
                changed = true;
            }
        }
        if (!changed) {
            for (std::size_t i = 0; i < shown.size(); ++i) {
                shown[i] = held[i] ? leastOf(i) : int(designed[i] * share);
            }
        }
    }
    return shown;
}
