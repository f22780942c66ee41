/*
 * Fits a list control's column widths to their text when the user presses Ctrl+0 in it. SetList
 * registers that key as an alert key on the list, so it reaches HandleEvent as an alert event.
 * fitColumns then measures each column's header and cells in the control's font and converts the
 * pixels into window units. m_control is the only state; it is zero before SetList and after
 * Shutdown, and nothing is done then.
 */
#include "platform/framework/columnautosizer.h"

#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/listformat.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/window.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int FitKey = Key::Ctrl | Key::Digit0;
constexpr int Margin = 4; // window units around the text

} // namespace

void ColumnAutoSizer::Init()
{
    m_control = 0;
}

void ColumnAutoSizer::SetList(int listControl, QueueBase& /*queue*/)
{
    m_control = listControl;
    // Registering the key as an alert key makes the list report it as an AlertKey event rather
    // than handling it itself.
    SetProperty(listControl, Prop::Alrt, QString::number(FitKey));
}

int ColumnAutoSizer::HandleEvent()
{
    // Any other event, control or key returns 0 and is left to other handlers.
    if (m_control == 0 || CurrentEvent() != Event::AlertKey || EventControl() != m_control ||
        CurrentKeyCode() != FitKey) {
        return 0;
    }
    fitColumns();
    return 1;
}

void ColumnAutoSizer::Shutdown()
{
    m_control = 0;
}

void ColumnAutoSizer::fitColumns()
{
    const Window window = TargetWindow();
    if (m_control == 0 || window.isNull()) {
        return;
    }
    QString fontName;
    int size = 0, color = 0, style = 0, charset = 0;
    GetControlFont(m_control, fontName, size, color, style, charset);
    QFont font(fontName);
    // A size of zero or less keeps QFont's default point size.
    if (size > 0) {
        font.setPointSize(size);
    }
    const QFontMetrics metrics(font);
    const double unitX = window.model().unitX();
    const std::vector<ListColumn> columns = ParseListFormat(GetProperty(m_control, Prop::Format));
    const std::shared_ptr<const ListRows> rows = window.model().listRows(m_control);
    for (int column = 1; column <= int(columns.size()); ++column) {
        int widest = metrics.horizontalAdvance(columns[std::size_t(column - 1)].header);
        // Columns are 1-based for the property but 0-based for the cells; with no rows, only the
        // header is measured.
        for (int row = 0; rows && row < rows->rowCount(); ++row) {
            widest = std::max(widest, metrics.horizontalAdvance(rows->cell(row, column - 1)));
        }
        // Pixels divided by the window's unit width, plus the margin: a widest text of 90 px with
        // unitX 1.5 gives 60 + 4 = 64 units. A unitX of zero or less divides by 1.
        const int units = int(widest / (unitX > 0 ? unitX : 1)) + Margin;
        SetProperty(m_control, Prop::ColumnWidth, column, QString::number(units));
    }
}
