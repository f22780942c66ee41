// The master-password check at start-up, and the rewrite of the config record.

#include "app/checkpassword.h"
#include "configfile.h"
#include "data/dictionary.h"
#include "data/programglobals.h"
#include "mainframetesting.h"
#include "platform/filedriver/fileerror.h"
#include "platform/framework/errorreporter.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/propertynumbers.h"
#include "tests/filedriver/olderdatafile.h"
#include "windows/checkpassword_ui.h"
#include "windows/main_ui.h"

namespace {

// The caption each test uses to find the password window, and to check that the window is gone
// once the check is passed or given up.
const QString CheckCaption = QStringLiteral("Check Password");

// Fixture on the main-frame test base whose helpers write the config record before start-up and
// check the state that every passing check must leave.
class Checkpassword : public MainFrameTest
{
protected:
    // The program started on a data file protected by "Secret".
    VirtualUser startProtected(const QString& hide = QStringLiteral("no"))
    {
        // Protection is switched on with the password stored in plain text, and the hide choice
        // goes to OTHER1; the record must exist before startProgram, which reads it at start-up.
        configfile::write(1, "Secret", hide);
        return startProgram();
    }
    // A passing check must close the password window, enable the browse menu and start exactly one
    // window.
    static void expectUnlocked(const VirtualUser& user)
    {
        EXPECT_FALSE(user.hasWindow(CheckCaption));
        EXPECT_TRUE(user.window(FrameCaption).enabled(Main_ui::BROWSEMENU));
        // The whole started list is compared, so any other window started during the check fails
        // this.
        EXPECT_EQ(startedNames(), QStringList{"BrowsePassword"});
    }
};

// Each wrong attempt differs from "Secret" in one way: letter case, a leading blank, a missing
// character or an added one.
TEST_F(Checkpassword, OnlyTheExactPasswordPassesAndTrailingBlanksDoNotCount)
{
    VirtualUser user = startProtected();
    VirtualWindow check = user.window(CheckCaption);
    for (const char* wrong : {"secret", " Secret", "Secre", "Secret!"}) {
        check.type(checkpassword_ui::LOC_PASSWORD, wrong);
        check.press("OK");
        // Streaming the attempt into the expectation names the failing case in the report.
        EXPECT_EQ(user.messageText("Password Error"), "Password Incorrect") << wrong;
        user.answer("Password Error", "OK");
        EXPECT_TRUE(check.isOpen()) << wrong;
        EXPECT_EQ(check.text(checkpassword_ui::LOC_PASSWORD), wrong) << "the attempt stays for correcting";
        // A refused attempt starts no window at all.
        EXPECT_TRUE(startedWindows.isEmpty()) << wrong;
    }
    // Three trailing blanks after the right password still pass.
    check.type(checkpassword_ui::LOC_PASSWORD, "Secret   ");
    check.press("OK");
    expectUnlocked(user);
    closeProgram(user);
    // The record is read after the program closes, so this shows that a check which never touched
    // the hide box leaves OTHER1 as it was written.
    EXPECT_EQ(configfile::records()[0].OTHER1, "no") << "the hide choice was not touched";
}

// Older files hold the master password itself; the first start keeps only its verifier.
TEST_F(Checkpassword, AnOlderFilesPlainPasswordBecomesAVerifierAtTheFirstStart)
{
    configfile::write(1, "Secret", "yes");
    VirtualUser user = startProgram();
    VirtualWindow check = user.window(CheckCaption);
    // The record is read while the password window is still open, so the plain password has
    // already become a verifier before anything is typed.
    auto records = configfile::records();
    ASSERT_EQ(records.size(), 1);
    // holdsPassword fails if PASSWORD is not blank, if the verifier contains the password text, or
    // if the verifier does not match "Secret".
    EXPECT_TRUE(configfile::holdsPassword(records[0], "Secret"));
    EXPECT_EQ(records[0].OTHER1, "yes");
    EXPECT_EQ(records[0].PASSPROTECT, 1);
    // A Password property of "1" means the entry masks its text, which here follows from the saved
    // choice "yes".
    EXPECT_EQ(check.property(checkpassword_ui::LOC_PASSWORD, Prop::Password), "1");
    check.type(checkpassword_ui::LOC_PASSWORD, "Secret");
    check.press("OK");
    expectUnlocked(user);
    closeProgram(user);

    // Protection off: a password left over in the record is dropped, and nothing is asked.
    QFile::remove("passwrd.tps");
    // The list is cleared so that expectUnlocked sees only the windows of this second run.
    startedWindows.clear();
    // Protection is off, but a password is still stored, and the hide choice takes its default
    // "no".
    configfile::write(0, "Left over");
    VirtualUser unprotected = startProgram();
    expectUnlocked(unprotected);
    records = configfile::records();
    ASSERT_EQ(records.size(), 1);
    // An empty password passes holdsPassword only when both PASSWORD and VERIFIER are blank.
    EXPECT_TRUE(configfile::holdsPassword(records[0], ""));
    EXPECT_EQ(records[0].PASSPROTECT, 0);
    closeProgram(unprotected);
}

TEST_F(Checkpassword, AFullLengthPasswordNeedsEveryCharacter)
{
    // All twenty characters must match: the attempt that stops at the nineteenth is refused.
    configfile::write(1, "abcdefghijklmnopqrst");
    VirtualUser user = startProgram();
    VirtualWindow check = user.window(CheckCaption);
    check.type(checkpassword_ui::LOC_PASSWORD, "abcdefghijklmnopqrs");
    // Pressing Enter confirms the attempt just as the OK button does.
    check.pressKey("Enter");
    user.answer("Password Error", "OK");
    check.type(checkpassword_ui::LOC_PASSWORD, "abcdefghijklmnopqrst");
    check.pressKey("Enter");
    expectUnlocked(user);
    closeProgram(user);
}

TEST_F(Checkpassword, TheEntryIsMaskedByTheSavedChoiceAndTheHideBox)
{
    struct Case
    {
        const char* saved;
        const char* masked;
    };
    // Only exactly "yes" masks the entry; "no", an empty choice and "YES" in capitals all leave it
    // unmasked, so the comparison is case-sensitive.
    for (const Case c : {Case{"yes", "1"}, Case{"no", "0"}, Case{"", "0"}, Case{"YES", "0"}}) {
        VirtualUser user = startProtected(c.saved);
        VirtualWindow check = user.window(CheckCaption);
        check.type(checkpassword_ui::LOC_PASSWORD, "typed");
        EXPECT_EQ(check.property(checkpassword_ui::LOC_PASSWORD, Prop::Password), c.masked) << c.saved;
        // The hide box starts ticked exactly when the entry is masked.
        EXPECT_EQ(check.checked(checkpassword_ui::LOC_HIDEPASSWORD), QLatin1String(c.masked) == "1") << c.saved;
        // The box is set to the opposite of its starting state. For "yes" it is unticked and the
        // entry unmasked; for the other cases it is ticked and the entry masked.
        const bool hide = QLatin1String(c.masked) != "1";
        check.tick(checkpassword_ui::LOC_HIDEPASSWORD, hide);
        EXPECT_EQ(check.property(checkpassword_ui::LOC_PASSWORD, Prop::Password), hide ? "1" : "0") << c.saved;
        EXPECT_EQ(check.text(checkpassword_ui::LOC_PASSWORD), "typed") << "masking keeps the text";
        check.press("Cancel");
        closeProgram(user);
        // The file is removed so that the next case's startProtected writes a new file holding a
        // single record.
        QFile::remove("passwrd.tps");
    }
}

// Any event of the hide box counts as a change, and the record is rewritten before the password is
// judged, on every later OK.
TEST_F(Checkpassword, ATouchedHideChoiceIsSavedAtEachOkEvenAfterAWrongPassword)
{
    // The empty saved choice counts as unmasked, as the masking test shows.
    VirtualUser user = startProtected("");
    VirtualWindow check = user.window(CheckCaption);
    // The hide box only gets the focus and is not ticked; the rewrite below still happens.
    check.focus(checkpassword_ui::LOC_HIDEPASSWORD);
    check.type(checkpassword_ui::LOC_PASSWORD, "wrong");
    check.press("OK");
    user.answer("Password Error", "OK");
    auto records = configfile::records();
    ASSERT_EQ(records.size(), 1);
    // The empty choice is saved back as "no", so the rewrite stores the box's state and not the
    // text that was read.
    EXPECT_EQ(records[0].OTHER1, "no") << "rewritten with the unchanged choice";
    // The same rewrite also replaced the plain password with its verifier and kept protection on.
    EXPECT_TRUE(configfile::holdsPassword(records[0], "Secret"));
    EXPECT_EQ(records[0].PASSPROTECT, 1);

    check.tick(checkpassword_ui::LOC_HIDEPASSWORD, true);
    check.type(checkpassword_ui::LOC_PASSWORD, "Secret");
    check.press("OK");
    expectUnlocked(user);
    closeProgram(user);
    records = configfile::records();
    ASSERT_EQ(records.size(), 1);
    // The tick made before the correct password is what was saved last.
    EXPECT_EQ(records[0].OTHER1, "yes");
}

TEST_F(Checkpassword, GivingUpLeavesTheRecordsLockedAndTheRestOfTheFrameAvailable)
{
    // Both ways of giving up are tried: the Cancel button and the window's close box.
    for (const bool closeBox : {false, true}) {
        startedWindows.clear();
        VirtualUser user = startProtected();
        VirtualWindow check = user.window(CheckCaption);
        check.type(checkpassword_ui::LOC_PASSWORD, "Secret"); // typed but never confirmed
        closeBox ? check.close() : check.press("Cancel");
        EXPECT_FALSE(user.hasWindow(CheckCaption));
        // The records stay locked after the check is abandoned.
        EXPECT_EQ(GLO.LOCKED, 1);

        VirtualWindow frame = user.window(FrameCaption);
        // Each control that leads to the records stays disabled.
        for (int control : {Main_ui::BROWSEMENU, Main_ui::REPORT, Main_ui::FILESETUPPASSWORDS}) {
            EXPECT_FALSE(frame.enabled(control)) << control << (closeBox ? " close box" : " Cancel");
        }
        EXPECT_TRUE(startedWindows.isEmpty()) << "no browse";
        // These three presses must between them start backup and makepw and reach the host's help,
        // even while the records are locked.
        frame.press(Main_ui::BUTTON4);
        frame.press(Main_ui::BUTTON5);
        frame.press(Main_ui::BUTTON2);
        EXPECT_EQ(startedNames(), QStringList({"backup", "makepw"}));
        // Closing by the close box leaves one more help request recorded than Cancel does.
        EXPECT_EQ(host().helpRequests().size(), closeBox ? 2 : 1);
        frame.press(Main_ui::BUTTON3); // Exit
        // The program ends normally even though the records were never unlocked.
        EXPECT_EQ(user.exitCode(), ExitCode::Normal);
        QFile::remove("passwrd.tps");
    }
}

TEST_F(Checkpassword, AfterAFailedRewriteIgnoreGoesOnWithTheCheck)
{
    configfile::write(1, "Secret");
    // A trigger now aborts every UPDATE on the config table, so each rewrite of the existing
    // record fails.
    configfile::refuse("UPDATE");
    VirtualUser user = startProgram();
    VirtualWindow check = user.window(CheckCaption);
    // The tick makes OK rewrite the record, and the trigger refuses that rewrite.
    check.tick(checkpassword_ui::LOC_HIDEPASSWORD, true);
    check.type(checkpassword_ui::LOC_PASSWORD, "Secret");
    check.press("OK");
    // The Stop box names the PUT operation, the file and the error text for DataFileError.
    EXPECT_EQ(user.messageText("Stop").toStdString(),
              "PUT passwrd.tps Error: " + fileErrorText(DataFileError).toStdString());
    // Ignore carries on with the check, and the correct password still unlocks.
    user.answer("Stop", "&Ignore");
    expectUnlocked(user);
    closeProgram(user);
    // The tick was never stored because the rewrite failed.
    EXPECT_EQ(configfile::records()[0].OTHER1, "no");
}

// SaveConfigRecord on its own, as the set-up window uses it.
TEST_F(Checkpassword, SaveConfigRecordAddsTheRecordOnceAndThenRewritesIt)
{
    struct Save
    {
        BYTE protect;
        const char* master;
        BYTE hide;
        const char* storedPassword;
        const char* storedHide;
    };
    // All three saves go to the same data file in turn, since nothing removes it between runs. The
    // third save has protection off, so its password is stored blank although a master password is
    // set.
    const Save saves[] = {
        {1, "First", 1, "First", "yes"}, {1, "Second", 0, "Second", "no"}, {0, "Third", 1, "", "yes"}};
    for (const Save& s : saves) {
        int answer = -1;
        VirtualUser user = start([&] {
            RelateConfig->ForceOpen();
            GLO.PASSPROTECT = s.protect;
            // The global holds the verifier and not the password text.
            GLO.MASTERPASSWORD = MasterPasswordVerifier(s.master);
            // Whatever sits in the buffer's OTHER2 is not kept: the saved record has OTHER2 empty.
            CON.OTHER2 = "left over";
            answer = SaveConfigRecord(s.hide);
            RelateConfig->Close();
        });
        ASSERT_EQ(user.exitCode(), ExitCode::Normal);
        EXPECT_EQ(answer, ErrorLevel::Benign);
        const auto records = configfile::records();
        // Three saves still leave one record, so only the first save adds it and the later ones
        // rewrite it.
        ASSERT_EQ(records.size(), 1) << s.master;
        EXPECT_EQ(records[0].PASSPROTECT, s.protect);
        EXPECT_TRUE(configfile::holdsPassword(records[0], s.storedPassword));
        EXPECT_EQ(records[0].OTHER1, s.storedHide);
        EXPECT_EQ(records[0].OTHER2, "");
    }
}

TEST_F(Checkpassword, AbortInTheStopBoxOfAFailedRewriteEndsTheProgram)
{
    configfile::write(1, "Secret");
    configfile::refuse("UPDATE");
    bool returned = false;
    VirtualUser user = start([&] {
        RelateConfig->ForceOpen();
        // With protection off, SaveConfigRecord still rewrites the existing record, and the
        // trigger refuses that rewrite.
        GLO.PASSPROTECT = 0;
        SaveConfigRecord(0);
        returned = true;
    });
    // Abort ends the run from inside the Stop box, so SaveConfigRecord never returns and returned
    // stays false.
    user.answer("Stop", "&Abort");
    EXPECT_EQ(user.exitCode(), ExitCode::Aborted);
    EXPECT_FALSE(returned);
    EXPECT_EQ(ini("Preserved", "Glo:PwLen"), "(missing)") << "an aborted run preserves nothing";
    EXPECT_EQ(configfile::records()[0].PASSWORD, "Secret") << "the record stays as an older program wrote it";
}

TEST_F(Checkpassword, AFailedFirstAddIsNotPassedOverInSilence)
{
    // Running this first means the data file exists when refuse opens it to add its trigger.
    VirtualUser first = start([] { RelateConfig->ForceOpen(); }); // creates the empty table
    ASSERT_EQ(first.exitCode(), ExitCode::Normal);
    // The table is empty, so saving must add the record, and that add is refused.
    configfile::refuse("INSERT");
    VirtualUser user = start([] {
        RelateConfig->ForceOpen();
        GLO.PASSPROTECT = 1;
        GLO.MASTERPASSWORD = MasterPasswordVerifier("Secret");
        SaveConfigRecord(0);
    });
    EXPECT_TRUE(user.messageText("Stop").startsWith("ADD ")) << user.messageText("Stop").toStdString();
    user.answer("Stop", "&Ignore");
    // After Ignore the program ends normally, and the table stays empty.
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_TRUE(configfile::records().empty());
}

// A protected file of the older format (the password itself in its config record, no verifier)
// that can only be read asks for its password all the same.
TEST_F(Checkpassword, AProtectedOlderFileThatCanOnlyBeReadAsksForItsPassword)
{
    // An older-format file: config holds the password itself with no verifier, and there is a
    // single Password entry.
    olderdatafile::make(QStringLiteral("passwrd.tps"),
                        {"INSERT INTO config(PASSPROTECT,OTHER1,PASSWORD) VALUES (1,'no','Secret')",
                         "INSERT INTO Password(COMPANY,RECORDID,_U_COMPANY) VALUES ('Acme',1,'ACME')"});
    ::chmod("passwrd.tps", 0444);
    // The bytes are taken after the file is made read-only, so the final comparison shows the
    // plain password was never converted or written back.
    const QByteArray before = configfile::bytes();
    VirtualUser user = startProgram();
    // A read-only file is read as it is and gives no File Error box.
    EXPECT_FALSE(user.hasWindow(QStringLiteral("File Error"))) << user.messageText("File Error").toStdString();
    VirtualWindow check = user.window(CheckCaption);
    EXPECT_TRUE(startedWindows.isEmpty()) << "nothing listed before the password";
    check.type(checkpassword_ui::LOC_PASSWORD, "Secret");
    check.press("OK");
    expectUnlocked(user);
    closeProgram(user);
    EXPECT_EQ(configfile::bytes(), before) << "read as it is";
}

// Whether the entries are locked is in the config record: one that cannot be read never counts as
// unprotected. The program says so and ends.
TEST_F(Checkpassword, AConfigRecordThatCannotBeReadEndsTheProgramWithTheEntriesUnlisted)
{
    // The config view reads a table that is then dropped, so any read of config fails in SQLite
    // while the file itself still opens.
    olderdatafile::make(QStringLiteral("passwrd.tps"),
                        {"DROP TABLE config", "CREATE TABLE kept (PASSPROTECT INTEGER, PASSWORD TEXT)",
                         "INSERT INTO kept VALUES (1,'Secret')", "CREATE VIEW config AS SELECT * FROM kept",
                         "DROP TABLE kept",
                         "INSERT INTO Password(COMPANY,RECORDID,_U_COMPANY) VALUES ('Acme',1,'ACME')"});
    ::chmod("passwrd.tps", 0444);
    VirtualUser user = startProgram();
    EXPECT_TRUE(user.messageText("File Error").startsWith("A record of the "))
        << user.messageText("File Error").toStdString();
    EXPECT_TRUE(user.messageText("File Error").endsWith("Press OK to end this application"))
        << user.messageText("File Error").toStdString();
    user.answer("File Error", "OK");
    // The only way out is a fatal exit, with no password window and no listing.
    EXPECT_EQ(user.exitCode(), ExitCode::FatalError);
    EXPECT_FALSE(user.hasWindow(CheckCaption));
    EXPECT_TRUE(startedWindows.isEmpty()) << "nothing listed";
}

} // namespace
