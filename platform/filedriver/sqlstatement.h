#pragma once

// A prepared SQLite statement, finalised with its owner. Keeps the driver's statements short:
// bind by position, step, read columns.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <sqlcipher/sqlite3.h>

class SqlStatement
{
public:
    SqlStatement() = default;
    SqlStatement(sqlite3* db, const QString& sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    // The result of preparing, or of the last step.
    int result() const { return m_result; }

    void bind(int index, const QVariant& value);
    void bindText(int index, const QString& value);
    void bindNumber(int index, qint64 value);
    void bindNull(int index);

    // True with a row; false at the end or on an error (then result() is not SQLITE_DONE).
    bool step();
    // Steps once for a statement that returns no rows; true when it ran to its end.
    bool run();
    // Ready to run again; the bindings stay until bound anew.
    void reset();

    qint64 number(int column) const { return sqlite3_column_int64(m_statement, column); }
    QString text(int column) const;
    QVariant value(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_result = SQLITE_OK;
};
