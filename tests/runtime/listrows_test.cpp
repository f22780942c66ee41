// A list's rows kept compact: cells and marks read back as added, and a narrowed list indexes the
// rows of another without copying them.

#include "platform/runtime/listrows.h"

#include <gtest/gtest.h>

// ListRows(2) takes the column count: addCell fills each row left to right, so the six cells below
// make three rows of two.
TEST(ListRows, CellsAndMarksReadBackAndANarrowedListIndexesItsBase)
{
    auto all = std::make_shared<ListRows>(2);
    all->addCell(u"Acme");
    // An empty text can still carry a mark; this one sits in row 0, column 1.
    all->addCell(u"", ListCellMark{3, 1});
    all->addCell(u"Bolt");
    all->addCell(u"2004");
    all->addCell(u"Cog");
    all->addCell(u"2011");
    ASSERT_EQ(all->rowCount(), 3);
    EXPECT_EQ(all->cell(1, 0), u"Bolt");
    EXPECT_EQ(all->cell(0, 1), u"") << "an empty cell keeps its place";
    EXPECT_EQ(all->mark(0, 1), (ListCellMark{3, 1}));
    // A cell added without a mark reads back as a default-constructed ListCellMark.
    EXPECT_EQ(all->mark(2, 0), ListCellMark{});
    // Reading past the last row or column gives an empty text rather than failing.
    EXPECT_EQ(all->cell(3, 0), u"") << "outside the rows";
    EXPECT_EQ(all->cell(0, 2), u"") << "outside the columns";

    // subset takes row positions in the base, in the order listed. Here narrowed row 0 is base row
    // 2 (Cog) and narrowed row 1 is base row 0 (Acme), so Acme's column-1 mark shows at (1, 1).
    const auto narrowed = std::make_shared<const ListRows>(ListRows::subset(all, {2, 0}));
    EXPECT_EQ(narrowed->rowCount(), 2);
    EXPECT_EQ(narrowed->rowTexts(0), (QStringList{"Cog", "2011"}));
    EXPECT_EQ(narrowed->mark(1, 1), (ListCellMark{3, 1}));
    // A subset of a subset maps through both lists: index 1 of narrowed is base row 0, so again
    // holds only the Acme row.
    const ListRows again = ListRows::subset(narrowed, {1});
    EXPECT_EQ(again.rowTexts(0), (QStringList{"Acme", ""}));
    // fromTexts takes the texts row by row, then the marks in the same shape. Equality compares
    // texts and marks, not whether the rows are shared with a base or held directly.
    EXPECT_TRUE(again == ListRows::fromTexts({{"Acme", ""}}, {{{}, {3, 1}}})) << "equal by what they show";
    // again has one row and narrowed has two, so they differ even though they share a base.
    EXPECT_FALSE(again == *narrowed);
}

// A row added to a long list is spliced into a copy of its cells: the cells around it keep their text
// and marks wherever it goes.
TEST(ListRows, InsertedRowsKeepEveryCellInPlace)
{
    // Only Bolt's first cell carries a mark, so its new row number shows where the insertion put
    // it.
    const ListRows base = ListRows::fromTexts({{"Acme", "1"}, {"Bolt", "2"}}, {{{}, {}}, {{4, 0}, {}}});
    const ListRows added = ListRows::fromTexts({{"New", "9"}}, {{{}, {0, 2}}});
    const std::vector<std::vector<QStringList>> expected{
        {{"New", "9"}, {"Acme", "1"}, {"Bolt", "2"}},
        {{"Acme", "1"}, {"New", "9"}, {"Bolt", "2"}},
        {{"Acme", "1"}, {"Bolt", "2"}, {"New", "9"}},
    };
    // at runs over every position from the front to one past the last row, which appends.
    for (int at = 0; at <= 2; ++at) {
        const ListRows rows = ListRows::inserted(base, at, added);
        ASSERT_EQ(rows.rowCount(), 3) << at;
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(rows.rowTexts(row), expected[std::size_t(at)][std::size_t(row)]) << at << row;
        }
        // The added row's own mark travels with it to row at.
        EXPECT_EQ(rows.mark(at, 1), (ListCellMark{0, 2})) << at;
        // Bolt stays at row 1 only when the new row goes after it (at == 2); otherwise it moves
        // down to row 2.
        EXPECT_EQ(rows.mark(at < 2 ? 2 : 1, 0), (ListCellMark{4, 0})) << at;
    }
    // Neither list has marks, so the spliced result has none either and equals a list built in one
    // go.
    const ListRows plain = ListRows::inserted(ListRows::fromTexts({{"Acme"}}), 1, ListRows::fromTexts({{"Bolt"}}));
    EXPECT_FALSE(plain.hasMarks());
    EXPECT_TRUE(plain == ListRows::fromTexts({{"Acme"}, {"Bolt"}}));
}

