/*
 * Tests CopyDataFile against the fixture's file, which holds one 'Secret Company' record through a
 * connection that stays open. The tests check four things: a copy is complete, encrypted and
 * owner-only, and opens alone, even read-only from a folder nobody can write; a failure gives one
 * of a few error codes and leaves both the source and the backup folder untouched; and a copy
 * taken while another thread commits holds only whole transactions. Each test starts with an empty
 * backup folder beside the source file.
 */
#include "filedrivertestsupport.h"
#include "platform/filedriver/copydatafile.h"

#include <QFileInfo>
#include <atomic>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The first row of SQLite's integrity check, which reads "ok" for a sound file.
QString integrity(DataFile& file)
{
    return firstRow(file, QStringLiteral("PRAGMA integrity_check"));
}

// Counts records by stepping NextRecord through a fresh DataTable until it answers false, so an
// empty table gives 0.
int recordCount(DataFile& file)
{
    DataTable table(file, passwordTable());
    int count = 0;
    while (table.NextRecord()) {
        ++count;
    }
    return count;
}

class DriverCopy : public DriverFileTest
{
protected:
    // The base setup runs first so m_file exists before the record goes in through m_table.
    void SetUp() override
    {
        DriverFileTest::SetUp();
        addPassword(m_table, "Secret Company");
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("backup"));
    }

    // Built over m_file after the base class has made it; it stays open through each test, so
    // every copy is taken from a live connection.
    DataTable m_table{m_file, passwordTable()};
};

TEST_F(DriverCopy, CopyIsACompleteEncryptedPrivateFileThatOpens)
{
    // The record is still in the WAL of the open connection: the copy must have it anyway.
    const QString target = path("backup/passwrd.tps");
    // Round 0 copies 1 record and then adds 'Another', making 2; round 1 copies those 2 over the
    // first copy and adds a third, so the copy checked below holds 2.
    for (int round = 0; round < 2; ++round) { // the second copy overwrites the first
        ASSERT_TRUE(CopyDataFile(path(), target, OwnerPassword)) << PushErrorText().toStdString();
        EXPECT_EQ(ErrorCode(), NoFileError);
        EXPECT_TRUE(PushErrorText().isEmpty());
        addPassword(m_table, "Another");
    }
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    // The copy is private to its owner: mode 0600.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const QByteArray bytes = fileBytes(target);
    // Encrypted: no plain SQLite header and no record text anywhere in the bytes.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("Secret Company"));
    // No journal, WAL or temporary file is left beside the copy.
    EXPECT_EQ(QDir(path("backup")).entryList(QDir::Files), QStringList{"passwrd.tps"}) << "nothing left beside it";

    DataFile copy;
    // The final false opens without creating, so a missing copy fails instead of becoming an empty
    // file.
    ASSERT_TRUE(copy.open(target, OwnerPassword, allTables(), false)) << PushErrorText().toStdString();
    EXPECT_EQ(integrity(copy), "ok");
    EXPECT_EQ(recordCount(copy), 2);
}

// A backup on a CD, or in a folder its reader cannot write, must open: the copy is a plain
// rollback-journal file, which needs no journal or shared-memory file beside it for reading.
TEST_F(DriverCopy, CopyOpensReadOnlyFromAFolderNobodyCanWrite)
{
    const QString target = path("backup/passwrd.tps");
    ASSERT_TRUE(CopyDataFile(path(), target, OwnerPassword)) << PushErrorText().toStdString();
    m_file.close();
    EXPECT_FALSE(QFileInfo::exists(target + "-wal"));
    // Root writes anywhere: the reader then runs as nobody, who may read the copy but write nowhere.
    const bool root = ::getuid() == 0;
    // The copy becomes read-only for the reader; under root it gets 0644 so that the unprivileged
    // reader can still read it.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), root ? 0644 : 0400), 0);
    for (const QString& folder : {m_dir.path(), path("backup")}) {
        // Neither folder can be written any more, so making a journal or shared-memory file beside
        // the copy would fail.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), root ? 0755 : 0555), 0);
    }
    const QByteArray name = QFile::encodeName(target);
    // The read runs in a child so that setuid, which cannot be undone, leaves the test process
    // unchanged.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && ::setuid(65534) != 0) {
            ::_exit(1);
        }
        sqlite3* db = nullptr;
        sqlite3_stmt* count = nullptr;
        const bool read = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                          sqlite3_exec(db, "PRAGMA key = 'zefo'; PRAGMA cipher_page_size = 4096;", nullptr, nullptr,
                                       nullptr) == SQLITE_OK &&
                          sqlite3_prepare_v2(db, "SELECT count(*) FROM Password", -1, &count, nullptr) == SQLITE_OK &&
                          sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) == 1;
        ::_exit(read ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(QFile::encodeName(path("backup")).constData(), 0700);
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    // Both folders are made writable again before these assertions, so the temporary folder can
    // still be removed even when one of them fails.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: could not become nobody, 2: the copy did not open read-only";
    EXPECT_FALSE(QFileInfo::exists(target + "-shm"));
}

