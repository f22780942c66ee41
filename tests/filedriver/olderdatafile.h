#pragma once
// A data file as the versions before sort keys and master-password verifiers left it: pages of
// 1 KiB, upper-cased key copies, and the master password itself in the config record.

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

namespace olderdatafile {

inline const char* const Tables[] = {
    "CREATE TABLE \"Password\" (\"_pos\" INTEGER PRIMARY KEY,\"_ver\" INTEGER NOT NULL DEFAULT 0,\"COMPANY\" TEXT "
    "NOT NULL DEFAULT '',\"PRODUCT\" TEXT NOT NULL DEFAULT '',\"DATE\" INTEGER NOT NULL DEFAULT 0,\"RECORDID\" "
    "INTEGER NOT NULL DEFAULT 0,\"VERSION\" TEXT NOT NULL DEFAULT '',\"USERNAME\" TEXT NOT NULL DEFAULT '',"
    "\"PASSWORDREG\" TEXT NOT NULL DEFAULT '',\"NOPRINT\" INTEGER NOT NULL DEFAULT 0,\"CONTACT\" TEXT NOT NULL "
    "DEFAULT '',\"NOTES\" TEXT NOT NULL DEFAULT '',\"_U_COMPANY\" TEXT NOT NULL DEFAULT '',\"_U_PRODUCT\" TEXT NOT "
    "NULL DEFAULT '',\"_U_USERNAME\" TEXT NOT NULL DEFAULT '',\"_U_PASSWORDREG\" TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX \"Password.PAS:COMPANYKEY\" ON \"Password\"(\"_U_COMPANY\" ASC)",
    "CREATE INDEX \"Password.PAS:PRODUCTKEY\" ON \"Password\"(\"_U_PRODUCT\" ASC)",
    "CREATE INDEX \"Password.PAS:USERNAMEKEY\" ON \"Password\"(\"_U_USERNAME\" ASC) WHERE \"_U_USERNAME\" <> ''",
    "CREATE INDEX \"Password.PAS:DATEKEY\" ON \"Password\"(\"DATE\" DESC)",
    "CREATE INDEX \"Password.PAS:PASSWORDKEY\" ON \"Password\"(\"_U_PASSWORDREG\" ASC) WHERE \"_U_PASSWORDREG\" <> ''",
    "CREATE UNIQUE INDEX \"Password.PAS:RECORDIDKEY\" ON \"Password\"(\"RECORDID\" ASC) WHERE \"RECORDID\" <> 0",
    "CREATE TABLE \"usernames\" (\"_pos\" INTEGER PRIMARY KEY,\"_ver\" INTEGER NOT NULL DEFAULT 0,\"USERNAME\" TEXT "
    "NOT NULL DEFAULT '',\"_U_USERNAME\" TEXT NOT NULL DEFAULT '')",
    "CREATE INDEX \"usernames.USE:USERNAMEKEY\" ON \"usernames\"(\"_U_USERNAME\" ASC) WHERE \"_U_USERNAME\" <> ''",
    "CREATE TABLE \"config\" (\"_pos\" INTEGER PRIMARY KEY,\"_ver\" INTEGER NOT NULL DEFAULT 0,\"PASSPROTECT\" "
    "INTEGER NOT NULL DEFAULT 0,\"OTHER1\" TEXT NOT NULL DEFAULT '',\"OTHER2\" TEXT NOT NULL DEFAULT '',"
    "\"PASSWORD\" TEXT NOT NULL DEFAULT '')",
};

// A connection of the SQLCipher tool's kind to the file at path: the owner password and a page size.
inline sqlite3* openRaw(const QString& path, int pageSize = 1024, const char* password = "zefo")
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QByteArray settings =
        QByteArray("PRAGMA key = '") + password + "'; PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
    sqlite3_exec(db, settings.constData(), nullptr, nullptr, nullptr);
    return db;
}

// Makes the file at path with the older tables, then runs statements (rows to add, say), as the
// program of that time left it: a WAL journal, user version 1, mode 0600.
inline void make(const QString& path, std::initializer_list<const char*> statements)
{
    sqlite3* db = openRaw(path);
    for (const char* statement : Tables) {
        ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    for (const char* statement : statements) {
        ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    for (const char* statement : {"PRAGMA user_version = 1", "PRAGMA journal_mode = WAL"}) {
        ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
    sqlite3_close(db);
    ::chmod(QFile::encodeName(path).constData(), 0600);
}

} // namespace olderdatafile
