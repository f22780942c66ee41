// A data file that cannot be written, or must not be, is read as it is; an empty one is damaged.
#include "filedrivertestsupport.h"
#include "olderdatafile.h"
#include "platform/filedriver/copydatafile.h"
#include "platform/filedriver/tableview.h"

#include <QDir>
#include <QFileInfo>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// An ASSERT in a void helper ends only the helper, so a failed chmod is reported while the calling
// test goes on.
void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// Three entries in the program's own file (its journal a WAL) and in a backup copy of it (a
// rollback journal).
class ReadOnlyDataFile : public ::testing::Test
{
protected:
    // The own file is written and closed inside the inner block before CopyDataFile runs, so the
    // backup is taken from a closed file; the out folder only receives copies made during the
    // test.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("own");
        QDir(m_dir.path()).mkpath("copy");
        QDir(m_dir.path()).mkpath("out");
        {
            // The table is declared after the file, so it is destroyed first and the file is
            // closed before the copy.
            DataFile file;
            ASSERT_TRUE(file.open(own(), OwnerPassword, allTables()));
            DataTable table(file, passwordTable());
            for (const char* company : {"Acme", "Beta", "Gamma"}) {
                table.buffer().clear();
                table.buffer().setText("COMPANY", QString::fromLatin1(company));
                ASSERT_TRUE(table.AddRecord());
            }
        }
        ASSERT_TRUE(CopyDataFile(own(), copy(), OwnerPassword));
    }
    // A failed ASSERT can leave a folder at mode 0500. Restoring 0700 lets QTemporaryDir remove
    // its contents; files at 0400 inside a writable folder can still be removed.
    void TearDown() override
    {
        for (const char* folder : {"own", "copy"}) {
            ::chmod(QFile::encodeName(m_dir.filePath(folder)).constData(), 0700);
        }
    }

    QString own() const { return m_dir.filePath("own/passwrd.tps"); }
    QString copy() const { return m_dir.filePath("copy/passwrd.tps"); }

    QTemporaryDir m_dir;
};

TEST_F(ReadOnlyDataFile, IsReadAsItIsCopiedAndRefusesChangesWithAClearError)
{
    struct Case
    {
        const char* what;
        bool readOnlyFolder;
        bool readOnlyFile;
    };
    // Two files times three cases gives six runs, each starting from writable modes restored at
    // the end of the one before.
    for (const bool isCopy : {true, false}) {
        for (const Case c : {Case{"in a read-only folder", true, false}, Case{"marked read-only", false, true},
                             Case{"both", true, true}}) {
            SCOPED_TRACE(std::string(isCopy ? "a backup copy " : "the program's own file ") + c.what);
            const QString path = isCopy ? copy() : own();
            const QString folder = QFileInfo(path).absolutePath();
            // 0400 leaves the owner only read access. 0500 on the folder forbids creating or
            // removing entries in it, so a journal could not be made beside the file.
            setMode(path, c.readOnlyFile ? 0400 : 0600);
            setMode(folder, c.readOnlyFolder ? 0500 : 0700);
            // Snapshots taken before opening; both are compared after the file is closed and
            // copied.
            const QByteArray before = fileBytes(path);
            const QStringList beside = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            {
                DataFile file;
                ASSERT_TRUE(file.open(path, OwnerPassword, allTables())) << PushErrorText().toStdString();
                EXPECT_TRUE(file.readOnly());
                DataTable table(file, passwordTable());
                QStringList companies;
                while (table.NextRecord()) {
                    companies << table.buffer().text("COMPANY").trimmed();
                }
                EXPECT_EQ(companies, QStringList({"Acme", "Beta", "Gamma"}));
                // A view too, though the file has never had a reservation to leave out.
                TableView view(table);
                ASSERT_TRUE(view.open()) << PushErrorText().toStdString();
                companies.clear();
                while (view.next()) {
                    companies << table.buffer().text("COMPANY").trimmed();
                }
                EXPECT_EQ(companies, QStringList({"Acme", "Beta", "Gamma"}));
                table.buffer().clear();
                table.buffer().setText("COMPANY", QStringLiteral("Delta"));
                // The add has to fail with ReadOnlyFileError, and its text has to contain
                // "Read-Only", rather than the driver attempting the write.
                EXPECT_FALSE(table.AddRecord());
                EXPECT_EQ(ErrorCode(), ReadOnlyFileError);
                EXPECT_TRUE(PushErrorText().contains("Read-Only")) << PushErrorText().toStdString();
            }
            // Copying out of a read-only file or folder must work; the destination is the writable
            // out folder.
            EXPECT_TRUE(CopyDataFile(path, m_dir.filePath("out/passwrd.tps"), OwnerPassword))
                << PushErrorText().toStdString();
            EXPECT_EQ(fileBytes(path), before);
            // The listing is compared only for a read-only folder, where nothing can have been
            // created beside the file.
            if (c.readOnlyFolder) {
                EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), beside) << "nothing made beside it";
            }
            // The folder is made writable again before the file, so the next case starts from 0700
            // and 0600.
            setMode(folder, 0700);
            setMode(path, 0600);
        }
    }
    // Once its modes are restored, the own file must open for writing again, so read-only is
    // decided at each open, not stored in the file.
    DataFile file;
    ASSERT_TRUE(file.open(own(), OwnerPassword, allTables()));
    EXPECT_FALSE(file.readOnly()) << "writable again, it is opened for writing";
}

