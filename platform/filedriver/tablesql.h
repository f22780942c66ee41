#pragma once

// The SQL of one table as the driver stores it. Each record is a row with its record pointer
// ("_pos", an INTEGER PRIMARY KEY, so copies keep it), a change counter ("_ver") for the
// changed-record check, a column per field, and an upper-cased copy ("_U_<field>") of each text field
// that a no-case key uses. Keys are plain indexes over these columns: no custom collation, so
// standard SQLCipher tools can read the file. Optional keys are partial indexes that leave blank
// values out; keys without duplicates are unique indexes.

#include "platform/filedriver/record.h"
#include "platform/filedriver/tableschema.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqlStatement;

class TableSql
{
public:
    explicit TableSql(const TableSchema& schema);

    // "_pos", "_ver", then the fields in order: the columns every record read returns.
    QString selectColumns() const { return m_selectColumns; }
    // Every stored column: "_pos", "_ver", the fields, the upper-cased copies.
    struct Column
    {
        QString name; // unquoted
        QString definition;
        int upperOf = -1; // the field an upper-cased copy is made of
    };
    QList<Column> columns() const;
    QString createTable() const;
    QString addColumn(const Column& column) const;
    QStringList createIndexes() const;
    QString indexName(const KeySchema& key) const;

    // INSERT of every field and normalised column, bound by bindRecord(); with autoNumberField >= 0
    // that field gets the highest stored value + 1 instead of its bound value.
    QString insert(int autoNumberField) const;
    // UPDATE of every field and normalised column of the row with _pos = ?N (and _ver = ?N+1 when
    // watched), where N follows the record's bindings.
    QString update(bool watched) const;
    // Binds fields then normalised columns from 1; answers the next free index.
    int bindRecord(SqlStatement& statement, const Record& record) const;

    // The column a key component is indexed on, quoted.
    QString keyColumn(const KeySchema& key, const KeyComponent& component) const;
    // The value of that column for a value of the component's field (upper-cased for no-case text).
    QVariant keyValue(const KeySchema& key, int field, const QVariant& value) const;
    // The fields of a key's components, in order; empty when one is not a field of the table.
    QList<int> keyFields(const KeySchema& key) const;
    // "ORDER BY" terms of a key, ending in _pos so duplicates keep record order.
    QString keyOrder(const KeySchema& key) const;
    // The condition that leaves blank values out of an optional key; empty otherwise.
    QString keyCondition(const KeySchema& key) const;
    // True when the record's value of an optional key is blank, so the key does not hold it.
    bool leftOutOfKey(const KeySchema& key, const QList<int>& fields, const Record& record) const;

    // Quoted name of a text field's upper-cased copy, or an empty string when there is none.
    QString upperColumn(int field) const;

    static QString quoted(const QString& name);
    static QString direction(bool descending) { return descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"); }

private:
    const TableSchema& m_schema;
    QList<int> m_upperFields;
    QString m_selectColumns;
};
