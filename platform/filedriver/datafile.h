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
    // columns of fields declared since a table was made (blank or 0 in older records).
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
    static int keyConnection(sqlite3* db, const QString& password, const QByteArray& salt);
    // The salt at the head of the data file that db has opened (and not yet keyed); empty when the
    // file is empty. Sets error 103 or 102 for a file too short or a plain SQLite file, and answers
    // a null array. It reads through SQLite's own descriptor: on Linux, closing any other descriptor
    // of the file would drop every lock this process holds on it, and another process would then
    // take the journal for unused and delete it under our connections.
    static QByteArray readSalt(sqlite3* db, const QString& path, bool* ok);

    // The file's format version: from TrimmedTextVersion on, no stored text ends in blanks.
    static constexpr qint64 TrimmedTextVersion = 1;
    qint64 fileVersion() const;

private:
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
    bool createTable(const TableSchema& table, const QSet<QString>& existing);
    bool fillUpperColumn(const TableSchema& table, const TableSql::Column& column);
    // One column of each row a query gives.
    QSet<QString> storedNames(const QString& sql, int column = 0) const;

    sqlite3* m_db = nullptr;
    QString m_path;
    QList<TableSchema> m_tables;
    QList<ConnectionUser*> m_users;
    int m_generation = 0;
    bool m_readOnly = false;
};
