/*
 * Tests RandomNumber(low, high) on LONG bounds. Equal bounds give that value, even at the ends of
 * LONG. A draw over the full LONG range stays inside it. For small ranges, including one given
 * high first, each value of the inclusive range comes up about equally often.
 */
#include "platform/runtime/randomnumber.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

TEST(RandomNumber, EqualBoundsGiveThatNumber)
{
    constexpr LONG lowest = std::numeric_limits<LONG>::min();
    constexpr LONG highest = std::numeric_limits<LONG>::max();
    for (const LONG bound : {lowest, LONG(-1), LONG(0), LONG(7), highest}) {
        EXPECT_EQ(RandomNumber(bound, bound), bound);
    }
    // The widest range possible; only its lower bound needs checking, since no LONG exceeds
    // highest.
    const LONG any = RandomNumber(lowest, highest);
    EXPECT_GE(any, lowest);
}

// Both bounds included, nothing outside, roughly even: catches an excluded upper bound, an off-by-one
// and a generator stuck on part of the range.
TEST(RandomNumber, DrawsEveryValueOfTheRangeEvenly)
{
    const struct
    {
        LONG low;
        LONG high;
    } ranges[] = {{1, 6}, {-3, 2}, {-10, -5}, {6, 1}};
    constexpr int drawsPerValue = 2000;
    for (const auto& r : ranges) {
        // {6, 1} passes the bounds reversed, and the expectations use min and max, so either order
        // must give the same range.
        const LONG low = std::min(r.low, r.high);
        const LONG high = std::max(r.low, r.high);
        std::map<LONG, int> counts;
        // For example, {1, 6} makes 2000 × 6 = 12000 draws.
        for (int i = 0; i < drawsPerValue * (high - low + 1); ++i) {
            ++counts[RandomNumber(r.low, r.high)];
        }
        EXPECT_EQ(counts.begin()->first, low) << r.low << ".." << r.high;
        EXPECT_EQ(counts.rbegin()->first, high) << r.low << ".." << r.high;
        EXPECT_EQ(counts.size(), std::size_t(high - low + 1));
        for (const auto& [value, count] : counts) {
            // Allows 20% either way: each count must lie between 1600 and 2400.
            EXPECT_NEAR(count, drawsPerValue, drawsPerValue / 5) << value;
        }
    }
}

} // namespace
