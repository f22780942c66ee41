// The backup window, started from the frame's "Backup" button.

#include "app/backup.h"
#include "app/startedprocedures.h"
#include "data/passwordrecord.h"
#include "data/threadfiles.h"
#include "mainframetesting.h"
#include "platform/filedriver/datafile.h"
#include "platform/runtime/propertynumbers.h"
#include "windows/backup_ui.h"
#include "windows/main_ui.h"
#include "windows/selectdirectory_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QString BackupCaption = QStringLiteral("Backup Passwords");
// The result line after a successful copy, compared after copyTo trims its padding.
const QString Copied = QStringLiteral("Copy completed Successfully");

// Adds entries with these record ids to the data file in the working directory.
void addEntries(int firstId, int count)
{
    TableFile file(QStringLiteral("passwrd\\!Password"), OwnerPassword, passwordSchema(), passwordLayout());
    ASSERT_TRUE(file.open(true));
    for (int id = firstId; id < firstId + count; ++id) {
        // PAS is a shared record buffer that AddRecord writes out, so resetting it keeps the
        // previous entry's fields from carrying into the next one.
        PAS = PasswordRecord();
        PAS.RECORDID = id;
        PAS.COMPANY = QStringLiteral("Company %1").arg(id);
        // A failed ASSERT here returns from addEntries only; the calling test then goes on and
        // fails at its own checks.
        ASSERT_TRUE(file.AddRecord()) << id;
    }
}

// The number of entries of a copy opened with the owner password; -1 when it does not open.
int entriesIn(const QString& path)
{
    DataFile file;
    // A wrong password or a file that is not a database makes this open fail, and the tests see
    // that as -1.
    if (!file.open(path, OwnerPassword, {passwordSchema()}, false)) {
        return -1;
    }
    sqlite3_stmt* statement = nullptr;
    // The rows are counted straight through SQLite, so the result does not depend on the program's
    // own record-reading code.
    const QByteArray sql = "SELECT COUNT(*) FROM " + passwordSchema().name.toUtf8();
    if (sqlite3_prepare_v2(file.handle(), sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        return -1;
    }
    const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

class Backup : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // Hooks the frame's Backup button to the real backup procedure.
        backupProcedure = backup;
        // The temporary directory may fail to be created, and every target path lies inside it; it
        // is removed together with its contents when the fixture goes away.
        ASSERT_TRUE(m_targets.isValid());
    }

    static VirtualWindow openBackup(VirtualUser& user)
    {
        user.window(FrameCaption).press(Main_ui::BUTTON4);
        return user.window(BackupCaption);
    }
    // Types the directory and presses Copy; answers the result line.
    static QString copyTo(VirtualWindow& window, const QString& directory)
    {
        window.type(backup_ui::GLO_BACKUPNAME, directory);
        window.press("Copy");
        return window.text(backup_ui::LOC_RESULTS).trimmed();
    }
    QString target(const QString& name) const { return m_targets.filePath(name); }

private:
    QTemporaryDir m_targets;
};

