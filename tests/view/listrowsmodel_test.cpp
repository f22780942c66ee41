// A list's model tells the view what changed: one row inserted, removed, changed or moved is told as
// just that, so that the view keeps its rows, scroll and selection instead of starting afresh.

#include "platform/view/listrowsmodel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The rows are wrapped as shared, read-only data, in the form setRows takes.
std::shared_ptr<const ListRows> rowsOf(ListRows rows)
{
    return std::make_shared<const ListRows>(std::move(rows));
}

} // namespace

TEST(ListRowsModel, ASingleRowEditIsToldAsJustThatRow)
{
    // Three one-column rows, plus a fourth text, "Dent", to insert or swap in.
    const ListRows base = ListRows::fromTexts({{"Acme"}, {"Bolt"}, {"Cog"}});
    const ListRows row = ListRows::fromTexts({{"Dent"}});
    struct Case
    {
        const char* what;
        ListRows edited;
        const char* signal;
        QList<int> rows; // the rows the signal names: first, last (and for a move the destination)
    };
    // "moved down" removes Acme and appends Dent (Bolt, Cog, Dent), which is told as row 0 moving
    // to destination 3, past the end in Qt's convention. "moved up" removes Cog and puts Dent
    // first, which is told as row 2 moving to 0. Two rows out and one new in is told as a reset.
    const Case cases[] = {
        {"inserted", ListRows::inserted(base, 1, row), SIGNAL(rowsInserted(QModelIndex, int, int)), {1, 1}},
        {"removed", ListRows::removed(base, 2), SIGNAL(rowsRemoved(QModelIndex, int, int)), {2, 2}},
        {"changed",
         ListRows::replaced(base, 0, row),
         SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)),
         {0, 0}},
        {"moved down",
         ListRows::inserted(ListRows::removed(base, 0), 2, row),
         SIGNAL(rowsMoved(QModelIndex, int, int, QModelIndex, int)),
         {0, 0, 3}},
        {"moved up",
         ListRows::inserted(ListRows::removed(base, 2), 0, row),
         SIGNAL(rowsMoved(QModelIndex, int, int, QModelIndex, int)),
         {2, 2, 0}},
        {"made afresh", ListRows::fromTexts({{"Acme"}, {"Dent"}}), SIGNAL(modelReset()), {}},
    };
    for (const Case& c : cases) {
        ListRowsModel model;
        // The first setRows comes before the spies exist, so its signals are not counted.
        model.setRows(rowsOf(base));
        QSignalSpy told(&model, c.signal);
        QSignalSpy reset(&model, SIGNAL(modelReset()));
        model.setRows(rowsOf(c.edited));
        ASSERT_EQ(told.size(), 1) << c.what;
        // Only the made-afresh case resets. For that case, told and reset watch the same signal.
        EXPECT_EQ(reset.size(), c.rows.isEmpty() ? 1 : 0) << c.what;
        // rowsInserted and rowsRemoved carry (parent, first, last), so positions 1 and 2 are
        // checked. dataChanged carries the top-left index first. rowsMoved carries its source row
        // at position 1 and its destination row at position 4.
        if (c.rows.size() == 2 && told.front().size() == 3) {
            EXPECT_EQ(told.front().at(1).toInt(), c.rows[0]) << c.what;
            EXPECT_EQ(told.front().at(2).toInt(), c.rows[1]) << c.what;
        } else if (c.rows.size() == 2) {
            EXPECT_EQ(told.front().at(0).toModelIndex().row(), c.rows[0]) << c.what;
        } else if (c.rows.size() == 3) {
            EXPECT_EQ(told.front().at(1).toInt(), c.rows[0]) << c.what;
            EXPECT_EQ(told.front().at(4).toInt(), c.rows[2]) << c.what;
        }
        // Whatever signal was sent, the model must end up holding exactly the edited rows.
        EXPECT_EQ(model.rowCount(), c.edited.rowCount()) << c.what;
        for (int r = 0; r < c.edited.rowCount(); ++r) {
            EXPECT_EQ(model.index(r, 0).data().toString(), c.edited.cell(r, 0)) << c.what << r;
        }
    }
}
