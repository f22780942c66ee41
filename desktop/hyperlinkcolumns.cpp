// Links in list columns that follow their columns: a snapshot of each column's format text, and the
// moves of the links from old column numbers to new ones.

#include "desktop/hyperlinkmanager.h"
#include "platform/runtime/commandline.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"

namespace {

// The snapshot stops at the first missing column or at column 1024, whichever comes first.
constexpr int maxTrackedColumns = 1024;
// Each moved link gets its own temporary column, numbered upward from 1024.
constexpr int firstTemporaryColumn = 1024;
// The log keeps its first 1023 characters, and anything added after that is dropped.
constexpr int logLimit = 1023;

} // namespace

// The values of one remapping.
struct HyperlinkManager::Remap
{
    // OldColumns and NewColumns are read as pairs by index: the link in OldColumns[i] goes to
    // NewColumns[i].
    ColumnNumbers OldColumns{};
    ColumnNumbers NewColumns{};
    // Marks the pairs whose link reached its temporary column in the first phase.
    std::array<bool, 64> moved{};
    LONG nextTemporary = firstTemporaryColumn;
    // The first-phase count includes old columns where no link was found; the second counts only
    // moved links.
    int firstPhase = 0;
    int secondPhase = 0;
    QString log;

    void addToLog(const QString& text) { log = (log + text).left(logLimit); }
    void logMove(LONG from, LONG to) { addToLog(QStringLiteral("%1 to %2;").arg(from).arg(to)); }
};

bool HyperlinkManager::columnExists(int list, int column) const
{
    return number(list, Prop::ColumnPresent, column) != 0;
}

// Flag 2 clears every snapshot first. Flags 1 or 2 always append an entry for each column. With
// neither flag, a column whose list and format text are already stored only updates that entry's
// column number. For example, if columns 2 and 5 share the same text, the entry ends up with
// column 5.
void HyperlinkManager::TrackListColumns(int list, std::optional<LONG> flags)
{
    if (!TRACKERQ) {
        return;
    }
    const LONG how = flags.value_or(0);
    if ((how & 2) != 0) {
        TRACKERQ->FreeQueueEntries();
    }
    for (int column = 1; column <= maxTrackedColumns && columnExists(list, column); ++column) {
        ColumnSnapshot& entry = TRACKERQ->buffer();
        entry.OLDFORMATCOL = property(list, Prop::ColumnFormat, column);
        entry.CONTROL = list;
        if ((how & 3) == 0 && TRACKERQ->GetQueueByKey(&ColumnSnapshot::CONTROL, &ColumnSnapshot::OLDFORMATCOL) == 0) {
            TRACKERQ->buffer().COLUMNNO = column;
            TRACKERQ->PutQueueEntry();
        } else {
            entry.COLUMNNO = column;
            TRACKERQ->AppendQueueEntry();
        }
    }
}

LONG HyperlinkManager::RemapListColumns(int list, const ColumnNumbers* oldColumns, const ColumnNumbers* newColumns)
{
    // Without the link queue or the snapshot queue there is nothing to remap, so the answer is 2.
    if (!ITEMQ || !TRACKERQ) {
        return 2;
    }
    Remap remap;
    // Pairs passed in by the caller are used as they are; otherwise the pairs are found by
    // comparing the columns with the snapshot.
    if (oldColumns && newColumns) {
        remap.OldColumns = *oldColumns;
        remap.NewColumns = *newColumns;
    } else {
        detectColumnMoves(list, remap);
    }
    for (LONG& old : remap.OldColumns) {
        // A nonzero old column up to 4096 that has no link in this list is cleared, so
        // moveLinkColumns skips its pair.
        if (old != 0 && old <= 4096 && findListLink(list, old) != 0) {
            old = 0;
        }
    }
    // The result is 0 when every first-phase move was completed, else 2.
    return moveLinkColumns(list, remap) ? 0 : 2;
}

