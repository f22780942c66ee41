/*
 * Wraps one sqlite3_stmt: the constructor prepares it, the bind calls and step() or run() drive
 * it, and the destructor finalises it. m_result carries the code of the last prepare or step, so a
 * caller tests isValid() after construction and result() after a failed step or run. A move hands
 * the statement over and leaves the source empty, so only one owner finalises it.
 */
#include "platform/filedriver/sqlstatement.h"

#include <utility>

SqlStatement::SqlStatement(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    m_result = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &m_statement, nullptr);
    // A failed prepare leaves no usable statement: isValid() turns false while result() keeps the
    // error code.
    if (m_result != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)), m_result(other.m_result)
{}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_result = other.m_result;
    }
    return *this;
}

void SqlStatement::bind(int index, const QVariant& value)
{
    // Only a QString binds as text; any other type, including a null QVariant, binds as its
    // toLongLong() value.
    if (value.typeId() == QMetaType::QString) {
        bindText(index, value.toString());
    } else {
        bindNumber(index, value.toLongLong());
    }
}

void SqlStatement::bindText(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed when this method
    // returns.
    sqlite3_bind_text(m_statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void SqlStatement::bindNumber(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqlStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

bool SqlStatement::step()
{
    m_result = sqlite3_step(m_statement);
    return m_result == SQLITE_ROW;
}

bool SqlStatement::run()
{
    m_result = sqlite3_step(m_statement);
    const bool done = m_result == SQLITE_DONE;
    // The statement is reset at once so it can run again; the step's code stays in m_result.
    sqlite3_reset(m_statement);
    return done;
}

void SqlStatement::reset()
{
    sqlite3_reset(m_statement);
}

QString SqlStatement::text(int column) const
{
    // column_text is called before column_bytes, so the byte count is that of the UTF-8 text just
    // read. A NULL column gives an empty string.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

QVariant SqlStatement::value(int column) const
{
    if (sqlite3_column_type(m_statement, column) == SQLITE_TEXT) {
        return text(column);
    }
    return number(column);
}
