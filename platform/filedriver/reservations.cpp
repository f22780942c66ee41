#include "platform/filedriver/reservations.h"

#include "platform/filedriver/sqlstatement.h"
#include "platform/filedriver/tablesql.h"

#include <QFile>
#include <QList>
#include <unistd.h>

namespace {

// What tells a process apart from any other, this boot or another: the boot, the process id and
// the moment the process started (a later process may get the same id).
QString bootId()
{
    // The same for the whole boot: read once, not for every reservation and every owner checked.
    static const QString id = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
    }();
    return id;
}

QString startTime(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    // The command name may hold blanks and parentheses; the fields after it are plain. The start
    // time is field 22, the 20th after the name.
    const QByteArray stat = file.readAll();
    // A process that has ended but is not yet reaped (state Z or X) counts as ended.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() <= 19 || fields[0] == "Z" || fields[0] == "X") {
        return QString();
    }
    return QString::fromLatin1(fields[19]);
}

QString processName(qint64 pid)
{
    return bootId() + u'/' + QString::number(pid) + u'/' + startTime(pid);
}

bool isRunning(const QString& owner)
{
    const qint64 pid = owner.section(u'/', 1, 1).toLongLong();
    const QString name = processName(pid);
    return pid > 0 && !name.endsWith(u'/') && name == owner;
}

const char* const CreateTable = "CREATE TABLE IF NOT EXISTS \"_reserved\" (\"tbl\" TEXT NOT NULL, "
                                "\"pos\" INTEGER NOT NULL, \"owner\" TEXT NOT NULL, PRIMARY KEY (\"tbl\", \"pos\"))";

struct Reservation
{
    QString table;
    qint64 position = 0;
};

} // namespace

namespace Reservations {

int reserve(sqlite3* db, const QString& table, qint64 position)
{
    const int created = sqlite3_exec(db, CreateTable, nullptr, nullptr, nullptr);
    if (created != SQLITE_OK) {
        return created;
    }
    SqlStatement insert(db, QStringLiteral("INSERT OR REPLACE INTO \"_reserved\" VALUES (?1, ?2, ?3)"));
    insert.bindText(1, table);
    insert.bindNumber(2, position);
    insert.bindText(3, processName(::getpid()));
    return insert.run() ? SQLITE_OK : insert.result();
}

int release(sqlite3* db, const QString& table, qint64 position)
{
    SqlStatement remove(db, QStringLiteral("DELETE FROM \"_reserved\" WHERE \"tbl\"=?1 AND \"pos\"=?2"));
    if (!remove.isValid()) {
        return SQLITE_OK; // the file has never had a reservation
    }
    remove.bindText(1, table);
    remove.bindNumber(2, position);
    return remove.run() ? SQLITE_OK : remove.result();
}

QList<qint64> positions(sqlite3* db, const QString& table)
{
    QList<qint64> reserved;
    SqlStatement read(db, QStringLiteral("SELECT \"pos\" FROM \"_reserved\" WHERE \"tbl\"=?1"));
    if (!read.isValid()) {
        return reserved; // the file has never had a reservation
    }
    read.bindText(1, table);
    while (read.step()) {
        reserved.append(read.number(0));
    }
    return reserved;
}

int dropAbandoned(sqlite3* db)
{
    QList<Reservation> abandoned;
    {
        SqlStatement reserved(db, QStringLiteral("SELECT \"tbl\", \"pos\", \"owner\" FROM \"_reserved\""));
        if (!reserved.isValid()) {
            return SQLITE_OK;
        }
        while (reserved.step()) {
            if (!isRunning(reserved.text(2))) {
                abandoned.append({reserved.text(0), reserved.number(1)});
            }
        }
    }
    if (abandoned.isEmpty()) {
        return SQLITE_OK;
    }
    int result = sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
    for (const Reservation& record : abandoned) {
        if (result != SQLITE_OK) {
            break;
        }
        // Read again inside the frame: its owner may have completed it meanwhile.
        SqlStatement still(db, QStringLiteral("SELECT 1 FROM \"_reserved\" WHERE \"tbl\"=?1 AND \"pos\"=?2"));
        still.bindText(1, record.table);
        still.bindNumber(2, record.position);
        if (!still.step()) {
            continue;
        }
        SqlStatement remove(db, QStringLiteral("DELETE FROM %1 WHERE \"_pos\"=?1").arg(TableSql::quoted(record.table)));
        remove.bindNumber(1, record.position);
        result = remove.run() ? release(db, record.table, record.position) : remove.result();
    }
    const int end = sqlite3_exec(db, result == SQLITE_OK ? "COMMIT;" : "ROLLBACK;", nullptr, nullptr, nullptr);
    return result == SQLITE_OK ? end : result;
}

} // namespace Reservations