// Pairs of the columns whose text differs from the snapshot's at their place: the old column is
// where the snapshot had that text. Texts are looked up among this list's entries only.
void HyperlinkManager::detectColumnMoves(int list, Remap& remap)
{
    std::size_t pair = 0;
    // The scan stops at the first missing column or at the first column that has no snapshot.
    for (int column = 1; columnExists(list, column); ++column) {
        TRACKERQ->buffer().CONTROL = list;
        TRACKERQ->buffer().COLUMNNO = column;
        if (TRACKERQ->GetQueueByKey(&ColumnSnapshot::CONTROL, &ColumnSnapshot::COLUMNNO) != 0) {
            break;
        }
        const QString present = property(list, Prop::ColumnFormat, column);
        // A column whose format text is unchanged has not moved.
        if (TRACKERQ->buffer().OLDFORMATCOL == present) {
            continue;
        }
        // The new column is written first; if the old text is not found, pair does not advance and
        // the next changed column overwrites this slot. Example: snapshot A,B,C at columns 1,2,3,
        // now B,A,C, gives the pairs (2,1) and (1,2) and the log "2 to 1;1 to 2;".
        remap.NewColumns[pair] = column;
        TRACKERQ->buffer().CONTROL = list;
        TRACKERQ->buffer().OLDFORMATCOL = present;
        if (TRACKERQ->GetQueueByKey(&ColumnSnapshot::CONTROL, &ColumnSnapshot::OLDFORMATCOL) == 0) {
            remap.OldColumns[pair] = TRACKERQ->buffer().COLUMNNO;
            remap.logMove(remap.OldColumns[pair], column);
            // Scanning stops once every pair slot is filled.
            if (++pair == remap.OldColumns.size()) {
                break;
            }
        }
    }
    remap.log = (QStringLiteral("Which Cols: ") + remap.log + QStringLiteral("\r\nTemp Change: ")).left(logLimit);
}

// Two phases: every moved link first goes to a temporary column of its own, so that links trading
// columns never share one. True when every pair of the first phase was moved in the second.
bool HyperlinkManager::moveLinkColumns(int list, Remap& remap)
{
    for (std::size_t i = 0; i < remap.OldColumns.size(); ++i) {
        const LONG old = remap.OldColumns[i];
        // Only old columns 1 to 4095 are moved; 0 marks an empty or dropped pair.
        if (old < 1 || old > 4095) {
            continue;
        }
        // With the pairs (2,1) and (1,2), the links go 2→1024 and 1→1025, then 1024→1 and 1025→2.
        // Moving 2→1 directly would leave two links on column 1.
        const LONG temporary = remap.nextTemporary++;
        remap.OldColumns[i] = temporary;
        ++remap.firstPhase;
        // findListLink leaves the found link in the buffer, and that entry is the one rewritten by
        // PutQueueEntry.
        if (findListLink(list, old) == 0) {
            remap.logMove(old, temporary);
            link().COLUMN = temporary;
            ITEMQ->PutQueueEntry();
            remap.moved[i] = true;
        } else {
            // No link was found for this pair, but firstPhase still counted it, so the final
            // comparison fails.
            remap.OldColumns[i] = 0;
        }
    }
    remap.addToLog(QStringLiteral("\r\nPerm Change: "));
    for (std::size_t i = 0; i < remap.OldColumns.size(); ++i) {
        if (remap.moved[i]) {
            remap.logMove(remap.OldColumns[i], remap.NewColumns[i]);
            logColumnStyle(list, remap, int(i));
            // The count grows even when logColumnStyle skips a pair whose destination is 0.
            ++remap.secondPhase;
        }
    }
    // Every link of this list has its control properties applied again after the moves.
    for (int position = 1; position <= ITEMQ->QueueCount(); ++position) {
        ITEMQ->GetQueueEntry(position);
        if (link().CONTROL == list) {
            SetControlProperties(list);
        }
    }
    // The /XPCheck switch shows the whole move log in a stop box.
    if (CommandLineSwitch(QStringLiteral("/XPCheck"))) {
        StopWithMessage(remap.log);
    }
    return remap.firstPhase == remap.secondPhase;
}

void HyperlinkManager::logColumnStyle(int list, Remap& remap, int pair)
{
    const LONG destination = remap.NewColumns[std::size_t(pair)];
    // The link is looked up at its temporary column; if it is not found there, or the pair has no
    // destination, it stays where it is.
    if (findListLink(list, remap.OldColumns[std::size_t(pair)]) != 0 || destination == 0) {
        return;
    }
    link().COLUMN = destination;
    ITEMQ->PutQueueEntry();
    DebugLog(QStringLiteral("Color(%1): %2 %3 Style: %4")
                 .arg(destination)
                 .arg(link().BRIGHT)
                 .arg(link().NORMAL)
                 .arg(link().STYLE));
}

int HyperlinkManager::findListLink(int list, LONG column)
{
    link().CONTROL = list;
    link().COLUMN = column;
    // Returns 0 when found and leaves the entry in the link buffer, which callers then read and
    // rewrite.
    return ITEMQ->GetQueueByKey(&LinkItem::CONTROL, &LinkItem::COLUMN);
}
