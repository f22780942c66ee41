#pragma once
// Sorting a browse by a column: a click on a column's header sorts by that column, a second click
// reverses the order, a third removes the column sort (back to the key's order). Ctrl+1 to Ctrl+9
// act as a click on columns 1 to 9. The sort is kept in the INI file under the procedure's section,
// entry "SortHeader_" and the list's number, and restored when the browse next opens.

#include <QString>

class BrowseList;
class BrowsePasswordView;

class ColumnSortHeader
{
public:
    virtual ~ColumnSortHeader() = default;

    void Init(BrowseList& list, int listControl, BrowsePasswordView& view);
    void SetUp(const QString& procedure, const QString& iniFile);
    // 1 when the event was a header click (or a column key) and has been served.
    int HandleEvent();
    void RegisterAlertKeys();
    // The browse's own sort order changed: no column sort is in force any more.
    void SortChanged();
    // Applies the sort kept in the INI file.
    void RestoreSort();
    void Shutdown();
    // The browse sorts by the expression (see BrowseList); blank: back to its own order.
    virtual void ApplySortExpression(const QString& expression);

    // As a click on the column's header.
    void clickColumn(int column);
    // The column sort in force, blank when none.
    const QString& expression() const { return m_expression; }

private:
    void sortBy(const QString& expression);
    QString entry() const;

    BrowseList* m_list = nullptr;
    int m_control = 0;
    QString m_section;
    QString m_iniFile;
    QString m_expression;
    bool m_setUp = false;
};
