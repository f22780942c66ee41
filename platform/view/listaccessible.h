#pragma once
// A flat list as a screen reader reads it: a table of its columns' headers (while they show) and its
// cells, row by row. Its rows have no headers (the list hides the header that places them), so no
// empty row header goes before each row and no unnamed corner before the first.

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

class FlatListView;
class QModelIndex;

class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit ListAccessible(FlatListView* list);
    ~ListAccessible() override;

    // The child that shows the item, as the list's focus and selection events name it.
    static int childIndex(const FlatListView& list, const QModelIndex& item);

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // A column's header: row -1.
    QAccessibleInterface* cellOf(int row, int column) const;

private:
    FlatListView* list() const;
    bool headerShown() const;
    void forgetCells();

    mutable QHash<QPair<int, int>, QAccessible::Id> m_cells;
};
