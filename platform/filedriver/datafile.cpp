#include "platform/filedriver/datafile.h"

#include "platform/filedriver/derivedkeys.h"
#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/readonlyplace.h"
#include "platform/filedriver/reservations.h"
#include "platform/filedriver/sqlstatement.h"
#include "platform/filedriver/tablesql.h"
#include "platform/filedriver/walcheckpointer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int BusyTimeoutMs = 10000;

// Creating a file and writing its first page (with its salt) must not race with another thread
// that finds the same empty file.
QMutex& creationMutex()
{
    static QMutex mutex;
    return mutex;
}

// Another process may have made the file a moment ago and be about to write its first page.
void waitForFirstPage(const QString& path)
{
    const QDeadlineTimer deadline(1000);
    while (QFileInfo(path).size() == 0 && !deadline.hasExpired()) {
        QThread::msleep(20);
    }
}

// A salt is random bytes: sixteen of them all printable (about one chance in ten million) means the
// file is text that happens to carry the data file's name.
bool looksLikeText(const QByteArray& head)
{
    return std::all_of(head.begin(), head.end(),
                       [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\r' || c == '\t'; });
}

} // namespace

DataFile::~DataFile()
{
    close();
}

int DataFile::errorCodeFor(int sqliteResult)
{
    switch (sqliteResult & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
        return NoFileError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return AccessDeniedError;
    case SQLITE_CANTOPEN:
        return CannotOpenError;
    case SQLITE_NOTADB:
        return BadKeyOrNotDataFileError;
    case SQLITE_CORRUPT:
        return DamagedFileError;
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return CannotWriteError;
    case SQLITE_CONSTRAINT:
        return sqliteResult == SQLITE_CONSTRAINT_UNIQUE || sqliteResult == SQLITE_CONSTRAINT_PRIMARYKEY
                   ? DuplicateKeyError
                   : DataFileError;
    default:
        return DataFileError;
    }
}

bool DataFile::fail(int sqliteResult) const
{
    const bool refusedChange = m_readOnly && (sqliteResult & 0xFF) == SQLITE_READONLY;
    setFileError(refusedChange ? int(ReadOnlyFileError) : errorCodeFor(sqliteResult), m_path);
    return false;
}

qint64 DataFile::othersChanges() const
{
    if (m_db == nullptr) {
        return -1;
    }
    SqlStatement version(m_db, QStringLiteral("PRAGMA data_version"));
    return version.step() ? version.number(0) : -1;
}

bool DataFile::exec(const char* sql) const
{
    const int result = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return result == SQLITE_OK || fail(result);
}

int DataFile::keyConnection(sqlite3* db, const QString& password, const QByteArray& salt, int pageSize)
{
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    const QByteArray keySql = "PRAGMA key = " + DerivedKeys::keyPragmaValue(password, salt) +
                              "; PRAGMA cipher_page_size = " + QByteArray::number(pageSize) + ";";
    return sqlite3_exec(db, keySql.constData(), nullptr, nullptr, nullptr);
}

int DataFile::keyExisting(sqlite3** db, const QString& path, bool readOnly, const QString& password,
                          const QByteArray& salt, int* pageSize)
{
    int result = SQLITE_NOTADB;
    // A file of older pages whose length is no multiple of the new size is not tried with it.
    const bool mayBeNew = QFileInfo(path).size() % PageSize == 0;
    for (const int size : {PageSize, OlderPageSize}) {
        if (size == PageSize && !mayBeNew) {
            continue;
        }
        if (size != PageSize && mayBeNew) {
            sqlite3_close_v2(*db);
            *db = nullptr;
            result = OpenDataFileConnection(path, db, readOnly);
            if (result != SQLITE_OK) {
                return result;
            }
        }
        result = keyConnection(*db, password, salt, size);
        if (result == SQLITE_OK) {
            result = sqlite3_exec(*db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        }
        *pageSize = size;
        if ((result & 0xFF) != SQLITE_NOTADB) {
            break;
        }
    }
    return result;
}

QByteArray DataFile::readSalt(sqlite3* db, const QString& path, bool* ok)
{
    *ok = false;
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr || file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
        setFileError(AccessDeniedError, path);
        return QByteArray();
    }
    if (size == 0) {
        *ok = true;
        return QByteArray();
    }
    QByteArray head(DerivedKeys::SaltSize, '\0');
    const int read = file->pMethods->xRead(file, head.data(), DerivedKeys::SaltSize, 0);
    if (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ) {
        setFileError(AccessDeniedError, path);
        return QByteArray();
    }
    if (size < OlderPageSize || looksLikeText(head) || head.startsWith(QByteArrayLiteral("SQLite format 3"))) {
        setFileError(BadKeyOrNotDataFileError, path);
        return QByteArray();
    }
    if (size % OlderPageSize != 0) {
        setFileError(DamagedFileError, path);
        return QByteArray();
    }
    *ok = true;
    return head;
}

bool DataFile::open(const QString& path, const QString& ownerPassword, const QList<TableSchema>& tables, bool create)
{
    close();
    m_path = path;
    m_tables = tables;
    // A conversion replaces the file: then it is opened again, and is not converted a second time.
    bool mayConvert = create;
    for (int attempt = 0; attempt < 4; ++attempt) {
        switch (openOnce(path, ownerPassword, create, mayConvert)) {
        case Opened::Open:
            clearFileError();
            return true;
        case Opened::Failed:
            return false;
        case Opened::Replaced:
            mayConvert = false;
            break;
        }
    }
    setFileError(AccessDeniedError, path);
    return false;
}

// Creates the empty file with mode 0600 before SQLite touches it; SQLite gives its WAL and shared
// memory files the mode of the database file. Answers false when the file could not be made, or when
// it was there already and mayExist is false.
bool DataFile::createPrivateFile(const QString& path, bool mayExist)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        return mayExist && errno == EEXIST;
    }
    ::close(fd);
    return true;
}