// A protected file of the older format that can only be read: its config record is read as it
// stands (the password itself, no verifier), a table it lacks reads empty, and nothing is made
// beside it.
TEST(DriverOlderFile, ReadOnlyIsReadAsItStandsAndNothingIsMadeBesideIt)
{
    // VERIFIER exists only in the schema, not in the older file, and passlist is a table the older
    // file never had.
    TableSchema config = configTable();
    config.fields.append({"VERIFIER", FieldKind::Text, 128});
    TableSchema missing;
    missing.name = QStringLiteral("passlist");
    missing.fields = {{"PASSWORD", FieldKind::Text, 20}};
    for (const bool readOnlyFolder : {false, true}) {
        SCOPED_TRACE(readOnlyFolder ? "in a read-only folder" : "marked read-only in a writable folder");
        QTemporaryDir dir;
        const QString path = dir.filePath("passwrd.tps");
        // The Password row carries its upper-cased key copy in _U_COMPANY, as the older format
        // stored it, so the COMPANY index lists it.
        olderdatafile::make(path, {"INSERT INTO config(PASSPROTECT,OTHER1,PASSWORD) VALUES (1,'no','Secret')",
                                   "INSERT INTO Password(COMPANY,RECORDID,_U_COMPANY) VALUES ('Acme',1,'ACME')"});
        // 0444 makes the file read-only to everyone; on the second pass the folder is 0555 as
        // well.
        setMode(path, 0444);
        if (readOnlyFolder) {
            setMode(dir.path(), 0555);
        }
        const QByteArray before = fileBytes(path);
        const QStringList beside = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        {
            DataFile file;
            // Opening with a schema that names a column and a table absent from the file must
            // still succeed when the file cannot be changed.
            ASSERT_TRUE(file.open(path, OwnerPassword, {passwordTable(), config, usernamesTable(), missing}))
                << PushErrorText().toStdString();
            EXPECT_TRUE(file.readOnly());
            DataTable configRecords(file, config);
            ASSERT_TRUE(configRecords.NextRecord()) << PushErrorText().toStdString();
            EXPECT_EQ(configRecords.buffer().number("PASSPROTECT"), 1);
            EXPECT_EQ(configRecords.buffer().text("PASSWORD").trimmed(), "Secret");
            // A field the file lacks reads as empty instead of failing the read.
            EXPECT_EQ(configRecords.buffer().text("VERIFIER").trimmed(), "");
            EXPECT_FALSE(configRecords.PutRecord());
            EXPECT_EQ(ErrorCode(), ReadOnlyFileError);
            DataTable entries(file, passwordTable());
            TableView view(entries);
            // The view orders by the older file's COMPANY index, which is built on the upper-cased
            // copy.
            ASSERT_TRUE(view.setOrder("PAS:COMPANYKEY"));
            ASSERT_TRUE(view.open()) << PushErrorText().toStdString();
            ASSERT_TRUE(view.next()) << PushErrorText().toStdString();
            EXPECT_EQ(entries.buffer().text("COMPANY").trimmed(), "Acme");
            DataTable lacking(file, missing);
            // The table absent from the file reads as having no records, with
            // RecordNotAvailableError. An add to it fails as read-only, so the table is not
            // created.
            EXPECT_FALSE(lacking.NextRecord());
            EXPECT_EQ(ErrorCode(), RecordNotAvailableError);
            lacking.buffer().setText("PASSWORD", "x");
            EXPECT_FALSE(lacking.AddRecord());
            EXPECT_EQ(ErrorCode(), ReadOnlyFileError);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), beside) << "nothing made beside it";
        EXPECT_EQ(fileBytes(path), before);
        // Makes the folder writable again so QTemporaryDir can remove it; the 0444 file inside is
        // then removable.
        setMode(dir.path(), 0700);
    }
}

