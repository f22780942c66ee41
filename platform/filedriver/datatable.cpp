/*
 * Binds one schema's table in a DataFile to a record buffer and a current-record pointer, and runs
 * every read and write through prepared SQLite statements. Each reading or writing operation first
 * calls ready(), which prepares all statements again whenever the file's generation differs from
 * the one they were made for; this is how the table follows a close and a reopen.
 * releaseStatements() drops them and zeroes the stored generation. Reads go through readRow() into
 * takeRow(), which sets the current pointer, its version and where the next scan starts. Writes go
 * through addRow, putRow and deleteRow, wrapped by withReservation() when a reservation must
 * change in the same transaction. Results come back as true or false, with the thread's last error
 * set by succeed() or failWith().
 */
#include "platform/filedriver/datatable.h"

#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/reservations.h"

DataTable::DataTable(DataFile& file, const TableSchema& schema) : m_file(file), m_schema(schema)
{
    // Built for the file's key layout at construction; sql() rebuilds it whenever that layout
    // changes.
    m_sql = std::make_unique<TableSql>(m_schema, m_file.keyColumns());
    m_buffer = Record(&m_schema);
    m_file.attach(this);
    // The auto-number field is the first component of an autoNumber key, and only when that field
    // exists and is not text. With several such keys, the last one found wins.
    for (const KeySchema& key : m_schema.keys) {
        if (key.autoNumber && !key.components.isEmpty()) {
            const int field = m_schema.fieldIndex(key.components.first().field);
            if (field >= 0 && !m_schema.fields[field].isText()) {
                m_autoNumberField = field;
            }
        }
    }
}

DataTable::~DataTable()
{
    m_file.detach(this);
}

void DataTable::releaseStatements()
{
    // m_numberOf is reset apart from these because ready() prepares it only when there is an
    // auto-number field.
    for (SqlStatement* statement :
         {&m_next, &m_byPosition, &m_version, &m_insert, &m_insertAutoNumber, &m_update, &m_updateWatched, &m_delete}) {
        *statement = SqlStatement();
    }
    m_numberOf = SqlStatement();
    m_fetch.clear();
    // A zero generation stops ready() from taking the released statements as current for the
    // file's present generation, unless that generation is itself 0.
    m_generation = 0;
}

bool DataTable::failWith(int code)
{
    setFileError(code, m_file.path());
    return false;
}

bool DataTable::failUnwritable()
{
    // On a writable file, a write statement that failed to prepare means the table does not match
    // the declaration.
    return failWith(m_file.readOnly() ? int(ReadOnlyFileError) : int(InvalidDeclarationError));
}

bool DataTable::succeed()
{
    clearFileError();
    return true;
}

const TableSql& DataTable::sql() const
{
    // sql() is const but replaces the mutable m_sql when the file's key columns no longer match
    // the ones it was built for.
    if (m_sql->keyColumns() != m_file.keyColumns()) {
        m_sql = std::make_unique<TableSql>(m_schema, m_file.keyColumns());
    }
    return *m_sql;
}

bool DataTable::ready()
{
    if (!m_file.isOpen()) {
        return failWith(NotOpenError);
    }
    // Statements made for the file's present generation are still usable; any other generation
    // means they belong to another connection or were released.
    if (m_generation == m_file.generation()) {
        return true;
    }
    sqlite3* db = m_file.handle();
    // Called for its side effect: m_sql must match the current key layout before its columns are
    // used below.
    sql();
    const QString table = TableSql::quoted(m_schema.name);
    const QString select = QStringLiteral("SELECT %1 FROM %2 ").arg(m_sql->selectColumns(), table);
    // Uses ">=" so that a scan skips the pointers of deleted records and lands on the next stored
    // one.
    m_next = SqlStatement(db, select + QStringLiteral("WHERE \"_pos\">=?1 ORDER BY \"_pos\" LIMIT 1"));
    m_byPosition = SqlStatement(db, select + QStringLiteral("WHERE \"_pos\"=?1"));
    m_version = SqlStatement(db, QStringLiteral("SELECT \"_ver\" FROM %1 WHERE \"_pos\"=?1").arg(table));
    m_insert = SqlStatement(db, m_sql->insert(-1));
    // insert(-1) writes every field as given. insert(m_autoNumberField) lets the insert choose the
    // number itself.
    m_insertAutoNumber = SqlStatement(db, m_sql->insert(m_autoNumberField));
    m_update = SqlStatement(db, m_sql->update(false));
    m_updateWatched = SqlStatement(db, m_sql->update(true));
    m_delete = SqlStatement(db, QStringLiteral("DELETE FROM %1 WHERE \"_pos\"=?1").arg(table));
    if (m_autoNumberField >= 0) {
        m_numberOf = SqlStatement(db, QStringLiteral("SELECT %1 FROM %2 WHERE \"_pos\"=?1")
                                          .arg(TableSql::quoted(m_schema.fields[m_autoNumberField].name), table));
    }
    // Keyed reads were prepared on the old connection; keyRead() prepares them again on first use.
    m_fetch.clear();
    // A read-only file may be read through a view (see DataFile::readAsStored), which takes no change.
    const bool writable = !m_file.readOnly();
    for (const SqlStatement* statement :
         {&m_next, &m_byPosition, &m_version, &m_insert, &m_insertAutoNumber, &m_update, &m_updateWatched, &m_delete}) {
        // Read statements must always prepare. Write statements may fail only on a read-only file,
        // where the failure is reported later by failUnwritable().
        const bool reads = statement == &m_next || statement == &m_byPosition || statement == &m_version;
        if (!statement->isValid() && (reads || writable)) {
            // The file's table does not match the declaration (a column is missing, say).
            return failWith(InvalidDeclarationError);
        }
    }
    // The generation is stored only after every check passes, so a failed preparation is tried
    // again on the next call.
    m_generation = m_file.generation();
    return true;
}

