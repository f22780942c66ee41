#pragma once
// A list's rows for a Qt item view, read in place from the runtime's shared rows: the view asks only
// for the rows on screen, so a list of 100,000 costs what a list of 30 does. Each column's look (font,
// colour, alignment, tip) is one value for the whole column.

#include "platform/runtime/listrows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class ListRowsModel : public QAbstractTableModel
{
public:
    struct Column
    {
        QString header;
        Qt::Alignment headerAlignment = Qt::AlignLeft;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString tip;
        QFont font;
        QColor color; // invalid: the list's own
        bool operator==(const Column&) const = default;
    };

    explicit ListRowsModel(QObject* parent = nullptr);

    // New rows: the view starts afresh (a reset), unless they are the ones shown or were made from them
    // by a row inserted, removed, changed or moved, which the view is told as just that.
    void setRows(std::shared_ptr<const ListRows> rows);
    const ListRows* rows() const { return m_rows.get(); }
    // The columns and their looks; an empty list shows one plain column. The same ones again change
    // nothing: a list's look is applied again with every change of its selection.
    void setColumns(std::vector<Column> columns);
    // The icon of an IconList number; icons are asked for once each until they are forgotten.
    void setIconSource(std::function<QIcon(int)> source);
    void forgetIcons() { m_icons.clear(); }
    // A column's own font (empty: the list's), and whether any cell may show an icon: a row's height.
    QFont columnFont(int column) const;
    bool hasIcons() const { return m_rows && m_rows->hasMarks(); }

    // Asked for each row a view lays out: these answer without the base classes' round of virtual calls.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QIcon icon(int number) const;

    std::shared_ptr<const ListRows> m_rows;
    std::vector<Column> m_columns;
    std::function<QIcon(int)> m_iconSource;
    mutable std::map<int, QIcon> m_icons;
};
