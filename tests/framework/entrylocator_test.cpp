/*
 * Tests EntryLocator: the text a key press types, the 39-unit limit on its text, where Backspace
 * removes one whole character, and whether admits() passes the bound company field with FLOATRIGHT
 * off and on.
 */
#include "platform/framework/entrylocator.h"
#include "platform/runtime/keycode.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryLocator, TypesThePrintableCharactersAKeyCameWithElseWhatAUsKeyboardTypes)
{
    const struct
    {
        int key;
        QString text;
        QString typed;
    } cases[] = {
        {Key::A | Key::Shift, "", "A"},
        {Key::Digit1 | Key::Shift, "", "!"},
        {Key::Digit7 | Key::Shift, "/", "/"}, // a German keyboard's Shift+7
        {Key::Character, "ü", "ü"},
        {Key::Character, "日本\t", "日本"},
        {Key::Character, "\U0001F511", "\U0001F511"},
        {Key::A | Key::Ctrl, "a", ""},
        {Key::Character, "", ""},
        {Key::F1, "", ""},
    };
    // Text that came with the key wins over the US layout, and characters that do not print, such
    // as the tab, are dropped. Ctrl combinations, function keys and an empty character key type
    // nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(EntryLocator::charactersOf(c.key, c.text), c.typed) << KeyName(c.key).toStdString();
    }
    // Every key the locator asks for types something, Backspace and the character key aside.
    for (int key : EntryLocator::keys()) {
        EXPECT_TRUE(key == Key::Backspace || key == Key::Character || !EntryLocator::charactersOf(key).isEmpty())
            << key;
    }
}

TEST(EntryLocator, KeepsAt39CharactersWithoutSplittingOneAndBackspaceRemovesAWholeOne)
{
    EntryLocator locator;
    EXPECT_TRUE(locator.TakeKey(Key::Character, QString(38, u'x')));
    // The limit is counted in QString units, and this character takes two, so 38 + 2 = 40 is
    // refused whole. A false return shows that the text did not change.
    EXPECT_FALSE(locator.TakeKey(Key::Character, QStringLiteral("\U0001F511")));
    // Only "y" fits as the 39th unit. The "z" is dropped, yet the call still returns true because
    // the text changed.
    EXPECT_TRUE(locator.TakeKey(Key::Character, QStringLiteral("yz")));
    EXPECT_EQ(locator.text(), QString(38, u'x') + u'y');
    EXPECT_TRUE(locator.TakeKey(Key::Backspace));
    EXPECT_TRUE(locator.TakeKey(Key::Backspace));
    // After two Backspaces 37 units remain, so the two-unit character fits exactly at 39.
    EXPECT_TRUE(locator.TakeKey(Key::Character, QStringLiteral("\U0001F511")));
    EXPECT_EQ(locator.text().size(), 39);
    EXPECT_TRUE(locator.TakeKey(Key::Backspace));
    EXPECT_EQ(locator.text(), QString(37, u'x'));
}

TEST(EntryLocator, BackspaceOnAnEmptyTextChangesNothing)
{
    EntryLocator locator;
    // Backspace on an empty text reports no change, and so does a key that types nothing, such as
    // F5.
    EXPECT_FALSE(locator.TakeKey(Key::Backspace));
    EXPECT_TRUE(locator.TakeKey(Key::X));
    EXPECT_FALSE(locator.TakeKey(Key::F5));
    EXPECT_EQ(locator.text(), "x");
    EXPECT_TRUE(locator.TakeKey(Key::Backspace));
    EXPECT_EQ(locator.text(), "");
}

TEST(EntryLocator, WithoutFloatRightOnlyCompaniesBeginningWithTheTextPass)
{
    FixedText<40> company;
    EntryLocator locator;
    // Init binds the locator to the company variable, so each assignment below changes what
    // admits() checks.
    locator.Init(0, company, "PAS:COMPANY", 1, nullptr);
    locator.TakeKey(Key::S);
    locator.TakeKey(Key::O);
    const struct
    {
        const char* company;
        bool floatRight;
        bool passes;
    } cases[] = {
        {"Soft Co", false, true},
        {"Microsoft", false, false},
        {"Microsoft", true, true},
        {"", true, true},
    };
    // Without FLOATRIGHT the company must begin with "so", case ignored, and a company holding it
    // only inside fails. With FLOATRIGHT every company passes, even an empty one.
    for (const auto& c : cases) {
        company = c.company;
        locator.FLOATRIGHT = c.floatRight ? 1 : 0;
        // With FLOATRIGHT the view's filter has narrowed the rows already.
        EXPECT_EQ(locator.admits(), c.passes) << c.company << " " << c.floatRight;
    }
}

} // namespace