void DataTable::takeRow(const SqlStatement& row)
{
    takeRow(row, {});
}

void DataTable::takeRow(const SqlStatement& row, const QList<int>& fields)
{
    // Column 0 is "_pos" and column 1 is "_ver"; fields start at column 2, in the order requested.
    // For example, fields {3, 5} read field 3 from column 2 and field 5 from column 3.
    m_current = row.number(0);
    m_currentVersion = row.number(1);
    // A following NextRecord continues after this record.
    m_scanFrom = m_current + 1;
    m_buffer.setPosition(m_current);
    // setValue() reuses each value's storage: rows are read often (whole views, long scans).
    QVariant* values = m_buffer.m_values.data();
    const FieldSchema* schema = m_schema.fields.constData();
    const qsizetype count = fields.isEmpty() ? m_schema.fields.size() : fields.size();
    for (qsizetype i = 0; i < count; ++i) {
        const int field = fields.isEmpty() ? int(i) : fields[i];
        const int column = int(i) + 2;
        if (schema[field].isText()) {
            values[field].setValue(row.text(column));
        } else {
            values[field].setValue(row.number(column));
        }
    }
}

bool DataTable::SetFileStart()
{
    if (!ready()) {
        return false;
    }
    // Pointers start at 1, so the next NextRecord reads the first stored record.
    m_scanFrom = 1;
    m_current = 0;
    m_currentVersion = -1;
    return succeed();
}

bool DataTable::NextRecord()
{
    if (!ready()) {
        return false;
    }
    m_next.bindNumber(1, m_scanFrom);
    if (readRow(m_next)) {
        return true;
    }
    // Only the end of the table clears the current record; other errors leave it as it was.
    if (ErrorCode() == RecordNotAvailableError) {
        m_current = 0;
    }
    return false;
}

bool DataTable::readRow(SqlStatement& statement)
{
    const bool found = statement.step();
    if (found) {
        takeRow(statement);
    }
    // SQLITE_DONE means no row and becomes error 33; any other step result goes to the file's
    // fail().
    const int result = statement.result();
    statement.reset();
    if (found) {
        return succeed();
    }
    return result == SQLITE_DONE ? failWith(RecordNotAvailableError) : m_file.fail(result);
}

DataTable::KeyRead* DataTable::keyRead(const QString& keyName)
{
    // Each key's statement is prepared once per connection and kept until ready() or
    // releaseStatements() clears m_fetch.
    auto found = m_fetch.find(keyName);
    if (found != m_fetch.end()) {
        return &found->second;
    }
    const KeySchema* key = m_schema.key(keyName);
    const QList<int> fields = key != nullptr ? m_sql->keyFields(*key) : QList<int>();
    // An unknown key, or one with no fields, yields nullptr, and fetch() reports
    // InvalidDeclarationError.
    if (fields.isEmpty()) {
        return nullptr;
    }
    QStringList conditions;
    for (qsizetype i = 0; i < key->components.size(); ++i) {
        // Placeholders are numbered in component order, so a two-part key gives "a=?1 AND b=?2".
        // fetch() binds read->fields[i] to ?(i+1).
        conditions.append(m_sql->keyColumn(*key, key->components[i]) + QStringLiteral("=?") + QString::number(i + 1));
    }
    const QString condition = m_sql->keyCondition(*key);
    if (!condition.isEmpty()) {
        conditions.append(condition); // lets SQLite use the key's partial index
    }
    // Equal values in key order are in record order; a unique key holds one at most, and ordering
    // it anyway would make SQLite sort.
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 LIMIT 1")
            .arg(m_sql->selectColumns(), TableSql::quoted(m_schema.name), conditions.join(QStringLiteral(" AND ")),
                 key->unique() ? QString() : QStringLiteral(" ORDER BY ") + m_sql->keyOrder(*key));
    // Stored even when preparation failed; fetch() checks validity on every call and reports the
    // statement's result.
    KeyRead read{key, fields, SqlStatement(m_file.handle(), sql)};
    // std::map nodes do not move, so the returned pointer stays valid until m_fetch is cleared.
    return &m_fetch.emplace(keyName, std::move(read)).first->second;
}

