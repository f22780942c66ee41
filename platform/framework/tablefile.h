#pragma once
// A thread's own structure of one table: where the table lives, its layout, its record buffer (the
// program's record struct), and the file statements on it. All structures of one data file on a
// thread share the thread's one connection to that file, so a transaction frame covers every table
// the thread writes; the connection opens with the first table and closes with the last.
//
// A table whose open was deferred (a lazy manager) is opened by the first statement that needs it.

#include "platform/filedriver/datatable.h"
#include "platform/framework/recordlayout.h"

#include <QString>
#include <functional>
#include <memory>

class TableFile
{
public:
    // nameString: the data file and the table as the driver is given them, "passwrd\!Password.tps";
    // the part before "\!" names the file in the working directory (".tps" added when it has no
    // extension). The schema gives the table's SQL name, fields and keys.
    TableFile(const QString& nameString, const QString& ownerPassword, const TableSchema& schema, RecordLayout layout);
    ~TableFile();
    // Derives the key of the data file a name string names on a thread of its own, so that its first
    // open finds the key ready; nothing happens when the file is missing.
    static void deriveKeyAhead(const QString& nameString, const QString& ownerPassword);
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const QString& nameString() const { return m_nameString; }
    const QString& path() const { return m_path; }
    const TableSchema& schema() const { return m_schema; }
    const RecordLayout& layout() const { return m_layout; }

    // Physical open (and with create, creation of the file and its tables when missing).
    bool open(bool create);
    void close();
    bool isOpen() const { return m_open; }
    // Sends the driver "Recover=" with the seconds.
    bool recover(int seconds);

    // Called by the statements when the table is not open yet; answers whether it is open then.
    void setDeferredOpen(std::function<bool()> opener) { m_deferredOpen = std::move(opener); }
    bool ensureOpen();

    // The record buffer.
    void clearBuffer() const { m_layout.clear(); }
    // The driver's record (filled by views) into the buffer, and the buffer into it.
    void readBuffer();
    void writeBuffer();

    // File statements; the buffer is written before and read after, as each needs.
    bool SetFileStart();
    bool NextRecord();
    bool fetch(const QString& keyName);
    bool readPosition(qint64 pointer);
    // reserved: see DataTable::AddRecord.
    bool AddRecord(bool reserved = false);
    bool PutRecord();
    bool DeleteRecord();
    bool SetFilePosition(qint64 pointer);
    bool WatchRecord();
    void SetQuickScan(bool on);
    qint64 position() const;

    // Transaction frames on the thread's connection to the file.
    // Reads every page of the data file (DataFile::checkIntegrity), the table opened first.
    bool checkIntegrity();
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    // The driver's table, for views.
    DataTable& table() const { return *m_table; }

private:
    struct Connection;
    static std::shared_ptr<Connection> threadConnection(const QString& path);
    bool ready();

    QString m_nameString;
    QString m_ownerPassword;
    QString m_path;
    TableSchema m_schema;
    RecordLayout m_layout;
    std::shared_ptr<Connection> m_connection;
    std::unique_ptr<DataTable> m_table; // after the connection, so it goes first
    std::function<bool()> m_deferredOpen;
    bool m_open = false;
};