// A folder shown read-only at another place, as a read-only disk is (a bind mount: needs the
// right to mount, so a test without it is skipped).
class ReadOnlyMount
{
public:
    // A bind mount ignores MS_RDONLY on its first call, so the mount is remounted read-only in a
    // second step. If that step fails, the mount is undone and m_mounted stays false, so no
    // writable mount is left in place.
    ReadOnlyMount(const QString& source, const QString& target) : m_target(target)
    {
        QDir().mkpath(target);
        const QByteArray from = QFile::encodeName(source);
        const QByteArray to = QFile::encodeName(target);
        m_mounted = ::mount(from.constData(), to.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (m_mounted && ::mount(nullptr, to.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount(to.constData());
            m_mounted = false;
        }
    }
    // MNT_DETACH lets the unmount go ahead even if something still uses the mount point.
    ~ReadOnlyMount()
    {
        if (m_mounted) {
            ::umount2(QFile::encodeName(m_target).constData(), MNT_DETACH);
        }
    }
    bool mounted() const { return m_mounted; }

private:
    QString m_target;
    // True only when both the bind and the read-only remount succeeded.
    bool m_mounted = false;
};

// The writer stays open while the copies are taken, so the record it added is still in the WAL
// rather than in the main file.
TEST(DriverReadOnlyDisk, AFileWithItsWalOpensReadOnlyWithWhatTheWalHolds)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("disk");
    const QString source = dir.filePath("own/passwrd.tps");
    QDir(dir.path()).mkpath("own");
    DataFile writer;
    ASSERT_TRUE(writer.open(source, OwnerPassword, allTables()));
    DataTable table(writer, passwordTable());
    table.buffer().setText("COMPANY", QStringLiteral("Acme"));
    ASSERT_TRUE(table.AddRecord());
    // What a copy taken while the program runs holds: the file and its WAL, no shared memory.
    for (const char* folder : {"disk", "marked", "disk/with shared memory"}) {
        QDir(dir.path()).mkpath(folder);
        // Each folder gets the file and its WAL; only the folder whose name ends in "memory" also
        // gets the -shm file.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            if (suffix != std::string("-shm") || QString(folder).endsWith("memory")) {
                ASSERT_TRUE(QFile::copy(source + suffix, dir.filePath(folder) + "/passwrd.tps" + suffix));
            }
        }
    }
    // Closed only after the copies, so the copies keep the WAL that the writer's close may fold
    // back into the source.
    writer.close();
    const QString marked = dir.filePath("marked/passwrd.tps");
    // Only the main file is marked 0444; its WAL and its folder stay writable.
    setMode(marked, 0444);
    const QByteArray before = fileBytes(marked) + fileBytes(marked + "-wal");
    // The disk folder, with its "with shared memory" subfolder, appears read-only under ro.
    const ReadOnlyMount disk(dir.filePath("disk"), dir.filePath("ro"));
    for (const QString& path :
         {dir.filePath("ro/passwrd.tps"), dir.filePath("ro/with shared memory/passwrd.tps"), marked}) {
        // Without the right to mount, only the marked file is tested.
        if (path != marked && !disk.mounted()) {
            continue; // cannot mount here
        }
        SCOPED_TRACE(path.toStdString());
        // Opened twice, so the second open reads whatever the first one left on disk.
        for (int time = 0; time < 2; ++time) {
            DataFile file;
            ASSERT_TRUE(file.open(path, OwnerPassword, allTables())) << PushErrorText().toStdString();
            EXPECT_TRUE(file.readOnly());
            DataTable entries(file, passwordTable());
            ASSERT_TRUE(entries.NextRecord()) << PushErrorText().toStdString();
            EXPECT_EQ(entries.buffer().text("COMPANY").trimmed(), "Acme");
        }
    }
    // The main file and the WAL are compared together, since a checkpoint could move pages from
    // one into the other.
    EXPECT_EQ(fileBytes(marked) + fileBytes(marked + "-wal"), before) << "both read as they are";
    // No -shm file or other entry may be left beside the marked file.
    EXPECT_EQ(QDir(dir.filePath("marked")).entryList(QDir::Files), QStringList({"passwrd.tps", "passwrd.tps-wal"}));
}

// QFile's temporary opens the file for writing and closes it at once, leaving a file of zero
// bytes.
TEST(DriverEmptyFile, IsDamagedAndLeftAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("passwrd.tps");
    QFile(path).open(QIODevice::WriteOnly);
    setMode(path, 0644);
    // With create both true and false, an existing empty file is refused as damaged and is not
    // turned into a new one.
    for (const bool create : {true, false}) {
        DataFile file;
        EXPECT_FALSE(file.open(path, OwnerPassword, allTables(), create));
        EXPECT_EQ(ErrorCode(), DamagedFileError);
        // Both checks show the open wrote nothing to the file and changed nothing on it.
        EXPECT_EQ(QFileInfo(path).size(), 0);
        EXPECT_EQ(modeOf(path), 0644u);
    }
}

} // namespace
