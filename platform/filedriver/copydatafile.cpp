#include "platform/filedriver/copydatafile.h"

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/readonlyplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <climits>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

namespace {

struct Connection
{
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

bool denied(const QString& target)
{
    setFileError(AccessDeniedError, target);
    return false;
}

bool isSameFile(const QFileInfo& source, const QFileInfo& target)
{
    if (!target.exists()) {
        return false;
    }
    const QString original = source.canonicalFilePath();
    const QString copy = target.canonicalFilePath();
    return copy == original || copy == original + QStringLiteral("-wal") || copy == original + QStringLiteral("-shm");
}

// Copies every page of the source, read in one read transaction, into the empty file at path.
int backupInto(const QString& sourcePath, const QString& targetPath, const QString& password)
{
    Connection source;
    Connection target;
    const bool readOnly = IsReadOnlyPlace(sourcePath);
    int result = OpenDataFileConnection(sourcePath, &source.db, readOnly);
    // The salt comes through the connection's own descriptor; see DataFile::readSalt.
    bool ok = false;
    const QByteArray salt = result == SQLITE_OK ? DataFile::readSalt(source.db, sourcePath, &ok) : QByteArray();
    if (result == SQLITE_OK && (!ok || salt.isEmpty())) {
        result = SQLITE_NOTADB;
    }
    int pageSize = DataFile::PageSize;
    if (result == SQLITE_OK) {
        result = DataFile::keyExisting(&source.db, sourcePath, readOnly, password, salt, &pageSize);
    }
    if (result == SQLITE_OK) {
        result = sqlite3_open_v2(QFile::encodeName(targetPath).constData(), &target.db, SQLITE_OPEN_READWRITE, nullptr);
    }
    // Keyed alike, salt and page size included, so the pages copy as they are and the copy opens with
    // the same key.
    if (result == SQLITE_OK) {
        result = DataFile::keyConnection(target.db, password, salt, pageSize);
    }
    if (result != SQLITE_OK) {
        return result;
    }
    sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
    if (backup == nullptr) {
        return sqlite3_errcode(target.db);
    }
    result = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (result != SQLITE_DONE) {
        return result == SQLITE_OK ? SQLITE_ERROR : result;
    }
    if (sqlite3_errcode(target.db) != SQLITE_OK && sqlite3_errcode(target.db) != SQLITE_DONE) {
        return sqlite3_errcode(target.db);
    }
    // The pages came with the source's mark of a WAL file, which cannot be read where no journal can
    // be made beside it (a CD, a folder the reader cannot write): the copy is a rollback-journal file.
    return sqlite3_exec(target.db, "PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
}

} // namespace

bool CopyDataFile(const QString& source, const QString& target, const QString& ownerPassword)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists()) {
        setFileError(FileNotFoundError, source);
        return false;
    }
    const QFileInfo targetInfo(target);
    if (target.isEmpty() || targetInfo.fileName().isEmpty() ||
        QFile::encodeName(targetInfo.fileName()).size() > NAME_MAX ||
        QFile::encodeName(targetInfo.absoluteFilePath()).size() >= PATH_MAX) {
        return denied(target);
    }
    if (!targetInfo.absoluteDir().exists()) {
        setFileError(PathNotFoundError, target);
        return false;
    }
    if (!sourceInfo.isFile() || targetInfo.isDir() || isSameFile(sourceInfo, targetInfo)) {
        return denied(target);
    }
    // QTemporaryFile creates its file with mode 0600.
    QTemporaryFile partial(targetInfo.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!partial.open()) {
        return denied(target);
    }
    partial.close();
    if (backupInto(source, partial.fileName(), ownerPassword) != SQLITE_OK) {
        return denied(target);
    }
    // rename(2) replaces an existing target in one step.
    if (::rename(QFile::encodeName(partial.fileName()).constData(),
                 QFile::encodeName(targetInfo.absoluteFilePath()).constData()) != 0) {
        return denied(target);
    }
    partial.setAutoRemove(false);
    clearFileError();
    return true;
}