bool DataTable::fetch(const QString& keyName)
{
    if (!ready()) {
        return false;
    }
    KeyRead* read = keyRead(keyName);
    if (read == nullptr) {
        return failWith(InvalidDeclarationError);
    }
    // When the buffer's values cannot be in the key, as with blanks in an optional key, no record
    // can match. The answer is 33 without any query.
    if (m_sql->leftOutOfKey(*read->key, read->fields, m_buffer)) {
        return failWith(RecordNotAvailableError);
    }
    SqlStatement& statement = read->statement;
    if (!statement.isValid()) {
        return m_file.fail(statement.result());
    }
    for (qsizetype i = 0; i < read->fields.size(); ++i) {
        const int field = read->fields[i];
        statement.bind(static_cast<int>(i + 1), m_sql->keyValue(*read->key, field, m_buffer.value(field)));
    }
    return readRow(statement);
}

bool DataTable::readPosition(qint64 pointer)
{
    if (!ready()) {
        return false;
    }
    m_byPosition.bindNumber(1, pointer);
    return readRow(m_byPosition);
}

bool DataTable::AddRecord(bool reserved)
{
    if (!ready()) {
        return false;
    }
    if (!reserved) {
        return addRow();
    }
    // A reserved addition commits together with its reservation. On failure, no record is current.
    if (!withReservation(&DataTable::addRow, true)) {
        m_current = 0;
        return false;
    }
    // Remembered so that PutRecord or DeleteRecord later releases this record's reservation.
    m_reserved.insert(m_current);
    return true;
}

bool DataTable::withReservation(bool (DataTable::*write)(), bool reserve)
{
    const bool framed = m_file.inTransaction();
    // Inside a caller's transaction the write joins it, and rollback on failure is left to the
    // caller.
    if (!framed && !m_file.beginTransaction()) {
        return false;
    }
    // Taken before the write because deleteRow() sets m_current to 0. Deleting pointer 7 leaves
    // m_current at 0 and releases the reservation of 7.
    const qint64 before = m_current;
    bool ok = (this->*write)();
    if (ok) {
        const qint64 position = reserve ? m_current : before;
        const int result = reserve ? Reservations::reserve(m_file.handle(), m_schema.name, position)
                                   : Reservations::release(m_file.handle(), m_schema.name, position);
        ok = result == SQLITE_OK || m_file.fail(result);
    }
    if (framed) {
        return ok;
    }
    if (!ok) {
        // Saved before rollback so that the caller sees the write's error rather than anything the
        // rollback sets.
        const int code = ErrorCode();
        m_file.rollback();
        return failWith(code);
    }
    // A failed commit returns false with the error the commit left.
    return m_file.commit() && succeed();
}

bool DataTable::addRow()
{
    // A number is drawn only when the buffer's auto-number field holds 0; any other value is
    // stored as given.
    const bool numbered = m_autoNumberField >= 0 && m_buffer.value(m_autoNumberField).toLongLong() == 0;
    SqlStatement& insert = numbered ? m_insertAutoNumber : m_insert;
    if (!insert.isValid()) {
        return failUnwritable();
    }
    m_sql->bindRecord(insert, m_buffer);
    if (!insert.run()) {
        return m_file.fail(insert.result());
    }
    // The new row's rowid becomes the record's pointer.
    const qint64 position = sqlite3_last_insert_rowid(m_file.handle());
    if (numbered) {
        // The number was chosen inside the insert; read it back.
        m_numberOf.bindNumber(1, position);
        if (!m_numberOf.step()) {
            const int result = m_numberOf.result();
            m_numberOf.reset();
            // A row that cannot be read back becomes SQLITE_ERROR, so fail() never gets
            // SQLITE_DONE.
            return m_file.fail(result == SQLITE_DONE ? SQLITE_ERROR : result);
        }
        m_buffer.m_values[m_autoNumberField] = m_numberOf.number(0);
        m_numberOf.reset();
    }
    m_current = position;
    // A fresh record's version is taken to be 0, so WatchRecord needs no query.
    m_currentVersion = 0;
    m_buffer.setPosition(position);
    return succeed();
}

