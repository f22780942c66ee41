/*
 * Sorts a browse list by the column whose header is clicked, or by the column that Ctrl+1 to
 * Ctrl+9 name. Each click on the same column moves through ascending ("+name"), descending
 * ("-name") and back to the list's own order. The expression is kept in m_expression and, once
 * SetUp gives it a section and file, written to the INI file. RestoreSort reads it back and
 * Shutdown writes it again. ApplySortExpression is virtual, so a subclass can change how an
 * expression reaches the list.
 */
#include "platform/framework/columnsortheader.h"

#include "platform/framework/browselist.h"
#include "platform/framework/listheader.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/inifile.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/listformat.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

namespace {

constexpr int MaxColumnKeys = 9;

int columnOfKey(int key)
{
    // Ctrl+1 maps to column 1 through Ctrl+9 to column 9 (Ctrl|Digit3 gives digit 2, so column 3);
    // any other key gives 0.
    const int digit = key - (Key::Ctrl | Key::Digit1);
    return digit >= 0 && digit < MaxColumnKeys ? digit + 1 : 0;
}

} // namespace

void ColumnSortHeader::Init(BrowseList& list, int listControl, BrowsePasswordView& /*view*/)
{
    m_list = &list;
    m_control = listControl;
    m_expression.clear();
}

void ColumnSortHeader::SetUp(const QString& procedure, const QString& iniFile)
{
    m_section = procedure;
    m_iniFile = iniFile;
    m_setUp = true;
}

QString ColumnSortHeader::entry() const
{
    return QStringLiteral("SortHeader_%1").arg(m_control);
}

int ColumnSortHeader::HandleEvent()
{
    if (!m_list) {
        return 0;
    }
    // A header click takes precedence; the column key counts only when no header was clicked.
    int column = HeaderColumnClicked(m_control);
    if (column == 0 && CurrentEvent() == Event::AlertKey && EventControl() == m_control) {
        column = columnOfKey(CurrentKeyCode());
    }
    if (column == 0) {
        return 0;
    }
    clickColumn(column);
    return 1;
}

void ColumnSortHeader::RegisterAlertKeys()
{
    for (int column = 1; column <= MaxColumnKeys; ++column) {
        SetProperty(m_control, Prop::Alrt, QString::number(Key::Ctrl | (Key::Digit0 + column)));
    }
}

void ColumnSortHeader::clickColumn(int column)
{
    const std::vector<ListColumn> columns = ParseListFormat(GetProperty(m_control, Prop::Format));
    if (column < 1 || column > int(columns.size())) {
        return;
    }
    // A column without its own field number shows the field after the previous column's.
    int field = 1;
    // Walks the columns to find the queue field shown by the clicked one, counting one extra field
    // each for an icon and a tree. For example, column 1 has no number and an icon, so it shows
    // field 1 and the next field is 3; clicking column 2, which also has no number, gives field 3.
    for (int i = 0; i < column; ++i) {
        const ListColumn& c = columns[std::size_t(i)];
        const int shown = c.queueField > 0 ? c.queueField : field;
        field = i + 1 == column ? shown : shown + 1 + (c.icon ? 1 : 0) + (c.tree ? 1 : 0);
    }
    const QString name = m_list->fieldName(field);
    if (name.isEmpty()) {
        return;
    }
    // Cycles ascending, then descending, then no column sort; a different column always starts
    // ascending.
    if (m_expression == u'+' + name) {
        sortBy(u'-' + name);
    } else if (m_expression == u'-' + name) {
        sortBy(QString());
    } else {
        sortBy(u'+' + name);
    }
}

void ColumnSortHeader::sortBy(const QString& expression)
{
    m_expression = expression;
    if (m_setUp) {
        WriteIniString(m_section, entry(), expression, m_iniFile);
    }
    ApplySortExpression(expression);
}

// Only the in-memory expression is cleared; the INI entry keeps the old sort until the next sortBy
// or Shutdown writes over it.
void ColumnSortHeader::SortChanged()
{
    m_expression.clear();
}

void ColumnSortHeader::RestoreSort()
{
    if (!m_setUp) {
        return;
    }
    // A blank or missing entry leaves the list's own order untouched.
    const QString saved = ReadIniString(m_section, entry(), QString(), m_iniFile).trimmed();
    if (!saved.isEmpty()) {
        m_expression = saved;
        ApplySortExpression(saved);
    }
}

void ColumnSortHeader::Shutdown()
{
    if (m_setUp) {
        // Writes the current expression even when blank, so a removed column sort also removes the
        // saved one.
        WriteIniString(m_section, entry(), m_expression, m_iniFile);
    }
    m_setUp = false;
    m_list = nullptr;
}

void ColumnSortHeader::ApplySortExpression(const QString& expression)
{
    if (!m_list) {
        return;
    }
    // A blank expression clears the dynamic sort and reapplies the list's own; otherwise the
    // list's contents are reset and refreshed in the new order.
    if (expression.isEmpty()) {
        m_list->ClearDynamicSort();
        m_list->ReapplySort(1);
    } else {
        m_list->SetDynamicSort(expression, nullptr);
        m_list->ResetAndRefresh();
    }
}
