#include "platform/filedriver/readonlyplace.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool onReadOnlyDisk(const QString& path)
{
    struct statvfs system = {};
    return ::statvfs(QFile::encodeName(path).constData(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0;
}

bool mayNotWrite(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0) {
        return false;
    }
    return ::access(name.constData(), W_OK) != 0 || (status.st_mode & 0222) == 0 || onReadOnlyDisk(path);
}

} // namespace

bool IsReadOnlyPlace(const QString& path)
{
    return mayNotWrite(path) || mayNotWrite(QFileInfo(path).absolutePath());
}

int OpenDataFileConnection(const QString& path, sqlite3** db, bool readOnly)
{
    if (!readOnly) {
        return sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    }
    // Nothing is made beside a file read as it is. Without a WAL it cannot change under this
    // connection: it is opened as unchangeable, and SQLite then makes no WAL or shared memory beside
    // it. A WAL with no shared memory beside it was left by a program that has ended (no program has
    // the file open), and no program writes one on a read-only disk: the connection reads it alone,
    // keeping its index of the WAL in its own memory, as it could not make or write the shared one.
    const QFileInfo info(path);
    const bool hasWal = QFileInfo::exists(path + QStringLiteral("-wal"));
    const bool alone = hasWal && (!QFileInfo::exists(path + QStringLiteral("-shm")) || onReadOnlyDisk(path));
    const QByteArray uri = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    const QByteArray name = !hasWal ? uri + "?immutable=1" : alone ? uri + "?vfs=unix-none" : QFile::encodeName(path);
    int result =
        sqlite3_open_v2(name.constData(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result == SQLITE_OK && alone) {
        result = sqlite3_exec(*db, "PRAGMA locking_mode = EXCLUSIVE;", nullptr, nullptr, nullptr);
    }
    return result;
}
