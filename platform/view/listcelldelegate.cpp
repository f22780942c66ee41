/*
 * Paints list cells whose contents are shifted right by LevelRole times a fixed pixel indent,
 * while the cell's background still fills the whole rect. sizeHint adds the same indent, so
 * columns widen for deeper rows.
 */
#include "platform/view/listcelldelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

ListCellDelegate::ListCellDelegate(int indentPixels, QObject* parent)
    : QStyledItemDelegate(parent), m_indent(indentPixels)
{}

int ListCellDelegate::indentOf(const QModelIndex& index) const
{
    // Levels are clamped to the range 0 to 64. With a 16-pixel indent, level 3 gives 48, level 100
    // gives 1024 and -2 gives 0.
    return std::clamp(index.data(LevelRole).toInt(), 0, 64) * m_indent;
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const
{
    // The list frames its whole focused row itself, not each cell.
    QStyleOptionViewItem option = given;
    option.state &= ~QStyle::State_HasFocus;
    const int indent = indentOf(index);
    // A cell at level 0 is painted exactly as the base delegate paints it.
    if (indent == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The selection still spans the whole cell; only the icon and text move.
    QStyleOptionViewItem background = option;
    // The style draws the background and selection over the full rect, with the text and icon
    // removed so that neither is drawn at the unshifted place.
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    background.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    QStyleOptionViewItem shifted = option;
    // The second pass draws the icon and text in the rect narrowed on the left by the indent.
    shifted.rect.setLeft(option.rect.left() + indent);
    QStyledItemDelegate::paint(painter, shifted, index);
}

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(index), 0);
}
