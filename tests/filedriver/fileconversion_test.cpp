#include "filedrivertestsupport.h"
#include "olderdatafile.h"
#include "platform/filedriver/tableview.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <sys/mount.h>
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

// A working folder's link to a file kept elsewhere (a synced folder, say): the file it points to is
// converted, in its own folder, and the link stays a link.
TEST_F(DriverConversion, ALinkedFileIsConvertedWhereItLiesAndTheLinkStays)
{
    QDir(m_dir.path()).mkpath("work");
    const QString link = m_dir.filePath("work/passwrd.tps");
    ASSERT_TRUE(QFile::link(path(), link));
    {
        DataFile file;
        ASSERT_TRUE(file.open(link, OwnerPassword, {passwordTable()})) << PushErrorText().toStdString();
        EXPECT_EQ(file.fileVersion(), DataFile::CurrentVersion);
        EXPECT_EQ(companiesInKeyOrder(file).size(), 4);
        EXPECT_EQ(QDir(m_dir.filePath("work")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"passwrd.tps"})
            << "its journal lies beside the file, where every program opening it finds it";
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), path());
    sqlite3* db = openRaw(DataFile::PageSize);
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM Password", nullptr, nullptr, nullptr), SQLITE_OK)
        << "the file the link points to is converted";
    sqlite3_close(db);
    EXPECT_EQ(QDir(m_dir.filePath("work")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"passwrd.tps"});
}

// A conversion that fails for lack of room on the disk leaves the file as it was, opened as it is,
// and nothing beside it. The disk is a small one of memory (mounting needs the right to, so a test
// without it is skipped).
TEST_F(DriverConversion, AFailedConversionLeavesTheFileAsItWasAndNothingBesideIt)
{
    sqlite3* db = openRaw(1024);
    ASSERT_EQ(sqlite3_exec(db,
                           "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i+1 FROM n WHERE i<300) "
                           "INSERT INTO Password(COMPANY,RECORDID,NOTES,_U_COMPANY) SELECT 'c'||i,i,"
                           "printf('%.200c','n'),'C'||i FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Room for the file and its WAL's shared memory (32 KiB), not for a second file of its size.
    const QString disk = m_dir.filePath("small");
    QDir().mkpath(disk);
    const QByteArray size = "size=" + QByteArray::number((QFileInfo(path()).size() + 64 * 1024) / 4096 * 4096);
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, size.constData()) != 0) {
        GTEST_SKIP() << "cannot mount here";
    }
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QString small = disk + "/passwrd.tps";
    ASSERT_TRUE(QFile::copy(path(), small));
    {
        DataFile file;
        ASSERT_TRUE(file.open(small, OwnerPassword, {passwordTable()})) << PushErrorText().toStdString();
        EXPECT_EQ(file.fileVersion(), 1);
        EXPECT_EQ(companiesInKeyOrder(file).size(), 295);
    }
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"passwrd.tps"});
}

} // namespace
