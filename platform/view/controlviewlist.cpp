// The list control's part of ControlView: its columns, its rows and the row a person sees
// highlighted, and the cell under a point.
#include "platform/runtime/color.h"
#include "platform/runtime/fontstyle.h"
#include "platform/runtime/listformat.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"
#include "platform/view/controlview.h"
#include "platform/view/flatlistview.h"
#include "platform/view/imageloader.h"
#include "platform/view/listcelldelegate.h"
#include "platform/view/listrowsmodel.h"
#include "platform/view/viewwindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>

// The list highlights the row the model holds selected, and that row alone: what View or Delete acts on
// is always the row a person sees highlighted.
QModelIndex ControlView::showSelectedRow(FlatListView& list) const
{
    // The model keeps the selected row as 1-based text, where 0 or less means no row, so Selected
    // "3" becomes the view's row 2, column 0.
    const int row = NumberFromText(m_owner.model().property(m_number, Prop::Selected));
    const QModelIndex item = row > 0 ? list.model()->index(row - 1, 0) : QModelIndex();
    QItemSelectionModel& selection = *list.selectionModel();
    // The view already matches the model when that row is selected and is the only selected row,
    // or, for no row, when nothing is selected. A second selected row or a different current index
    // forces a reset.
    const bool shown = item.isValid() ? selection.isRowSelected(item.row()) && selection.selectedRows().size() == 1
                                      : !selection.hasSelection();
    if (item != list.currentIndex() || !shown) {
        // Signals are blocked so that bringing the view back into step is not taken as a choice
        // the user made. The viewport is then repainted by hand.
        const QSignalBlocker quiet(&selection);
        selection.setCurrentIndex(item, item.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                       : QItemSelectionModel::Clear);
        list.viewport()->update();
    }
    return item;
}

// A list column's font and colour: the column's own (the font changer sets them), then the list
// style the column shows (a link's underlined blue), over the list's font.
ControlView::ColumnLook ControlView::columnLook(int column, const QFont& listFont) const
{
    const WindowModel& model = m_owner.model();
    auto indexed = [&](int property, int index) { return model.property(m_number, property, index); };
    // Starts from the list's font and an invalid colour. Each property below overrides only when
    // the model gives a non-empty value, so the column style, applied last, wins over the column's
    // own font style and colour.
    ColumnLook look{listFont, QColor()};
    if (const QString name = indexed(Prop::ColumnFontName, column).trimmed(); !name.isEmpty()) {
        look.font.setFamily(name);
    }
    // An empty or non-positive size keeps the list's point size.
    if (const int size = NumberFromText(indexed(Prop::ColumnFontSize, column)); size > 0) {
        look.font.setPointSize(size);
    }
    if (const QString style = indexed(Prop::ColumnFontStyle, column); !style.isEmpty()) {
        ApplyFontStyle(look.font, NumberFromText(style));
    }
    if (const QString color = indexed(Prop::ColumnFontColor, column); !color.isEmpty()) {
        look.color = ColorToQColor(NumberFromText(color));
    }
    // The column's style number indexes the style properties: column 2 with ColumnStyle 1 reads
    // StyleFontStyle and StyleFontColor at index 1.
    if (const int style = NumberFromText(indexed(Prop::ColumnStyle, column)); style > 0) {
        if (const QString fontStyle = indexed(Prop::StyleFontStyle, style); !fontStyle.isEmpty()) {
            ApplyFontStyle(look.font, NumberFromText(fontStyle));
        }
        if (const QString color = indexed(Prop::StyleFontColor, style); !color.isEmpty()) {
            look.color = ColorToQColor(NumberFromText(color));
        }
    }
    return look;
}

namespace {

// Any code other than 'R' or 'C' aligns left.
Qt::Alignment alignmentOf(QChar code)
{
    return code == u'R' ? Qt::AlignRight : code == u'C' ? Qt::AlignHCenter : Qt::AlignLeft;
}

} // namespace

void ControlView::applyListColumns()
{
    // Only a list has columns; a drop list returns here.
    auto* list = dynamic_cast<FlatListView*>(m_widget.data());
    if (!list) {
        return;
    }
    const WindowModel& model = m_owner.model();
    const std::vector<ListColumn> columns = ParseListFormat(model.property(m_number, Prop::Format));
    // At least one width is set even when the format defines no column.
    const int count = std::max<int>(1, int(columns.size()));
    std::vector<ListRowsModel::Column> shown;
    bool anyHeader = false;
    for (int i = 0; i < int(columns.size()); ++i) {
        const ListColumn& column = columns[std::size_t(i)];
        // Column properties are 1-based, so the view's column 0 reads the model's index 1.
        const ColumnLook look = columnLook(i + 1, list->font());
        shown.push_back({column.header, alignmentOf(column.headerAlignment), alignmentOf(column.alignment), column.tip,
                         look.font, look.color});
        anyHeader = anyHeader || !column.header.isEmpty();
    }
    static_cast<ListRowsModel*>(list->model())->setColumns(std::move(shown));
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        const QString width = model.property(m_number, Prop::ColumnWidth, i + 1);
        // A width set on the control wins over the format's width, and past the format's columns a
        // missing width is 0. Units become pixels through the model's horizontal unit: 40 units at
        // unitX 1.5 give 60 pixels.
        const int units = !width.isEmpty()          ? NumberFromText(width)
                          : i < int(columns.size()) ? columns[std::size_t(i)].width
                                                    : 0;
        widths.push_back(int(units * model.unitX()));
    }
    list->setDesignedColumnWidths(std::move(widths));
    // The header shows only when at least one column has header text.
    list->setHeaderHidden(!anyHeader);
}

