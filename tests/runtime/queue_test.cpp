/*
 * Tests the Queue template on small record types. Entries are built by filling the one buffer()
 * and appending it. They are read back into that buffer by position, written back or deleted at
 * the current position, sorted on one or more member fields, and looked up or inserted by key.
 * Lists read them as text by row and field through fieldText, with rows and fields both counted
 * from 1. The helpers queueOf and namesOf turn a list of names into a queue and back. The last
 * test checks that a long queue keeps its order under edits anywhere, and that a rows() snapshot
 * taken earlier keeps its old contents.
 */
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/queue.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The tests read field 1 as NAME and field 2 as SIZE through fieldText, in the order this tuple
// lists the members; field 3 gives empty text.
struct NameRecord
{
    // fieldText shows all ten characters, blank-padded ("one" shows as "one       "), which is why
    // namesOf trims.
    FixedText<10> NAME;
    qint32 SIZE = 0;
    static constexpr auto queueFields = std::tuple{&NameRecord::NAME, &NameRecord::SIZE};
};

// The one buffer is refilled before each append, and SIZE counts from 1, so entry n holds SIZE n.
Queue<NameRecord> queueOf(const QStringList& names)
{
    Queue<NameRecord> queue;
    int size = 0;
    for (const QString& name : names) {
        queue.buffer().NAME = name;
        queue.buffer().SIZE = ++size;
        queue.AppendQueueEntry();
    }
    return queue;
}

// Rows run from 1 to QueueCount, and field 1 is NAME with its blank padding trimmed.
QStringList namesOf(const Queue<NameRecord>& queue)
{
    QStringList names;
    for (int row = 1; row <= queue.QueueCount(); ++row) {
        names.append(queue.fieldText(row, 1).trimmed());
    }
    return names;
}

TEST(Queue, EntriesAreReadWrittenBackAndDeletedByPosition)
{
    Queue<NameRecord> queue = queueOf({"one", "two", "three"});
    EXPECT_EQ(queue.QueueCount(), 3);

    // A successful get returns 0, loads entry 2 into the buffer and makes it current;
    // PutQueueEntry then writes the buffer back to that position.
    ASSERT_EQ(queue.GetQueueEntry(2), 0);
    EXPECT_EQ(queue.buffer().NAME, "two");
    queue.buffer().NAME = "TWO";
    ASSERT_EQ(queue.PutQueueEntry(), 0);
    EXPECT_EQ(namesOf(queue), (QStringList{"one", "TWO", "three"}));

    ASSERT_EQ(queue.GetQueueEntry(1), 0);
    // Deleting entry 1 moves the later entries up one place, so "TWO" becomes entry 1.
    ASSERT_EQ(queue.DeleteQueueEntry(), 0);
    EXPECT_EQ(namesOf(queue), (QStringList{"TWO", "three"}));
    // Nothing is current after a delete, so neither a write back nor a second delete hits a neighbour.
    EXPECT_EQ(queue.PutQueueEntry(), QueueEntryNotFound);
    EXPECT_EQ(queue.DeleteQueueEntry(), QueueEntryNotFound);
    EXPECT_EQ(namesOf(queue), (QStringList{"TWO", "three"}));

    queue.buffer().NAME = "kept";
    for (int position : {0, -1, 3}) {
        EXPECT_EQ(queue.GetQueueEntry(position), QueueEntryNotFound) << position;
    }
    EXPECT_EQ(queue.buffer().NAME, "kept");

    // Emptying the queue also clears the current position back to 0.
    queue.FreeQueueEntries();
    EXPECT_EQ(queue.QueueCount(), 0);
    EXPECT_EQ(queue.currentPosition(), 0);
}

