#pragma once
// A report's cursor over one table of the thread: the records in the order of a key, narrowed by a
// filter expression over the record's fields (bound by name, "pas:noprint=0") and by equality
// ranges whose values are read when the records are read, not when the range is set. Each record
// read lands in the table's record buffer. The driver's view lives only from open() to close().

#include "platform/framework/filterexpression.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class TableFile;
class TableView;

class ViewCursor
{
public:
    explicit ViewCursor(TableFile* file = nullptr);
    ~ViewCursor();
    ViewCursor(const ViewCursor&) = delete;
    ViewCursor& operator=(const ViewCursor&) = delete;

    void setFile(TableFile* file);
    TableFile* file() const { return m_file; }

    // The key by its name ("PAS:PRODUCTKEY"); false for a key the table does not have.
    bool AddSortOrder(const QString& keyName);
    // False, keeping no filter, when the text is not an expression (filterError() says why).
    bool SetFilter(const QString& expression);
    const QString& filterError() const { return m_filterError; }
    // Only records whose field ("PAS:RECORDID") equals what value answers when the reading starts.
    void AddRange(const QString& fieldName, std::function<QVariant()> value);
    template <class T>
    requires std::is_integral_v<T>
    void AddRange(const QString& fieldName, const T& variable)
    {
        AddRange(fieldName, std::function<QVariant()>([&variable] { return QVariant(qint64(variable)); }));
    }
    // Reads also the records reserved for Add forms not completed yet, which a reading leaves out
    // otherwise: for a reading of one record by its id, which may be the one a form fills in.
    void IncludeReserved() { m_includeReserved = true; }
    // Forgets the order, the filter, the ranges and IncludeReserved, and closes the driver's view.
    void Reset();

    // Reads from the first record; next() lands each record that passes in the buffer and answers
    // false at the end or on a driver error (the driver's error code tells them apart). From open()
    // to close() the reading sees the file as open() found it, so that reading again from a row
    // (readFrom) brings the records read before.
    bool open();
    bool next();
    void close();
    // Once open: reads on from the row-th record of the reading (0 the first, counted as recordsRead).
    bool readFrom(qint64 row);
    bool isOpen() const { return m_view != nullptr; }
    // Once open: how many records the reading goes through in the order and the first range, before
    // the filter and any further range (-1 when unknown); and how many it went through so far.
    qint64 recordsToRead() const { return m_toRead; }
    qint64 recordsRead() const { return m_read; }

    // The value of a field of the buffer by its bound name ("PAS:NOPRINT", without case).
    std::optional<QVariant> fieldValue(const QString& name) const;

private:
    QString tableFieldName(const QString& name) const;

    TableFile* m_file = nullptr;
    QString m_key;
    QString m_filterText;
    FilterExpression m_filter;
    QString m_filterError;
    std::vector<std::pair<QString, std::function<QVariant()>>> m_ranges;
    bool m_includeReserved = false;
    std::unique_ptr<TableView> m_view;
    qint64 m_toRead = -1;
    qint64 m_read = 0;
};