bool DataTable::positionExists(qint64 pointer, qint64* version)
{
    m_version.bindNumber(1, pointer);
    const bool found = m_version.step();
    *version = found ? m_version.number(0) : -1;
    m_version.reset();
    return found;
}

bool DataTable::PutRecord()
{
    if (!ready()) {
        return false;
    }
    if (m_current == 0) {
        return failWith(RecordNotAvailableError);
    }
    if (!m_reserved.contains(m_current)) {
        return putRow();
    }
    const qint64 position = m_current;
    if (!withReservation(&DataTable::putRow, false)) {
        return false;
    }
    m_reserved.remove(position);
    return true;
}

bool DataTable::putRow()
{
    // A watch left by a change that was cancelled must not refuse the write of another record.
    const bool watched = m_watched && m_watchPosition == m_current;
    // The watch is spent by this write whether or not it applied.
    m_watched = false;
    SqlStatement& update = watched ? m_updateWatched : m_update;
    if (!update.isValid()) {
        return failUnwritable();
    }
    // bindRecord() returns the next free parameter number. The pointer takes that number, and a
    // watched version the one after it.
    const int next = m_sql->bindRecord(update, m_buffer);
    update.bindNumber(next, m_current);
    if (watched) {
        update.bindNumber(next + 1, m_watchVersion);
    }
    if (!update.run()) {
        return m_file.fail(update.result());
    }
    // No changed row means either that the record is gone or that its version no longer matched
    // the watched one.
    if (sqlite3_changes(m_file.handle()) == 0) {
        qint64 version = -1;
        const bool exists = positionExists(m_current, &version);
        // Watched: a record changed, added or deleted by another connection since it was read.
        const bool changed = watched && (exists || m_watchVersion >= 0);
        return failWith(changed ? RecordChangedError : RecordNotAvailableError);
    }
    // After an unwatched write the version is unknown, so a later WatchRecord reads it from the
    // file.
    m_currentVersion = watched ? m_watchVersion + 1 : -1;
    m_buffer.setPosition(m_current);
    return succeed();
}

bool DataTable::DeleteRecord()
{
    if (!ready()) {
        return false;
    }
    if (m_current == 0) {
        return failWith(RecordNotAvailableError);
    }
    // Any record's reservation goes with it, whoever made it, so that its position, once used
    // again, is never taken for the abandoned record.
    const qint64 position = m_current;
    if (!withReservation(&DataTable::deleteRow, false)) {
        return false;
    }
    m_reserved.remove(position);
    return true;
}

bool DataTable::deleteRow()
{
    if (!m_delete.isValid()) {
        return failUnwritable();
    }
    m_delete.bindNumber(1, m_current);
    if (!m_delete.run()) {
        return m_file.fail(m_delete.result());
    }
    const bool deleted = sqlite3_changes(m_file.handle()) > 0;
    // The scan goes on after the deleted record, whether or not a row was actually removed.
    m_scanFrom = m_current + 1;
    m_current = 0;
    m_currentVersion = -1;
    m_watched = false;
    return deleted ? succeed() : failWith(RecordNotAvailableError);
}

bool DataTable::SetFilePosition(qint64 pointer)
{
    if (!ready()) {
        return false;
    }
    // Pointers start at 1, so 0 and negative values name no record.
    if (pointer <= 0) {
        return failWith(RecordNotAvailableError);
    }
    // The known version is kept only when staying on the same record.
    if (pointer != m_current) {
        m_currentVersion = -1;
    }
    m_current = pointer;
    // NextRecord reads this very pointer first, because its query uses ">=".
    m_scanFrom = pointer;
    return succeed();
}

bool DataTable::WatchRecord()
{
    if (!ready()) {
        return false;
    }
    m_watched = true;
    // The watch guards only a later PutRecord on this same pointer.
    m_watchPosition = m_current;
    // A version known from the last read or add is used as is; otherwise it is read from the file,
    // giving -1 for a missing record.
    if (m_currentVersion >= 0) {
        m_watchVersion = m_currentVersion;
    } else {
        positionExists(m_current, &m_watchVersion);
    }
    return succeed();
}

void DataTable::SetQuickScan(bool on)
{
    Q_UNUSED(on);
}
