/*
 * Presents a FlatListView to assistive technology as a table whose children are ListCellAccessible
 * objects. cellOf creates each cell lazily, registers it with QAccessible (whose registry owns it)
 * and caches its id in m_cells under (row, column); row -1 stands for a column header. Child
 * indices run row by row with the header row first while it shows, so child, indexOfChild and
 * childIndex must share one formula. Cells hold only their position, so modelChange and the
 * destructor discard every cached cell.
 */
#include "platform/view/listaccessible.h"

#include "platform/view/flatlistview.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

namespace {

// One cell of the list, or the header of a column (row -1).
class ListCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // The QPointer turns null once the list is destroyed, and every query checks that first.
    ListCellAccessible(FlatListView* list, int row, int column) : m_list(list), m_row(row), m_column(column) {}

    int row() const { return m_row; }
    int column() const { return m_column; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only body cells offer the table-cell interface; header cells (row -1) do not.
        return type == QAccessible::TableCellInterface && m_row >= 0 ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                     : nullptr;
    }
    bool isValid() const override
    {
        // Row -1 always passes the row test. Other cells become invalid when the model shrinks
        // below their position.
        return m_list && m_list->model() && m_column < m_list->model()->columnCount() &&
               m_row < m_list->model()->rowCount();
    }
    // Cells are not QObjects, so there is no object to report.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    // Name and Value both give the shown text, trimmed. A header takes the model's horizontal
    // header data for the column.
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) {
            return {};
        }
        const QAbstractItemModel* model = m_list->model();
        const QVariant shown = m_row < 0 ? model->headerData(m_column, Qt::Horizontal) : item().data();
        return shown.toString().trimmed();
    }
    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        // A header section is placed in the header's viewport, which scrolls with the list, and is
        // then mapped to global coordinates.
        if (m_row < 0) {
            const QHeaderView* header = m_list->horizontalHeader();
            const QRect section(header->sectionViewportPosition(m_column), 0, header->sectionSize(m_column),
                                header->height());
            return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
        }
        const QRect cell = cellRect();
        return QRect(m_list->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect shown = m_row < 0 ? m_list->horizontalHeader()->rect() : m_list->viewport()->rect();
        const QRect place = m_row < 0 ? QRect() : cellRect();
        // A header is invisible only while the header is hidden. A cell is invisible when it is
        // scrolled out of the viewport.
        state.invisible = m_row < 0 ? m_list->horizontalHeader()->isHidden() : !shown.intersects(place);
        if (m_row >= 0) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
            // Every column of the current row counts as focused, because focus belongs to the
            // whole row.
            state.focused = m_list->hasFocus() && m_list->currentIndex().row() == m_row;
        }
        return state;
    }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        // Goes through the table so that the header cell is the same cached object that child()
        // returns.
        auto* list = static_cast<ListAccessible*>(table());
        QAccessibleInterface* header =
            list && !m_list->horizontalHeader()->isHidden() ? list->cellOf(-1, m_column) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    bool isSelected() const override
    {
        return isValid() && m_list->selectionModel() && m_list->selectionModel()->isSelected(item());
    }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QModelIndex item() const
    {
        const QAbstractItemModel* model = m_list ? m_list->model() : nullptr;
        return model ? model->index(m_row, m_column) : QModelIndex();
    }
    // Where the cell lies in the list's viewport; empty once the list is gone.
    QRect cellRect() const
    {
        const FlatListView* list = m_list.data();
        return list ? list->visualRect(item()) : QRect();
    }

    QPointer<FlatListView> m_list;
    int m_row;
    int m_column;
};

} // namespace

ListAccessible::ListAccessible(FlatListView* list) : QAccessibleWidget(list, QAccessible::Table) {}

ListAccessible::~ListAccessible()
{
    // Cells outlive this table in QAccessible's registry unless they are deleted here.
    forgetCells();
}

FlatListView* ListAccessible::list() const
{
    return static_cast<FlatListView*>(widget());
}

bool ListAccessible::headerShown() const
{
    return !list()->horizontalHeader()->isHidden();
}

int ListAccessible::childIndex(const FlatListView& list, const QModelIndex& item)
{
    const int header = list.horizontalHeader()->isHidden() ? 0 : 1;
    // For example, with 3 columns and the header shown, row 2, column 1 is (2 + 1) * 3 + 1 = 10.
    return item.isValid() ? (item.row() + header) * list.model()->columnCount() + item.column() : -1;
}

void* ListAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

