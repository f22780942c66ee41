/*
 * Stores list rows in one of three shapes, chosen by the factory that made them: cells packed into
 * blocks that lists can share, a subset that indexes another list's rows, or a queue snapshot
 * whose cells are formatted through the parsed list format as they are read. cell() and mark()
 * check the subset case first, then the formatter, and only then read the blocks. The single-row
 * edits (inserted, removed, replaced) all go through edited(). When both lists are plain blocks of
 * one width, it copies just the touched block; otherwise it rebuilds the list row by row. Each
 * edit records the base list's number and the edit in a short history, which editsSince() hands
 * back to a view. A block that another list still holds is not written to: openBlock() copies it
 * or starts a new one.
 */
#include "platform/runtime/listrows.h"

#include "platform/runtime/blockends.h"
#include "platform/runtime/listformat.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/queue.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Rows per block: an edit copies one block's cells; finding a row's block costs a search over
// rows / BlockRows ends.
constexpr int BlockRows = 1024;
// A list remembers this many edits, enough for a view that missed a few.
constexpr std::size_t KeptSteps = 8;

// Numbers start at 1 and every constructed list takes the next one. The counter is atomic, so
// lists made at the same time on different threads still get distinct numbers.
std::uint64_t nextId()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Lists this long read again are taken as changed: telling would format every row.
constexpr int LongestCompared = 4096;

} // namespace

// Every copy of a formatted list points to the same Formatter. entries is the queue snapshot and
// columns is the parsed format. pictures has one slot per column, null where a column has no
// picture, so a column index picks its formatter directly.
struct ListRows::Formatter
{
    std::shared_ptr<const QueueRows> entries;
    std::vector<ListColumn> columns;
    // True when any column takes an icon or a tree level. When it is false, mark() returns blank
    // marks without reading the queue.
    bool marked = false;
    // The model's and the owner's threads may read at once: the pictures keep what they formatted.
    std::mutex lock;
    std::vector<std::unique_ptr<PictureFormatter>> pictures;
    // A working buffer handed to every picture's format call. There is one per Formatter, so it is
    // touched only under lock.
    QString scratch;
};

// A column count below 1 becomes 1, so blockRows() and the modulo row checks never divide by zero.
ListRows::ListRows(int columns) : m_columns(std::max(1, columns)), m_id(nextId()) {}

ListRows ListRows::formatted(std::shared_ptr<const QueueRows> entries, const QString& format)
{
    auto formatter = std::make_shared<Formatter>();
    formatter->entries = std::move(entries);
    formatter->columns = ParseListFormat(format);
    for (const ListColumn& column : formatter->columns) {
        formatter->marked = formatter->marked || column.icon || column.tree;
        // A slot is pushed for every column, whether it has a picture or not, which keeps pictures
        // index-aligned with columns.
        formatter->pictures.push_back(column.picture.isEmpty() ? nullptr
                                                               : std::make_unique<PictureFormatter>(column.picture));
    }
    // A format that parses to no columns still gives a one-column list, and cell() then shows
    // field 1 of each entry.
    ListRows rows(int(std::max<std::size_t>(1, formatter->columns.size())));
    rows.m_marked = formatter->marked;
    rows.m_formatter = std::move(formatter);
    return rows;
}

void ListRows::madeFrom(const ListRows& before, const std::vector<Edit>& edits)
{
    // The history continues before's, so editsSince() can reach back past before to the lists it
    // was made from.
    m_history = before.m_history;
    std::uint64_t from = before.m_id;
    // The first edit is recorded as made on before. For example, two edits from list 5 record 5
    // and then a fresh number that no list carries, so editsSince(5) returns both edits.
    for (const Edit& edit : edits) {
        m_history.push_back({from, edit});
        from = nextId(); // the rows between two edits were never made
    }
    // The oldest steps are dropped first, so at most KeptSteps are kept. A view that is further
    // behind than that gets an empty answer from editsSince().
    while (m_history.size() > KeptSteps) {
        m_history.erase(m_history.begin());
    }
}

ListRows ListRows::fromTexts(const std::vector<QStringList>& rows, const std::vector<std::vector<ListCellMark>>& marks)
{
    // The widest row sets the column count, with a minimum of 1. QStringList::value() returns an
    // empty string past a shorter row's end, so short rows are padded with empty cells.
    int columns = 1;
    for (const QStringList& row : rows) {
        columns = std::max(columns, int(row.size()));
    }
    ListRows list(columns);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            // A row or cell that is missing from marks gets a blank mark.
            const bool marked = r < marks.size() && c < int(marks[r].size());
            list.addCell(rows[r].value(c), marked ? marks[r][std::size_t(c)] : ListCellMark{});
        }
    }
    return list;
}

