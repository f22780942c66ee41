#include "platform/runtime/listrows.h"

#include <algorithm>

ListRows::ListRows(int columns) : m_columns(std::max(1, columns)) {}

ListRows ListRows::fromTexts(const std::vector<QStringList>& rows, const std::vector<std::vector<ListCellMark>>& marks)
{
    int columns = 1;
    for (const QStringList& row : rows) {
        columns = std::max(columns, int(row.size()));
    }
    ListRows list(columns);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const bool marked = r < marks.size() && c < int(marks[r].size());
            list.addCell(rows[r].value(c), marked ? marks[r][std::size_t(c)] : ListCellMark{});
        }
    }
    return list;
}

ListRows ListRows::subset(std::shared_ptr<const ListRows> base, std::vector<int> places)
{
    ListRows list(base ? base->columnCount() : 1);
    // A subset of a subset indexes the rows underneath directly.
    if (base && base->m_base) {
        for (int& place : places) {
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
    // A long list costs three copies of its buffers, not its formatting again.
    ListRows rows(std::max(base.m_columns, added.m_columns));
    at = std::clamp(at, 0, base.rowCount());
    rows.addRows(base, 0, at);
    rows.addRows(added);
    rows.addRows(base, at, base.rowCount());
    return rows;
}

void ListRows::reserve(int rows, qsizetype characters)
{
    m_ends.reserve(std::size_t(rows) * std::size_t(m_columns));
    m_text.reserve(characters);
}

void ListRows::addCell(QStringView text, ListCellMark mark)
{
    m_text.append(text);
    m_ends.push_back(std::uint32_t(m_text.size()));
    if (mark != ListCellMark{} && m_marks.size() < m_ends.size()) {
        m_marks.resize(m_ends.size());
    }
    if (!m_marks.empty()) {
        m_marks.resize(m_ends.size());
        m_marks.back() = mark;
    }
}

void ListRows::addRows(const ListRows& more, int first, int end)
{
    first = std::clamp(first, 0, more.rowCount());
    end = std::clamp(end, first, more.rowCount());
    if (more.m_base || more.m_columns != m_columns) {
        for (int row = first; row < end; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                addCell(more.cell(row, column), more.mark(row, column));
            }
        }
        return;
    }
    const std::size_t firstCell = std::size_t(first) * std::size_t(m_columns);
    const std::size_t endCell = std::size_t(end) * std::size_t(m_columns);
    const std::uint32_t textStart = firstCell == 0 ? 0 : more.m_ends[firstCell - 1];
    const std::uint32_t textEnd = endCell == 0 ? 0 : more.m_ends[endCell - 1];
    const std::size_t cells = m_ends.size();
    const auto offset = std::uint32_t(m_text.size()) - textStart;
    m_text.append(QStringView(more.m_text).sliced(textStart, textEnd - textStart));
    m_ends.reserve(cells + (endCell - firstCell));
    for (std::size_t cell = firstCell; cell < endCell; ++cell) {
        m_ends.push_back(more.m_ends[cell] + offset);
    }
    if (!m_marks.empty() || !more.m_marks.empty()) {
        m_marks.resize(cells);
        for (std::size_t cell = firstCell; cell < endCell; ++cell) {
            m_marks.push_back(cell < more.m_marks.size() ? more.m_marks[cell] : ListCellMark{});
        }
    }
}

int ListRows::rowCount() const
{
    return m_base ? int(m_places.size()) : int(m_ends.size() / std::size_t(m_columns));
}

bool ListRows::hasMarks() const
{
    return m_base ? m_base->hasMarks() : !m_marks.empty();
}

QStringView ListRows::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns) {
        return {};
    }
    if (m_base) {
        return m_base->cell(m_places[std::size_t(row)], column);
    }
    const std::size_t at = std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
    const std::uint32_t start = at == 0 ? 0 : m_ends[at - 1];
    return QStringView(m_text).mid(start, m_ends[at] - start);
}

ListCellMark ListRows::mark(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns) {
        return {};
    }
    if (m_base) {
        return m_base->mark(m_places[std::size_t(row)], column);
    }
    const std::size_t at = std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
    return at < m_marks.size() ? m_marks[at] : ListCellMark{};
}

QStringList ListRows::rowTexts(int row) const
{
    QStringList texts;
    for (int column = 0; column < m_columns; ++column) {
        texts << cell(row, column).toString();
    }
    return texts;
}

bool ListRows::operator==(const ListRows& other) const
{
    if (!m_base && !other.m_base) {
        return m_columns == other.m_columns && m_text == other.m_text && m_ends == other.m_ends &&
               (m_marks == other.m_marks || (!hasMarks() && !other.hasMarks()));
    }
    if (m_base == other.m_base) {
        return m_places == other.m_places;
    }
    if (m_columns != other.m_columns || rowCount() != other.rowCount()) {
        return false;
    }
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < m_columns; ++column) {
            if (cell(row, column) != other.cell(row, column) || mark(row, column) != other.mark(row, column)) {
                return false;
            }
        }
    }
    return true;
}
