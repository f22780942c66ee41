#pragma once
// How wide a list's columns are shown when their designed widths do not all fit the list.

#include <vector>

// The shown widths of the columns before the last, for a list `room` pixels wide whose columns were
// designed `designed` wide. Where the designed widths fit, they stand. Where they do not, the columns
// before the last give up room in proportion to their widths, none below its `least`, so that the last
// keeps its designed width: a list fitted to a small screen still shows its last column whole, with no
// scroll bar. What the least widths cannot give, the last column goes without.
std::vector<int> FitColumnWidths(const std::vector<int>& designed, const std::vector<int>& least, int room);