void ControlView::applyRows()
{
    if (!m_widget) {
        return;
    }
    // Cleared at the start, so a later markRowsDue reports the rows as newly due again.
    m_rowsDue = false;
    // Blocked so refilling the widget sends no change signals that would read as the user's input.
    const QSignalBlocker blocker(m_widget.data());
    const std::shared_ptr<const ListRows> rows = m_owner.model().listRows(m_number);
    if (auto* list = dynamic_cast<FlatListView*>(m_widget.data())) {
        // Columns go to the rows model before the rows, so the rows arrive with the current fonts
        // and alignments.
        applyListColumns();
        const QSignalBlocker quiet(list->selectionModel());
        auto* model = static_cast<ListRowsModel*>(list->model());
        model->forgetIcons(); // the rows or the IconList changed
        model->setRows(rows);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_widget.data())) {
        // Each icon number is loaded once per refill, and rows sharing an icon reuse it.
        std::map<int, QIcon> icons; // by icon number, from the list's IconList
        auto iconNumbered = [&](int number) {
            auto it = icons.find(number);
            if (it == icons.end()) {
                it =
                    icons.emplace(number, ImageLoader::icon(m_owner.model().property(m_number, Prop::IconList, number)))
                        .first;
            }
            return it->second;
        };
        // The typed text is saved because clear() also empties an editable box's entry; it is put
        // back after the items are refilled.
        const QString edited = combo->currentText();
        combo->clear();
        // Null rows leave the box empty. Only the first column is shown, trimmed, with its mark's
        // icon when that number is positive.
        for (int r = 0; rows && r < rows->rowCount(); ++r) {
            const int icon = rows->mark(r, 0).icon;
            combo->addItem(icon > 0 ? iconNumbered(icon) : QIcon(), rows->cell(r, 0).trimmed());
        }
        if (combo->isEditable()) {
            combo->setEditText(edited);
        }
    }
    applyState();
}

ListPoint ControlView::listPointAt(const QPoint& inViewport) const
{
    // Anything but a list answers row 0, column 0, in the Empty zone.
    auto* list = dynamic_cast<FlatListView*>(m_widget.data());
    if (!list) {
        return {0, 0, ListZone::Empty};
    }
    const int column = list->columnAt(inViewport.x());
    const QModelIndex at = list->indexAt(inViewport);
    if (!at.isValid()) {
        // Rows and columns are reported 1-based. A point below the last row still gives its
        // column, and columnAt's -1 outside any column becomes 0.
        return {0, column + 1, ListZone::Empty};
    }
    ListPoint point{at.row() + 1, column + 1, ListZone::Cell};
    // With no column under x, no text span is measured and the zone stays Cell.
    if (column < 0) {
        return point;
    }
    // The text's own span in the cell, after its indent and icon, as the cell aligns it.
    const QModelIndex& index = at;
    const QRect cell = list->visualRect(index);
    const auto* delegate = dynamic_cast<const ListCellDelegate*>(list->itemDelegate());
    // The text starts after the style's focus margin plus one, the delegate's indent, and, for a
    // cell with an icon, the icon's width and a second margin.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int left = cell.left() + margin + (delegate ? delegate->indentOf(index) : 0);
    if (!index.data(Qt::DecorationRole).value<QIcon>().isNull()) {
        left += list->iconSize().isValid() ? list->iconSize().width()
                                           : list->style()->pixelMetric(QStyle::PM_SmallIconSize);
        left += margin;
    }
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : list->font());
    const int textWidth = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString().trimmed());
    // Room runs from the text's start to the cell's right margin, and text wider than the room is
    // treated as filling it. For example, with room 100 and text 40, right alignment moves the
    // start by 60 and centring by 30.
    const int room = std::max(0, cell.right() - margin - left);
    const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignRight) {
        left += room - std::min(textWidth, room);
    } else if (align & Qt::AlignHCenter) {
        left += (room - std::min(textWidth, room)) / 2;
    }
    // Only a point on the text itself, both ends included, counts as Text; empty text never does.
    if (textWidth > 0 && inViewport.x() >= left && inViewport.x() <= left + textWidth) {
        point.zone = ListZone::Text;
    }
    return point;
}
