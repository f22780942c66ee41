/*
 * Tests DataFile, DataTable and DerivedKeys on encrypted files in temporary folders. They cover
 * file modes, encryption that plain SQLCipher reads with the key, commits reaching the main file,
 * forked children, how often keys are derived, upgrades at open, memo trimming, errors from spoilt
 * files and writers working at the same time. DriverFileTest tests start from its open m_file at
 * path(); the DriverOpen and DerivedKeys tests make their own files. DriverSpoiltFile builds a
 * 300-record file and rewrites its bytes case by case. Forked children open the file on their own
 * and report through their exit status.
 */
#include "filedrivertestsupport.h"
#include "platform/filedriver/copydatafile.h"
#include "platform/filedriver/derivedkeys.h"
#include "platform/filedriver/tableview.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <atomic>
#include <chrono>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

TEST_F(DriverFileTest, FileIsPrivateEncryptedAndOpensInStandardToolsWithThePassword)
{
    DataTable table(m_file, passwordTable());
    addPassword(table, "Acme Corp");
    // The file, its WAL and its shared memory are each readable and writable by the owner only.
    for (const QString& name : {path(), path() + "-wal", path() + "-shm"}) {
        EXPECT_EQ(modeOf(name), 0600u) << name.toStdString();
    }
    // Closing first moves the record into the main file, so the checks below see real data and not
    // an empty file with the record in its WAL.
    m_file.close();
    EXPECT_FALSE(fileBytes(path()).startsWith("SQLite format 3"));
    EXPECT_FALSE(fileBytes(path()).contains("Acme Corp"));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA key = 'zefo'; PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COMPANY FROM Password", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "Acme Corp");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// A file others could read (made by hand, or copied in with its mode) is narrowed at its open, and
// so are the WAL and shared memory that SQLite makes with the file's mode or a crash left.
TEST_F(DriverFileTest, AFileOthersCouldReadIsMadePrivateAtItsOpen)
{
    DataTable table(m_file, passwordTable());
    addPassword(table, "Acme Corp");
    m_file.close();
    // Two rounds: the file alone, then with empty -wal and -shm files beside it that anyone may
    // write, as a crash could leave them.
    for (const bool leftovers : {false, true}) {
        SCOPED_TRACE(leftovers ? "with a WAL and shared memory left beside it" : "alone");
        for (const char* suffix : {"-wal", "-shm"}) {
            if (leftovers) {
                QFile made(path() + suffix);
                ASSERT_TRUE(made.open(QIODevice::WriteOnly));
                ::chmod(QFile::encodeName(made.fileName()).constData(), 0666);
            }
        }
        // The data file is widened again each round, since the open in the previous round narrowed
        // it.
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0666), 0);
        DataFile file;
        ASSERT_TRUE(file.open(path(), OwnerPassword, allTables())) << PushErrorText().toStdString();
        DataTable entries(file, passwordTable());
        // A write makes SQLite use the WAL and shared memory before their modes are checked.
        addPassword(entries, "Beta");
        for (const QString& name : {path(), path() + "-wal", path() + "-shm"}) {
            EXPECT_EQ(modeOf(name), 0600u) << name.toStdString();
        }
    }
}

