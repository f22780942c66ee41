#include "platform/view/flatlistview.h"

#include "platform/view/listrowsmodel.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

FlatListView::FlatListView(QWidget* parent) : QTableView(parent)
{
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false); // Tab leaves the list, as it leaves any control
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    QHeaderView* columns = horizontalHeader();
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionsClickable(true);
}

void FlatListView::setModel(QAbstractItemModel* model)
{
    // Connected before the view's own: the height is set while the header still holds the rows before a
    // reset (none at the first), not again for each of a million new ones.
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &FlatListView::fitRowHeight);
        connect(model, &QAbstractItemModel::modelReset, this, &FlatListView::fitRowHeight);
        connect(model, &QAbstractItemModel::rowsInserted, this, &FlatListView::fitRowHeight);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &FlatListView::fitRowHeight);
    }
    QTableView::setModel(model);
    fitRowHeight();
}

ListRowsModel* FlatListView::rows() const
{
    return dynamic_cast<ListRowsModel*>(model());
}

void FlatListView::setHeaderHidden(bool hidden)
{
    horizontalHeader()->setHidden(hidden);
}

void FlatListView::fitRowHeight()
{
    const ListRowsModel* list = rows();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Xg");
    if (list && list->hasIcons()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
    }
    const int columns = list ? list->columnCount() : 1;
    int height = 1;
    for (int column = 0; column < columns; ++column) {
        option.font = list ? list->columnFont(column).resolve(font()) : font();
        option.fontMetrics = QFontMetrics(option.font);
        height = std::max(height, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    }
    // Each row set to a new height is a signal: only a change of look comes here with rows in place.
    if (verticalHeader()->defaultSectionSize() != height) {
        verticalHeader()->setDefaultSectionSize(height);
    }
}

QModelIndex FlatListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    switch (action) {
    case MoveHome:
    case MoveEnd:
        // Home and End go to the first and last row, as in a plain list.
        return QTableView::moveCursor(action, modifiers | Qt::ControlModifier);
    case MoveLeft:
    case MoveRight: {
        // Left and Right scroll a list wider than its window; the highlighted row stays.
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() + (action == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        return currentIndex();
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void FlatListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    paintFocusedRow();
}

// The focus frames the whole highlighted row, not one of its cells (the cells draw no frame of their own).
void FlatListView::paintFocusedRow()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(hasFocus() || viewport()->hasFocus())) {
        return;
    }
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.state |= QStyle::State_KeyboardFocusChange;
    frame.rect = QRect(columnViewportPosition(0), rowViewportPosition(current.row()), horizontalHeader()->length(),
                       rowHeight(current.row()));
    const bool selected = selectionModel() && selectionModel()->isRowSelected(current.row(), current.parent());
    frame.backgroundColor = palette().color(selected ? QPalette::Highlight : QPalette::Base);
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void FlatListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitRowHeight();
    }
}
