#pragma once

// One table of an open DataFile as one thread uses it: the record buffer, the current record, and
// the file statements on them. Every operation answers true on success and sets the thread's last
// error (ErrorCode()) either way:
//   33 past the end, with no current record, or with no record for a key or position;
//   40 when a change or an addition would duplicate a key without duplicates;
//   89 when PutRecord follows WatchRecord and another connection changed the record meanwhile.
// The table may be made before its file is opened (the buffer is usable at once); the DataFile must
// outlive it, and the table follows the file through a close and a reopen.

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/record.h"
#include "platform/filedriver/sqlstatement.h"
#include "platform/filedriver/tablesql.h"

#include <QSet>
#include <map>
#include <memory>

class DataTable : public ConnectionUser
{
public:
    DataTable(DataFile& file, const TableSchema& schema);
    ~DataTable() override;
    DataTable(const DataTable&) = delete;
    DataTable& operator=(const DataTable&) = delete;

    DataFile& file() const { return m_file; }
    const TableSchema& schema() const { return m_schema; }
    // The table's SQL as the open file lays its keys out.
    const TableSql& sql() const;
    Record& buffer() { return m_buffer; }
    const Record& buffer() const { return m_buffer; }

    // Sequential reading in stored record order.
    bool SetFileStart();
    bool NextRecord();
    // Reads the first record (in record order) whose key equals the buffer's key values: no-case
    // keys compare case-folded, trailing blanks never count, blank values are not in optional keys.
    bool fetch(const QString& keyName);
    // Reads the record at a record pointer into the buffer; it becomes the current record.
    bool readPosition(qint64 pointer);

    // Adds the buffer as a new record, which becomes the current one. With an auto-number key whose
    // field is 0 in the buffer, the record gets the highest stored value + 1, written to the buffer.
    // A reserved record (one added for a form that completes it later) is removed at the next open
    // of the file once this process has ended without rewriting or deleting it (see Reservations).
    bool AddRecord(bool reserved = false);
    // Rewrites the current record from the buffer; a reserved record is then complete.
    bool PutRecord();
    // Deletes the current record; reading goes on after it.
    bool DeleteRecord();
    // Makes a record pointer the current record (and the next one NextRecord reads) without reading.
    bool SetFilePosition(qint64 pointer);
    // Arms the changed-record check for the next PutRecord, against the record as last read.
    bool WatchRecord();
    // A read-ahead hint for long scans; SQLite's page cache already serves them.
    void SetQuickScan(bool on);

    qint64 currentPosition() const { return m_current; }
    // Fills the buffer from a row of TableSql::selectColumns() and makes it the current record.
    void takeRow(const SqlStatement& row);
    // The same from a row of "_pos", "_ver" and the given fields only; the other fields of the
    // buffer keep what they held.
    void takeRow(const SqlStatement& row, const QList<int>& fields);
    // Checks the file is open and the statements belong to its connection.
    bool ready();
    void releaseStatements() override;

private:
    // A keyed read's statement and the key's fields, made on the key's first read.
    struct KeyRead
    {
        const KeySchema* key = nullptr;
        QList<int> fields;
        SqlStatement statement;
    };
    KeyRead* keyRead(const QString& keyName);
    // Steps a bound statement once: its row into the buffer, or error 33 when it has none.
    bool readRow(SqlStatement& statement);
    bool positionExists(qint64 pointer, qint64* version);
    bool addRow();
    bool putRow();
    bool deleteRow();
    // Runs a write and the change of the current record's reservation in one frame (the caller's,
    // or one of its own).
    bool withReservation(bool (DataTable::*write)(), bool reserve);
    bool failWith(int code);
    // A change whose statement could not be prepared: a read-only file read through a view.
    bool failUnwritable();
    bool succeed();

    DataFile& m_file;
    TableSchema m_schema;
    mutable std::unique_ptr<TableSql> m_sql;
    Record m_buffer;
    int m_autoNumberField = -1;
    int m_generation = 0;

    SqlStatement m_next;
    SqlStatement m_byPosition;
    SqlStatement m_version;
    SqlStatement m_insert;
    SqlStatement m_insertAutoNumber;
    SqlStatement m_update;
    SqlStatement m_updateWatched;
    SqlStatement m_delete;
    SqlStatement m_numberOf;
    std::map<QString, KeyRead> m_fetch;

    qint64 m_current = 0;         // the current record's pointer, 0 when none
    qint64 m_currentVersion = -1; // its change counter as read, -1 when unknown
    qint64 m_scanFrom = 1;        // NextRecord reads the first record at or after this pointer
    QSet<qint64> m_reserved;      // records this table reserved and has not completed or deleted yet
    bool m_watched = false;
    qint64 m_watchPosition = 0; // the record watched: a watch guards no other record's write
    qint64 m_watchVersion = -1; // -1: the record did not exist when watched
};