ListRows ListRows::subset(std::shared_ptr<const ListRows> base, std::vector<int> places)
{
    // A null base gives an empty one-column list. Places must lie within base's rows, since they
    // are used unchecked.
    ListRows list(base ? base->columnCount() : 1);
    // A subset of a subset indexes the rows underneath directly.
    if (base && base->m_base) {
        for (int& place : places) {
            // For example, if base picks rows {4, 9} of its own base and places is {1}, the place
            // becomes 9. Lookups then stay one level deep however often a list is narrowed.
            place = base->m_places[std::size_t(place)];
        }
        base = base->m_base;
    }
    list.m_base = std::move(base);
    list.m_places = std::move(places);
    return list;
}

ListRows ListRows::inserted(const ListRows& base, int at, const ListRows& added)
{
    // A negative row inserts at the top, and a row past the end appends; for example, rowCount()+5
    // appends.
    return edited(base, {Edit::Inserted, std::clamp(at, 0, base.rowCount())}, &added);
}

ListRows ListRows::removed(const ListRows& base, int at)
{
    // An out-of-range row returns a copy of base, which keeps base's number and history, so a view
    // sees no edit.
    return at >= 0 && at < base.rowCount() ? edited(base, {Edit::Removed, at}, nullptr) : base;
}

ListRows ListRows::replaced(const ListRows& base, int at, const ListRows& changed)
{
    return at >= 0 && at < base.rowCount() ? edited(base, {Edit::Changed, at}, &changed) : base;
}

ListRows ListRows::edited(const ListRows& base, Edit edit, const ListRows* row)
{
    ListRows rows(base.m_columns);
    if (base.m_base || base.m_formatter || (row && row->m_columns != base.m_columns)) {
        // A narrowed list is made afresh: it holds only an index.
        rows.m_columns = std::max(base.m_columns, row ? row->m_columns : 1);
        // The new list takes the width of the wider of the two. Cells past a narrower list's last
        // column read as empty, because cell() returns empty outside its columns.
        const int end = base.rowCount();
        // r runs up to end inclusive so that an insert at end still finds its place. At edit.row
        // the new row goes first, followed by the base row unless that row is the one removed or
        // replaced.
        for (int r = 0; r <= end; ++r) {
            if (r == edit.row && row) {
                rows.addRows(*row, 0, 1);
            }
            if (r < end && !(r == edit.row && edit.kind != Edit::Inserted)) {
                rows.addRows(base, r, r + 1);
            }
        }
    } else {
        // The block pointers are copied, not the blocks themselves. editBlock() rebuilds only the
        // block holding edit.row, and every other block stays shared with base.
        rows.m_blocks = base.m_blocks;
        rows.m_blockEnds = base.m_blockEnds;
        rows.m_marked = base.m_marked || (row && row->hasMarks());
        // An empty base has no block, so openBlock() adds one for the insert to go into.
        if (rows.m_blocks.empty()) {
            rows.openBlock();
        }
        // A row past the last goes into the last block.
        const std::size_t index = std::min(LocateInBlocks(rows.m_blockEnds, edit.row).first, rows.m_blocks.size() - 1);
        // first is the row where the block starts. For example, with ends {1024, 1500}, row 1100
        // falls in block 1 with first 1024, so editBlock() gets place 76.
        const int first = index == 0 ? 0 : rows.m_blockEnds[index - 1];
        rows.editBlock(index, edit.row - first, row, edit.kind == Edit::Changed);
        // editBlock() may have split a block or dropped an emptied one, so the block ends are
        // rebuilt from scratch.
        rows.recount();
    }
    rows.m_history = base.m_history;
    // The step names base's number, so a view showing base can get this edit back from
    // editsSince().
    rows.m_history.push_back({base.m_id, edit});
    if (rows.m_history.size() > KeptSteps) {
        rows.m_history.erase(rows.m_history.begin());
    }
    return rows;
}

