#pragma once
// The browse's view over the Password table, one per thread: its order and filters stay with the
// thread from one browse to the next, while the driver's view (and its statement) exists only while
// a browse has it open, so the view never outlives the thread's table structures.

#include "platform/filedriver/tableschema.h"
#include "platform/filedriver/viewfilter.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class TableFile;
class TableView;

class BrowsePasswordView
{
public:
    BrowsePasswordView();
    ~BrowsePasswordView();
    BrowsePasswordView(const BrowsePasswordView&) = delete;
    BrowsePasswordView& operator=(const BrowsePasswordView&) = delete;

    // The calling thread's view, made on first use.
    static BrowsePasswordView& forThread();

    // The first browse on the thread marks it as used.
    bool used() const { return m_used; }
    void markUsed() { m_used = true; }

    // Opens the driver's view on the table (the table itself must be open or openable).
    void attach(TableFile* file);
    // Closes the driver's view; order and filters are kept.
    void detach();
    TableFile* file() const { return m_file; }

    // The fields a row read brings into the record buffer (by name); empty: all of them. A row
    // fetched again by its position always brings the whole record.
    void setFields(const QStringList& names);

    bool setOrder(const QString& keyName);
    void setOrder(const QList<KeyComponent>& fields);
    void setFilter(const QString& id, const ViewFilter& filter);
    void removeFilter(const QString& id);
    bool hasFilter(const QString& id) const { return m_filters.contains(id); }

    // Reads from the first row; each next() lands the row in the table's record buffer. False at the
    // end (error 33) or on a failure (the driver's error).
    bool open();
    bool next();
    // The same without the record buffer: the row's values as stored are read with storedValue().
    bool nextStored();
    // The column of a read field in the stored row, by its label ("PAS:COMPANY"); -1 when the view does
    // not read it.
    int storedColumn(const QString& label) const;
    const QVariant& storedValue(int column) const;
    void close();
    // Where the row last read lives; fetchPosition reads it again into the record buffer.
    QString position() const;
    bool fetchPosition(const QString& position);
    // For placing a record written on this thread among the rows read (see TableView).
    bool admits(const QString& position, const QString& exceptFilter = QString());
    bool precedes(const QString& a, const QString& b);
    qint64 othersChanges() const;

private:
    void apply();
    // The driver's view, made on the open table when there is none.
    bool ensureView();
    void readRow() const;

    TableFile* m_file = nullptr;
    std::unique_ptr<TableView> m_view;
    QString m_key;
    QList<KeyComponent> m_fields;
    QMap<QString, ViewFilter> m_filters;
    QStringList m_fieldNames;
    std::vector<std::pair<int, int>> m_readFields; // layout field, schema field
    bool m_used = false;
};

// The thread-end hook: the thread's view goes.
void BrowsePasswordThreadEnd();
// Registers the hook with the runtime; register it before the hooks that tear the thread's tables
// down (the view is closed by then anyway, so a later place is harmless).
void RegisterBrowsePasswordHooks();
