#include "platform/runtime/windowplacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// The start of a span of the length inside [low, low + room), moved as little as needed; the low edge
// when it cannot fit.
int keptWithin(int start, int length, int low, int room)
{
    return std::max(low, std::min(start, low + room - length));
}

int shrunk(int length, int room, int minimum, bool mayShrink)
{
    return mayShrink && length > room ? std::max(room, minimum) : length;
}

} // namespace

QRect keptInside(const QRect& window, const QRect& area, bool mayShrink, const QSize& minimum)
{
    if (area.isEmpty()) {
        return window;
    }
    const int width = shrunk(window.width(), area.width(), minimum.width(), mayShrink);
    const int height = shrunk(window.height(), area.height(), minimum.height(), mayShrink);
    return {keptWithin(window.x(), width, area.x(), area.width()),
            keptWithin(window.y(), height, area.y(), area.height()), width, height};
}

QPoint newPlace(const QSize& size, const QRect& area, const std::vector<QRect>& others, int step)
{
    std::vector<QPoint> candidates{area.topLeft()};
    for (const QRect& other : others) {
        candidates.emplace_back(other.right() + 1, other.top());
        candidates.emplace_back(other.left(), other.bottom() + 1);
        candidates.emplace_back(other.right() + 1, area.top());
        candidates.emplace_back(area.left(), other.bottom() + 1);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    for (QPoint at : candidates) {
        const QRect place(at, size);
        const bool free =
            std::none_of(others.begin(), others.end(), [&](const QRect& other) { return other.intersects(place); });
        if (free && area.contains(place)) {
            return at;
        }
    }
    if (others.empty()) {
        return keptInside(QRect(area.topLeft(), size), area, false).topLeft();
    }
    const QPoint cascaded =
        keptInside(QRect(others.back().topLeft() + QPoint(step, step), size), area, false).topLeft();
    // Pushed back onto the topmost, it would hide that one's title bar: the cascade starts again.
    return cascaded == others.back().topLeft() ? area.topLeft() : cascaded;
}

} // namespace WindowPlacement
