#pragma once
// Where a list's header was clicked: a view reports a header click as MouseUp on the list, above
// its first row, at the column's place (window units, from the list's left edge).

// The column (1-based) under the current event when it is a header click on the list; 0 otherwise.
int HeaderColumnClicked(int listControl);
// The number of columns of the list's format.
int ListColumnCount(int listControl);
