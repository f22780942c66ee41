#pragma once
// A list's rows in columns, shown as one flat list: a table with the looks and keys of a plain list (no
// grid, no row numbers, the whole row highlighted and framed when it has the focus). All its rows are one
// height, so an added, removed or changed row costs the same at a million rows as at ten, where a tree
// view would lay out every row again.

#include <QTableView>
#include <vector>

class ListRowsModel;

class FlatListView : public QTableView
{
public:
    explicit FlatListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    ListRowsModel* rows() const;

    void setHeaderHidden(bool hidden);
    // The columns' designed widths in pixels. They are shown as designed where the list is wide enough;
    // in a narrower list the columns before the last give up room (see FitColumnWidths), again at each
    // change of the list's width. The last column takes whatever room is left over.
    void setDesignedColumnWidths(std::vector<int> widths);
    // Where a column starts, in pixels from the list's left, as designed: the program finds its columns
    // there, whatever the list shows.
    int designedColumnPosition(int column) const;
    int designedColumnWidth(int column) const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A screen reader hears of the focused and chosen rows by their places among the list's cells.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    // The height of a row of one line in the columns' fonts, with room for an icon where the rows have
    // icons. It is fitted before new rows arrive, so the rows are laid out once.
    void fitRowHeight();
    void paintFocusedRow();
    void fitColumns();
    int lastColumnNeed() const;

    std::vector<int> m_designedWidths;
};