void ListRows::editBlock(std::size_t index, int at, const ListRows* added, bool replace)
{
    // old is only read, since it may still belong to base. The edited rows go into a new block,
    // which replaces this list's pointer.
    const Block& old = *m_blocks[index];
    auto block = std::make_shared<Block>();
    const int rows = blockRows(old);
    block->text.reserve(old.text.size() + 64);
    block->ends.reserve(old.ends.size() + std::size_t(m_columns));
    // Copies one row from a block whose rows are columns cells wide, cutting or padding it to
    // m_columns. For example, with m_columns 3, row 2 of a 2-column source reads cells 4 and 5 and
    // then adds an empty third cell.
    auto copyRow = [&](const Block& from, int row, int columns) {
        for (int column = 0; column < m_columns; ++column) {
            const std::size_t cell = std::size_t(row) * std::size_t(columns) + std::size_t(column);
            const bool inside = column < columns;
            const std::uint32_t start = !inside || cell == 0 ? 0 : from.ends[cell - 1];
            const QStringView text =
                inside ? QStringView(from.text).mid(start, from.ends[cell] - start) : QStringView();
            addCellTo(*block, text, inside && cell < from.marks.size() ? from.marks[cell] : ListCellMark{});
        }
    };
    // row runs up to rows inclusive, so at == rows inserts after the last row. A removal adds
    // nothing and skips row at; a replace adds the new row and skips the old one.
    for (int row = 0; row <= rows; ++row) {
        if (row == at && added && added->rowCount() > 0) {
            // Only added's first row is used.
            const auto [from, place] = added->locate(0);
            copyRow(*from, place, added->m_columns);
        }
        if (row < rows && !(row == at && (replace || !added))) {
            copyRow(old, row, m_columns);
        }
    }
    m_blocks[index] = std::move(block);
    // A block grown to twice its size is split, so that edits stay cheap.
    if (blockRows(*m_blocks[index]) >= 2 * BlockRows) {
        const Block whole = *m_blocks[index];
        auto front = std::make_shared<Block>();
        auto back = std::make_shared<Block>();
        // The split point is counted in cells: the first BlockRows rows go to front and the rest
        // go to back. For example, 2048 rows of 3 columns split at cell 3072 into 1024 rows each.
        const std::size_t split = std::size_t(BlockRows) * std::size_t(m_columns);
        for (std::size_t cell = 0; cell < whole.ends.size(); ++cell) {
            const std::uint32_t start = cell == 0 ? 0 : whole.ends[cell - 1];
            addCellTo(cell < split ? *front : *back, QStringView(whole.text).mid(start, whole.ends[cell] - start),
                      cell < whole.marks.size() ? whole.marks[cell] : ListCellMark{});
        }
        m_blocks[index] = std::move(front);
        m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(index) + 1, std::move(back));
    }
    // A block that a removal has emptied is dropped unless it is the list's only block, so no
    // empty block is left between others.
    if (blockRows(*m_blocks[index]) == 0 && m_blocks.size() > 1) {
        m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(index));
    }
}

void ListRows::recount()
{
    // The ends are cumulative; for example, blocks of 1024, 600 and 3 rows give 1024, 1624 and
    // 1627.
    m_blockEnds.clear();
    int end = 0;
    for (const auto& block : m_blocks) {
        end += blockRows(*block);
        m_blockEnds.push_back(end);
    }
}

std::vector<ListRows::Edit> ListRows::editsSince(std::uint64_t id) const
{
    // Numbers are unique, so at most one step starts from id, and the edits from there to the
    // newest are the ones to replay. When nothing matches, including when id is this list's own
    // number, no edits are returned.
    const auto step = std::find_if(m_history.begin(), m_history.end(), [id](const Step& s) { return s.from == id; });
    std::vector<Edit> edits;
    for (auto it = step; it != m_history.end(); ++it) {
        edits.push_back(it->edit);
    }
    return edits;
}

void ListRows::reserve(int rows, qsizetype characters)
{
    Block& block = openBlock();
    // Only the open block is sized, because at most BlockRows rows fit before another block
    // starts. Text is reserved in proportion: for example, 5000 rows of 100000 characters reserve
    // 1024 rows of ends and 100000 * 1024 / 5000 = 20480 characters.
    const int room = std::min(rows, BlockRows);
    block.ends.reserve(std::size_t(room) * std::size_t(m_columns));
    block.text.reserve(rows > 0 ? characters * room / rows : 0);
}

