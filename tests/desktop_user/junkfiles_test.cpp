// Files a person (or another program) left in a state the program never writes: junk settings,
// a data file that cannot be written, a damaged one. The program says what it can and cannot do,
// stays usable and leaves the file as it found it.
#include "data/configrecord.h"
#include "data/passlistrecord.h"
#include "data/passwordrecord.h"
#include "data/threadfiles.h"
#include "data/usernamesrecord.h"
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/filedriver/datafile.h"
#include "platform/runtime/threads.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>
#include <sys/stat.h>

namespace {

class JunkFiles : public DesktopUser
{
protected:
    void TearDown() override
    {
        ::chmod(QFile::encodeName(m_dir.filePath(".")).constData(), 0700);
        DesktopUser::TearDown();
    }
    ::testing::AssertionResult waitForRows(const QStringList& companies)
    {
        return waitFor([&] { return rowTexts(listIn(waitForWindow(Browse))) == companies; },
                       "the browse lists " + companies.join(", "));
    }
    // The entries in a file with every table, as a file the program once opened holds them.
    void seedFile(const std::vector<StoredEntry>& entries)
    {
        seedEntries(entries);
        DataFile file;
        ASSERT_TRUE(file.open(m_dir.filePath("passwrd.tps"), OwnerPassword,
                              {passwordSchema(), configSchema(), usernamesSchema(), passlistSchema()}));
    }
    // The message box of that caption shows a text that contains what.
    static bool boxSays(const QString& caption, const QString& what)
    {
        QWidget* box = findWindow(caption);
        const QList<QLabel*> labels = box ? box->findChildren<QLabel*>() : QList<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel* label) { return label->text().contains(what); });
    }
    QByteArray dataFile() const
    {
        QFile file(m_dir.filePath("passwrd.tps"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(JunkFiles, ADataFileInAReadOnlyFolderIsBrowsedAndAChangeIsRefusedClearly)
{
    seedFile({{"Acme", "Rockets", "wile", "beep", ""}, {"Beta", "Mail", "ann", "secret", ""}});
    const QByteArray before = dataFile();
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.filePath(".")).constData(), 0555), 0);
    startProgram();
    ASSERT_TRUE(waitForRows({"Acme", "Beta"}));
    click(control(Browse, "Add"));
    ASSERT_TRUE(
        waitFor([] { return boxSays("File Error", "Read-Only"); }, "a message says the data file is read-only"));
    click(control("File Error", "OK"));
    ASSERT_TRUE(waitForWindowGone("File Error"));
    EXPECT_TRUE(waitForRows({"Acme", "Beta"}));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(dataFile(), before);
}

TEST_F(JunkFiles, ADamagedPageNoWindowReadsYetIsReportedAtTheStartAndTheFileLeftAsItIs)
{
    std::vector<StoredEntry> entries;
    for (int i = 0; i < 300; ++i) {
        entries.push_back({QStringLiteral("Company %1").arg(i, 3, 10, QChar(u'0')), "Product", "user", "secret",
                           QString(300, QChar(u'a' + i % 26))});
    }
    seedFile(entries);
    QByteArray damaged = dataFile();
    ASSERT_GT(damaged.size(), 64 * 1024);
    const qsizetype inner = damaged.size() / 2 + 100;
    damaged[inner] = char(damaged[inner] ^ 0x01);
    {
        QFile file(m_dir.filePath("passwrd.tps"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    SetAbortUnwinds(true); // the program's end after the message returns here instead of ending the test
    startProgram();
    ASSERT_TRUE(waitFor([] { return boxSays("File Error", "Damaged"); }, "a message says the data file is damaged"));
    click(control("File Error", "OK"));
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_NE(exitCode(), 0);
    EXPECT_EQ(dataFile(), damaged);
}

TEST_F(JunkFiles, AnEmptyDataFileIsReportedAsDamagedAndLeftAsItIs)
{
    QFile(m_dir.filePath("passwrd.tps")).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.filePath("passwrd.tps")).constData(), 0644), 0);
    SetAbortUnwinds(true);
    startProgram();
    ASSERT_TRUE(waitFor([] { return boxSays("File Error", "Damaged"); }, "a message says the data file is damaged"));
    click(control("File Error", "OK"));
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_NE(exitCode(), 0);
    const QFileInfo file(m_dir.filePath("passwrd.tps"));
    EXPECT_EQ(file.size(), 0);
    EXPECT_TRUE(file.permissions() & QFileDevice::ReadOther) << "its mode is left as it was";
}

} // namespace
