#pragma once
// The rows a list shows, as its columns format them. A list of a queue formats a row only when it is
// read, from a snapshot that shares the queue's entries: a long list costs what its queue does, and
// only the rows a person sees are ever formatted. Rows given as texts lie in blocks of rows, each
// block one buffer, and a list made from another by one row inserted, changed or removed shares every
// other block with it. A narrowed list is an index over the rows of another, so narrowing copies no
// text. Shared read-only between the model and the view.

#include "platform/runtime/rowedit.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

// What a list cell shows beside its text: an icon (a number into the list's IconList, 0: none) and the
// tree level the row is indented by.
class QueueRows;

struct ListCellMark
{
    int icon = 0;
    int level = 0;
    bool operator==(const ListCellMark&) const = default;
};

class ListRows
{
public:
    // How a list was made from the one before it: one row (0-based) inserted, removed or changed, so
    // that a view showing the one before tells just that row instead of showing every row anew.
    using Edit = RowEdit;

    explicit ListRows(int columns = 1);
    // The entries of a queue as the list's format shows them, each row formatted when it is read.
    static ListRows formatted(std::shared_ptr<const QueueRows> entries, const QString& format);
    // Rows given as one text per column; marks may be empty when no cell carries any.
    static ListRows fromTexts(const std::vector<QStringList>& rows,
                              const std::vector<std::vector<ListCellMark>>& marks = {});
    // The rows of base at these 0-based places, in this order.
    static ListRows subset(std::shared_ptr<const ListRows> base, std::vector<int> places);
    // The rows of base with the one row of added before its 0-based row at (past the last: at the end).
    static ListRows inserted(const ListRows& base, int at, const ListRows& added);
    // The rows of base without its 0-based row at.
    static ListRows removed(const ListRows& base, int at);
    // The rows of base with its 0-based row at replaced by the one row of changed.
    static ListRows replaced(const ListRows& base, int at, const ListRows& changed);

    // Building, row by row: columnCount() cells make a row.
    void reserve(int rows, qsizetype characters);
    void addCell(QStringView text, ListCellMark mark = {});
    // Adds the rows first to end (0-based, end excluded) of more after these; all of them.
    void addRows(const ListRows& more, int first, int end);
    void addRows(const ListRows& more);

    int rowCount() const;
    int columnCount() const { return m_columns; }
    bool hasMarks() const;
    // 0-based; empty (a blank mark) outside the rows and columns.
    QString cell(int row, int column) const;
    ListCellMark mark(int row, int column) const;
    QStringList rowTexts(int row) const;

    // Which rows these are: every list made has a number of its own (a copy shows the same rows).
    std::uint64_t id() const { return m_id; }
    // The edits that made these rows of the list numbered id, in order; empty when these were not
    // made from it by single-row edits.
    std::vector<Edit> editsSince(std::uint64_t id) const;
    // These rows were made from before by the edits, in order: a view showing before follows them.
    void madeFrom(const ListRows& before, const std::vector<Edit>& edits);

    bool operator==(const ListRows& other) const;

private:
    struct Formatter;
    struct Block
    {
        QString text;
        std::vector<std::uint32_t> ends; // where each cell's text ends in text, row by row
        std::vector<ListCellMark> marks; // one per cell once any cell has a mark
    };
    // An edit and the number of the list it was made on.
    struct Step
    {
        std::uint64_t from = 0;
        Edit edit;
    };

    // The block that holds the 0-based row, and the row's place in it.
    std::pair<const Block*, int> locate(int row) const;
    // The block being filled, made this list's own.
    Block& openBlock();
    void addCellTo(Block& block, QStringView text, ListCellMark mark) const;
    int blockRows(const Block& block) const { return int(block.ends.size() / std::size_t(m_columns)); }
    // The block at index with its rows edited: added's row inserted before, or put over, the block's row
    // at (replace), or that row removed (added null).
    void editBlock(std::size_t index, int at, const ListRows* added, bool replace);
    void recount();
    static ListRows edited(const ListRows& base, Edit edit, const ListRows* row);

    int m_columns;
    std::vector<std::shared_ptr<Block>> m_blocks; // shared with the lists made from these: never changed
    std::vector<int> m_blockEnds;                 // the row after each block's last
    bool m_marked = false;
    std::shared_ptr<Formatter> m_formatter; // a queue's rows, formatted as they are read
    std::shared_ptr<const ListRows> m_base;
    std::vector<int> m_places;
    std::uint64_t m_id;
    std::vector<Step> m_history; // the last few edits that led to these rows
};
