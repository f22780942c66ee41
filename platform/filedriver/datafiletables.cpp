// DataFile's tables brought up to their declarations when the file can be written, or read as
// they stand when it cannot; and the one-time mending of what older versions wrote.

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/sqlstatement.h"
#include "platform/filedriver/tablesql.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// Every exit clears the error that trimming may have recorded, so a failed trim never fails the
// caller; the file's version then stays below TrimmedTextVersion and the next call tries again.
void DataFile::trimPaddedText()
{
    // The version is read before any frame is begun, so a file that is already trimmed costs no
    // write lock.
    if (fileVersion() >= TrimmedTextVersion || !beginTransaction()) {
        clearFileError();
        return;
    }
    // Another connection may have done it while this one waited for the write lock.
    const bool done = fileVersion() >= TrimmedTextVersion;
    // The names come from the file itself rather than from m_tables, so tables not declared on
    // this connection are trimmed too.
    const QSet<QString> tables =
        storedNames(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"));
    // One pass over each table: a column stored after a long memo is reached only through its pages.
    for (auto table = tables.cbegin(); !done && table != tables.cend(); ++table) {
        const QString name = TableSql::quoted(*table);
        QStringList trims;
        QStringList padded;
        // In table_info, column 1 is the column's name and column 2 its declared type; only
        // columns declared exactly TEXT are trimmed.
        SqlStatement columns(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(name));
        while (columns.step()) {
            if (columns.text(2) == QLatin1String("TEXT")) {
                const QString column = TableSql::quoted(columns.text(1));
                trims.append(QStringLiteral("%1=rtrim(%1,' ')").arg(column));
                padded.append(QStringLiteral("substr(%1,-1)=' '").arg(column));
            }
        }
        // One UPDATE per table: columns a and b give UPDATE t SET a=rtrim(a,' '),b=rtrim(b,' ')
        // WHERE substr(a,-1)=' ' OR substr(b,-1)=' ', so only rows with a trailing blank are
        // rewritten, and rtrim with ' ' strips blanks alone.
        if (!trims.isEmpty() && !exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                          .arg(name, trims.join(u','), padded.join(QStringLiteral(" OR ")))
                                          .toUtf8()
                                          .constData())) {
            // The whole frame is rolled back, so no table stays trimmed while the version still
            // says it is not.
            rollback();
            clearFileError();
            return;
        }
    }
    // When another connection finished first, the loop made no pass and the version is already
    // set, so the frame only commits.
    if (!done && !exec(QByteArray("PRAGMA user_version = " + QByteArray::number(TrimmedTextVersion) + ";"))) {
        rollback();
        clearFileError();
        return;
    }
    commit();
    clearFileError();
}

