#pragma once

// One thread's connection to the data file: one encrypted SQLCipher database holding every table
// of the dictionary. Each thread opens its own DataFile on the same file; SQLite's locking and the
// WAL journal arbitrate between them, and a writer waits a while for another's lock instead of
// failing. A wrong password, a file that is not a data file or a damaged one gives an error and is
// never written to.

#include "platform/filedriver/connectionuser.h"
#include "platform/filedriver/tableschema.h"
#include "platform/filedriver/tablesql.h"

#include <QList>
#include <QSet>
#include <QString>
#include <sqlcipher/sqlite3.h>

class DataFile
{
public:
    DataFile() = default;
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Opens (and with create, creates when missing, with mode 0600) the file keyed by the owner
    // password, and with create brings its tables up to the declarations: missing tables, keys, and
    // columns of fields declared since a table was made (blank or 0 in older records). A file of an
    // older format is converted once, at an open with create (see convert()); one that cannot be
    // converted now (read-only, in use by another program) is opened as it is.
    bool open(const QString& path, const QString& ownerPassword, const QList<TableSchema>& tables, bool create = true);
    // Reads every page of every table and key, which proves each page's authentication code and
    // the structure of the trees: false with DamagedFileError when any is damaged.
    bool checkIntegrity() const;
    // Rolls back an unfinished transaction.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Opened read-only (see readonlyplace.h): it is read as it is and never written, converted or
    // brought up to the declarations; every change fails with ReadOnlyFileError.
    bool readOnly() const { return m_readOnly; }
    const QString& path() const { return m_path; }
    const TableSchema* table(const QString& name) const;
    // Adds a table to an open file's declarations, creating it and its keys when missing (with
    // create) without reopening; inside a transaction frame the creation is part of the frame.
    bool declare(const TableSchema& table, bool create = true);

    // Transaction frames: the write lock is taken at the start, so a frame never fails halfway for
    // a lock another connection holds. Frames do not nest.
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    // The process ends now, without closing its connections (the program's end after a message
    // that ends it): no empty WAL or shared memory that no other process uses is left beside a file
    // it had open for writing. A WAL that holds changes stays, for the next open to take in.
    static void processEnding();

    // Lock recovery after an access-denied open ("Recover="). SQLite's locks die with the process
    // that held them, so there is nothing to break: the open is simply retried.
    bool recover(int seconds) const;

    // Tables and views register here while they live; see ConnectionUser.
    void attach(ConnectionUser* user) { m_users.append(user); }
    void detach(ConnectionUser* user) { m_users.removeOne(user); }

    // Bumped at every open, so tables know their prepared statements belong to an older connection.
    int generation() const { return m_generation; }
    sqlite3* handle() const { return m_db; }
    // Changes whenever another connection commits to the file (SQLite's data version); -1 when closed.
    qint64 othersChanges() const;

    // Records the error for a failed SQLite result on this thread and answers false.
    bool fail(int sqliteResult) const;
    static int errorCodeFor(int sqliteResult);

    // The connection settings every connection to a data file gets, for the driver and for tools
    // (a copy, a benchmark) that open a data file directly. Answers the SQLite result.
    static int keyConnection(sqlite3* db, const QString& password, const QByteArray& salt, int pageSize = PageSize);
    // Keys a connection to an existing file and reads its schema, which proves the key. The page size
    // is not in a file's (encrypted) header: PageSize is tried, then that of files written before,
    // on *db opened again (read-only or not, see OpenDataFileConnection). Answers the SQLite result, and the size that
    // fits in *pageSize.
    static int keyExisting(sqlite3** db, const QString& path, bool readOnly, const QString& password,
                           const QByteArray& salt, int* pageSize);
    // The salt at the head of the data file that db has opened (and not yet keyed); empty when the
    // file is empty. Sets error 103 or 102 for a file too short or a plain SQLite file, and answers
    // a null array. It reads through SQLite's own descriptor: on Linux, closing any other descriptor
    // of the file would drop every lock this process holds on it, and another process would then
    // take the journal for unused and delete it under our connections.
    static QByteArray readSalt(sqlite3* db, const QString& path, bool* ok);

