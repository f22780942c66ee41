// Links in list columns following their columns: the snapshot of the column texts, moves found
// from it or given as pairs, and the "/XPCheck" log.

#include "tests/desktop/hyperlinkfixture.h"

#include <map>

namespace {

using namespace links;

// Gives the list columns 1..count with the format texts F1, F2, ...
void showColumns(int count)
{
    // Columns are numbered from 1, and a count of 0 or less sets nothing, so a later call with 0
    // leaves the columns already shown as they are.
    for (int column = 1; column <= count; ++column) {
        SetProperty(LIST, Prop::ColumnPresent, column, QStringLiteral("1"));
        SetProperty(LIST, Prop::ColumnFormat, column, QStringLiteral("F%1").arg(column));
    }
}

void swapColumnTexts(int first, int second)
{
    // The first text is read before either write. Writing the second column's text into the first
    // before saving it would leave both columns with the same text.
    const QString text = GetProperty(LIST, Prop::ColumnFormat, first);
    SetProperty(LIST, Prop::ColumnFormat, first, GetProperty(LIST, Prop::ColumnFormat, second));
    SetProperty(LIST, Prop::ColumnFormat, second, text);
}

// The linked column of each link, by its colour.
std::map<LONG, LONG> columnsByColour(HyperlinkManager& manager)
{
    // Keyed by NORMAL, so the comparison does not depend on the order of the ITEMQ entries. Two
    // links of one colour would keep only the later one's column.
    std::map<LONG, LONG> columns;
    for (int position = 1; position <= manager.ITEMQ->QueueCount(); ++position) {
        // Queue positions run from 1 to QueueCount, and GetQueueEntry loads that entry into
        // buffer(), which the next line reads.
        manager.ITEMQ->GetQueueEntry(position);
        columns[manager.ITEMQ->buffer().NORMAL] = manager.ITEMQ->buffer().COLUMN;
    }
    return columns;
}

TEST_F(HyperlinkTest, SwappedColumnsTakeTheirLinksAlongAndTheCheckSwitchShowsTheLog)
{
    // The /XPCheck switch makes the remap show its log in a message box captioned Stop, which must
    // be answered before the program goes on.
    SetCommandLine(QStringList{"password", "/XPCheck"});
    HyperlinkManager manager;
    LONG result = -1;
    VirtualUser user = start(manager, {}, [&result](HyperlinkManager& links) {
        showColumns(4);
        links.AddItem(LIST, QStringLiteral("2"), blue);
        links.AddItem(LIST, QStringLiteral("3"), red);
        // The snapshot is taken while blue sits on column 2 (text F2) and red on column 3 (text
        // F3). After the swap below, F2 is on column 3 and F3 on column 2, which the remap reads
        // as two moves.
        links.TrackListColumns(LIST);
        swapColumnTexts(2, 3);
        result = links.RemapListColumns(LIST);
    });
    user.waitIdle();
    // Each link is first parked on a free column from 1024 upward and only then moved to its final
    // column. In a swap, neither move therefore lands on a column the other link still holds.
    EXPECT_EQ(user.messageText("Stop").toStdString(), "Which Cols: 3 to 2;2 to 3;\r\nTemp Change: 3 to 1024;2 to 1025;"
                                                      "\r\nPerm Change: 1024 to 2;1025 to 3;");
    user.answer("Stop", "&Ignore");
    VirtualWindow window = user.window(caption);
    // Registered second, the red link owns list style 4 and the blue one style 2, and the styles
    // move with their links.
    EXPECT_EQ(window.property(LIST, Prop::ColumnStyle, 2), "4") << "the red link's style";
    EXPECT_EQ(window.property(LIST, Prop::ColumnStyle, 3), "2");
    finish(user);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(columnsByColour(manager), (std::map<LONG, LONG>{{blue, 3}, {red, 2}}));
}

TEST_F(HyperlinkTest, GivenColumnPairsMoveTheLinksTheyName)
{
    using Columns = HyperlinkManager::ColumnNumbers;
    struct Case
    {
        const char* what;
        Columns oldColumns;
        Columns newColumns;
        LONG result;
        std::map<LONG, LONG> columns;
    };
    // Each case runs on a new manager with blue on column 2 and red on column 3, and no snapshot
    // is taken because the pairs name the moves. Naming column 2 twice moves blue once, to 4, and
    // the call answers 2. A new column of 0 leaves red on the parked column 1024. An old column
    // with no link changes nothing and answers 0.
    const Case cases[] = {
        {"a swap", {2, 3}, {3, 2}, 0, {{blue, 3}, {red, 2}}},
        {"one old column named twice", {2, 2}, {4, 5}, 2, {{blue, 4}, {red, 3}}},
        {"no new column: the link stays aside", {3}, {0}, 0, {{blue, 2}, {red, 1024}}},
        {"no link in the old column", {7}, {1}, 0, {{blue, 2}, {red, 3}}},
    };
    for (const Case& c : cases) {
        HyperlinkManager manager;
        LONG result = -1;
        VirtualUser user = start(manager, {}, [&](HyperlinkManager& links) {
            links.AddItem(LIST, QStringLiteral("2"), blue);
            links.AddItem(LIST, QStringLiteral("3"), red);
            result = links.RemapListColumns(LIST, &c.oldColumns, &c.newColumns);
        });
        finish(user);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(columnsByColour(manager), c.columns) << c.what;
    }
}

TEST_F(HyperlinkTest, SnapshotFollowsTheTextsItKnowsAndAddsNewOnes)
{
    HyperlinkManager manager;
    int emptiedCount = 0;
    VirtualUser user = start(manager, {}, [&emptiedCount](HyperlinkManager& links) {
        showColumns(4);
        links.TrackListColumns(LIST);
        swapColumnTexts(2, 3);
        // showColumns(0) sets nothing, so the five columns then read F1, F3, F2, F4 and F5.
        showColumns(0);
        SetProperty(LIST, Prop::ColumnPresent, 5, QStringLiteral("1"));
        SetProperty(LIST, Prop::ColumnFormat, 5, QStringLiteral("F5"));
        // With 0, the snapshot entry of each text it already knows takes the column that text now
        // shows on (F2 to 3, F3 to 2), and the new text F5 is added with its column.
        links.TrackListColumns(LIST, 0);

        HyperlinkManager fresh;
        fresh.Init();
        fresh.TrackListColumns(LIST);
        // After the call with 2, the fresh queue holds exactly 5 entries, as many as the columns
        // then shown.
        fresh.TrackListColumns(LIST, 2);
        emptiedCount = fresh.TRACKERQ->QueueCount();
    });
    finish(user);
    EXPECT_EQ(emptiedCount, 5);
    std::map<QString, LONG> snapshot;
    for (int position = 1; position <= manager.TRACKERQ->QueueCount(); ++position) {
        manager.TRACKERQ->GetQueueEntry(position);
        // The clipped texts are used as keys, so the check ignores queue order.
        snapshot[manager.TRACKERQ->buffer().OLDFORMATCOL.clipped()] = manager.TRACKERQ->buffer().COLUMNNO;
    }
    EXPECT_EQ(snapshot, (std::map<QString, LONG>{{"F1", 1}, {"F2", 3}, {"F3", 2}, {"F4", 4}, {"F5", 5}}));
}

} // namespace
