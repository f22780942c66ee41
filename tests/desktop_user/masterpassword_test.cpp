// A protected start on a file an older program wrote, with the master password in it as typed: the
// wrong password is refused with its message, the right one opens the browse, and from then on the
// file keeps only a verifier of the password.
#include "data/configrecord.h"
#include "data/masterpasswordverifier.h"
#include "data/threadfiles.h"
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/framework/tablefile.h"
#include "tests/filedriver/olderdatafile.h"

#include <QAbstractItemView>
#include <QDir>
#include <sys/stat.h>

namespace {

// The config record as the file holds it, read the way the program reads it.
ConfigRecord storedConfig()
{
    TableFile file(QStringLiteral("passwrd\\!config"), OwnerPassword, configSchema(), configLayout());
    CON = ConfigRecord();
    if (file.open(false) && file.SetFileStart()) {
        file.NextRecord();
    }
    return CON;
}

} // namespace

class MasterPassword : public DesktopUser
{};

TEST_F(MasterPassword, AWrongThenTheRightPasswordAndTheFileKeepsOnlyItsVerifier)
{
    protectWith(QStringLiteral("Secret"));
    startProgram();
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    type("secret");
    press(Qt::Key_Return);
    click(control(QStringLiteral("Password Error"), QStringLiteral("OK")));
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    press(Qt::Key_A, Qt::ControlModifier);
    type("Secret");
    press(Qt::Key_Return);
    ASSERT_NE(waitForWindow(QStringLiteral("Browse the Password File")), nullptr);

    const ConfigRecord stored = storedConfig();
    EXPECT_TRUE(stored.PASSWORD.isBlank()) << stored.PASSWORD.text().toStdString();
    EXPECT_FALSE(stored.VERIFIER.text().contains(QStringLiteral("Secret")));
    EXPECT_TRUE(MatchesMasterPassword(QStringLiteral("Secret"), stored.VERIFIER.text()));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
}

// An older protected file (its password itself in the config record) that can only be read: the
// program asks for the password before it lists anything, and leaves the file as it is.
TEST_F(MasterPassword, AnOlderProtectedFileThatCanOnlyBeReadAsksForItsPasswordFirst)
{
    const QString path = m_dir.filePath("passwrd.tps");
    olderdatafile::make(path, {"INSERT INTO config(PASSPROTECT,OTHER1,PASSWORD) VALUES (1,'no','Secret')",
                               "INSERT INTO Password(COMPANY,RECORDID,_U_COMPANY) VALUES ('Acme',1,'ACME')"});
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    startProgram();
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    EXPECT_EQ(findWindow(QStringLiteral("File Error")), nullptr);
    EXPECT_EQ(findWindow(QStringLiteral("Browse the Password File")), nullptr) << "nothing listed yet";
    type("Secret");
    press(Qt::Key_Return);
    QWidget* browse = waitForWindow(QStringLiteral("Browse the Password File"));
    ASSERT_NE(browse, nullptr);
    EXPECT_TRUE(waitFor([&] { return rowTexts(listIn(browse)) == QStringList{"Acme"}; }, "the browse lists Acme"));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(QDir(m_dir.filePath(".")).entryList({"passwrd.tps-*"}, QDir::Files | QDir::Hidden).isEmpty());
}