    // The page size of files written now; the key's copies are as wide as their fields, and a page
    // of 1 KiB left a fifth of it unused for records of some 200 bytes.
    static constexpr int PageSize = 4096;
    static constexpr int OlderPageSize = 1024;
    // The file's format version: from TrimmedTextVersion on, no stored text ends in blanks; from
    // SortKeyVersion on, pages are PageSize and no-case keys are on sort keys (KeyColumns::Folded).
    static constexpr qint64 TrimmedTextVersion = 1;
    static constexpr qint64 SortKeyVersion = 2;
    static constexpr qint64 CurrentVersion = SortKeyVersion;
    qint64 fileVersion() const;
    KeyColumns keyColumns() const { return m_keyColumns; }

private:
    enum class Opened
    {
        Failed,
        Open,
        Replaced, // the file at the path is another one now: open again
    };
    Opened openOnce(const QString& path, const QString& ownerPassword, bool create, bool mayConvert);
    // Writes the file anew beside itself in the current format (page size, sort keys, the keys'
    // indexes; memos trimmed) and puts it in the old one's place with one rename, once it is
    // complete and holds as many rows in each table. Until then the old file is not written: it is
    // the copy to go back to. Only a connection alone on the file converts it (the others would go
    // on with the old one), holding it locked meanwhile. Answers Replaced when it did.
    Opened convert(const QString& ownerPassword, const QByteArray& salt, quint64 inode);
    bool convertTables(const QString& ownerPassword, const QByteArray& salt, const QString& target);
    // Tells a file from the one that replaces it at its path; 0 when there is none.
    static bool createPrivateFile(const QString& path, bool mayExist = true);
    static quint64 inodeOf(const QString& path);
    static void keepPrivate(const QString& path);
    bool inWalMode() const;
    // SQLite's word after each commit of a writable connection: the pages go into the file itself
    // soon after (see WalCheckpointer), which also keeps the WAL from growing.
    static int walCommitted(void* file, sqlite3* db, const char* database, int pages);
    bool exec(const char* sql) const;
    // An index whose stored statement differs from its key's declaration (made by an older version,
    // before the key carried fields) is made again, once, when the file can be written; until then
    // the old index serves as before.
    void rebuildOutdatedIndexes();
    // Files written before memos were stored like other text hold every memo padded with blanks to
    // its full length: the first open trims them, in one frame, and marks the file done, so later
    // opens cost one read of its header. A file that cannot be written now is trimmed another time.
    void trimPaddedText();
    // True inside a frame; otherwise records the error for ending one that is not there.
    bool inFrame() const;
    bool createTables(bool create);
    bool tableIsCurrent(const TableSchema& table, const QSet<QString>& existing) const;
    // A read-only file is read as it stands: a table it lacks, or a column declared since it was
    // written, reads as the blank or 0 that a writable open would have added, through a view of the
    // table's name in the connection's temporary schema (found before the file's own table).
    void readAsStored(const TableSchema& table, const QSet<QString>& existing);
    bool createTable(const TableSchema& table, const QSet<QString>& existing);
    bool fillKeyColumn(const TableSchema& table, const TableSql::Column& column);
    // One column of each row a query gives.
    QSet<QString> storedNames(const QString& sql, int column = 0) const;

    sqlite3* m_db = nullptr;
    QString m_path;
    // The file as the checkpointer knows it, while a writable connection is open: the same for
    // every name of it (a relative one, a link).
    QString m_canonicalPath;
    QList<TableSchema> m_tables;
    QList<ConnectionUser*> m_users;
    int m_generation = 0;
    bool m_readOnly = false;
    KeyColumns m_keyColumns = KeyColumns::Folded;
};
