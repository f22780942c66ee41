#include "platform/view/flatlistview.h"

#include "platform/view/columnfit.h"
#include "platform/view/listaccessible.h"
#include "platform/view/listrowsmodel.h"
#include "platform/view/rowsheader.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <numeric>

FlatListView::FlatListView(QWidget* parent) : QTableView(parent)
{
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false); // Tab leaves the list, as it leaves any control
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalHeader(new RowsHeader(this));
    verticalHeader()->hide();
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
    // After the view's own: the columns are fitted to the rows now in view.
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &FlatListView::fitColumns);
        connect(model, &QAbstractItemModel::rowsInserted, this, &FlatListView::fitColumns);
        connect(model, &QAbstractItemModel::dataChanged, this, &FlatListView::fitColumns);
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] { static_cast<RowsHeader*>(verticalHeader())->keepRoomAtTop(); });
    }
}

// The table's own events count a header before each row, which this list does not have (see
// ListAccessible): they are sent here with the places the list's cells have.
void FlatListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(ListAccessible::childIndex(*this, current));
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void FlatListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive()) {
        for (const auto& [items, change] :
             {std::pair{&selected, QAccessible::SelectionAdd}, std::pair{&deselected, QAccessible::SelectionRemove}}) {
            if (const QModelIndex item = items->indexes().value(0); item.isValid()) {
                QAccessibleEvent event(this, change);
                event.setChild(ListAccessible::childIndex(*this, item));
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

ListRowsModel* FlatListView::rows() const
{
    return dynamic_cast<ListRowsModel*>(model());
}

void FlatListView::setHeaderHidden(bool hidden)
{
    horizontalHeader()->setHidden(hidden);
}

void FlatListView::setDesignedColumnWidths(std::vector<int> widths)
{
    // The program sets them again at each change of the list's look: the columns' fonts and the rows come
    // with signals of their own.
    if (widths != m_designedWidths) {
        m_designedWidths = std::move(widths);
        fitColumns();
    }
}

int FlatListView::designedColumnPosition(int column) const
{
    const auto end = m_designedWidths.begin() + std::clamp<std::ptrdiff_t>(column, 0, std::ssize(m_designedWidths));
    return std::accumulate(m_designedWidths.begin(), end, 0);
}

int FlatListView::designedColumnWidth(int column) const
{
    return column >= 0 && column < std::ssize(m_designedWidths) ? m_designedWidths[std::size_t(column)] : 0;
}

void FlatListView::fitColumns()
{
    if (m_designedWidths.empty()) {
        return;
    }
    // A column squeezed for room still shows a few characters of its text and the cell's margins.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const ListRowsModel* list = rows();
    std::vector<int> least;
    for (int column = 0; column + 1 < std::ssize(m_designedWidths); ++column) {
        const QFont cellFont = list ? list->columnFont(column).resolve(font()) : font();
        least.push_back(std::max(horizontalHeader()->minimumSectionSize(),
                                 4 * QFontMetrics(cellFont).averageCharWidth() + margins));
    }
    std::vector<int> wanted = m_designedWidths;
    wanted.back() = std::max(wanted.back(), lastColumnNeed());
    const std::vector<int> shown = FitColumnWidths(wanted, least, viewport()->width());
    for (std::size_t column = 0; column < shown.size(); ++column) {
        if (columnWidth(int(column)) != shown[column]) {
            setColumnWidth(int(column), shown[column]);
        }
    }
    // The last column takes the room the others leave. Qt would keep it at least as wide as it was when
    // it began to stretch (a default section, or its designed width), wider than that room at a small
    // font or in a narrow list: a needless scroll bar.
    setColumnWidth(int(shown.size()), horizontalHeader()->minimumSectionSize());
}

// The width the last column's header and its rows in view need to show whole (all the rows would cost
// too much in a long list, and their widths change little from one screen of rows to the next).
int FlatListView::lastColumnNeed() const
{
    const int column = int(m_designedWidths.size()) - 1;
    if (!model() || column >= model()->columnCount()) {
        return 0;
    }
    int need = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sectionSizeHint(column);
    const int rowCount = model()->rowCount();
    const int height = std::max(1, verticalHeader()->defaultSectionSize());
    const int first = std::max(0, rowAt(0));
    const int last = std::min(rowCount - 1, first + viewport()->height() / height + 1);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row <= last; ++row) {
        need = std::max(need, itemDelegate()->sizeHint(option, model()->index(row, column)).width());
    }
    return need;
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

void FlatListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        fitColumns();
    }
}

void FlatListView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitRowHeight();
        fitColumns();
    }
}
