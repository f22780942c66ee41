#include "platform/framework/entrylocator.h"
#include "platform/runtime/keycode.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryLocator, TypesTheCharacterOfEachKeyAsAUsKeyboardDoes)
{
    const struct
    {
        int key;
        QChar typed;
    } cases[] = {
        {Key::A, u'a'},
        {Key::A | Key::Shift, u'A'},
        {Key::Digit1, u'1'},
        {Key::Digit1 | Key::Shift, u'!'},
        {Key::Digit0 | Key::Shift, u')'},
        {Key::Space, u' '},
        {Key::Minus | Key::Shift, u'_'},
        {Key::Apostrophe, u'\''},
        {Key::Backslash | Key::Shift, u'|'},
        {Key::A | Key::Ctrl, QChar()},
        {Key::Digit2 | Key::Alt, QChar()},
        {Key::F1, QChar()},
        {Key::Enter, QChar()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EntryLocator::characterOf(c.key), c.typed) << KeyName(c.key).toStdString();
    }
    // Every key the locator asks for types something, Backspace aside.
    for (int key : EntryLocator::keys()) {
        EXPECT_TRUE(key == Key::Backspace || !EntryLocator::characterOf(key).isNull()) << key;
    }
}

TEST(EntryLocator, BackspaceOnAnEmptyTextChangesNothing)
{
    EntryLocator locator;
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
    for (const auto& c : cases) {
        company = c.company;
        locator.FLOATRIGHT = c.floatRight ? 1 : 0;
        // With FLOATRIGHT the view's filter has narrowed the rows already.
        EXPECT_EQ(locator.admits(), c.passes) << c.company << " " << c.floatRight;
    }
}

} // namespace