ListRows::Block& ListRows::openBlock()
{
    if (!m_blocks.empty()) {
        // A half row is a set of cells that does not yet fill a row. Its remaining cells must join
        // the same block so that no row spans two blocks.
        const bool halfRow = m_blocks.back()->ends.size() % std::size_t(m_columns) != 0;
        // A block shared with another list is never changed: a row half added there is finished in a
        // copy, a new row goes into a new block.
        if (m_blocks.back().use_count() == 1 && (halfRow || blockRows(*m_blocks.back()) < BlockRows)) {
            return *m_blocks.back();
        }
        if (halfRow) {
            // The copy holds the same cells and becomes this list's own, while the other list
            // keeps the original.
            m_blocks.back() = std::make_shared<Block>(*m_blocks.back());
            return *m_blocks.back();
        }
    }
    m_blocks.push_back(std::make_shared<Block>());
    // A new block holds no rows yet, so its end equals the previous end until addCell() counts a
    // finished row.
    m_blockEnds.push_back(m_blockEnds.empty() ? 0 : m_blockEnds.back());
    return *m_blocks.back();
}

void ListRows::addCellTo(Block& block, QStringView text, ListCellMark mark) const
{
    // ends holds cumulative offsets into text, so a cell's text lies between the previous end and
    // its own.
    block.text.append(text);
    block.ends.push_back(std::uint32_t(block.text.size()));
    // marks stays empty until the first non-blank mark arrives. It is then grown to give every
    // earlier cell a blank mark, and from then on each cell stores its own mark.
    if (mark != ListCellMark{} && block.marks.size() < block.ends.size()) {
        block.marks.resize(block.ends.size());
    }
    if (!block.marks.empty()) {
        block.marks.resize(block.ends.size());
        block.marks.back() = mark;
    }
}

void ListRows::addCell(QStringView text, ListCellMark mark)
{
    Block& block = openBlock();
    addCellTo(block, text, mark);
    m_marked = m_marked || mark != ListCellMark{};
    // The block end is updated only when a row is complete, so rowCount() never counts a
    // half-added row.
    if (block.ends.size() % std::size_t(m_columns) == 0) {
        m_blockEnds.back() = (m_blockEnds.size() > 1 ? m_blockEnds[m_blockEnds.size() - 2] : 0) + blockRows(block);
    }
}

void ListRows::addRows(const ListRows& more)
{
    addRows(more, 0, more.rowCount());
}

void ListRows::addRows(const ListRows& more, int first, int end)
{
    first = std::clamp(first, 0, more.rowCount());
    end = std::clamp(end, first, more.rowCount());
    // Sharing needs both lists to be plain blocks of the same width, with no half row here.
    // Without these, a shared block would start in the middle of a row.
    const bool whole = !more.m_base && !more.m_formatter && more.m_columns == m_columns && !m_base && !m_formatter &&
                       (m_blocks.empty() || m_blocks.back()->ends.size() % std::size_t(m_columns) == 0);
    int row = first;
    while (row < end) {
        // Whole blocks of the same shape are shared, not copied.
        if (whole) {
            const auto [index, at] = LocateInBlocks(more.m_blockEnds, row);
            // A block is shared only when row starts it and the block ends within the range. For
            // example, with more's ends {1024, 2048, 2500} and rows 1000 to 2100, rows 1000 to
            // 1023 are copied, block 1 is shared, and rows 2048 to 2099 are copied.
            if (at == 0 && more.m_blockEnds[index] <= end) {
                // An empty last block, left behind by reserve() or openBlock(), is dropped first
                // so that no empty block sits before the shared one.
                if (!m_blocks.empty() && blockRows(*m_blocks.back()) == 0) {
                    m_blocks.pop_back();
                    m_blockEnds.pop_back();
                }
                m_blocks.push_back(more.m_blocks[index]);
                m_blockEnds.push_back((m_blockEnds.empty() ? 0 : m_blockEnds.back()) +
                                      blockRows(*more.m_blocks[index]));
                m_marked = m_marked || more.m_marked;
                row = more.m_blockEnds[index];
                continue;
            }
        }
        for (int column = 0; column < m_columns; ++column) {
            addCell(more.cell(row, column), more.mark(row, column));
        }
        ++row;
    }
}

std::pair<const ListRows::Block*, int> ListRows::locate(int row) const
{
    const auto [index, at] = LocateInBlocks(m_blockEnds, row);
    return {m_blocks[index].get(), at};
}

int ListRows::rowCount() const
{
    // A formatted list has as many rows as the snapshot has entries and holds no blocks of its
    // own.
    if (m_formatter) {
        return m_formatter->entries ? m_formatter->entries->count() : 0;
    }
    return m_base ? int(m_places.size()) : (m_blockEnds.empty() ? 0 : m_blockEnds.back());
}

bool ListRows::hasMarks() const
{
    return m_base ? m_base->hasMarks() : m_marked;
}