void DataFile::rebuildOutdatedIndexes()
{
    // Every stored index by name, read once before any is dropped.
    std::map<QString, QString> stored; // index name -> its statement
    SqlStatement indexes(m_db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index'"));
    while (indexes.step()) {
        stored[indexes.text(0)] = indexes.text(1);
    }
    indexes = SqlStatement();
    std::vector<std::pair<QString, QString>> outdated; // name, statement (empty: the key has no index now)
    for (const TableSchema& table : m_tables) {
        const QList<TableSql::Index> wanted = TableSql(table, m_keyColumns).indexes();
        for (const KeySchema& key : table.keys) {
            // A key's index is named table.key, as TableSql names it: key byName of table people
            // is looked up as people.byName.
            const QString name = table.name + u'.' + key.name;
            const auto found = stored.find(name);
            const auto index = std::find_if(wanted.begin(), wanted.end(),
                                            [&](const TableSql::Index& candidate) { return candidate.name == name; });
            // A key whose index is not stored is left to createTables, which makes missing
            // indexes; only stored indexes are compared here.
            if (found == stored.end()) {
                continue;
            }
            // The key is declared but TableSql wants no index for it now, so the stored one is
            // only dropped.
            if (index == wanted.end()) {
                outdated.emplace_back(name, QString());
            } else if (found->second != index->sql) {
                outdated.emplace_back(name, index->sql);
            }
        }
    }
    // Skipped inside a caller's frame, since frames do not nest; when the write lock cannot be
    // taken, the old indexes go on serving.
    if (outdated.empty() || inTransaction() || !beginTransaction()) {
        clearFileError();
        return;
    }
    for (const auto& [name, statement] : outdated) {
        // IF EXISTS keeps the drop from failing when another connection has dropped the index
        // since sqlite_master was read.
        const QString drop = QStringLiteral("DROP INDEX IF EXISTS %1").arg(TableSql::quoted(name));
        // The drop and the creation share one frame: a failure rolls both back, so no key is left
        // without its old index.
        if (!exec(drop.toUtf8().constData()) || (!statement.isEmpty() && !exec(statement.toUtf8().constData()))) {
            rollback();
            clearFileError();
            return;
        }
    }
    commit();
    clearFileError();
}

// Steps the statement to its end and gathers one column into a set, so duplicates collapse; a
// query with no rows gives an empty set.
QSet<QString> DataFile::storedNames(const QString& sql, int column) const
{
    QSet<QString> names;
    SqlStatement statement(m_db, sql);
    while (statement.step()) {
        names.insert(statement.text(column));
    }
    return names;
}

// Fills a key column just added to a stored table, row by row on "_pos", with TableSql's value for
// its field's text; a null value leaves the row at the column's default.
bool DataFile::fillKeyColumn(const TableSchema& table, const TableSql::Column& column)
{
    const TableSql sql(table, m_keyColumns);
    const QString name = TableSql::quoted(table.name);
    SqlStatement rows(
        m_db,
        QStringLiteral("SELECT \"_pos\", %1 FROM %2").arg(TableSql::quoted(table.fields[column.keyOf].name), name));
    SqlStatement update(
        m_db, QStringLiteral("UPDATE %1 SET %2=?1 WHERE \"_pos\"=?2").arg(name, TableSql::quoted(column.name)));
    while (rows.step()) {
        const QVariant key = sql.keyColumnValue(rows.text(1));
        if (key.isNull()) {
            continue; // the column's default
        }
        update.bindText(1, key.toString());
        update.bindNumber(2, rows.number(0));
        if (!update.run()) {
            return fail(update.result());
        }
    }
    // The loop ends when a step gives no row; only SQLITE_DONE means every row was read, and any
    // other result is recorded as the error.
    return rows.result() == SQLITE_DONE || fail(rows.result());
}

// Brings one table to its declaration: the table, then columns added to it since it was made (a key
// column filled from its field), then its keys.
bool DataFile::createTable(const TableSchema& table, const QSet<QString>& existing)
{
    const TableSql sql(table, m_keyColumns);
    if (!existing.contains(table.name)) {
        if (!exec(sql.createTable().toUtf8().constData())) {
            return false;
        }
    } else {
        // In table_info, column 1 is the column's name.
        const QSet<QString> present =
            storedNames(QStringLiteral("PRAGMA table_info(%1)").arg(TableSql::quoted(table.name)), 1);
        // Columns are added in declaration order, the fields before the key columns, so a field
        // that is new too is already there (blank) when its key column is filled from it.
        for (const TableSql::Column& column : sql.columns()) {
            if (present.contains(column.name)) {
                continue;
            }
            if (!exec(sql.addColumn(column).toUtf8().constData()) ||
                (column.keyOf >= 0 && !fillKeyColumn(table, column))) {
                return false;
            }
        }
    }
    for (const TableSql::Index& index : sql.indexes()) {
        // existing was read before the table was made, so the indexes of a table just created are
        // made here as well.
        if (!existing.contains(index.name) && !exec(TableSql::createIndex(index).toUtf8().constData())) {
            return false;
        }
    }
    return true;
}

void DataFile::readAsStored(const TableSchema& table, const QSet<QString>& existing)
{
    // Key columns that the file lacks are given values in SQL here, since a read-only file cannot
    // be filled.
    const TableSql sql(table, m_keyColumns);
    const QString name = TableSql::quoted(table.name);
    const bool stored = existing.contains(table.name);
    const QSet<QString> present =
        stored ? storedNames(QStringLiteral("PRAGMA main.table_info(%1)").arg(name), 1) : QSet<QString>();
    const QList<TableSql::Column> columns = sql.columns();
    const bool whole = std::all_of(columns.begin(), columns.end(),
                                   [&](const TableSql::Column& column) { return present.contains(column.name); });
    if (stored && (whole || !present.contains(QStringLiteral("_pos")))) {
        return; // read as it is (only a key lacks its index), or not a table of records: reading it fails
    }
    QStringList values; // of every column, in order: "_pos", "_ver", the fields, the key columns
    // values[column.keyOf + 2] reaches the key's field past "_pos" and "_ver", which is why the
    // fields come first in this list.
    for (const TableSql::Column& column : columns) {
        if (present.contains(column.name)) {
            values.append(TableSql::quoted(column.name));
        } else if (column.keyOf >= 0) {
            // What the key column holds, made from its field's value as read here.
            values.append(m_keyColumns == KeyColumns::Upper ? QStringLiteral("upper(%1)").arg(values[column.keyOf + 2])
                                                            : QStringLiteral("NULL"));
        } else {
            values.append(column.definition.contains(QLatin1String("TEXT")) ? QStringLiteral("''")
                                                                            : QStringLiteral("0"));
        }
    }
    // A stored table lacking the field note gives CREATE TEMP VIEW "t" AS SELECT "_pos" AS
    // "_pos",…,'' AS "note" FROM main."t"; a table that is not stored gives a view with WHERE 0,
    // with the declared columns and no rows.
    QStringList named;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        named.append(values[i] + QStringLiteral(" AS ") + TableSql::quoted(columns[i].name));
    }
    // The view is dropped first so that it follows the latest declaration when declare replaces a
    // table.
    const QString view =
        QStringLiteral("DROP VIEW IF EXISTS temp.%1; CREATE TEMP VIEW %1 AS SELECT %2 %3")
            .arg(name, named.join(u','), stored ? QStringLiteral("FROM main.") + name : QStringLiteral("WHERE 0"));
    exec(view.toUtf8().constData());
}

