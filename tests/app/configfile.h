#pragma once
// The config record of the data file in the working directory, as a test prepares and inspects it
// from outside the program, and a way to make the program's writes to it fail.

#include "data/configrecord.h"
#include "data/masterpasswordverifier.h"
#include "data/threadfiles.h"
#include "platform/filedriver/datafile.h"
#include "platform/framework/tablefile.h"

#include <QDir>
#include <gtest/gtest.h>
#include <vector>

namespace configfile {

// Adds the record to the (new) data file, the master password in plain text as older files hold it.
inline void write(BYTE protect, const QString& password, const QString& hide = QStringLiteral("no"))
{
    TableFile file(QStringLiteral("passwrd\\!config"), OwnerPassword, configSchema(), configLayout());
    ASSERT_TRUE(file.open(true));
    CON = ConfigRecord();
    CON.PASSPROTECT = protect;
    CON.PASSWORD = password;
    CON.OTHER1 = hide;
    ASSERT_TRUE(file.AddRecord());
}

// Whether the record keeps the master password as the program writes it: only its verifier (blank
// for none), never the password itself.
inline ::testing::AssertionResult holdsPassword(const ConfigRecord& record, const QString& password)
{
    if (!record.PASSWORD.isBlank()) {
        return ::testing::AssertionFailure()
               << "the password itself is stored: " << record.PASSWORD.text().toStdString();
    }
    if (!password.isEmpty() && record.VERIFIER.text().contains(password)) {
        return ::testing::AssertionFailure() << "the verifier shows the password";
    }
    if (password.isEmpty() != record.VERIFIER.isBlank() || !MatchesMasterPassword(password, record.VERIFIER.text())) {
        return ::testing::AssertionFailure() << "the verifier " << record.VERIFIER.text().toStdString()
                                             << " is not one of \"" << password.toStdString() << '"';
    }
    return ::testing::AssertionSuccess();
}

// Every record of the config table.
inline std::vector<ConfigRecord> records()
{
    TableFile file(QStringLiteral("passwrd\\!config"), OwnerPassword, configSchema(), configLayout());
    std::vector<ConfigRecord> all;
    if (file.open(false) && file.SetFileStart()) {
        while (file.NextRecord()) {
            all.push_back(CON);
        }
    }
    return all;
}

// The data file's bytes as they stand.
inline QByteArray bytes()
{
    QFile file(QStringLiteral("passwrd.tps"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// From now on the program's rewrites ("UPDATE") or additions ("INSERT") of the config record fail.
inline void refuse(const char* statement)
{
    DataFile file;
    ASSERT_TRUE(file.open(QDir::current().filePath(QStringLiteral("passwrd.tps")), OwnerPassword, {configSchema()}));
    const QByteArray sql = QByteArray("CREATE TRIGGER refuse_") + statement + " BEFORE " + statement + " ON " +
                           configSchema().name.toUtf8() + " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
    ASSERT_EQ(sqlite3_exec(file.handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
}

} // namespace configfile