TEST(ListRows, RowsAddedAfterOthersKeepTheirCellsAndMarks)
{
    ListRows rows = ListRows::fromTexts({{"Acme", "1"}});
    // An empty marks entry leaves that row unmarked: Bolt gets no marks, and Cog's first cell gets
    // {7, 1}.
    rows.addRows(ListRows::fromTexts({{"Bolt", ""}, {"Cog", "3"}}, {{}, {{7, 1}, {}}}));
    // These rows come from a list built without marks, so they read back with default marks.
    rows.addRows(ListRows::fromTexts({{"Dent", "4"}}));
    ASSERT_EQ(rows.rowCount(), 4);
    EXPECT_EQ(rows.rowTexts(1), (QStringList{"Bolt", ""}));
    EXPECT_EQ(rows.rowTexts(3), (QStringList{"Dent", "4"}));
    EXPECT_EQ(rows.mark(2, 0), (ListCellMark{7, 1}));
    EXPECT_EQ(rows.mark(3, 0), ListCellMark{});
    EXPECT_TRUE(rows == ListRows::fromTexts({{"Acme", "1"}, {"Bolt", ""}, {"Cog", "3"}, {"Dent", "4"}},
                                            {{}, {}, {{7, 1}, {}}, {}}));
}

// A long list spans many blocks: one row inserted, changed or removed anywhere leaves every other row
// where it was, and the list made says which edits made it, so that a view tells just that row.
TEST(ListRows, OneRowEditedInALongListKeepsTheOthersAndNamesTheEdit)
{
    // Column 0 holds each row's own number as text, so a row that moved shows it by its text.
    const int count = 5000;
    ListRows base(2);
    for (int row = 0; row < count; ++row) {
        base.addCell(QString::number(row));
        // Only row 4321 carries a mark, in column 1, which makes it a fixed point for checking
        // shifts.
        base.addCell(u"x", row == 4321 ? ListCellMark{2, 0} : ListCellMark{});
    }
    const ListRows row = ListRows::fromTexts({{"new", "y"}});
    // The positions cover the front, the last row, an append at count, and the neighbouring
    // positions 1023 and 1024.
    for (const int at : {0, 1023, 1024, 2500, count - 1, count}) {
        const ListRows added = ListRows::inserted(base, at, row);
        ASSERT_EQ(added.rowCount(), count + 1) << at;
        EXPECT_EQ(added.rowTexts(at), (QStringList{"new", "y"})) << at;
        for (const int other : {0, at - 1, at + 1, count}) {
            // The filter drops a neighbour that falls outside the list or lands on the new row.
            // For example, at 2500, row 2501 must read "2500".
            if (other >= 0 && other <= count && other != at) {
                EXPECT_EQ(added.cell(other, 0), QString::number(other < at ? other : other - 1)) << at;
            }
        }
        // The marked row moves down one only when the insertion is at or before 4321.
        EXPECT_EQ(added.mark(at <= 4321 ? 4322 : 4321, 1), (ListCellMark{2, 0})) << at;
        // editsSince lists the edits that lead from the list with that id to this one; one
        // insertion gives one Inserted entry at its position.
        EXPECT_EQ(added.editsSince(base.id()), (std::vector<ListRows::Edit>{{ListRows::Edit::Inserted, at}}));

        // count is past the last row, so there is no row there to replace or remove.
        if (at == count) {
            continue;
        }
        const ListRows changed = ListRows::replaced(base, at, row);
        ASSERT_EQ(changed.rowCount(), count);
        EXPECT_EQ(changed.rowTexts(at), (QStringList{"new", "y"})) << at;
        // At 0 there is no row above, so row 1 is checked instead to show the replacement touched
        // only one row.
        EXPECT_EQ(changed.cell(at == 0 ? 1 : at - 1, 0), QString::number(at == 0 ? 1 : at - 1)) << at;

        // removed is made from changed, not from base, so editsSince(base) must report both steps
        // in the order they were made.
        const ListRows removed = ListRows::removed(changed, at);
        ASSERT_EQ(removed.rowCount(), count - 1);
        // After the removal, row at holds what was at + 1. When at was the last row, the row above
        // is checked instead.
        EXPECT_EQ(removed.cell(at == count - 1 ? at - 1 : at, 0), QString::number(at == count - 1 ? at - 1 : at + 1));
        EXPECT_EQ(removed.editsSince(base.id()),
                  (std::vector<ListRows::Edit>{{ListRows::Edit::Changed, at}, {ListRows::Edit::Removed, at}}));
        // row shares no history with removed, so there are no edits to report from it.
        EXPECT_TRUE(removed.editsSince(row.id()).empty()) << "not made from that list";
    }
    ListRows grown = base;
    // Enough rows into one block to split it.
    for (int i = 0; i < 1100; ++i) {
        // Each insertion lands at row 100 and pushes the earlier ones down. After 1100 insertions
        // the newest, "-1099", is at row 100, and base row 100 is at row 1200.
        grown = ListRows::inserted(grown, 100, ListRows::fromTexts({{QString::number(-i), ""}}));
    }
    EXPECT_EQ(grown.cell(100, 0), u"-1099");
    EXPECT_EQ(grown.cell(1199, 0), u"0") << "the first row inserted, pushed down by the others";
    EXPECT_EQ(grown.cell(1200, 0), u"100");
    // The last row, 5000 + 1099, still holds base row 4999.
    EXPECT_EQ(grown.cell(count + 1099, 0), QString::number(count - 1));
}