QString ListRows::cell(int row, int column) const
{
    // This bounds check covers every shape, so a subset looks up a place only for rows that are in
    // range.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns) {
        return {};
    }
    if (m_base) {
        return m_base->cell(m_places[std::size_t(row)], column);
    }
    if (m_formatter) {
        Formatter& formatter = *m_formatter;
        if (formatter.columns.empty()) {
            // Queue fields are 1-based, hence row + 1. With no parsed columns, the single column
            // shows field 1.
            return formatter.entries->fieldText(row + 1, 1);
        }
        const QString value = formatter.entries->fieldText(row + 1, formatter.columns[std::size_t(column)].queueField);
        const std::unique_ptr<PictureFormatter>& picture = formatter.pictures[std::size_t(column)];
        if (!picture) {
            return value;
        }
        // Copies of this list share one Formatter, so the lock guards its pictures and scratch
        // buffer when several threads read at once.
        const std::lock_guard lock(formatter.lock);
        return picture->format(value, formatter.scratch).toString();
    }
    const auto [block, place] = locate(row);
    // Cells lie row by row. For example, with 3 columns, place 2 and column 1 give cell 7, whose
    // text runs from ends[6] to ends[7].
    const std::size_t at = std::size_t(place) * std::size_t(m_columns) + std::size_t(column);
    const std::uint32_t start = at == 0 ? 0 : block->ends[at - 1];
    return QStringView(block->text).mid(start, block->ends[at] - start).toString();
}

ListCellMark ListRows::mark(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns) {
        return {};
    }
    if (m_base) {
        return m_base->mark(m_places[std::size_t(row)], column);
    }
    if (m_formatter) {
        const Formatter& formatter = *m_formatter;
        // Columns past the parsed ones, such as the single column of an empty format, carry no
        // marks.
        if (!formatter.marked || std::size_t(column) >= formatter.columns.size()) {
            return {};
        }
        const ListColumn& shown = formatter.columns[std::size_t(column)];
        ListCellMark mark;
        if (shown.icon) {
            mark.icon = int(NumberFromText(formatter.entries->fieldText(row + 1, shown.iconField)));
        }
        if (shown.tree) {
            // Negative levels read as 0.
            mark.level = std::max(0, int(NumberFromText(formatter.entries->fieldText(row + 1, shown.treeField))));
        }
        return mark;
    }
    const auto [block, place] = locate(row);
    const std::size_t at = std::size_t(place) * std::size_t(m_columns) + std::size_t(column);
    // A block that never held a mark has an empty marks vector, so its cells read as blank.
    return at < block->marks.size() ? block->marks[at] : ListCellMark{};
}

QStringList ListRows::rowTexts(int row) const
{
    QStringList texts;
    for (int column = 0; column < m_columns; ++column) {
        texts << cell(row, column);
    }
    return texts;
}

bool ListRows::operator==(const ListRows& other) const
{
    // Two subsets of the same base are equal exactly when they pick the same places in the same
    // order.
    if (m_base && m_base == other.m_base) {
        return m_places == other.m_places;
    }
    // Copies of one formatted list share its Formatter, and with it the same snapshot and format.
    if (m_formatter && other.m_formatter && m_formatter == other.m_formatter) {
        return true;
    }
    if (m_columns != other.m_columns || rowCount() != other.rowCount() ||
        ((m_formatter || other.m_formatter) && rowCount() > LongestCompared)) {
        return false;
    }
    // Lists made one from the other share most of their blocks: only the others are compared.
    const bool sameBlocks = !m_base && !other.m_base && !m_formatter && !other.m_formatter && !m_blocks.empty() &&
                            m_blockEnds == other.m_blockEnds;
    for (int row = 0; row < rowCount(); ++row) {
        if (sameBlocks) {
            // upper_bound finds the block whose end lies past row. With identical block ends, the
            // same index holds the same rows in both lists.
            const std::size_t index =
                std::size_t(std::upper_bound(m_blockEnds.begin(), m_blockEnds.end(), row) - m_blockEnds.begin());
            if (m_blocks[index] == other.m_blocks[index]) {
                // A block held by both lists is skipped whole: row jumps to the block's last row,
                // and the loop's ++ moves on to the next block.
                row = m_blockEnds[index] - 1;
                continue;
            }
        }
        for (int column = 0; column < m_columns; ++column) {
            if (cell(row, column) != other.cell(row, column) || mark(row, column) != other.mark(row, column)) {
                return false;
            }
        }
    }
    return true;
}
