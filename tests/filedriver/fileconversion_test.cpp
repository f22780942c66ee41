#include "filedrivertestsupport.h"
#include "olderdatafile.h"
#include "platform/filedriver/tableview.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Rows of the older file: key copies upper-cased, memos and other text as they were then written.
const std::initializer_list<const char*> OlderRows = {
    "INSERT INTO Password(COMPANY,RECORDID,NOTES,_U_COMPANY) VALUES ('Zoom',1,'video','ZOOM'),"
    "('äpfel GmbH',2,'Obst','ÄPFEL GMBH'),('Čapek Software',3,'','ČAPEK SOFTWARE'),('alpha',4,'first','ALPHA')",
    "INSERT INTO usernames(USERNAME,_U_USERNAME) VALUES ('bob','BOB')",
};

class DriverConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        olderdatafile::make(path(), OlderRows);
    }

    QString path() const { return m_dir.filePath("passwrd.tps"); }

    // A connection of the SQLCipher tool's kind: the password and the page size.
    sqlite3* openRaw(int pageSize) const { return olderdatafile::openRaw(path(), pageSize); }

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
