// A protected start on a file an older program wrote, with the master password in it as typed: the
// wrong password is refused with its message, the right one opens the browse, and from then on the
// file keeps only a verifier of the password.
#include "data/configrecord.h"
#include "data/masterpasswordverifier.h"
#include "data/threadfiles.h"
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/framework/tablefile.h"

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