TEST_F(DriverCopy, FailuresGiveOnlyCodes2_3And5)
{
    // 300 characters, longer than a Linux file name may be.
    const QString longName = path("backup/") + QString(300, u'x');
    const struct
    {
        QString source;
        QString target;
        int code;
    } cases[] = {
        {path("missing.tps"), path("backup/passwrd.tps"), FileNotFoundError},
        {path(), path("no such dir/passwrd.tps"), PathNotFoundError},
        {path(), path("backup"), AccessDeniedError},
        {path(), path(), AccessDeniedError},
        {path(), path() + "-wal", AccessDeniedError},
        {path(), longName, AccessDeniedError},
        {path(), QString(), AccessDeniedError},
        {path("backup"), path("backup/passwrd.tps"), AccessDeniedError},
    };
    // The source's bytes before any failure, compared at the end.
    const QByteArray original = fileBytes(path());
    for (const auto& c : cases) {
        EXPECT_FALSE(CopyDataFile(c.source, c.target, OwnerPassword)) << c.target.toStdString();
        EXPECT_EQ(ErrorCode(), c.code) << c.target.toStdString();
        EXPECT_FALSE(PushErrorText().isEmpty());
    }
    // A wrong password is refused with AccessDeniedError too.
    EXPECT_FALSE(CopyDataFile(path(), path("backup/passwrd.tps"), "wrong"));
    EXPECT_EQ(ErrorCode(), AccessDeniedError);
    // Not one failed attempt, the wrong password included, leaves a partial file behind.
    EXPECT_TRUE(QDir(path("backup")).entryList(QDir::Files).isEmpty()) << "a failed copy leaves nothing";
    EXPECT_EQ(fileBytes(path()), original);
    EXPECT_EQ(recordCount(m_file), 1);
}

TEST_F(DriverCopy, CopyWhileAnotherThreadWritesHoldsAConsistentState)
{
    // Records per transaction; a copied count that is not a multiple of 10 means a transaction was
    // copied in part.
    constexpr int perFrame = 10;
    std::atomic<bool> stop = false;
    std::atomic<int> frames = 0;
    // The writer has its own connection and commits perFrame records at a time until stop is set,
    // counting its commits in frames.
    std::thread writer([&] {
        DataFile file;
        if (!file.open(path(), OwnerPassword, allTables())) {
            return;
        }
        DataTable table(file, passwordTable());
        while (!stop) {
            file.beginTransaction();
            for (int i = 0; i < perFrame; ++i) {
                table.buffer().clear();
                table.buffer().setText("NOTES", QString(200, u'w'));
                table.AddRecord();
            }
            if (file.commit()) {
                ++frames;
            }
        }
    });
    int previous = 0;
    for (int copyNumber = 0; copyNumber < 5; ++copyNumber) {
        const int before = frames;
        // Each copy starts once the writer has committed more, so every copy races a live writer.
        for (int spin = 0; frames == before && spin < 100000; ++spin) {
            std::this_thread::yield();
        }
        const QString target = path(QStringLiteral("backup/copy%1.tps").arg(copyNumber));
        ASSERT_TRUE(CopyDataFile(path(), target, OwnerPassword)) << PushErrorText().toStdString();
        DataFile copy;
        ASSERT_TRUE(copy.open(target, OwnerPassword, allTables(), false));
        EXPECT_EQ(integrity(copy), "ok");
        // For example, a copy of 31 records gives 30, three whole frames; 35 would show half a
        // frame.
        const int count = recordCount(copy) - 1; // less the fixture's record
        EXPECT_EQ(count % perFrame, 0) << "a frame copied in part";
        // A later copy never holds fewer records than an earlier one.
        EXPECT_GE(count, previous);
        previous = count;
    }
    stop = true;
    writer.join();
    EXPECT_GT(previous, 0);
}

} // namespace