// A file others may read (made by hand, copied in with its mode) is narrowed to its owner, with the
// WAL and shared memory beside it, which SQLite makes with the file's own mode.
void DataFile::keepPrivate(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QByteArray name = QFile::encodeName(path + QLatin1String(suffix));
        struct stat status = {};
        if (::stat(name.constData(), &status) == 0 && (status.st_mode & 077) != 0) {
            ::chmod(name.constData(), status.st_mode & 0700);
        }
    }
}

int DataFile::walCommitted(void* file, sqlite3*, const char*, int)
{
    WalCheckpointer::committed(static_cast<DataFile*>(file)->m_canonicalPath);
    return SQLITE_OK;
}

quint64 DataFile::inodeOf(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
}

DataFile::Opened DataFile::openOnce(const QString& path, const QString& ownerPassword, bool create, bool mayConvert)
{
    const QList<TableSchema> tables = m_tables;
    close();
    m_path = path;
    const QFileInfo info(path);
    bool createdHere = false;
    // Made and given its first page under the lock: another thread must not find it empty.
    QMutexLocker lock(&creationMutex());
    if (!info.exists()) {
        if (!create) {
            setFileError(FileNotFoundError, path);
            return Opened::Failed;
        }
        if (!info.absoluteDir().exists()) {
            setFileError(PathNotFoundError, path);
            return Opened::Failed;
        }
        if (!createPrivateFile(path)) {
            setFileError(CannotCreateError, path);
            return Opened::Failed;
        }
        createdHere = true;
    } else if (!info.isFile()) {
        setFileError(CannotOpenError, path);
        return Opened::Failed;
    } else if (info.size() == 0) {
        waitForFirstPage(path);
    }

    // Taken before the open: a file replaced after it shows as another one below.
    const quint64 inode = inodeOf(path);
    m_readOnly = !createdHere && IsReadOnlyPlace(path);
    int result = OpenDataFileConnection(path, &m_db, m_readOnly);
    if (result != SQLITE_OK) {
        close();
        setFileError(AccessDeniedError, path);
        return Opened::Failed;
    }
    bool ok = false;
    QByteArray salt = readSalt(m_db, path, &ok);
    const bool isNew = ok && salt.isEmpty();
    // An empty file that was not made just now lost what it held (or was never one): it is left as
    // it is for the person to look at, as any other damaged file, never silently made a new one.
    if (!ok || (isNew && (!create || !createdHere))) {
        const int code = !ok ? ErrorCode() : createdHere ? int(BadKeyOrNotDataFileError) : int(DamagedFileError);
        close();
        setFileError(code, path);
        return Opened::Failed;
    }
    int pageSize = PageSize;
    if (isNew) {
        quint32 words[DerivedKeys::SaltSize / sizeof(quint32)];
        QRandomGenerator::system()->fillRange(words);
        salt = QByteArray(reinterpret_cast<const char*>(words), sizeof words);
        result = keyConnection(m_db, ownerPassword, salt);
    } else {
        // Reading the schema proves the key before anything may write: a wrong key or a foreign file
        // fails here with the file untouched.
        result = keyExisting(&m_db, path, m_readOnly, ownerPassword, salt, &pageSize);
        if (result == SQLITE_OK && inodeOf(path) != inode) {
            close();
            return Opened::Replaced; // converted by another connection while this one waited
        }
    }
    if (result == SQLITE_OK && !m_readOnly) {
        keepPrivate(path); // once it has proved to be a data file: any other is left as it is
    }
    m_keyColumns = isNew || fileVersion() >= SortKeyVersion ? KeyColumns::Folded : KeyColumns::Upper;
    if (result == SQLITE_OK && !isNew && mayConvert && !m_readOnly && fileVersion() < CurrentVersion &&
        sqlite3_db_readonly(m_db, "main") == 0) {
        m_tables = tables;
        const Opened converted = convert(ownerPassword, salt, inode);
        if (converted != Opened::Open) {
            close();
            return converted;
        }
    }
    if (result == SQLITE_OK && !m_readOnly && !isNew && !inWalMode() && !checkIntegrity()) {
        // Not yet the program's own (a backup copy put in its place, say): switching its journal
        // rewrites its first page, so it is checked whole first, and a damaged one is left as it is.
        const int code = ErrorCode();
        close();
        setFileError(code, path);
        return Opened::Failed;
    }
    if (result == SQLITE_OK && !m_readOnly) {
        result = sqlite3_exec(m_db, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr);
    }
    if (result == SQLITE_OK && isNew) {
        const QByteArray version = "PRAGMA user_version = " + QByteArray::number(CurrentVersion) + ";";
        result = sqlite3_exec(m_db, version.constData(), nullptr, nullptr, nullptr);
    }
    lock.unlock();
    if (result != SQLITE_OK) {
        fail(result);
        const int code = ErrorCode();
        close();
        if (createdHere) {
            QFile::remove(path);
        }
        setFileError(code, path);
        return Opened::Failed;
    }
    ++m_generation;
    m_tables = tables;
    if (!m_readOnly) {
        m_canonicalPath = QFileInfo(path).canonicalFilePath();
        WalCheckpointer::opened({m_canonicalPath, ownerPassword, salt, pageSize});
        sqlite3_wal_hook(m_db, &DataFile::walCommitted, this);
    }
    // Every thread's connection keeps a cache of its own: 8 MB spares decrypting the pages a view visits
    // again and again, while a long file read through (a browse's or a report's first read) no longer
    // stays in memory once per thread (it grows only as used).
    // Nothing of the file goes to a temporary file: sorts and the views of a read-only file stay in memory.
    if (!exec("PRAGMA synchronous = FULL;") || !exec("PRAGMA cache_size = -8192;") ||
        !exec("PRAGMA temp_store = MEMORY;") || !createTables(create)) {
        const int code = ErrorCode();
        close();
        setFileError(code, path);
        return Opened::Failed;
    }
    if (!m_readOnly) {
        trimPaddedText();
        rebuildOutdatedIndexes();
        Reservations::dropAbandoned(m_db);
    }
    return Opened::Open;
}

