#pragma once
// The rows a list shows, as its columns format them. Every cell's text lies in one buffer, so that a
// long list costs a few allocations instead of one per cell; a narrowed list is an index over the rows
// of another, so narrowing copies no text. Shared read-only between the model and the view.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

// What a list cell shows beside its text: an icon (a number into the list's IconList, 0: none) and the
// tree level the row is indented by.
struct ListCellMark
{
    int icon = 0;
    int level = 0;
    bool operator==(const ListCellMark&) const = default;
};

class ListRows
{
public:
    explicit ListRows(int columns = 1);
    // Rows given as one text per column; marks may be empty when no cell carries any.
    static ListRows fromTexts(const std::vector<QStringList>& rows,
                              const std::vector<std::vector<ListCellMark>>& marks = {});
    // The rows of base at these 0-based places, in this order.
    static ListRows subset(std::shared_ptr<const ListRows> base, std::vector<int> places);
    // The rows of base with the rows of added before its 0-based row at (past the last: at the end).
    static ListRows inserted(const ListRows& base, int at, const ListRows& added);

    // Building, row by row: columnCount() cells make a row.
    void reserve(int rows, qsizetype characters);
    void addCell(QStringView text, ListCellMark mark = {});
    // Adds the rows first to end (0-based, end excluded) of more after these; all of them.
    void addRows(const ListRows& more, int first, int end);
    void addRows(const ListRows& more) { addRows(more, 0, more.rowCount()); }

    int rowCount() const;
    int columnCount() const { return m_columns; }
    bool hasMarks() const;
    // 0-based; empty (a blank mark) outside the rows and columns.
    QStringView cell(int row, int column) const;
    ListCellMark mark(int row, int column) const;
    QStringList rowTexts(int row) const;

    bool operator==(const ListRows& other) const;

private:
    int m_columns;
    QString m_text;
    std::vector<std::uint32_t> m_ends; // where each cell's text ends in m_text, row by row
    std::vector<ListCellMark> m_marks; // one per cell once any cell has a mark
    std::shared_ptr<const ListRows> m_base;
    std::vector<int> m_places;
};