// Current means stored, with every key's index present by name and every declared column present;
// index statements are compared by rebuildOutdatedIndexes instead.
bool DataFile::tableIsCurrent(const TableSchema& table, const QSet<QString>& existing) const
{
    if (!existing.contains(table.name)) {
        return false;
    }
    const TableSql sql(table, m_keyColumns);
    const QList<TableSql::Index> indexes = sql.indexes();
    if (!std::all_of(indexes.begin(), indexes.end(),
                     [&](const TableSql::Index& index) { return existing.contains(index.name); })) {
        return false;
    }
    const QSet<QString> present =
        storedNames(QStringLiteral("PRAGMA main.table_info(%1)").arg(TableSql::quoted(table.name)), 1);
    const QList<TableSql::Column> columns = sql.columns();
    return std::all_of(columns.begin(), columns.end(),
                       [&](const TableSql::Column& column) { return present.contains(column.name); });
}

bool DataFile::createTables(bool create)
{
    // The names of tables, indexes and views all go into one set, in which both tables and indexes
    // are looked up.
    const QSet<QString> existing = storedNames(QStringLiteral("SELECT name FROM sqlite_master"));
    QList<const TableSchema*> outdated;
    for (const TableSchema& table : m_tables) {
        if (!tableIsCurrent(table, existing)) {
            outdated.append(&table);
        }
    }
    if (outdated.isEmpty()) {
        return true;
    }
    // A read-only file gets temporary views for its outdated tables, and the open still succeeds.
    if (m_readOnly) {
        for (const TableSchema* table : outdated) {
            readAsStored(*table, existing);
        }
        clearFileError();
        return true;
    }
    // Without create, a missing table or column is reported as the file not being found.
    if (!create) {
        setFileError(FileNotFoundError, m_path);
        return false;
    }
    // Inside a caller's frame the creation joins it, and the caller commits or rolls back;
    // otherwise this call makes its own frame.
    const bool framed = inTransaction();
    if (!framed && !beginTransaction()) {
        return false;
    }
    for (const TableSchema* table : outdated) {
        if (!createTable(*table, existing)) {
            // The error is taken before the rollback, which may record its own, so the caller sees
            // what made the table fail.
            const int code = ErrorCode();
            if (!framed) {
                rollback();
            }
            setFileError(code, m_path);
            return false;
        }
    }
    return framed || commit();
}

bool DataFile::declare(const TableSchema& table, bool create)
{
    if (m_db == nullptr) {
        setFileError(NotOpenError, m_path);
        return false;
    }
    // A declaration of a name already known replaces the earlier one, so m_tables holds each name
    // once; the pointer's offset in the list is its index.
    const TableSchema* known = this->table(table.name);
    if (known != nullptr) {
        m_tables.removeAt(known - m_tables.constData());
    }
    m_tables.append(table);
    // createTables checks every declared table, not this one alone; on failure the new declaration
    // stays in m_tables.
    if (!createTables(create)) {
        return false;
    }
    clearFileError();
    return true;
}