bool DataFile::checkIntegrity() const
{
    if (m_db == nullptr) {
        setFileError(NotOpenError, m_path);
        return false;
    }
    SqlStatement check(m_db, QStringLiteral("PRAGMA quick_check(1)"));
    const bool sound = check.step() && check.text(0) == QLatin1String("ok");
    if (!sound) {
        const int code = errorCodeFor(check.result());
        setFileError(code == DamagedFileError || code == BadKeyOrNotDataFileError || code == NoFileError
                         ? int(DamagedFileError)
                         : code,
                     m_path);
        return false;
    }
    clearFileError();
    return true;
}

bool DataFile::inWalMode() const
{
    SqlStatement mode(m_db, QStringLiteral("PRAGMA journal_mode"));
    return mode.step() && mode.text(0) == QLatin1String("wal");
}

qint64 DataFile::fileVersion() const
{
    SqlStatement version(m_db, QStringLiteral("PRAGMA user_version"));
    return version.step() ? version.number(0) : -1;
}

void DataFile::close()
{
    if (m_db == nullptr) {
        return;
    }
    if (inTransaction()) {
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    for (ConnectionUser* user : m_users) {
        user->releaseStatements();
    }
    if (!m_canonicalPath.isEmpty()) {
        WalCheckpointer::closing(m_canonicalPath);
        m_canonicalPath.clear();
    }
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_tables.clear();
}

const TableSchema* DataFile::table(const QString& name) const
{
    for (const TableSchema& candidate : m_tables) {
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &candidate;
        }
    }
    return nullptr;
}

bool DataFile::inTransaction() const
{
    return m_db != nullptr && sqlite3_get_autocommit(m_db) == 0;
}

bool DataFile::beginTransaction()
{
    if (m_db == nullptr) {
        setFileError(NotOpenError, m_path);
        return false;
    }
    if (inTransaction()) {
        setFileError(TransactionError, m_path);
        return false;
    }
    if (!exec("BEGIN IMMEDIATE;")) {
        return false;
    }
    clearFileError();
    return true;
}

bool DataFile::inFrame() const
{
    if (inTransaction()) {
        return true;
    }
    setFileError(m_db == nullptr ? NotOpenError : TransactionError, m_path);
    return false;
}

bool DataFile::commit()
{
    if (!inFrame()) {
        return false;
    }
    if (!exec("COMMIT;")) {
        const int code = ErrorCode();
        sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
        setFileError(code, m_path);
        return false;
    }
    clearFileError();
    return true;
}

bool DataFile::rollback()
{
    if (!inFrame()) {
        return false;
    }
    if (!exec("ROLLBACK;")) {
        return false;
    }
    clearFileError();
    return true;
}

void DataFile::processEnding()
{
    WalCheckpointer::processEnding();
}

bool DataFile::recover(int seconds) const
{
    Q_UNUSED(seconds);
    clearFileError();
    return true;
}
