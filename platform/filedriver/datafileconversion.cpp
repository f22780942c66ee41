// DataFile's one conversion of a file written in an older format; see DataFile::convert.

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/derivedkeys.h"
#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/sqlstatement.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Converted = QStringLiteral("converted");

// The sort key column's value of a text, as TableSql binds it: the conversion fills the columns in SQL.
void sortKeyFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const QString value = QString::fromUtf8(text, sqlite3_value_bytes(arguments[0]));
    const QVariant key = TableSql(TableSchema()).keyColumnValue(value);
    if (key.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = key.toString().toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The statement SQLite keeps for a table or index, made in the database of that name: SQLite keeps
// them as "CREATE TABLE <name>...", "CREATE [UNIQUE] INDEX <name>...".
QString inSchema(QString sql, const QString& schema)
{
    const qsizetype at =
        sql.indexOf(sql.startsWith(QLatin1String("CREATE TABLE")) ? QLatin1String("TABLE ") : QLatin1String("INDEX "));
    return at < 0 ? QString() : sql.insert(at + 6, TableSql::quoted(schema) + u'.');
}

// The converted file that is not to be, and any journal SQLite left beside it.
void removeConverting(const QString& target)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        QFile::remove(target + QLatin1String(suffix));
    }
}

bool syncDirectoryOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

DataFile::Opened DataFile::convert(const QString& ownerPassword, const QByteArray& salt, quint64 inode)
{
    // Leaving the WAL needs every other connection gone; then the lock keeps new ones out until the
    // converted file has taken this one's place.
    SqlStatement journal(m_db, QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (!journal.step() || journal.text(0) != QLatin1String("delete")) {
        return Opened::Open;
    }
    journal = SqlStatement();
    if (!exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;")) {
        return Opened::Replaced; // opened again, without converting
    }
    if (inodeOf(m_path) != inode) {
        return Opened::Replaced;
    }
    // A link to the file (kept in a synced folder, say) stays a link: the file it points to is
    // converted, beside itself.
    const QString file = QFileInfo(m_path).canonicalFilePath();
    const QString target = file + QStringLiteral(".converting");
    removeConverting(target); // what an interrupted conversion left
    if (file.isEmpty() || !createPrivateFile(target, false)) {
        return Opened::Replaced;
    }
    const bool converted = convertTables(ownerPassword, salt, target);
    exec("DETACH DATABASE \"converted\";");
    if (!converted || !syncDirectoryOf(target) ||
        std::rename(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()) != 0) {
        removeConverting(target);
        return Opened::Replaced;
    }
    syncDirectoryOf(file);
    return Opened::Replaced;
}

bool DataFile::convertTables(const QString& ownerPassword, const QByteArray& salt, const QString& target)
{
    SqlStatement attach(m_db, QStringLiteral("ATTACH DATABASE ?1 AS \"converted\" KEY ?2"));
    attach.bindText(1, target);
    const QByteArray key = DerivedKeys::keyPragmaValue(ownerPassword, salt);
    attach.bindText(2, QString::fromLatin1(key.mid(1, key.size() - 2))); // without its quotes
    if (!attach.run()) {
        return false;
    }
    attach = SqlStatement();
    // Written whole or thrown away, the new file needs no journal of its own.
    const QByteArray pageSize = "PRAGMA \"converted\".cipher_page_size = " + QByteArray::number(PageSize) +
                                "; PRAGMA \"converted\".journal_mode = OFF;";
    if (!exec(pageSize.constData()) ||
        sqlite3_create_function_v2(m_db, "password_sortkey", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   sortKeyFunction, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !exec("BEGIN;")) {
        return false;
    }
    const bool trim = fileVersion() < TrimmedTextVersion;
    QStringList statements;
    QStringList counted;
    SqlStatement stored(m_db, QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master WHERE sql "
                                             "NOT NULL AND name NOT LIKE 'sqlite%' ORDER BY type DESC"));
    while (stored.step()) {
        const QString type = stored.text(0);
        const QString name = stored.text(1);
        const TableSchema* declared = table(stored.text(2));
        if (type == QLatin1String("table")) {
            counted.append(name);
        }
        if (!declared) {
            // Not declared on this connection: as it is; brought up to date when it is declared.
            statements.append(inSchema(stored.text(3), Converted));
            if (type == QLatin1String("table")) {
                statements.append(
                    QStringLiteral("INSERT INTO \"converted\".%1 SELECT * FROM main.%1").arg(TableSql::quoted(name)));
            }
            continue;
        }
        if (type != QLatin1String("table")) {
            continue; // a declared table's indexes are made anew below
        }
        const QSet<QString> present =
            storedNames(QStringLiteral("PRAGMA main.table_info(%1)").arg(TableSql::quoted(name)), 1);
        const TableSql sql(*declared, KeyColumns::Folded);
        QStringList columns;
        QStringList values;
        for (const TableSql::Column& column : sql.columns()) {
            const QString quoted = TableSql::quoted(column.name);
            columns.append(quoted);
            if (column.keyOf >= 0) {
                values.append(QStringLiteral("password_sortkey(%1)")
                                  .arg(values[columns.indexOf(TableSql::quoted(declared->fields[column.keyOf].name))]));
            } else if (!present.contains(column.name)) {
                values.append(column.definition.contains(QLatin1String("TEXT")) ? QStringLiteral("''")
                                                                                : QStringLiteral("0"));
            } else if (trim && column.definition.contains(QLatin1String("TEXT"))) {
                values.append(QStringLiteral("rtrim(%1,' ')").arg(quoted));
            } else {
                values.append(quoted);
            }
        }
        statements.append(sql.createTable(Converted));
        statements.append(QStringLiteral("INSERT INTO \"converted\".%1(%2) SELECT %3 FROM main.%1")
                              .arg(TableSql::quoted(name), columns.join(u','), values.join(u',')));
        for (const TableSql::Index& index : sql.indexes()) {
            statements.append(TableSql::createIndex(index, Converted));
        }
    }
    statements.append(QStringLiteral("PRAGMA \"converted\".user_version = %1").arg(CurrentVersion));
    for (const QString& statement : std::as_const(statements)) {
        if (statement.isEmpty() || !exec(statement.toUtf8().constData())) {
            exec("ROLLBACK;");
            return false;
        }
    }
    if (!exec("COMMIT;")) {
        exec("ROLLBACK;"); // a commit that failed for lack of room leaves the transaction open
        return false;
    }
    // Every row is there, and the converted file reads back whole.
    for (const QString& name : std::as_const(counted)) {
        const QString count = QStringLiteral("SELECT (SELECT count(*) FROM main.%1) = (SELECT count(*) FROM "
                                             "\"converted\".%1)")
                                  .arg(TableSql::quoted(name));
        SqlStatement same(m_db, count);
        if (!same.step() || same.number(0) != 1) {
            return false;
        }
    }
    SqlStatement check(m_db, QStringLiteral("PRAGMA \"converted\".quick_check"));
    return check.step() && check.text(0) == QLatin1String("ok");
}
