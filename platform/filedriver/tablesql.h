#pragma once

// The SQL of one table as the driver stores it. Each record is a row with its record pointer
// ("_pos", an INTEGER PRIMARY KEY, so copies keep it), a change counter ("_ver") for the
// changed-record check, a column per field, and a key column ("_K_<field>") for each text field
// that a no-case key uses. A key column holds the field's sort key (see TextKey) only where SQLite's
// own lower() would not give it, and is null otherwise (most text): the keys are indexes on
// coalesce("_K_<field>",lower("<field>")). Keys are plain indexes: no custom collation or function,
// so standard SQLCipher tools can read the file. Optional keys are partial indexes that leave blank
// values out; keys without duplicates are unique indexes.
//
// Files written before the sort keys (KeyColumns::Upper) hold an upper-cased copy ("_U_<field>")
// instead, indexed as it is; the driver reads and writes them so until they are converted.

#include "platform/filedriver/record.h"
#include "platform/filedriver/tableschema.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqlStatement;

enum class KeyColumns
{
    Upper,  // "_U_<field>": the field upper-cased, in every row
    Folded, // "_K_<field>": the field's sort key where lower() does not give it, else null
};

class TableSql
{
public:
    explicit TableSql(const TableSchema& schema, KeyColumns keyColumns = KeyColumns::Folded);

    KeyColumns keyColumns() const { return m_keyColumns; }
    // "_pos", "_ver", then the fields in order: the columns every record read returns.
    QString selectColumns() const { return m_selectColumns; }
    // Every stored column: "_pos", "_ver", the fields, the key columns.
    struct Column
    {
        QString name; // unquoted
        QString definition;
        int keyOf = -1; // the field a key column is made of
    };
    QList<Column> columns() const;
    // schema: the database the table is made in ("main" when empty).
    QString createTable(const QString& schema = QString()) const;
    QString addColumn(const Column& column) const;
    struct Index
    {
        QString name; // unquoted, "<table>.<key>"
        QString sql;  // without IF NOT EXISTS, as SQLite stores it
    };
    // The indexes of the indexed keys.
    QList<Index> indexes() const;
    // CREATE INDEX of one, in a database of that name ("main" when empty).
    static QString createIndex(const Index& index, const QString& schema = QString());

    // INSERT of every field and key column, bound by bindRecord(); with autoNumberField >= 0
    // that field gets the highest stored value + 1 instead of its bound value.
    QString insert(int autoNumberField) const;
    // UPDATE of every field and key column of the row with _pos = ?N (and _ver = ?N+1 when
    // watched), where N follows the record's bindings.
    QString update(bool watched) const;
    // Binds fields then key columns from 1; answers the next free index.
    int bindRecord(SqlStatement& statement, const Record& record) const;
    // What a key column of a text holds (null when lower() gives it).
    QVariant keyColumnValue(const QString& text) const;

    // The expression a key component is indexed on.
    QString keyColumn(const KeySchema& key, const KeyComponent& component) const;
    // The value of that expression for a value of the component's field.
    QVariant keyValue(const KeySchema& key, int field, const QVariant& value) const;
    // The fields of a key's components, in order; empty when one is not a field of the table.
    QList<int> keyFields(const KeySchema& key) const;
    // "ORDER BY" terms of a key, ending in _pos so duplicates keep record order.
    QString keyOrder(const KeySchema& key) const;
    // The condition that leaves blank values out of an optional key; empty otherwise.
    QString keyCondition(const KeySchema& key) const;
    // True when the record's value of an optional key is blank, so the key does not hold it.
    bool leftOutOfKey(const KeySchema& key, const QList<int>& fields, const Record& record) const;

    // The no-case order of a text field that a no-case key uses (its key expression), or an empty
    // string when there is none.
    QString foldedOrder(int field) const;
    // The condition that a text field contains a text, without regard to case or accents as the
    // no-case keys compare; the text is appended to values. Empty when the text is.
    QString containsCondition(int field, const QString& text, QList<QVariant>* values) const;

    static QString quoted(const QString& name);
    static QString direction(bool descending) { return descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"); }

private:
    QString keyColumnName(int field) const;

    const TableSchema& m_schema;
    KeyColumns m_keyColumns;
    QList<int> m_keyFields; // the text fields with a key column
    QString m_selectColumns;
};
