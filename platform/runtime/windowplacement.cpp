#include "platform/runtime/windowplacement.h"

#include <algorithm>
#include <cmath>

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

QRect restored(const QRect& window, const QRect& area, bool mayShrink, const QSize& minimum,
               const std::vector<QRect>& others, int step)
{
    QRect place = keptInside(QRect(window.topLeft(), window.size().expandedTo(minimum)), area, mayShrink, minimum);
    const auto taken = [&others](QPoint at) {
        return std::any_of(others.begin(), others.end(), [at](const QRect& other) { return other.topLeft() == at; });
    };
    while (step > 0 && taken(place.topLeft())) {
        const QRect next = keptInside(place.translated(step, step), area, mayShrink, minimum);
        if (next.topLeft() == place.topLeft()) {
            break; // held at the area's corner: it cannot go further
        }
        place = next;
    }
    return place;
}

std::vector<QPoint> cascaded(const std::vector<QSize>& sizes, const QRect& area, int step)
{
    std::vector<QPoint> places;
    QPoint at = area.topLeft();
    for (const QSize& size : sizes) {
        if (!places.empty()) {
            at += QPoint(step, step);
            if (!area.contains(QRect(at, size))) {
                at = area.topLeft();
            }
        }
        places.push_back(at);
    }
    return places;
}

QSize usableMinimum(const QSize& design, const std::vector<ScaledControl>& controls)
{
    // At a scale f, a control that keeps its height h at a scaled top y lies within a scaled bound b
    // (the top of a control below it, the bottom of what holds it) while y f + h <= b f: f >= h / (b - y).
    // A unit of the designed gap is kept, so that rounding to pixels never makes them touch.
    double factor = 0;
    const auto keepWithin = [&factor](const QRect& kept, int bound) {
        const int room = bound - kept.top();
        if (room > 0) {
            factor = std::max(factor, double(std::min(kept.height() + 1, room)) / room);
        }
    };
    for (const ScaledControl& a : controls) {
        if (!a.keepsHeight || a.design.height() <= 0) {
            continue;
        }
        const QRect& kept = a.design;
        if (kept.top() + kept.height() <= design.height()) {
            keepWithin(kept, design.height());
        }
        for (const ScaledControl& b : controls) {
            const QRect& other = b.design;
            if (&a == &b || other.left() >= kept.left() + kept.width() || kept.left() >= other.left() + other.width()) {
                continue; // side by side: they never meet as the heights change
            }
            if (other.top() >= kept.top() + kept.height()) {
                keepWithin(kept, other.top());
            } else if (!b.keepsHeight && other.contains(kept)) {
                keepWithin(kept, other.top() + other.height());
            }
        }
    }
    factor = std::min(factor, 1.0);
    const auto scaled = [factor](int length) { return int(std::ceil(length * factor - 1e-9)); };
    return {scaled(design.width()), scaled(design.height())};
}

} // namespace WindowPlacement
