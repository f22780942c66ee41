/*
 * Gives each table structure a record buffer and file statements on a driver table, while all
 * structures of one data file on a thread share one reference-counted Connection. The constructor
 * registers the schema with that connection. open joins the connection's DataFile or opens it, and
 * close releases it; the last user's close closes the file. Every statement passes ensureOpen
 * first, which can run a deferred opener, and copies the layout into the driver's record before
 * the call and back after, as the call needs. Transactions, recovery and integrity checks act on
 * the shared DataFile.
 */
#include "platform/framework/tablefile.h"

#include "platform/filedriver/derivedkeys.h"
#include "platform/filedriver/fileerror.h"

#include <QDir>
#include <QFileInfo>
#include <map>

struct TableFile::Connection
{
    std::unique_ptr<DataFile> file = std::make_unique<DataFile>();
    QList<TableSchema> tables; // of every structure set up on this thread for the file
    int users = 0;             // structures open on it
};

namespace {

// Example: "passwrd\!Password.tps" keeps "passwrd", which has no extension and becomes
// "passwrd.tps"; backslashes become slashes before QFileInfo looks at the suffix.
QString dataFilePath(const QString& nameString)
{
    QString path = nameString.section(QStringLiteral("\\!"), 0, 0).replace(u'\\', u'/');
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".tps");
    }
    return path;
}

} // namespace

// m_connection is initialised from m_path, which works only because m_path is declared before it.
TableFile::TableFile(const QString& nameString, const QString& ownerPassword, const TableSchema& schema,
                     RecordLayout layout)
    : m_nameString(nameString), m_ownerPassword(ownerPassword), m_path(dataFilePath(nameString)), m_schema(schema),
      m_layout(std::move(layout)), m_connection(threadConnection(m_path))
{
    Connection& shared = *m_connection;
    const auto same = [this](const TableSchema& table) { return table.name == m_schema.name; };
    // Setting up a structure again for a table of the same name replaces its earlier schema, so
    // the list handed to the first open holds each table once.
    shared.tables.removeIf(same);
    shared.tables.append(m_schema);
    m_table = std::make_unique<DataTable>(*shared.file, m_schema);
    m_layout.clear();
}

void TableFile::deriveKeyAhead(const QString& nameString, const QString& ownerPassword)
{
    // The key is derived for the absolute path under the current working directory, the same file
    // a relative path names when it is opened later.
    DerivedKeys::deriveAhead(QDir::current().absoluteFilePath(dataFilePath(nameString)), ownerPassword);
}

TableFile::~TableFile()
{
    close();
    m_table.reset(); // before the connection it is attached to may go
}

std::shared_ptr<TableFile::Connection> TableFile::threadConnection(const QString& path)
{
    // The thread's connections, by data file. Each structure holds its own, so a connection outlives
    // the structures on it whatever order a thread's storage is torn down in.
    thread_local std::map<QString, std::weak_ptr<Connection>> connections;
    // operator[] inserts an empty weak pointer for a new path; lock answers null for it and for a
    // connection whose last structure is gone, and in either case a fresh connection replaces it.
    std::shared_ptr<Connection> shared = connections[path].lock();
    if (!shared) {
        shared = std::make_shared<Connection>();
        connections[path] = shared;
    }
    return shared;
}

bool TableFile::open(bool create)
{
    // A structure counts as one user however often open is called, so the user count matches the
    // closes.
    if (m_open) {
        return true;
    }
    Connection& shared = *m_connection;
    // The first structure to open passes every schema registered so far; later ones declare their
    // table only when the driver does not know it yet.
    if (!shared.file->isOpen()) {
        if (!shared.file->open(m_path, m_ownerPassword, shared.tables, create)) {
            return false;
        }
    } else if (shared.file->table(m_schema.name) == nullptr && !shared.file->declare(m_schema, create)) {
        // A structure set up after the connection opened joins it; the other tables keep their
        // prepared statements.
        return false;
    }
    // users grows only after a successful open, so a failed open needs no matching close.
    ++shared.users;
    m_open = true;
    clearFileError();
    return true;
}

void TableFile::close()
{
    if (!m_open) {
        return;
    }
    m_open = false;
    Connection& shared = *m_connection;
    // The shared file closes only when its last open structure closes.
    if (--shared.users == 0) {
        shared.file->close();
    }
}

bool TableFile::recover(int seconds)
{
    return m_connection->file->recover(seconds);
}

bool TableFile::ensureOpen()
{
    if (m_open) {
        return true;
    }
    // An opener that answers true counts only if it really left this structure open.
    if (m_deferredOpen && m_deferredOpen() && m_open) {
        return true;
    }
    // An error the failed opener left stays in place; NotOpenError is set only when no error was
    // recorded.
    if (ErrorCode() == NoFileError) {
        setFileError(NotOpenError, m_path);
    }
    return false;
}

bool TableFile::ready()
{
    return ensureOpen();
}

void TableFile::readBuffer()
{
    if (m_table) {
        m_layout.fromRecord(m_table->buffer());
    }
}

void TableFile::writeBuffer()
{
    if (m_table) {
        m_layout.toRecord(m_table->buffer());
    }
}

bool TableFile::SetFileStart()
{
    return ready() && m_table->SetFileStart();
}

bool TableFile::NextRecord()
{
    if (!ready() || !m_table->NextRecord()) {
        return false;
    }
    readBuffer();
    return true;
}

bool TableFile::fetch(const QString& keyName)
{
    if (!ready()) {
        return false;
    }
    // The program's key fields must reach the driver's record before the lookup, and the record
    // found comes back into the buffer after it.
    writeBuffer();
    if (!m_table->fetch(keyName)) {
        return false;
    }
    readBuffer();
    return true;
}

bool TableFile::readPosition(qint64 pointer)
{
    if (!ready() || !m_table->readPosition(pointer)) {
        return false;
    }
    readBuffer();
    return true;
}

bool TableFile::AddRecord(bool reserved)
{
    if (!ready()) {
        return false;
    }
    writeBuffer();
    if (!m_table->AddRecord(reserved)) {
        return false;
    }
    readBuffer(); // an auto-numbered field got its number
    return true;
}

bool TableFile::PutRecord()
{
    if (!ready()) {
        return false;
    }
    writeBuffer();
    return m_table->PutRecord();
}

bool TableFile::DeleteRecord()
{
    return ready() && m_table->DeleteRecord();
}

bool TableFile::SetFilePosition(qint64 pointer)
{
    return ready() && m_table->SetFilePosition(pointer);
}

bool TableFile::WatchRecord()
{
    return ready() && m_table->WatchRecord();
}

void TableFile::SetQuickScan(bool on)
{
    if (m_table) {
        m_table->SetQuickScan(on);
    }
}

qint64 TableFile::position() const
{
    return m_table ? m_table->currentPosition() : 0;
}

bool TableFile::checkIntegrity()
{
    return ready() && m_connection->file->checkIntegrity();
}

bool TableFile::beginTransaction()
{
    return ready() && m_connection->file->beginTransaction();
}

bool TableFile::commit()
{
    // Unlike beginTransaction, commit and rollback do not check that this structure is open; they
    // act on the shared file directly.
    return m_connection->file->commit();
}

bool TableFile::rollback()
{
    return m_connection->file->rollback();
}

bool TableFile::inTransaction() const
{
    // Answers false while the shared file is closed, without asking the driver about a
    // transaction.
    const Connection& shared = *m_connection;
    return shared.file->isOpen() && shared.file->inTransaction();
}
