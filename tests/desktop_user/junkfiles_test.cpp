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

#include <QAbstractItemView>
#include <QFile>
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
    QByteArray dataFile() const
    {
        QFile file(m_dir.filePath("passwrd.tps"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(JunkFiles, AFontSizeBeyondReasonGivesTheChoosersLargestAndTheProgramStaysUsable)
{
    writeIni("Glyphora", "FontName", "Verdana");
    writeIni("Glyphora", "FontSize", "5000");
    startProgram();
    QWidget* add = control(Browse, "Add");
    ASSERT_NE(add, nullptr);
    EXPECT_LE(add->font().pointSizeF(), 12.0);
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(ini("Glyphora", "FontSize"), "5000") << "the file is left as the person wrote it";
}

TEST_F(JunkFiles, ADataFileInAReadOnlyFolderIsBrowsedAndAChangeIsRefusedClearly)
{
    seedEntries({{"Acme", "Rockets", "wile", "beep", ""}, {"Beta", "Mail", "ann", "secret", ""}});
    {
        // Every table, as a file the program once opened holds them.
        DataFile file;
        ASSERT_TRUE(file.open(m_dir.filePath("passwrd.tps"), OwnerPassword,
                              {passwordSchema(), configSchema(), usernamesSchema(), passlistSchema()}));
    }
    const QByteArray before = dataFile();
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.filePath(".")).constData(), 0555), 0);
    startProgram();
    ASSERT_TRUE(waitForRows({"Acme", "Beta"}));
    click(control(Browse, "Add"));
    const auto saysReadOnly = [] {
        QWidget* box = findWindow("File Error");
        const QList<QLabel*> labels = box ? box->findChildren<QLabel*>() : QList<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [](const QLabel* label) { return label->text().contains("Read-Only"); });
    };
    ASSERT_TRUE(waitFor(saysReadOnly, "a message says the data file is read-only"));
    click(control("File Error", "OK"));
    ASSERT_TRUE(waitForWindowGone("File Error"));
    EXPECT_TRUE(waitForRows({"Acme", "Beta"}));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(dataFile(), before);
}

} // namespace
