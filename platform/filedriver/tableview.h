#pragma once

// A thread's view over one table: its records in the order of a key or of a list of fields, narrowed
// by filters (each under an id, so one can be replaced or removed alone) and by an equality range.
// Each row read lands in the table's record buffer and becomes its current record; position() gives
// a text (at most 1024 characters) from which the same record can be re-read later. A view lives no
// longer than its table.
//
// A record reserved for an Add form that has not completed it yet (see Reservations), by this
// process or another one, is in no read: a listing never shows a blank entry that may still be
// cancelled. Its position still reads it (fetchPosition).

#include "platform/filedriver/datatable.h"
#include "platform/filedriver/viewfilter.h"

#include <QMap>
#include <optional>

class TableView : public ConnectionUser
{
public:
    explicit TableView(DataTable& table);
    ~TableView() override;
    TableView(const TableView&) = delete;
    TableView& operator=(const TableView&) = delete;

    // The order of a key: its components ascending or descending, upper-cased for no-case keys,
    // records left out of an optional key left out of the view. Error 108 for an unknown key.
    bool setOrder(const QString& keyName);
    // The order of fields; text compares without regard to (ASCII) case.
    void setOrder(const QList<KeyComponent>& fields);
    // The fields a row read brings into the record buffer (by name, unknown ones ignored); the rest
    // of the buffer keeps what it held. Empty: every field.
    void setFields(const QStringList& names);
    void setFilter(const QString& id, const ViewFilter& filter);
    void removeFilter(const QString& id);
    // Only records whose field equals the value; the value is taken when open() runs.
    void setRange(const QString& field, const QVariant& value);
    void clearRange();
    // Reads reserved records too: for a reader asking for one record by its id, such as the form
    // that is filling it in.
    void includeReserved(bool included) { m_includeReserved = included; }

    // Starts reading from the first row; next() reads the rows in turn, with error 33 after the last.
    // Until the last row is read or close() runs, the view holds a read snapshot of the file: a
    // write on the same connection meanwhile can fail with 5 when another connection has written.
    bool open();
    // As open(), from the row-th row (0 the first) of what open() reads.
    bool openAt(qint64 row);
    bool next();
    void close();

    // From holdSnapshot() until releaseSnapshot() (or the view's end), every read of the view reads
    // the file as the first read after it found it, whatever other connections commit meanwhile: a
    // row read again is the row read before. False when the connection is inside a frame already.
    bool holdSnapshot();
    void releaseSnapshot();

    // How many rows a read would bring, with the order's, the filters' and the range's conditions as
    // they are now; -1 when the table cannot be read.
    qint64 count();

    QString position() const;
    bool fetchPosition(const QString& position);

    // For a reader that places a record it wrote itself among the rows it read, instead of reading
    // them all again. Whether a read would bring the record at position (the filters', the range's
    // and the key's conditions); whether the record at a comes before the one at b in the view's
    // order. Both false when the records cannot be read. A filter may be left out of the question.
    bool admits(const QString& position, const QString& exceptFilter = QString());
    bool precedes(const QString& a, const QString& b);
    // Changes whenever another connection commits to the file: while it stays what it was at a read,
    // only this connection's own writes can have changed what a read gives. -1 when unknown.
    qint64 othersChanges() const;

    void releaseStatements() override;

private:
    QString condition(const ViewFilter& filter, QList<QVariant>* values) const;
    QStringList conditions(QList<QVariant>* values, const QString& exceptFilter = QString()) const;
    QString orderTerms() const;
    // Notes the reserved records a read starting now leaves out.
    void readReserved();
    QString buildSql(QList<QVariant>* values, bool counting = false, bool skipping = false) const;
    // Runs a query about stored records and answers whether it gave a row; first: its first column.
    bool ask(const QString& sql, const QList<QVariant>& values, qint64* first = nullptr);

    DataTable& m_table;
    const KeySchema* m_key = nullptr;
    QList<KeyComponent> m_fields;
    QList<int> m_readFields;
    QMap<QString, ViewFilter> m_filters;
    std::optional<ViewFilter> m_range;
    bool m_includeReserved = false;
    QList<qint64> m_reserved; // as the last read found them

    SqlStatement m_statement;
    QString m_statementSql;
    int m_generation = 0;
    bool m_reading = false;
    bool m_holdsSnapshot = false;
    qint64 m_rowPosition = 0;
};
