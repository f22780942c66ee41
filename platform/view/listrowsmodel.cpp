/*
 * Serves shared ListRows to Qt views as a flat table with at least one column. setRows compares
 * the old and new rows through editsSince and reports a single insert, removal, change or move
 * when it can, falling back to a reset otherwise. m_rows is always swapped between the matching
 * begin and end calls, so views see the old count before and the new one after. Icons are looked
 * up by number through m_iconSource and cached in m_icons until the source changes or forgetIcons
 * clears them.
 */
#include "platform/view/listrowsmodel.h"

#include "platform/view/listcelldelegate.h"

#include <algorithm>

ListRowsModel::ListRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListRowsModel::setRows(std::shared_ptr<const ListRows> rows)
{
    // The same shared rows set again change nothing.
    if (rows == m_rows) {
        return;
    }
    using Edit = ListRows::Edit;
    // Edits are known only when both old and new rows exist. Any other count, zero included, ends
    // in a reset.
    const std::vector<Edit> edits = m_rows && rows ? rows->editsSince(m_rows->id()) : std::vector<Edit>();
    if (edits.size() == 1) {
        const Edit& edit = edits.front();
        const int column = columnCount() - 1;
        switch (edit.kind) {
        case Edit::Inserted:
            beginInsertRows({}, edit.row, edit.row);
            m_rows = std::move(rows);
            endInsertRows();
            return;
        case Edit::Removed:
            beginRemoveRows({}, edit.row, edit.row);
            m_rows = std::move(rows);
            endRemoveRows();
            return;
        case Edit::Changed:
            m_rows = std::move(rows);
            emit dataChanged(index(edit.row, 0), index(edit.row, column));
            return;
        }
    }
    // A row taken out and put back elsewhere (a change that moved it) moves.
    if (edits.size() == 2 && edits[0].kind == Edit::Removed && edits[1].kind == Edit::Inserted) {
        const int from = edits[0].row;
        const int to = edits[1].row;
        if (from != to) {
            // Qt's destination counts rows before the removal. A row moved from 2 to 5 goes before
            // old row 6; one moved from 5 to 2 goes before old row 2.
            beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        }
        m_rows = std::move(rows);
        if (from != to) {
            endMoveRows();
        }
        // The moved row's contents may also differ, so the row is refreshed in every case.
        emit dataChanged(index(to, 0), index(to, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ListRowsModel::setColumns(std::vector<Column> columns)
{
    if (columns == m_columns) {
        return;
    }
    const int before = columnCount();
    // An empty column list still counts as one column, so changing from 0 columns to 1 causes no
    // reset.
    const int after = std::max<int>(1, int(columns.size()));
    if (before != after) {
        beginResetModel();
    }
    m_columns = std::move(columns);
    if (before != after) {
        endResetModel();
        return;
    }
    // With an unchanged count, every header and cell is refreshed instead, because fonts,
    // alignments or colours may have changed.
    emit headerDataChanged(Qt::Horizontal, 0, after - 1);
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, after - 1));
    }
}

QFont ListRowsModel::columnFont(int column) const
{
    // The cast makes a negative column huge, so it fails the size test and gets the default font.
    return std::size_t(column) < m_columns.size() ? m_columns[std::size_t(column)].font : QFont();
}

void ListRowsModel::setIconSource(std::function<QIcon(int)> source)
{
    m_iconSource = std::move(source);
    // Cached icons came from the old source, so they are dropped.
    m_icons.clear();
}

QModelIndex ListRowsModel::index(int row, int column, const QModelIndex& parent) const
{
    const int rows = parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
    const int columns = std::max<int>(1, int(m_columns.size()));
    // Index checks are done here rather than through hasIndex, so out-of-range or child requests
    // get an invalid index.
    return row >= 0 && row < rows && column >= 0 && column < columns ? createIndex(row, column) : QModelIndex();
}

Qt::ItemFlags ListRowsModel::flags(const QModelIndex& index) const
{
    // Indexes from other models get no flags.
    if (!index.isValid() || index.model() != this) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

int ListRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rows ? 0 : m_rows->rowCount();
}

int ListRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max<int>(1, int(m_columns.size()));
}

QIcon ListRowsModel::icon(int number) const
{
    auto it = m_icons.find(number);
    if (it == m_icons.end()) {
        // A missing source caches a null icon for the number too.
        it = m_icons.emplace(number, m_iconSource ? m_iconSource(number) : QIcon()).first;
    }
    return it->second;
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const
{
    if (!m_rows || !index.isValid() || index.row() >= m_rows->rowCount()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    const Column* look = std::size_t(column) < m_columns.size() ? &m_columns[std::size_t(column)] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return m_rows->cell(row, column);
    case Qt::DecorationRole: {
        // Icon number 0 means no icon. Without marks, no cell has one.
        const int number = m_rows->hasMarks() ? m_rows->mark(row, column).icon : 0;
        return number > 0 ? QVariant(icon(number)) : QVariant();
    }
    case ListCellDelegate::LevelRole:
        // This value feeds ListCellDelegate's indent.
        return m_rows->hasMarks() ? m_rows->mark(row, column).level : 0;
    case Qt::TextAlignmentRole:
        return look ? QVariant(int(look->alignment | Qt::AlignVCenter)) : QVariant();
    case Qt::ToolTipRole:
        return look && !look->tip.isEmpty() ? QVariant(look->tip) : QVariant();
    case Qt::FontRole:
        return look ? QVariant(look->font) : QVariant();
    case Qt::ForegroundRole:
        // An invalid colour gives no value, so the view keeps its own text colour.
        return look && look->color.isValid() ? QVariant(look->color) : QVariant();
    default:
        return {};
    }
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || std::size_t(section) >= m_columns.size()) {
        // Outside the set columns, only horizontal section 0 answers, with an empty title. With no
        // columns set, that is the one plain column that columnCount reports.
        return role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0 ? QVariant(QString())
                                                                                        : QVariant();
    }
    const Column& column = m_columns[std::size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.header;
    case Qt::TextAlignmentRole:
        return int(column.headerAlignment | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return column.tip.isEmpty() ? QVariant() : QVariant(column.tip);
    default:
        return {};
    }
}
