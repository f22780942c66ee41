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
    const int columns = std::max(base.m_columns, added.m_columns);
    ListRows rows(columns);
    at = std::clamp(at, 0, base.rowCount());
    if (base.m_base || added.m_base || base.m_columns != added.m_columns) {
        // Not the rows a queue is formatted into: cell by cell.
        auto copy = [&rows, columns](const ListRows& from, int first, int end) {
            for (int row = first; row < end; ++row) {
                for (int column = 0; column < columns; ++column) {
                    rows.addCell(from.cell(row, column), from.mark(row, column));
                }
            }
        };
        copy(base, 0, at);
        copy(added, 0, added.rowCount());
        copy(base, at, base.rowCount());
        return rows;
    }
    // One buffer copied around the new cells: a long list costs a copy, not its formatting again.
    const std::size_t cellsBefore = std::size_t(at) * std::size_t(columns);
    const std::uint32_t textBefore = cellsBefore == 0 ? 0 : base.m_ends[cellsBefore - 1];
    const auto addedText = std::uint32_t(added.m_text.size());
    rows.m_text.reserve(base.m_text.size() + added.m_text.size());
    rows.m_text.append(QStringView(base.m_text).first(textBefore));
    rows.m_text.append(added.m_text);
    rows.m_text.append(QStringView(base.m_text).sliced(textBefore));
    rows.m_ends.reserve(base.m_ends.size() + added.m_ends.size());
    rows.m_ends.assign(base.m_ends.begin(), base.m_ends.begin() + std::ptrdiff_t(cellsBefore));
    for (const std::uint32_t end : added.m_ends) {
        rows.m_ends.push_back(textBefore + end);
    }
    for (auto end = base.m_ends.begin() + std::ptrdiff_t(cellsBefore); end != base.m_ends.end(); ++end) {
        rows.m_ends.push_back(*end + addedText);
    }
    if (base.hasMarks() || added.hasMarks()) {
        auto marksOf = [](const ListRows& from) {
            std::vector<ListCellMark> marks = from.m_marks;
            marks.resize(from.m_ends.size());
            return marks;
        };
        const std::vector<ListCellMark> before = marksOf(base);
        const std::vector<ListCellMark> middle = marksOf(added);
        rows.m_marks.assign(before.begin(), before.begin() + std::ptrdiff_t(cellsBefore));
        rows.m_marks.insert(rows.m_marks.end(), middle.begin(), middle.end());
        rows.m_marks.insert(rows.m_marks.end(), before.begin() + std::ptrdiff_t(cellsBefore), before.end());
    }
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

void ListRows::addRows(const ListRows& more)
{
    if (more.m_base || more.m_columns != m_columns) {
        for (int row = 0; row < more.rowCount(); ++row) {
            for (int column = 0; column < m_columns; ++column) {
                addCell(more.cell(row, column), more.mark(row, column));
            }
        }
        return;
    }
    const auto offset = std::uint32_t(m_text.size());
    const std::size_t cells = m_ends.size();
    m_text.append(more.m_text);
    m_ends.reserve(cells + more.m_ends.size());
    for (const std::uint32_t end : more.m_ends) {
        m_ends.push_back(offset + end);
    }
    if (!m_marks.empty() || !more.m_marks.empty()) {
        m_marks.resize(cells);
        m_marks.insert(m_marks.end(), more.m_marks.begin(), more.m_marks.end());
        m_marks.resize(m_ends.size());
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