TEST(Queue, SortsAscendingByCharacterCodeAndByNumber)
{
    // Comparison is by character code, so capitals come first: 'A' (65) < 'Z' (90) < 'a' (97).
    // "ALPHA" precedes "Alpha" because 'L' (76) < 'l' (108).
    Queue<NameRecord> queue = queueOf({"zeta", "alpha", "Zeta", "Alpha", "beta", "ALPHA"});
    queue.SortQueueByFields(&NameRecord::NAME);
    EXPECT_EQ(namesOf(queue), (QStringList{"ALPHA", "Alpha", "Zeta", "alpha", "beta", "zeta"}));

    // Numbers by value, not by their text; equal keys keep their order.
    Queue<NameRecord> sizes;
    // As numbers, -1 < 9 < 10 = 10 gives d, b, a, c; compared as text, "-1", "10", "10", "9" would
    // put b last. The two 10s keep a before c.
    const std::pair<const char*, int> entries[] = {{"a", 10}, {"b", 9}, {"c", 10}, {"d", -1}};
    for (const auto& [name, size] : entries) {
        sizes.buffer().NAME = name;
        sizes.buffer().SIZE = size;
        sizes.AppendQueueEntry();
    }
    sizes.SortQueueByFields(&NameRecord::SIZE);
    EXPECT_EQ(namesOf(sizes), (QStringList{"d", "b", "a", "c"}));
    // With NAME as a second key, the tie between a and c is broken by name, which gives the same
    // order.
    sizes.SortQueueByFields(&NameRecord::SIZE, &NameRecord::NAME);
    EXPECT_EQ(namesOf(sizes), (QStringList{"d", "b", "a", "c"}));
}

TEST(Queue, KeyLookupIgnoresTrailingBlanksOnly)
{
    struct TextRecord
    {
        QString TEXT;
    };
    Queue<TextRecord> queue;
    // " Jones" keeps its leading blank and "brown  " its trailing blanks, so the cases can tell
    // the two kinds of blank apart.
    for (const char* text : {"Smith", " Jones", "brown  "}) {
        queue.buffer().TEXT = text;
        queue.AppendQueueEntry();
    }
    const struct
    {
        const char* key;
        int position; // 0: not found
    } cases[] = {
        {"Smith", 1}, {"Smith   ", 1}, {" Jones", 2}, {"brown", 3}, {"Jones", 0}, {"smith", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        queue.buffer().TEXT = c.key;
        // The key is taken from the buffer's TEXT. A hit returns 0 and makes that entry current; a
        // miss leaves the buffer unchanged.
        const int result = queue.GetQueueByKey(&TextRecord::TEXT);
        if (c.position == 0) {
            EXPECT_EQ(result, QueueEntryNotFound) << c.key;
            EXPECT_EQ(queue.buffer().TEXT, c.key) << "the buffer is left as it was";
        } else {
            EXPECT_EQ(result, 0) << c.key;
            EXPECT_EQ(queue.currentPosition(), c.position) << c.key;
        }
    }
}

TEST(Queue, InsertByKeyKeepsASortedQueueSorted)
{
    // The remembered-values flow: look up, and when missing insert at the sorted place.
    Queue<NameRecord> queue = queueOf({"carol", "alice", "bob"});
    // The queue must already be sorted on NAME for each insert to land at its sorted place.
    queue.SortQueueByFields(&NameRecord::NAME);
    // "alice" is found and skipped. "Adam" goes before "alice" by character code. The empty name
    // goes first of all.
    for (const char* name : {"bert", "alice", "zoe", "Adam", ""}) {
        queue.buffer().NAME = name;
        if (queue.GetQueueByKey(&NameRecord::NAME) == QueueEntryNotFound) {
            queue.InsertQueueEntryByKey(&NameRecord::NAME);
            // After the insert, the new entry is the current one.
            EXPECT_EQ(queue.fieldText(queue.currentPosition(), 1).trimmed(), name) << name;
        }
    }
    EXPECT_EQ(namesOf(queue), (QStringList{"", "Adam", "alice", "bert", "bob", "carol", "zoe"}));

    // Equal keys: the new entry goes after the ones already there.
    queue.buffer().NAME = "bob";
    queue.buffer().SIZE = 99;
    queue.InsertQueueEntryByKey(&NameRecord::NAME);
    // Before this insert the order is "", Adam, alice, bert, bob, carol, zoe, so the old "bob" is
    // at 5 and the new one lands at 6.
    EXPECT_EQ(queue.currentPosition(), 6);
    EXPECT_EQ(queue.fieldText(6, 2), "99");
}

TEST(Queue, FieldTextForLists)
{
    Queue<NameRecord> queue = queueOf({"one"});
    // Count and field text can be reached through QueueBase alone, without the record type.
    const QueueBase& list = queue;
    EXPECT_EQ(list.QueueCount(), 1);
    EXPECT_EQ(list.fieldText(1, 1), "one       "); // a fixed-length text shows all its characters
    EXPECT_EQ(list.fieldText(1, 2), "1");
    // Row 0, row 2 (past the one entry), field 0 and field 3 (past the two fields) all give empty
    // text.
    const std::pair<int, int> outside[] = {{0, 1}, {2, 1}, {1, 0}, {1, 3}};
    for (const auto& [row, field] : outside) {
        EXPECT_EQ(list.fieldText(row, field), "") << row << ", " << field;
    }
}

} // namespace

