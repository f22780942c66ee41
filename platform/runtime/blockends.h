#pragma once
// Rows kept in blocks, found by where each block ends: the lookup a chunked list shares.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The block holding the 0-based index, given the index after each block's last, and the place in it.
inline std::pair<std::size_t, int> LocateInBlocks(const std::vector<int>& ends, int index)
{
    const std::size_t block = std::size_t(std::upper_bound(ends.begin(), ends.end(), index) - ends.begin());
    return {block, index - (block == 0 ? 0 : ends[block - 1])};
}
