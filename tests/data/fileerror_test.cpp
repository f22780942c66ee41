/*
 * These tests check how the data layer reports file errors. Each test runs the dictionary on a
 * VirtualUser thread, so that the message boxes it raises can be read and answered from the test
 * thread. waitIdle waits until the thread is blocked on a box, and answer lets it go on or end.
 * The values the thread sets are atomic, or are read only after the thread has ended, because two
 * threads touch them.
 */
#include "dictionarytestsupport.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/virtualuser.h"

#include <QFile>
#include <atomic>

namespace {

using FileErrorTest = WorkingDirectoryTest;

// The helper answers an empty array when the file cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The File Error message names the table. Answering OK ends the thread with FatalError, so
// ForceOpen never returns and the foreign file is left byte for byte as written.
TEST_F(FileErrorTest, AFileThatIsNoDataFileEndsTheProgramAfterSayingWhichTable)
{
    const QByteArray foreign = "a text file, not the data file\n";
    {
        QFile file(path("passwrd.tps"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(foreign);
    }
    std::atomic<bool> returned = false;
    VirtualUser user = VirtualUser::startThread([&returned] {
        ThreadDictionary dictionary;
        RelatePassword->ForceOpen();
        returned = true;
    });
    user.waitIdle();
    const QString text = user.messageText("File Error");
    EXPECT_TRUE(text.contains("Password")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(".  Press OK to end this application")) << text.toStdString();
    user.answer("File Error", "OK");
    EXPECT_EQ(user.exitCode(), ExitCode::FatalError);
    EXPECT_FALSE(returned);
    EXPECT_EQ(readAll(path("passwrd.tps")), foreign);
}

// The first entry took record id 1, so an insert that forces id 1 breaks the unique record-id key.
// The message names the key and the table, Insert answers Notify, and only one row is left, with
// the thread ending normally.
TEST_F(FileErrorTest, ADuplicateRecordIdIsShownWithTheKeyAndTheAddFails)
{
    std::atomic<int> result = -1;
    std::atomic<LONG> count = 0;
    VirtualUser user = VirtualUser::startThread([&] {
        ThreadDictionary dictionary;
        RelatePassword->Open();
        addEntry("first");
        AccessPassword->PrimeRecord();
        PAS.COMPANY = "second";
        PAS.RECORDID = 1;
        result = AccessPassword->Insert();
        AccessPassword->FILE->SetFileStart();
        while (AccessPassword->Next() == ErrorLevel::Benign) {
            ++count;
        }
        RelatePassword->Close();
    });
    user.waitIdle();
    const QString text = user.messageText("Duplicate Key");
    EXPECT_TRUE(text.contains("Pas:recordidkey")) << text.toStdString();
    EXPECT_TRUE(text.contains("Password")) << text.toStdString();
    user.answer("Duplicate Key", "OK");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(result, ErrorLevel::Notify);
    EXPECT_EQ(count, 1);
}

// The second entry's buffer is changed to id 1, which collides with the first entry. Update
// answers Notify, leaves no open transaction, and the stored companies stay "first second", so the
// changed company was not written.
TEST_F(FileErrorTest, AChangeThatFailsIsUndoneAndReported)
{
    std::atomic<int> result = -1;
    std::atomic<bool> framed = true;
    QString stored;
    VirtualUser user = VirtualUser::startThread([&] {
        ThreadDictionary dictionary;
        RelatePassword->Open();
        addEntry("first");
        addEntry("second");
        PAS.COMPANY = "changed";
        PAS.RECORDID = 1; // the first entry's id: the change would duplicate it
        result = RelatePassword->Update();
        framed = AccessPassword->FILE->inTransaction();
        AccessPassword->FILE->SetFileStart();
        while (AccessPassword->Next() == ErrorLevel::Benign) {
            stored += PAS.COMPANY.clipped() + u' ';
        }
        RelatePassword->Close();
    });
    user.waitIdle();
    user.answer("Duplicate Key", "OK");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(result, ErrorLevel::Notify);
    EXPECT_FALSE(framed);
    EXPECT_EQ(stored, "first second ");
}

} // namespace
