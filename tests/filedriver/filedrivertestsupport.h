/*
 * Builds schemas for the config and usernames tables, matching the program's own, and a DataFile
 * fixture that opens all three tables in a fresh temporary directory in SetUp. It also provides
 * helpers that read a file's permission bits and raw bytes and run one SQL query on an open file's
 * handle. Tests derive from DriverFileTest, add records through addPassword on a DataTable built
 * over m_file, and compare results using these helpers. Every open and copy uses OwnerPassword.
 */
#pragma once

// Tables shaped like the program's, a temporary directory per test, and small helpers.

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/datatable.h"
#include "platform/filedriver/fileerror.h"
#include "tests/filedriver/passwordschema.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

// Every open, copy and older-format file in these tests uses this one password, so files made by
// one test helper open with another.
inline const QString OwnerPassword = QStringLiteral("zefo");

// Four fields and no keys, so a DataTable over it can only be read in record order.
inline TableSchema configTable()
{
    TableSchema table;
    table.name = QStringLiteral("config");
    table.fields = {{"PASSPROTECT", FieldKind::Byte, 0},
                    {"OTHER1", FieldKind::Text, 80},
                    {"OTHER2", FieldKind::Text, 80},
                    {"PASSWORD", FieldKind::Text, 20}};
    return table;
}

// One key, on USERNAME alone; its first name is the upper-case form the older file's index is
// named after.
inline TableSchema usernamesTable()
{
    TableSchema table;
    table.name = QStringLiteral("usernames");
    table.fields = {{"USERNAME", FieldKind::Text, 40}};
    table.keys = {{"USE:USERNAMEKEY", "USE:usernamekey", {{"USERNAME"}}, 7}};
    return table;
}

inline QList<TableSchema> allTables()
{
    return {passwordTable(), configTable(), usernamesTable()};
}

// Masks off the file-type bits, so a regular file with st_mode 0100644 yields 0644; a failed stat
// yields 0, which no mode set by these tests matches.
inline mode_t modeOf(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

// A file that cannot be opened reads as an empty array, the same as a zero-length file.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A data file in a directory of the test's own.
class DriverFileTest : public ::testing::Test
{
protected:
    // ASSERT_TRUE stops SetUp here, so no test body runs without an open file; the failure message
    // carries the driver's error text.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_file.open(path(), OwnerPassword, allTables())) << PushErrorText().toStdString();
    }

    // Other names place further files in the same directory as the data file, and so inside the
    // temporary directory that is removed with the test.
    QString path(const QString& name = QStringLiteral("passwrd.tps")) const { return m_dir.filePath(name); }

    // Adds a Password record; answers its record id.
    static qint64 addPassword(DataTable& table, const QString& company, const QString& username = QString(),
                              qint64 date = 0, const QString& product = QString())
    {
        // The buffer is shared by all adds on the table, so it is cleared first to keep an earlier
        // record's fields out of this one.
        Record& record = table.buffer();
        record.clear();
        record.setText("COMPANY", company);
        record.setText("USERNAME", username);
        record.setText("PRODUCT", product);
        record.setNumber("DATE", date);
        EXPECT_TRUE(table.AddRecord()) << PushErrorText().toStdString();
        // Read from the buffer after AddRecord, so the id is whatever the add left there; a failed
        // add still returns a value.
        return record.number("RECORDID");
    }

    // Declared before m_file, so m_file is destroyed and closed first and the directory is removed
    // only after that.
    QTemporaryDir m_dir;
    DataFile m_file;
};

// The first row of a query on the file, its columns joined by "|".
inline QString firstRow(const DataFile& file, const QString& sql)
{
    // Only the first row is stepped, and the statement is finalized in every case; a query with no
    // row yields an empty string.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(file.handle(), sql.toUtf8().constData(), -1, &statement, nullptr);
    QStringList columns;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        }
    }
    sqlite3_finalize(statement);
    return columns.join(u'|');
}