TEST_F(Backup, CopyWritesASnapshotThatOpensWithTheOwnerPasswordOverAnyOlderOne)
{
    addEntries(1, 3);
    ASSERT_TRUE(QDir().mkpath(target("Save")));
    // An older file that is not a database sits where the copy will go, so entriesIn can answer 3
    // only if the copy replaced it.
    QFile old(target("Save/passwrd.tps"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();

    VirtualUser user = startProgram();
    VirtualWindow window = openBackup(user);
    EXPECT_EQ(window.text(backup_ui::GLO_BACKUPNAME).trimmed(), "/") << "a first run starts at the root";

    EXPECT_EQ(copyTo(window, target("Save")), Copied);
    EXPECT_EQ(window.text(backup_ui::GLO_BACKUPNAME).trimmed(), target("Save/")) << "the final separator is added";
    EXPECT_EQ(entriesIn(target("Save/passwrd.tps")), 3);
    // Neither the group nor others may read the copy.
    EXPECT_EQ(QFile::permissions(target("Save/passwrd.tps")) & (QFile::ReadOther | QFile::ReadGroup), 0);

    window.press("Close");
    EXPECT_FALSE(window.isOpen());
    closeProgram(user);
    EXPECT_EQ(ini("Preserved", "Glo:backupname"), target("Save/")) << "the directory is kept for the next run";
}

TEST_F(Backup, ACopyTakenWhileAnotherThreadWritesIsComplete)
{
    addEntries(1, 50);
    VirtualUser user = startProgram();
    VirtualWindow window = openBackup(user);

    // Starts at 50 to match addEntries(1, 50), and counts only the records whose AddRecord
    // reported success.
    std::atomic<int> written = 50;
    // Stopped and joined however the test ends.
    std::jthread writer([&](std::stop_token stop) {
        TableFile file(QStringLiteral("passwrd\\!Password"), OwnerPassword, passwordSchema(), passwordLayout());
        // If this open fails, written never grows, so the first round waits out its 20 s deadline
        // and fails at ASSERT_GE.
        if (!file.open(false)) {
            return;
        }
        for (int id = 51; !stop.stop_requested(); ++id) {
            PAS = PasswordRecord();
            PAS.RECORDID = id;
            PAS.COMPANY = QStringLiteral("Company %1").arg(id);
            if (file.AddRecord()) {
                ++written;
            }
        }
    });
    // What the writer committed before a copy began sits in the journal, not yet in the main file:
    // a copy of the file alone would miss it.
    for (int i = 0; i < 5; ++i) {
        // Each round waits for at least 10 new records, for example 50 to 60 in round 0, so each
        // copy begins with fresh commits.
        const int least = written + 10;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (written < least && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_GE(written.load(), least) << "the writer made no progress";
        // Read before the copy: the copy must hold at least these records and, checked below, no
        // more than were reported after it finished.
        const int before = written;
        const QString directory = target(QString::number(i));
        QDir().mkpath(directory);
        EXPECT_EQ(copyTo(window, directory), Copied);
        const int count = entriesIn(directory + "/passwrd.tps");
        EXPECT_GE(count, before);
        EXPECT_LE(count, written.load());
    }
    writer.request_stop();
    writer.join();
    closeProgram(user);
}

TEST_F(Backup, EachFailureIsNamedInTheResultLineAndTheWindowStaysOpen)
{
    // A directory named like the data file blocks the copy from being written there.
    ASSERT_TRUE(QDir().mkpath(target("taken/passwrd.tps"))); // a directory where the copy should go
    VirtualUser user = startProgram();
    VirtualWindow window = openBackup(user);
    EXPECT_EQ(copyTo(window, target("missing/")), "Path not found");
    EXPECT_EQ(copyTo(window, target("taken")), "File is open. You must copy to another directory");
    // A relative path, so this removes the source file in the working directory and leaves the
    // copy with nothing to copy.
    ASSERT_TRUE(QFile::remove(QStringLiteral("passwrd.tps")));
    EXPECT_EQ(copyTo(window, target("Save")), "File not found");
    // None of the three failures closes the window.
    EXPECT_TRUE(window.isOpen());
    closeProgram(user);
}

TEST_F(Backup, TheDirectoryButtonOpensThePickerAtTheTypedDirectoryAndTakesItsChoice)
{
    ASSERT_TRUE(QDir().mkpath(target("Tree/Inner")));
    VirtualUser user = startProgram();
    VirtualWindow window = openBackup(user);
    window.type(backup_ui::GLO_BACKUPNAME, target("Tree"));
    window.press(backup_ui::DIRECTORYBUTTON);

    VirtualWindow picker = user.window(QStringLiteral("Select Directory"));
    const int windowY = window.property(0, Prop::Ypos).toInt();
    const int buttonY = window.property(backup_ui::DIRECTORYBUTTON, Prop::Ypos).toInt();
    // The picker's top edge is the window's top, plus the button's y position, plus 30.
    EXPECT_EQ(picker.property(0, Prop::Ypos).toInt(), windowY + buttonY + 30) << "it opens below the button";
    // Row 2 followed by Enter and then OK must leave Tree/Inner as the choice, with the final
    // separator added.
    picker.selectRow(SelectDirectory_ui::LISTDIRS, 2);
    picker.pressKey("Enter");
    picker.press("OK");
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(window.text(backup_ui::GLO_BACKUPNAME).trimmed(), target("Tree/Inner/"));
    closeProgram(user);
}

} // namespace
