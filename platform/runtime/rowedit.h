#pragma once
// One row of a list, or one entry of a queue, inserted, removed or changed: what a list showing the
// entries, or a view showing the rows, needs to redo just that row.

struct RowEdit
{
    enum Kind
    {
        Inserted,
        Removed,
        Changed
    };
    Kind kind = Changed;
    int row = 0; // 0-based
    bool operator==(const RowEdit&) const = default;
};
