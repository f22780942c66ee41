// The password generator, started from the frame's "Make PW" button.

#include "app/makepw.h"
#include "app/startedprocedures.h"
#include "mainframetesting.h"
#include "platform/runtime/clipboard.h"
#include "windows/main_ui.h"
#include "windows/makepw_ui.h"

namespace {

const QString GeneratorCaption = QStringLiteral("Generate Password");
// Lower has no 'l' and Caps no 'O', so each holds 25 letters; with 10 numerals and 15 symbols the
// full pool is 75.
const QString Lower = QStringLiteral("abcdefghijkmnopqrstuvwxyz");
const QString Caps = QStringLiteral("ABCDEFGHIJKLMNPQRSTUVWXYZ");
const QString Numerals = QStringLiteral("0123456789");
const QString Symbols = QStringLiteral(",<>;!@#$%^&*()+");

class Makepw : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // MainFrameTest::SetUp put a probe in makepwProcedure; the real generator goes back so
        // that BUTTON5 opens the window.
        makepwProcedure = makepw;
    }

    static VirtualWindow openGenerator(VirtualUser& user)
    {
        user.window(FrameCaption).press(Main_ui::BUTTON5);
        return user.window(GeneratorCaption);
    }
    static QString generate(VirtualWindow& generator)
    {
        // Each GENERATE press replaces the suggestion; the entry's text is trimmed before it is
        // compared.
        generator.press(makepw_ui::GENERATE);
        return generator.text(makepw_ui::SUGGESTEDPASSWORD).trimmed();
    }
};

TEST_F(Makepw, PasswordsHoldOnlyTheTickedClassesAndEveryCharacterOfThemCanOccur)
{
    struct Case
    {
        bool lower, caps, numerals, symbols;
        QString pool;
    };
    const Case cases[] = {
        {true, true, true, true, Lower + Caps + Numerals + Symbols},
        {false, false, true, false, Numerals},
        {false, false, false, true, Symbols},
        {false, true, false, false, Caps},
        {true, false, true, false, Lower + Numerals},
    };
    VirtualUser user = startProgram();
    VirtualWindow generator = openGenerator(user);
    // 40 is the upper bound of the length, giving the most characters per draw.
    generator.type(makepw_ui::GLO_PWLEN, "40");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool.toStdString());
        generator.tick(makepw_ui::USELOWERCASE, c.lower);
        generator.tick(makepw_ui::USECAPS, c.caps);
        generator.tick(makepw_ui::USENUMERALS, c.numerals);
        generator.tick(makepw_ui::USESYMBOLS, c.symbols);
        QString seen;
        // 60 passwords of 40 characters give 2400 draws per case.
        for (int i = 0; i < 60; ++i) {
            const QString password = generate(generator);
            ASSERT_EQ(password.size(), 40) << password.toStdString();
            for (QChar ch : password) {
                ASSERT_TRUE(c.pool.contains(ch)) << password.toStdString();
                if (!seen.contains(ch)) {
                    seen += ch;
                }
            }
        }
        // 2400 draws: every character of a pool of at most 75 turns up (a miss is below 1e-12).
        EXPECT_EQ(seen.size(), c.pool.size()) << seen.toStdString();
    }
    closeProgram(user);
}

TEST_F(Makepw, NothingTickedFallsBackToLowerCaseAndTicksIt)
{
    VirtualUser user = startProgram();
    VirtualWindow generator = openGenerator(user);
    // With every class unticked, generating falls back to lower case and ticks that box again.
    for (int box : {makepw_ui::USELOWERCASE, makepw_ui::USECAPS, makepw_ui::USENUMERALS, makepw_ui::USESYMBOLS}) {
        generator.tick(box, false);
    }
    const QString password = generate(generator);
    EXPECT_TRUE(generator.checked(makepw_ui::USELOWERCASE));
    EXPECT_FALSE(generator.checked(makepw_ui::USECAPS));
    ASSERT_FALSE(password.isEmpty());
    for (QChar ch : password) {
        EXPECT_TRUE(Lower.contains(ch)) << password.toStdString();
    }
    closeProgram(user);
}

TEST_F(Makepw, TheLengthIsHeldWithinFourToFortyAndKeptForTheNextRun)
{
    struct Case
    {
        const char* saved; // "Glo:PwLen" at start; null: a first run
        int length;
    };
    // A first run with no saved length gives 4; 12 stays; 55 is held to 40 and 3 to 4.
    for (const Case& c : {Case{nullptr, 4}, Case{"12", 12}, Case{"55", 40}, Case{"3", 4}}) {
        SCOPED_TRACE(c.saved ? c.saved : "first run");
        if (c.saved) {
            writeIni("Preserved", "Glo:PwLen", c.saved);
        }
        {
            VirtualUser user = startProgram();
            VirtualWindow generator = openGenerator(user);
            EXPECT_EQ(generate(generator).size(), c.length);
            EXPECT_EQ(generator.text(makepw_ui::GLO_PWLEN).trimmed(), QString::number(c.length));
            closeProgram(user);
        }
        // On close, the bounded length is written back, not the saved one.
        EXPECT_EQ(ini("Preserved", "Glo:PwLen"), QString::number(c.length));
    }
}

TEST_F(Makepw, TypedLengthCountsAndTheCopyButtonCopiesWhatTheEntryHolds)
{
    VirtualUser user = startProgram();
    VirtualWindow generator = openGenerator(user);
    // A typed length overrides the one the generator started with.
    generator.type(makepw_ui::GLO_PWLEN, "17");
    const QString password = generate(generator);
    EXPECT_EQ(password.size(), 17);
    generator.press(makepw_ui::COPYTO);
    EXPECT_EQ(GetClipboardContents(), password);

    // A suggestion the user changed is copied as changed.
    generator.type(makepw_ui::SUGGESTEDPASSWORD, "mine!");
    // COPYTO copies what the suggestion entry holds now, not the last generated password.
    generator.press(makepw_ui::COPYTO);
    EXPECT_EQ(GetClipboardContents(), "mine!");

    // Every press opens another generator; each starts with all classes ticked.
    VirtualWindow second = openGenerator(user);
    EXPECT_TRUE(second.checked(makepw_ui::USESYMBOLS));
    // OK closes only the window it is pressed in; the second generator stays open.
    generator.press("OK");
    EXPECT_FALSE(generator.isOpen());
    EXPECT_TRUE(second.isOpen());
    closeProgram(user);
}

} // namespace
