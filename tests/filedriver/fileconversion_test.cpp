#include "filedrivertestsupport.h"
#include "platform/filedriver/tableview.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

// A data file as the version before sort keys left it: pages of 1 KiB, upper-cased key copies.
const char* const OlderFile[] = {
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
    "INSERT INTO Password(COMPANY,RECORDID,NOTES,_U_COMPANY) VALUES ('Zoom',1,'video','ZOOM'),"
    "('äpfel GmbH',2,'Obst','ÄPFEL GMBH'),('Čapek Software',3,'','ČAPEK SOFTWARE'),('alpha',4,'first','ALPHA')",
    "INSERT INTO usernames(USERNAME,_U_USERNAME) VALUES ('bob','BOB')",
    "PRAGMA user_version = 1",
    "PRAGMA journal_mode = WAL",
};

class DriverConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        sqlite3* db = openRaw(1024);
        for (const char* statement : OlderFile) {
            ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
        }
        sqlite3_close(db);
        ::chmod(QFile::encodeName(path()).constData(), 0600);
    }

    QString path() const { return m_dir.filePath("passwrd.tps"); }

    // A connection of the SQLCipher tool's kind: the password and the page size.
    sqlite3* openRaw(int pageSize) const
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path()).constData(), &db);
        const QByteArray settings = "PRAGMA key = 'zefo'; PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
        sqlite3_exec(db, settings.constData(), nullptr, nullptr, nullptr);
        return db;
    }

    static QStringList companiesInKeyOrder(DataFile& file)
    {
        DataTable table(file, passwordTable());
        TableView view(table);
        EXPECT_TRUE(view.setOrder("PAS:COMPANYKEY"));
        EXPECT_TRUE(view.open());
        QStringList companies;
        while (view.next()) {
            companies << table.buffer().text("COMPANY");
        }
        return companies;
    }

    QTemporaryDir m_dir;
};

TEST_F(DriverConversion, AnOlderFileIsConvertedAtItsFirstOpenAndKeepsEveryRecord)
{
    {
        DataFile file;
        ASSERT_TRUE(file.open(path(), OwnerPassword, {passwordTable()})) << PushErrorText().toStdString();
        EXPECT_EQ(file.fileVersion(), DataFile::CurrentVersion);
        EXPECT_EQ(companiesInKeyOrder(file), QStringList({"alpha", "äpfel GmbH", "Čapek Software", "Zoom"}));
        EXPECT_EQ(firstRow(file, "SELECT group_concat(NOTES, '|') FROM Password"), "video|Obst||first");
        EXPECT_EQ(firstRow(file, "SELECT instr(sql, '_U_') FROM sqlite_master WHERE name = 'Password'"), "0");
    }
    EXPECT_FALSE(QFileInfo::exists(path() + ".converting"));
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    // The SQLCipher tool reads it with the password and the page size.
    sqlite3* db = openRaw(DataFile::PageSize);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM usernames", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1) << "a table not declared at the conversion comes as it was";
    sqlite3_finalize(count);
    sqlite3_close(db);

    DataFile file;
    ASSERT_TRUE(file.open(path(), OwnerPassword, allTables())) << PushErrorText().toStdString();
    DataTable usernames(file, usernamesTable());
    usernames.buffer().setText("USERNAME", "BOB");
    EXPECT_TRUE(usernames.fetch("USE:USERNAMEKEY")) << "and gets its sort key once declared";
}

TEST_F(DriverConversion, AFileAnotherConnectionHasOpenIsUsedAsItIsAndConvertedLater)
{
    sqlite3* other = openRaw(1024);
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM Password", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        DataFile file;
        ASSERT_TRUE(file.open(path(), OwnerPassword, {passwordTable()})) << PushErrorText().toStdString();
        EXPECT_EQ(file.fileVersion(), 1);
        EXPECT_EQ(companiesInKeyOrder(file), QStringList({"alpha", "Zoom", "äpfel GmbH", "Čapek Software"}))
            << "in upper case, as the file was written";
        DataTable table(file, passwordTable());
        table.buffer().setText("COMPANY", "Beta");
        ASSERT_TRUE(table.AddRecord()) << PushErrorText().toStdString();
    }
    sqlite3_close(other);
    DataFile file;
    ASSERT_TRUE(file.open(path(), OwnerPassword, {passwordTable()})) << PushErrorText().toStdString();
    EXPECT_EQ(file.fileVersion(), DataFile::CurrentVersion);
    EXPECT_EQ(companiesInKeyOrder(file), QStringList({"alpha", "äpfel GmbH", "Beta", "Čapek Software", "Zoom"}));
}

} // namespace
