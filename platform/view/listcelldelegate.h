#pragma once
// Draws a list cell indented by the tree level the model gives it: the rows stay one flat list (their
// numbers are the queue's), only the cell's contents move right.

#include <QStyledItemDelegate>

class ListCellDelegate : public QStyledItemDelegate
{
public:
    static constexpr int LevelRole = Qt::UserRole + 1; // int: the cell's tree level, 0 at the left edge

    explicit ListCellDelegate(int indentPixels, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Pixels the cell's contents lie right of its left edge.
    int indentOf(const QModelIndex& index) const;

private:
    int m_indent;
};