int ListAccessible::columnCount() const
{
    return list()->model() ? list()->model()->columnCount() : 0;
}

int ListAccessible::rowCount() const
{
    return list()->model() ? list()->model()->rowCount() : 0;
}

int ListAccessible::childCount() const
{
    return (rowCount() + (headerShown() ? 1 : 0)) * columnCount();
}

QAccessibleInterface* ListAccessible::cellOf(int row, int column) const
{
    if (column < 0 || column >= columnCount() || row < -1 || row >= rowCount()) {
        return nullptr;
    }
    const QPair<int, int> at(row, column);
    // A cached id whose interface has already left the registry is ignored, and a new cell is made
    // in its place.
    if (const auto known = m_cells.constFind(at); known != m_cells.constEnd()) {
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(known.value())) {
            return cell;
        }
    }
    auto* cell = new ListCellAccessible(list(), row, column);
    m_cells.insert(at, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* ListAccessible::child(int index) const
{
    const int columns = columnCount();
    if (index < 0 || columns == 0) {
        return nullptr;
    }
    // This inverts childIndex. For child 10 with 3 columns and the header shown, row is 10 / 3 - 1
    // = 2 and column is 10 % 3 = 1.
    const int row = index / columns - (headerShown() ? 1 : 0);
    return cellOf(row, index % columns);
}

int ListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const ListCellAccessible*>(child);
    // The parent check rejects cells that belong to another list's table.
    if (!cell || child->parent() != this) {
        return -1;
    }
    return (cell->row() + (headerShown() ? 1 : 0)) * columnCount() + cell->column();
}

QAccessibleInterface* ListAccessible::childAt(int x, int y) const
{
    const QPoint global(x, y);
    const QHeaderView* header = list()->horizontalHeader();
    // A point past the last section gives logical index -1, which cellOf turns into nullptr.
    if (headerShown() && header->rect().contains(header->mapFromGlobal(global))) {
        return cellOf(-1, header->logicalIndexAt(header->viewport()->mapFromGlobal(global)));
    }
    const QModelIndex item = list()->indexAt(list()->viewport()->mapFromGlobal(global));
    return item.isValid() ? cellOf(item.row(), item.column()) : nullptr;
}

QAccessibleInterface* ListAccessible::focusChild() const
{
    const QModelIndex current = list()->currentIndex();
    // No cell has focus while the list itself lacks it.
    return list()->hasFocus() && current.isValid() ? cellOf(current.row(), current.column()) : nullptr;
}

QAccessibleInterface* ListAccessible::cellAt(int row, int column) const
{
    // Header cells are reachable through child() and columnHeaderCells, not as table cells.
    return row >= 0 ? cellOf(row, column) : nullptr;
}

QString ListAccessible::columnDescription(int column) const
{
    return list()->model() ? list()->model()->headerData(column, Qt::Horizontal).toString().trimmed() : QString();
}

QList<int> ListAccessible::selectedRows() const
{
    QList<int> rows;
    if (const QItemSelectionModel* selection = list()->selectionModel()) {
        for (const QModelIndex& item : selection->selectedRows()) {
            rows.append(item.row());
        }
    }
    return rows;
}

int ListAccessible::selectedRowCount() const
{
    return int(selectedRows().size());
}

QList<QAccessibleInterface*> ListAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows()) {
        // Every column of each selected row counts, consistent with selectedCellCount.
        for (int column = 0; column < columnCount(); ++column) {
            cells.append(cellOf(row, column));
        }
    }
    return cells;
}

int ListAccessible::selectedCellCount() const
{
    return selectedRowCount() * columnCount();
}

bool ListAccessible::isRowSelected(int row) const
{
    return selectedRows().contains(row);
}

// A row is chosen as a click chooses it: the program hears of it.
bool ListAccessible::selectRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    // Moving the current index to column 0 selects the row through the list's usual path.
    list()->setCurrentIndex(list()->model()->index(row, 0));
    return true;
}

// The list always keeps its one chosen row.
bool ListAccessible::unselectRow(int)
{
    return false;
}

// Rows and columns moved: a cell known by its place may now show another entry, or none.
void ListAccessible::modelChange(QAccessibleTableModelChangeEvent*)
{
    forgetCells();
}

void ListAccessible::forgetCells()
{
    // The ids are taken and the hash is emptied before anything is deleted. Ids no longer in the
    // registry are skipped.
    const QList<QAccessible::Id> ids = m_cells.values();
    m_cells.clear();
    for (const QAccessible::Id id : ids) {
        if (QAccessible::accessibleInterface(id)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
}
