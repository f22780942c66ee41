#pragma once
// A file manager: one table as a thread's window procedures use it. It registers the table's keys
// on first use, opens the table (lazily, when asked to), counts the opens so that only the last
// close closes it, and reports the driver's errors through its error reporter. Subclasses fill in
// Init and UseFile for their table; the numbered results are ErrorLevel's.

#include "platform/framework/errorreporter.h"
#include "platform/framework/tablefile.h"
#include "platform/runtime/numbers.h"

#include <QList>
#include <QString>
#include <functional>

// The usage codes of UseFile.
struct FileUsage
{
    static constexpr int Use = 1;        // about to be opened or read: make sure it is initialised
    static constexpr int OpenNow = 2;    // the table must be physically open now
    static constexpr int Initialise = 5; // register keys and settings, open nothing
};

class TableAccess
{
public:
    struct Key
    {
        QString name;
        QString description;
        bool autoNumber = false;
    };

    virtual ~TableAccess();

    // Makes the record's fields (memos aside) known to expressions as "PREFIX:FIELD".
    virtual void BindFields();
    virtual void Init();
    virtual void Shutdown();
    virtual void PrimeFields();
    virtual int UseFile(int usage = FileUsage::Use);

    void SetErrors(ErrorReporter* errors) { m_errors = errors; }
    ErrorReporter* errors() const { return m_errors; }
    // INITIALIZED = 1 and the shared read/write open mode.
    void InitForFile(TableFile* file, ErrorReporter* errors);
    void AddKey(const QString& keyName, const QString& description, int autoNumber = 0);
    const QList<Key>& keys() const { return m_keys; }

    // Opens the table (counted); with LAZYOPEN the physical open waits for the first statement.
    int Open();
    // One close; the last one closes the table. A close without an open does nothing.
    void Close();
    int openCount() const { return m_opens; }

    // Reads every page of the table's data file with the runtime lock free, as it takes a while on a
    // large file; a damaged page is reported as a file that cannot be opened.
    int CheckIntegrity();
    // Reads the next record in record order; at the end answers Notify without a message.
    int Next();
    // Reads the record whose key equals the buffer's; Notify without a message when none matches.
    int FetchLookup(const QString& keyName);
    // A new record in the buffer: cleared, then PrimeFields.
    void PrimeRecord();
    // Adds the buffer as a new record (an auto-number key numbers it).
    // reserved: the record is added for a form that completes it later (see DataTable::AddRecord).
    int Insert(bool reserved = false);
    // Rewrites the current record from the buffer.
    int Update();
    // Deletes the current record. Deletes and changes run in the relation manager's transaction.
    int DeleteCurrent();

    // The fields made known to expressions (BindFields), by name without regard to case; null when
    // unknown.
    const RecordLayout::Field* boundField(const QString& name) const;

    // Fields.
    BYTE INITIALIZED = 0;
    BYTE INUSEFILE = 0;
    BYTE LAZYOPEN = 0;
    BYTE CREATE = 0;
    LONG LOCKRECOVER = 0;
    LONG OPENMODE = 0;
    QString FILENAMEVALUE;
    TableFile* FILE = nullptr;

protected:
    // Binds a field (of the record or not) under a name for expressions.
    void bindName(const QString& name, RecordLayout::Field field);

private:
    bool openNow();
    int reportDriverError(int messageId);
    QString keyDescription(const QString& keyName) const;

    ErrorReporter* m_errors = nullptr;
    QList<Key> m_keys;
    QList<QPair<QString, RecordLayout::Field>> m_bound;
    int m_opens = 0;
    bool m_openedHere = false;
};