// Whether a copy of the data file alone (what a person copying it to a stick, or a backup tool
// that copies files, takes) holds an entry of that company; waits for it up to a generous limit.
bool copyAloneHolds(const QString& path, const QString& company)
{
    // Tries every 50 ms for up to 20 s, copying only the main file each time into a fresh
    // temporary folder.
    const QDeadlineTimer deadline(20000);
    do {
        QTemporaryDir copyDir;
        const QString copy = copyDir.filePath("passwrd.tps");
        QFile::copy(path, copy);
        DataFile file;
        // Opened without create; a copy that does not open, or lacks the row, counts as not folded
        // yet.
        if (file.open(copy, OwnerPassword, allTables(), false) &&
            firstRow(file, QStringLiteral("SELECT count(*) FROM Password WHERE COMPANY = '%1'").arg(company)) == "1") {
            return true;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

// What a commit wrote reaches the data file itself soon after, not only its WAL, also when a reader
// held an older view of the file meanwhile; at the end nothing is left beside the file.
TEST_F(DriverFileTest, ACommittedEntryIsInTheFileItselfSoonAfter)
{
    DataTable table(m_file, passwordTable());
    addPassword(table, "Acme");
    EXPECT_TRUE(copyAloneHolds(path(), "Acme"));

    DataFile reader;
    // The reader starts a transaction and reads, so it holds a view of the file from before Beta
    // is added.
    ASSERT_TRUE(reader.open(path(), OwnerPassword, allTables()));
    ASSERT_EQ(sqlite3_exec(reader.handle(), "BEGIN; SELECT count(*) FROM Password;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    addPassword(table, "Beta");
    // Only after the reader's transaction ends must Beta reach the main file.
    ASSERT_EQ(sqlite3_exec(reader.handle(), "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(copyAloneHolds(path(), "Beta")) << "once the reader has let go";
    reader.close();
    m_file.close();
    // With both connections closed, only the data file remains, hidden files included.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"passwrd.tps"});
}

// A child forked while the parent's commits are being folded (as a test forks a second program)
// neither waits for ever on the parent's fold nor goes without folds of its own.
TEST_F(DriverFileTest, AForkedChildFoldsItsOwnCommits)
{
    DataTable table(m_file, passwordTable());
    // Each of the 20 rounds forks straight after a parent commit, so the child may start while
    // that commit is being folded.
    for (int round = 0; round < 20; ++round) {
        addPassword(table, QStringLiteral("Parent %1").arg(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(60); // a child stuck on a lock dies rather than hanging the test
            DataFile file;
            DataTable entries(file, passwordTable());
            // The comma expression sets COMPANY before AddRecord; the child then waits for its own
            // entry to reach the main file alone.
            const bool ok =
                file.open(path(), OwnerPassword, allTables()) &&
                (entries.buffer().setText("COMPANY", QStringLiteral("Child %1").arg(round)), entries.AddRecord()) &&
                copyAloneHolds(path(), QStringLiteral("Child %1").arg(round));
            // _Exit skips the atexit handlers and static destructors the child inherited from the
            // parent.
            std::_Exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A signal, such as the alarm's, marks a hung child; exit status 1 marks an entry that was
        // not folded.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "round " << round << (WIFSIGNALED(status) ? ": the child hung" : ": the child's entry was not folded");
    }
}

// Keys of files written so far must come out the same whatever computes them.
TEST(DerivedKeys, GiveTheKeysFilesWereWrittenWith)
{
    // A fixed 16-byte salt, the bytes 1 to 16, so the expected keys never change.
    QByteArray salt;
    for (char byte = 1; byte <= 16; ++byte) {
        salt.append(byte);
    }
    EXPECT_EQ(DerivedKeys::rawKey(QStringLiteral("zefo"), salt).toHex(),
              "dff3f4cdbe0fdca25ad7d5cad41d40ce0fdafe144ec505ef50e3ee405924a421");
    // A password with non-ASCII letters also pins how the text is encoded before derivation.
    EXPECT_EQ(DerivedKeys::rawKey(QStringLiteral("p\u00e4ssw\u00f6rd"), salt).toHex(),
              "d124eb9f552e46e6459409c760d6f27ff3a59b8dc62a9b8c6c28385093947ece");
}

TEST(DerivedKeys, AKeyDerivedAheadIsReadyWhenTheFileOpens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Formats.FDB");
    {
        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
    }
    // After forget, the next key for this file is a new derivation, counted by derivations().
    DerivedKeys::forget();
    const int derivations = DerivedKeys::derivations();
    // The call for the missing file creates no file and adds no derivation; only the call for the
    // existing file adds one.
    DerivedKeys::deriveAhead(dir.filePath("missing.tps"), OwnerPassword);
    DerivedKeys::deriveAhead(path, OwnerPassword);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Deriving ahead finishes on its own time, so the test polls every 5 ms for up to 20 s.
    while (DerivedKeys::derivations() == derivations && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(DerivedKeys::derivations(), derivations + 1) << "no key was derived ahead within 20 s";
    DataFile file;
    ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
    // The open used the key derived ahead: the count is still only one higher.
    EXPECT_EQ(DerivedKeys::derivations(), derivations + 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.tps")));
}

TEST_F(DriverFileTest, LaterConnectionsReuseTheDerivedKey)
{
    // The fixture's open already derived this file's key, so a second connection with the same
    // password derives none.
    const int derivations = DerivedKeys::derivations();
    DataFile second;
    ASSERT_TRUE(second.open(path(), OwnerPassword, allTables()));
    DataTable table(second, passwordTable());
    // The fixture's file starts empty.
    EXPECT_FALSE(table.NextRecord());
    EXPECT_EQ(DerivedKeys::derivations(), derivations);
}

TEST_F(DriverFileTest, ConnectionsOpeningTogetherDeriveTheKeyOnce)
{
    // Four connections opening at once after forget must share one derivation.
    DerivedKeys::forget();
    const int derivations = DerivedKeys::derivations();
    std::vector<std::thread> threads;
    std::atomic<int> opened = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, &opened] {
            DataFile file;
            opened += file.open(path(), OwnerPassword, allTables()) ? 1 : 0;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(DerivedKeys::derivations(), derivations + 1);
}

TEST(DriverOpen, TableDeclaredWithMoreFieldsAndKeysIsBroughtUpToDate)
{
    QTemporaryDir dir;
    // An older declaration, without the CONTACT field and without the PAS:USERNAMEKEY key.
    TableSchema older = passwordTable();
    older.fields.removeAt(older.fieldIndex("CONTACT"));
    older.keys.removeIf([](const KeySchema& key) { return key.name == "PAS:USERNAMEKEY"; });
    {
        DataFile file;
        ASSERT_TRUE(file.open(dir.filePath("passwrd.tps"), OwnerPassword, {older}));
        DataTable table(file, older);
        for (const char* name : {"bob", "Alice"}) {
            table.buffer().clear();
            table.buffer().setText("USERNAME", name);
            ASSERT_TRUE(table.AddRecord());
        }
    }
    DataFile file;
    // Opening with the full declaration adds the missing field and key to the existing table.
    ASSERT_TRUE(file.open(dir.filePath("passwrd.tps"), OwnerPassword, {passwordTable()}))
        << PushErrorText().toStdString();
    DataTable table(file, passwordTable());
    // 'ALICE' finds the record stored as 'Alice', so the new key ignores case; CONTACT reads empty
    // in the older record.
    table.buffer().setText("USERNAME", "ALICE");
    ASSERT_TRUE(table.fetch("PAS:USERNAMEKEY")) << "the new key holds the older records, case folded";
    EXPECT_EQ(table.buffer().text("USERNAME"), "Alice");
    EXPECT_EQ(table.buffer().text("CONTACT"), "");
}

// A key that carries fields holds them in its index, so that reading them in its order never visits the
// records; a file whose index was made before is given the new one at its first open.
TEST(DriverOpen, AKeyCarryingFieldsIsReadFromItsIndexAloneOlderFilesIncluded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("passwrd.tps");
    const QString companyIndex = QStringLiteral("SELECT sql FROM sqlite_master WHERE name='Password.PAS:COMPANYKEY'");
    {
        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, {passwordTable()}));
        DataTable table(file, passwordTable());
        for (const auto& [company, product] : {std::pair{"beta", "B1"}, {"Alpha", "A1"}, {"alpha", "A2"}}) {
            table.buffer().clear();
            table.buffer().setText("COMPANY", company);
            table.buffer().setText("PRODUCT", product);
            ASSERT_TRUE(table.AddRecord());
        }
        // Without carried fields, the index holds no PRODUCT.
        EXPECT_FALSE(firstRow(file, companyIndex).contains("PRODUCT"));
    }
    TableSchema carrying = passwordTable();
    // keys[0] is PAS:COMPANYKEY, as the expected index SQL below shows.
    carrying.keys[0].carried = {"COMPANY", "PRODUCT"};
    // The first open rebuilds the index; the second finds it current and must show the same SQL.
    for (int open = 0; open < 2; ++open) {
        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, {carrying}));
        // The index sorts on _K_COMPANY, or on the lowercased COMPANY when that is null, then on
        // _pos, and carries the fields after those, so a read in this order needs no record.
        EXPECT_EQ(
            firstRow(file, companyIndex),
            "CREATE INDEX \"Password.PAS:COMPANYKEY\" ON "
            "\"Password\"(coalesce(\"_K_COMPANY\",lower(\"COMPANY\")) ASC,\"_pos\",\"COMPANY\",\"PRODUCT\",\"_ver\","
            "\"_K_COMPANY\")")
            << open;
        // SQLite's plan confirms that the ordered read uses the index alone.
        EXPECT_TRUE(firstRow(file, "EXPLAIN QUERY PLAN SELECT \"_pos\",\"_ver\",\"COMPANY\",\"PRODUCT\" FROM "
                                   "\"Password\" ORDER BY coalesce(\"_K_COMPANY\",lower(\"COMPANY\")) ASC,\"_pos\"")
                        .contains("COVERING INDEX"));
        DataTable table(file, carrying);
        TableView view(table);
        ASSERT_TRUE(view.setOrder("PAS:COMPANYKEY"));
        view.setFields({"COMPANY", "PRODUCT"});
        ASSERT_TRUE(view.open());
        QStringList products;
        while (view.next()) {
            products << table.buffer().text("PRODUCT");
        }
        // Alpha and alpha compare equal without case, so position decides and A1, added first,
        // comes before A2; beta sorts last.
        EXPECT_EQ(products, QStringList({"A1", "A2", "B1"})) << "no case, then by position";
    }
}

QString storedNotes(const DataFile& file)
{
    return firstRow(file, QStringLiteral("SELECT NOTES FROM Password"));
}

// Pads every note with blanks to 5000 characters, the way older files stored memos.
void padNotes(const DataFile& file)
{
    ASSERT_EQ(
        sqlite3_exec(file.handle(), "UPDATE Password SET NOTES = printf('%-5000s', NOTES);", nullptr, nullptr, nullptr),
        SQLITE_OK);
}

// Memos are stored without trailing blanks like other text; files written while they were stored
// padded to their full length are trimmed once, at the first open.
TEST(DriverOpen, MemosAreStoredWithoutTrailingBlanksAndOlderFilesAreTrimmedOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("passwrd.tps");
    // 17 characters of text and 4983 blanks: 5000 in all.
    const QString padded = QStringLiteral("A note\n  indented") + QString(4983, u' ');
    {
        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
        DataTable table(file, passwordTable());
        table.buffer().setText("NOTES", padded);
        ASSERT_TRUE(table.AddRecord());
        // Trailing blanks go; the inner newline and the indent stay.
        EXPECT_EQ(storedNotes(file), "A note\n  indented");
        EXPECT_EQ(file.fileVersion(), DataFile::CurrentVersion) << "a new file needs no trimming";
        // As an older program left it.
        padNotes(file);
        // user_version 0 makes the next open treat the file as older and trim it.
        ASSERT_EQ(sqlite3_exec(file.handle(), "PRAGMA user_version = 0;", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(storedNotes(file).size(), 5000);
    }
    {
        DataFile file;
        ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
        EXPECT_EQ(storedNotes(file), "A note\n  indented");
        EXPECT_EQ(file.fileVersion(), DataFile::CurrentVersion);
        padNotes(file); // only to show that a trimmed file is not scanned again
    }
    DataFile file;
    ASSERT_TRUE(file.open(path, OwnerPassword, allTables()));
    // The third open leaves the padding alone: the file's version says it was trimmed already.
    EXPECT_EQ(storedNotes(file).size(), 5000);
}

TEST(DriverOpen, MissingFileOrDirectoryWithoutCreate)
{
    QTemporaryDir dir;
    DataFile file;
    // Without create, a missing file fails with FileNotFoundError, names that file and creates
    // nothing.
    EXPECT_FALSE(file.open(dir.filePath("passwrd.tps"), OwnerPassword, allTables(), false));
    EXPECT_EQ(ErrorCode(), FileNotFoundError);
    EXPECT_EQ(PushErrorFileName(), dir.filePath("passwrd.tps"));
    EXPECT_FALSE(QFile::exists(dir.filePath("passwrd.tps")));
    // Even with create, a missing folder fails, with PathNotFoundError.
    EXPECT_FALSE(file.open(dir.filePath("none/passwrd.tps"), OwnerPassword, allTables()));
    EXPECT_EQ(ErrorCode(), PathNotFoundError);
}

// A file with records on many pages, and ways to spoil it.
class DriverSpoiltFile : public ::testing::Test
{
protected:
    // 300 records, each with 300 characters of notes, committed in one transaction so the file
    // spans many pages; its bytes, kept in m_good, must exceed 50 KiB.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        DataFile file;
        ASSERT_TRUE(file.open(path(), OwnerPassword, allTables()));
        DataTable table(file, passwordTable());
        ASSERT_TRUE(file.beginTransaction());
        for (int i = 0; i < 300; ++i) {
            table.buffer().clear();
            table.buffer().setText("COMPANY", QStringLiteral("Company %1").arg(i));
            table.buffer().setText("NOTES", QString(300, u'n'));
            ASSERT_TRUE(table.AddRecord());
        }
        ASSERT_TRUE(file.commit());
        file.close();
        m_good = fileBytes(path());
        ASSERT_GT(m_good.size(), 50 * 1024);
    }

    QString path() const { return m_dir.filePath("passwrd.tps"); }

    // Replaces the file's bytes with the given ones.
    void write(const QByteArray& bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Opens and reads every record; answers the first error, 0 when all went well.
    int openAndReadAll(const QString& password) const
    {
        // Reaching the end of the table sets RecordNotAvailableError, which counts as success
        // here.
        DataFile file;
        if (!file.open(path(), password, allTables())) {
            return ErrorCode();
        }
        DataTable table(file, passwordTable());
        while (table.NextRecord()) {
        }
        return ErrorCode() == RecordNotAvailableError ? 0 : ErrorCode();
    }

    QTemporaryDir m_dir;
    QByteArray m_good;
};

TEST_F(DriverSpoiltFile, EachGivesAClearErrorAndStaysByteForByteUnchanged)
{
    QByteArray flippedFirstPage = m_good;
    flippedFirstPage[100] = static_cast<char>(flippedFirstPage[100] ^ 0x10);
    // One byte in every page after the first: whichever the reads reach.
    QByteArray flippedLaterPage = m_good;
    // One bit flipped in each page, starting 500 bytes into the second page.
    for (qsizetype at = DataFile::PageSize + 500; at < flippedLaterPage.size(); at += DataFile::PageSize) {
        flippedLaterPage[at] = static_cast<char>(flippedLaterPage[at] ^ 0x01);
    }
    // An unencrypted SQLite header, padded with zeros to 4096 bytes.
    QByteArray plainSqlite = QByteArray("SQLite format 3\0", 16) + QByteArray(4096 - 16, '\0');
    // Some cases accept either code, because where the damage falls decides whether the key check
    // or a page read notices it first. A 'truncated at a page' file keeps half the good size
    // rounded down to 1024: from 60000 bytes, 30000 / 1024 * 1024 = 29696.
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* password;
        QList<int> codes;
    } cases[] = {
        {"wrong password", m_good, "zef0", {BadKeyOrNotDataFileError}},
        {"text file", QByteArray("company,product\nAcme,Anvil\n").repeated(100), "zefo", {BadKeyOrNotDataFileError}},
        {"short text file", "hello\n", "zefo", {BadKeyOrNotDataFileError}},
        {"plain SQLite file", plainSqlite, "zefo", {BadKeyOrNotDataFileError}},
        {"truncated mid-page", m_good.left(m_good.size() / 2 + 100), "zefo", {DamagedFileError}},
        {"truncated at a page",
         m_good.left(m_good.size() / 2 / 1024 * 1024),
         "zefo",
         {DamagedFileError, BadKeyOrNotDataFileError}},
        {"byte flipped on the first page", flippedFirstPage, "zefo", {DamagedFileError, BadKeyOrNotDataFileError}},
        {"byte flipped on a later page", flippedLaterPage, "zefo", {DamagedFileError, BadKeyOrNotDataFileError}},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        const int code = openAndReadAll(c.password);
        EXPECT_TRUE(c.codes.contains(code)) << c.what << ": code " << code;
        EXPECT_FALSE(PushErrorText().isEmpty()) << c.what;
        // Neither a failed open nor the reads change the bytes, in any case.
        EXPECT_EQ(fileBytes(path()), c.bytes) << c.what;
    }
    // The good bytes, written back, read in full with the right password.
    write(m_good);
    EXPECT_EQ(openAndReadAll(OwnerPassword), 0);
}

TEST_F(DriverSpoiltFile, TheCheckOfEveryPageFindsADamagedPageNoReadHasMetAndChangesNothing)
{
    {
        DataFile file;
        ASSERT_TRUE(file.open(path(), OwnerPassword, allTables()));
        // A sound file passes the check and leaves NoFileError.
        EXPECT_TRUE(file.checkIntegrity());
        EXPECT_EQ(ErrorCode(), NoFileError);
    }
    QByteArray damaged = m_good;
    const qsizetype inner = damaged.size() / 2 + 100;
    // One bit flipped past the middle, where opening the file does not look.
    damaged[inner] = static_cast<char>(damaged[inner] ^ 0x01);
    write(damaged);
    DataFile file;
    ASSERT_TRUE(file.open(path(), OwnerPassword, allTables())) << "the first page is sound";
    EXPECT_FALSE(file.checkIntegrity());
    EXPECT_EQ(ErrorCode(), DamagedFileError);
    file.close();
    // The check wrote nothing: the damaged bytes are still on disk.
    EXPECT_EQ(fileBytes(path()), damaged);
}

// A program that finds its file damaged says so and ends at once, its connections still open. The
// file is left byte for byte as it was, and nothing beside it: the program's own file (its journal a
// WAL) and a backup copy put in its place (a rollback journal) alike.
TEST_F(DriverSpoiltFile, AProgramEndingAtTheDamageLeavesTheFileAsItWasAndNothingBesideIt)
{
    const QString copy = m_dir.filePath("copy.tps");
    // A copy with a rollback journal, to test alongside the program's own WAL file.
    ASSERT_TRUE(CopyDataFile(path(), copy, OwnerPassword));
    for (const bool backupCopy : {false, true}) {
        SCOPED_TRACE(backupCopy ? "a backup copy" : "the program's own file");
        QByteArray damaged = backupCopy ? fileBytes(copy) : m_good;
        const qsizetype inner = damaged.size() / 2 + 100;
        damaged[inner] = static_cast<char>(damaged[inner] ^ 0x01);
        write(damaged);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DataFile file;
            // The damage may show at open, with DamagedFileError, or only in the page check;
            // either way counts as found.
            const bool found = file.open(path(), OwnerPassword, allTables()) ? !file.checkIntegrity()
                                                                             : ErrorCode() == DamagedFileError;
            // processEnding runs with the connection still open, and _Exit then skips every
            // destructor, as a program ending at the damage does.
            DataFile::processEnding();
            std::_Exit(found ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "found damaged";
        EXPECT_EQ(fileBytes(path()), damaged);
        // Only the data file matches its name pattern: no WAL, shared memory or journal beside it.
        EXPECT_EQ(QDir(m_dir.path()).entryList({"passwrd.tps*"}, QDir::Files | QDir::Hidden),
                  QStringList{"passwrd.tps"});
    }
}

TEST_F(DriverFileTest, WritersOnSeveralThreadsWaitForEachOtherAndAllSucceed)
{
    constexpr int threads = 4;
    constexpr int frames = 20;
    constexpr int perFrame = 5;
    // One failure count per thread, each written only by its own thread.
    std::vector<int> failures(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([this, t, &failures] {
            DataFile file;
            if (!file.open(path(), OwnerPassword, allTables())) {
                ++failures[t];
                return;
            }
            DataTable table(file, passwordTable());
            for (int f = 0; f < frames; ++f) {
                // Each frame is one transaction of perFrame records, followed by one change
                // outside any transaction.
                bool ok = file.beginTransaction();
                for (int i = 0; ok && i < perFrame; ++i) {
                    table.buffer().clear();
                    table.buffer().setText("COMPANY", QStringLiteral("t%1").arg(t));
                    ok = table.AddRecord();
                }
                // Once a step fails, the later steps are skipped and the frame counts as one
                // failure.
                ok = ok && file.commit();
                // An unframed change too: it must wait for the others' frames, not fail.
                ok = ok && table.readPosition(table.currentPosition()) && table.PutRecord();
                failures[t] += ok ? 0 : 1;
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(failures, std::vector<int>(threads, 0));

    DataTable table(m_file, passwordTable());
    QSet<qint64> ids;
    while (table.NextRecord()) {
        // A set of ids, so a repeated id would show as a smaller count.
        ids.insert(table.buffer().number("RECORDID"));
    }
    // 4 threads × 20 frames × 5 records = 400 distinct ids, since the fixture's file starts empty.
    EXPECT_EQ(ids.size(), threads * frames * perFrame);
    // With 400 distinct ids counted from 1, id 400 can only be present if none was skipped.
    EXPECT_TRUE(ids.contains(threads * frames * perFrame)) << "ids run from 1 without gaps";
}

} // namespace