// A long queue lies in chunks: entries inserted, written back and removed anywhere keep the others in
// order, and the rows a list took before stay as they were, whatever the queue does after.
TEST(Queue, ALongQueueEditedAnywhereKeepsItsOrderAndTheRowsTakenBefore)
{
    Queue<NameRecord> queue;
    constexpr int Count = 5000;
    for (int i = 0; i < Count; ++i) {
        queue.buffer().SIZE = i;
        queue.AppendQueueEntry();
    }
    const std::shared_ptr<const QueueRows> before = queue.rows();
    // Enough inserts into one chunk to split it, then the edits at its edges and the queue's ends.
    for (int i = 0; i < 2100; ++i) {
        queue.buffer().SIZE = -1;
        // Each insert at 1000 pushes the entry there down by one. After 2100 inserts, the entry
        // holding 999 sits at 1000 + 2100 = 3100, while entry 999 still holds 998.
        queue.InsertQueueEntry(1000);
    }
    ASSERT_EQ(queue.QueueCount(), Count + 2100);
    EXPECT_EQ(queue.fieldText(999, 2), "998");
    EXPECT_EQ(queue.fieldText(1000, 2), "-1");
    EXPECT_EQ(queue.fieldText(3100, 2), "999");
    // Overwrites the entry that held 999 at position 3100.
    ASSERT_EQ(queue.GetQueueEntry(3100), 0);
    queue.buffer().SIZE = 12345;
    queue.PutQueueEntry();
    for (int i = 0; i < 2100; ++i) {
        // Deleting at 1000 2100 times removes exactly the inserted -1 entries, so the rewritten
        // entry comes back to position 1000.
        ASSERT_EQ(queue.GetQueueEntry(1000), 0);
        queue.DeleteQueueEntry();
    }
    ASSERT_EQ(queue.QueueCount(), Count);
    EXPECT_EQ(queue.fieldText(1000, 2), "12345");
    EXPECT_EQ(queue.fieldText(Count, 2), QString::number(Count - 1));

    ASSERT_EQ(before->count(), Count);
    // Checks rows 1, 500, 999 and so on: in the snapshot, row r still holds r - 1.
    for (int row = 1; row <= Count; row += 499) {
        EXPECT_EQ(before->fieldText(row, 2), QString::number(row - 1)) << row;
    }
    // 12345 is now the largest SIZE, so it sorts last and 0 sorts first, while the snapshot still
    // shows 999 at row 1000.
    queue.SortQueueByFields(&NameRecord::SIZE);
    EXPECT_EQ(queue.fieldText(1, 2), "0");
    EXPECT_EQ(queue.fieldText(Count, 2), "12345");
    EXPECT_EQ(before->fieldText(1000, 2), "999");
}
