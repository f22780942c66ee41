#include "platform/runtime/windowplacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

std::vector<QRect> cascaded(const std::vector<Arranged>& windows, const QRect& area, int step)
{
    // The step at which the last window still fits at its least, and every one before it.
    for (std::size_t i = 1; i < windows.size(); ++i) {
        const QSize least = windows[i].resizable ? windows[i].minimum.expandedTo({1, 1}) : windows[i].size;
        const int room = std::min(area.width() - least.width(), area.height() - least.height());
        step = std::min(step, room / int(i));
    }
    step = std::max(step, 1);
    std::vector<QRect> places;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Arranged& w = windows[i];
        const QPoint at = area.topLeft() + QPoint(step, step) * int(i);
        QSize size = w.size;
        if (w.resizable) {
            size = size.boundedTo(QSize(area.right() + 1 - at.x(), area.bottom() + 1 - at.y())).expandedTo(w.minimum);
        }
        places.push_back(keptInside(QRect(at, size), area, w.resizable, w.minimum));
    }
    return places;
}

namespace {

constexpr int Unbounded = std::numeric_limits<int>::max() / 4;

// Lengths within their least and most that share the total as evenly as those bounds allow; empty when
// their least do not fit in it. What rounding leaves over goes to the last that can take it.
std::vector<int> shared(int total, const std::vector<int>& least, const std::vector<int>& most)
{
    long long needed = 0;
    for (int l : least) {
        needed += l;
    }
    if (least.empty() || needed > total) {
        return {};
    }
    const auto sumAt = [&](int level) {
        long long sum = 0;
        for (std::size_t i = 0; i < least.size(); ++i) {
            sum += std::clamp(level, least[i], std::max(least[i], most[i]));
        }
        return sum;
    };
    int low = 0;
    int high = total;
    while (low < high) { // the highest level at which they fit
        const int mid = low + (high - low + 1) / 2;
        if (sumAt(mid) <= total) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    std::vector<int> lengths;
    long long left = total;
    for (std::size_t i = 0; i < least.size(); ++i) {
        lengths.push_back(std::clamp(low, least[i], std::max(least[i], most[i])));
        left -= lengths.back();
    }
    for (std::size_t i = lengths.size(); i-- > 0 && left > 0;) {
        const int more = int(std::min<long long>(left, std::max(least[i], most[i]) - lengths[i]));
        lengths[i] += more;
        left -= more;
    }
    return lengths;
}

// The windows in rows of the given number of columns, filling the area; empty when they do not fit.
std::vector<QRect> inGrid(const std::vector<Arranged>& windows, const QRect& area, int columns)
{
    const int count = int(windows.size());
    const int rows = (count + columns - 1) / columns;
    std::vector<int> rowLeast(rows, 0);
    std::vector<int> rowMost(rows, 0);
    std::vector<std::vector<int>> widths(rows);
    for (int row = 0; row < rows; ++row) {
        std::vector<int> least;
        std::vector<int> most;
        for (int i = row * columns; i < std::min(count, (row + 1) * columns); ++i) {
            const Arranged& w = windows[i];
            least.push_back(w.resizable ? w.minimum.width() : w.size.width());
            most.push_back(w.resizable ? Unbounded : w.size.width());
            rowLeast[row] = std::max(rowLeast[row], w.resizable ? w.minimum.height() : w.size.height());
            rowMost[row] = std::max(rowMost[row], w.resizable ? Unbounded : w.size.height());
        }
        widths[row] = shared(area.width(), least, most);
        if (widths[row].empty()) {
            return {};
        }
    }
    const std::vector<int> heights = shared(area.height(), rowLeast, rowMost);
    if (heights.empty()) {
        return {};
    }
    std::vector<QRect> places;
    int y = area.top();
    for (int row = 0; row < rows; ++row) {
        int x = area.left();
        for (int column = 0; row * columns + column < std::min(count, (row + 1) * columns); ++column) {
            const Arranged& w = windows[row * columns + column];
            const QSize cell(widths[row][column], heights[row]);
            places.emplace_back(QPoint(x, y), w.resizable ? cell : w.size);
            x += cell.width();
        }
        y += heights[row];
    }
    return places;
}

} // namespace

std::vector<QRect> tiled(const std::vector<Arranged>& windows, const QRect& area, int step)
{
    const int count = int(windows.size());
    if (count == 0) {
        return {};
    }
    // As square a grid as the count allows first, then fewer columns (stacked), then more.
    const int square = int(std::ceil(std::sqrt(double(count))));
    std::vector<int> columns;
    for (int c = square; c >= 1; --c) {
        columns.push_back(c);
    }
    for (int c = square + 1; c <= count; ++c) {
        columns.push_back(c);
    }
    // In the order given, else with the windows that keep their size first: a fixed window then shares a
    // row with a resizable one rather than pushing a row of its own onto the rest.
    std::vector<std::size_t> given(windows.size());
    for (std::size_t i = 0; i < given.size(); ++i) {
        given[i] = i;
    }
    std::vector<std::size_t> fixedFirst = given;
    std::stable_partition(fixedFirst.begin(), fixedFirst.end(), [&](std::size_t i) { return !windows[i].resizable; });
    for (int c : columns) {
        for (const std::vector<std::size_t>& order : {given, fixedFirst}) {
            std::vector<Arranged> ordered;
            for (std::size_t i : order) {
                ordered.push_back(windows[i]);
            }
            const std::vector<QRect> inOrder = inGrid(ordered, area, c);
            if (!inOrder.empty()) {
                std::vector<QRect> places(windows.size());
                for (std::size_t k = 0; k < order.size(); ++k) {
                    places[order[k]] = inOrder[k];
                }
                return places;
            }
        }
    }
    return cascaded(windows, area, step);
}

QRect beside(const QRect& other, const QSize& size, const QSize& minimum, const QRect& area)
{
    struct Side
    {
        QRect room;
        bool across; // right or left: lined up with the other's top; else with its left edge
        bool far;    // right or below: from the room's near edge, the one by the other
    };
    const Side sides[] = {
        {QRect(QPoint(other.right() + 1, area.top()), area.bottomRight()), true, true},
        {QRect(area.topLeft(), QPoint(other.left() - 1, area.bottom())), true, false},
        {QRect(QPoint(area.left(), other.bottom() + 1), area.bottomRight()), false, true},
        {QRect(area.topLeft(), QPoint(area.right(), other.top() - 1)), false, false},
    };
    QRect chosen;
    for (const Side& side : sides) {
        const QSize fits = size.boundedTo(side.room.size());
        if (side.room.isEmpty() || fits.width() < minimum.width() || fits.height() < minimum.height()) {
            continue;
        }
        QRect place(QPoint(), fits);
        if (side.across) {
            place.moveTo(side.far ? side.room.left() : side.room.right() + 1 - fits.width(), other.top());
        } else {
            place.moveTo(other.left(), side.far ? side.room.top() : side.room.bottom() + 1 - fits.height());
        }
        place = keptInside(place, side.room, false);
        if (fits == size) {
            return place;
        }
        if (chosen.isEmpty() || qint64(fits.width()) * fits.height() > qint64(chosen.width()) * chosen.height()) {
            chosen = place;
        }
    }
    return chosen;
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
