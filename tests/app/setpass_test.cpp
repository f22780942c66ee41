// The master-password set-up, opened from the frame's "&Setup Passwords".

#include "configfile.h"
#include "data/programglobals.h"
#include "mainframetesting.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/propertynumbers.h"
#include "soundandclipboard.h"
#include "windows/checkpassword_ui.h"
#include "windows/main_ui.h"
#include "windows/setpass_ui.h"

namespace {

// Opened from the frame the window has no caption.
const QString SetpassCaption;

// Drives the set-up window through the running program's frame, either on a fresh file or on one
// already protected by Secret.
class Setpass : public MainFrameTest
{
protected:
    // The program on an unprotected first run, with the set-up window open.
    VirtualWindow openSetpass(VirtualUser& user)
    {
        user.window(FrameCaption).press(Main_ui::FILESETUPPASSWORDS);
        return user.window(SetpassCaption);
    }
    // The program on a file protected by "Secret", past the check.
    VirtualUser startUnlocked()
    {
        // Writes a config record with protection on, the password Secret and OTHER1 "no". The
        // tests read OTHER1 back as the hide choice, off here.
        configfile::write(1, "Secret", "no");
        VirtualUser user = startProgram();
        VirtualWindow check = user.window("Check Password");
        check.type(checkpassword_ui::LOC_PASSWORD, "Secret");
        check.press("OK");
        return user;
    }
    static bool entriesEnabled(const VirtualWindow& setup)
    {
        // The first password box decides. The three other controls must match it, and a mismatch
        // fails at that control's number.
        const bool enabled = setup.enabled(setpass_ui::LOC_PASSWORD1);
        for (int control : {setpass_ui::LOC_PASSWORD1_PROMPT, setpass_ui::PROMPT2, setpass_ui::LOC_PASSWORD2}) {
            EXPECT_EQ(setup.enabled(control), enabled) << control;
        }
        return enabled;
    }
    static void setPassword(VirtualWindow& setup, const QString& first, const QString& second)
    {
        setup.type(setpass_ui::LOC_PASSWORD1, first);
        setup.type(setpass_ui::LOC_PASSWORD2, second);
        setup.press("OK");
    }
};

TEST_F(Setpass, ProtectingANewFileAsksForThePasswordAndTheNextStartChecksIt)
{
    {
        // The inner block ends the first run before the second starts on the same file.
        VirtualUser user = startProgram();
        VirtualWindow setup = openSetpass(user);
        EXPECT_EQ(setup.caption(), "");
        EXPECT_FALSE(setup.checked(setpass_ui::LOC_CHANGEPASSWORD));
        EXPECT_FALSE(entriesEnabled(setup));

        setup.tick(setpass_ui::GLO_PASSPROTECT);
        EXPECT_TRUE(setup.checked(setpass_ui::LOC_CHANGEPASSWORD)) << "no master password yet";
        EXPECT_TRUE(entriesEnabled(setup));
        setup.tick(setpass_ui::GLO_HIDEPASSWORDS);
        setPassword(setup, "Secret", "Secret");
        EXPECT_FALSE(setup.isOpen());
        const auto records = configfile::records();
        ASSERT_EQ(records.size(), 1) << "the first config record is added";
        EXPECT_EQ(records[0].PASSPROTECT, 1);
        EXPECT_TRUE(configfile::holdsPassword(records[0], "Secret"));
        EXPECT_EQ(records[0].OTHER1, "yes");
        closeProgram(user);
    }
    // Cleared so that the list shows only what the second run starts.
    startedWindows.clear();
    VirtualUser again = startProgram();
    VirtualWindow check = again.window("Check Password");
    EXPECT_EQ(check.property(checkpassword_ui::LOC_PASSWORD, Prop::Password), "1") << "the hide choice counts now";
    // No window starts before the password is checked, and the browse follows right after.
    EXPECT_TRUE(startedWindows.isEmpty());
    check.type(checkpassword_ui::LOC_PASSWORD, "Secret");
    check.press("OK");
    EXPECT_EQ(startedNames(), QStringList{"BrowsePassword"});
    closeProgram(again);
}

TEST_F(Setpass, ARefusedOkWritesNothingAndKeepsTheWindowOpen)
{
    struct Case
    {
        const char* first;
        const char* second;
        bool untickChange;
        const char* caption;
        const char* text;
    };
    // The second case differs only in a trailing blank and is accepted. The last case unticks
    // Change Password, so nothing is typed, and the blank password is still refused.
    const Case cases[] = {
        {"Secret", "secret", false, "Verify Passwords Failed!",
         "You didn't type exactly the same password both times. Try again."},
        {"Secret", "Secret ", false, "", ""}, // trailing blanks do not count: accepted
        {"", "", false, "No Password", "It is VERY unsafe to have a blank password. Please Enter a password"},
        {"", "", true, "No Password", "It is VERY unsafe to have a blank password. Please Enter a password"},
    };
    for (const Case& c : cases) {
        // Each case starts with no config record, so the one record written by an accepted OK can
        // be counted.
        QFile::remove("passwrd.tps");
        SoundAndClipboard heard;
        VirtualUser user = startProgram();
        VirtualWindow setup = openSetpass(user);
        setup.tick(setpass_ui::GLO_PASSPROTECT);
        if (c.untickChange) {
            setup.tick(setpass_ui::LOC_CHANGEPASSWORD, false);
            EXPECT_FALSE(entriesEnabled(setup));
            setup.press("OK");
        } else {
            setPassword(setup, c.first, c.second);
        }
        // An empty caption marks the accepted case.
        if (*c.caption == 0) {
            EXPECT_FALSE(setup.isOpen());
            EXPECT_EQ(configfile::records().size(), 1);
        } else {
            EXPECT_EQ(user.messageText(c.caption), c.text);
            user.answer(c.caption, "&Retry");
            EXPECT_TRUE(setup.isOpen()) << c.caption;
            EXPECT_EQ(setup.text(setpass_ui::LOC_PASSWORD2), c.second) << "the entries stay as typed";
            EXPECT_TRUE(configfile::records().empty()) << c.caption;
            // Only the mismatch message beeps, once with the value shown. The blank password
            // message is silent.
            EXPECT_EQ(heard.beeps(), QLatin1String(c.caption) == "Verify Passwords Failed!" ? std::vector<int>{0x30}
                                                                                            : std::vector<int>{});
        }
        closeProgram(user);
    }
}

TEST_F(Setpass, CancelWritesNothingButTheToggledChoicesStayForTheRun)
{
    // Protected by Secret, with the hide choice off.
    VirtualUser user = startUnlocked();

    VirtualWindow setup = openSetpass(user);
    EXPECT_TRUE(setup.checked(setpass_ui::GLO_PASSPROTECT));
    setup.tick(setpass_ui::GLO_PASSPROTECT, false);
    setup.tick(setpass_ui::GLO_HIDEPASSWORDS, true);
    setup.press("Cancel");
    EXPECT_FALSE(setup.isOpen());
    // The record is unchanged: still protected and still not hiding passwords.
    EXPECT_EQ(configfile::records()[0].PASSPROTECT, 1);
    EXPECT_EQ(configfile::records()[0].OTHER1, "no");

    // Reopening shows the toggles that Cancel left in memory.
    VirtualWindow reopened = openSetpass(user);
    EXPECT_FALSE(reopened.checked(setpass_ui::GLO_PASSPROTECT));
    EXPECT_TRUE(reopened.checked(setpass_ui::GLO_HIDEPASSWORDS));
    reopened.close();
    closeProgram(user);
}

TEST_F(Setpass, OkWritesTheChoicesWithTheCurrentMasterPassword)
{
    struct Case
    {
        bool protect;
        const char* storedPassword;
    };
    // OK without a new password keeps Secret while protected, and stores an empty password when
    // not.
    for (const Case c : {Case{true, "Secret"}, Case{false, ""}}) {
        QFile::remove("passwrd.tps");
        VirtualUser user = startUnlocked();
        VirtualWindow setup = openSetpass(user);
        setup.tick(setpass_ui::GLO_PASSPROTECT, c.protect);
        setup.tick(setpass_ui::GLO_HIDEPASSWORDS, true);
        setup.press("OK");
        EXPECT_FALSE(setup.isOpen());
        const auto records = configfile::records();
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records[0].PASSPROTECT, c.protect ? 1 : 0);
        EXPECT_TRUE(configfile::holdsPassword(records[0], c.storedPassword))
            << "an unprotected file forgets the password";
        EXPECT_EQ(records[0].OTHER1, "yes");
        closeProgram(user);

        startedWindows.clear();
        VirtualUser again = startProgram();
        // Only a protected file asks for the password on the next start, and it starts no window
        // before that.
        EXPECT_EQ(again.hasWindow("Check Password"), c.protect);
        EXPECT_EQ(startedWindows.isEmpty(), c.protect);
        if (c.protect) {
            again.window("Check Password").press("Cancel");
        }
        closeProgram(again);
    }
}

} // namespace
