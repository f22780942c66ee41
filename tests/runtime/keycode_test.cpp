/*
 * Checks the key-code scheme: virtual-key numbers that carry Shift, Ctrl and Alt bits, with mouse
 * click codes placed above them. It also checks the conversions between codes and names, Qt key
 * events, characters of a US keyboard and mouse buttons. The round-trip tests walk whole code
 * ranges to prove that every code given a name or a Qt key maps back to itself.
 */
#include "platform/runtime/keycode.h"

#include <gtest/gtest.h>

namespace {

// These fixed numbers are pinned at compile time, so any change to the scheme fails the build.
static_assert(Key::F1 == 0x70 && Key::F12 == 0x7B);
static_assert((Key::Ctrl | Key::Apostrophe) == 734);
static_assert(Key::MouseLeft == 1);
// A double click sits above every key with every modifier.
static_assert(Key::MouseLeft2 > (Key::VirtualKeyMask | Key::Shift | Key::Ctrl | Key::Alt));

TEST(KeyCode, NamesAndCodes)
{
    struct Case
    {
        const char* name;
        int code;
    };
    // Each name must format from its code and parse back to it. "Shift+Tab" is Tab 0x09 plus
    // 0x100, modifiers print in the order Ctrl, Alt, Shift, and a code with no name prints as hex
    // such as "0x5D".
    const Case cases[] = {
        {"Enter", 0x0D},
        {"Esc", 0x1B},
        {"Tab", 0x09},
        {"F1", 0x70},
        {"F12", 0x7B},
        {"F24", 0x87},
        {"Ctrl+'", 734},
        {"MouseLeft", 1},
        {"MouseLeft2", Key::MouseLeft2},
        {"Ctrl+MouseRight2", Key::Ctrl | Key::MouseRight2},
        {"Shift+Tab", 0x109},
        {"Ctrl+Alt+Shift+F5", 0x774},
        {"A", 0x41},
        {"7", 0x37},
        {"Home", 0x24},
        {"PgDn", 0x22},
        {"0x5D", 0x5D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyName(c.code).toStdString(), c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.code);
    }
}

TEST(KeyCode, NamesAreReadLeniently)
{
    // Parsing ignores case, blanks around "+" and the order of modifiers.
    EXPECT_EQ(KeyCodeFromName("ctrl+'"), 734);
    EXPECT_EQ(KeyCodeFromName("enter"), Key::Enter);
    EXPECT_EQ(KeyCodeFromName(" Alt + x "), Key::Alt | Key::X);
    EXPECT_EQ(KeyCodeFromName("Shift+Ctrl+a"), Key::Ctrl | Key::Shift | Key::A);
    EXPECT_EQ(KeyCodeFromName("mouseleft2"), Key::MouseLeft2);
    // Each rejected name gives 0. These include empty input, a dangling "+", an unknown or
    // repeated modifier, function keys outside F1 to F24, hex above 0xFF or without digits, and
    // unknown or trailing text.
    for (const char* name : {"", "Ctrl+", "+A", "Hyper+A", "F0", "F25", "F+1", "0x100", "0x", "0x-1", "Foo",
                             "Ctrl+Ctrl", "Enter2", "AB"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KeyCodeFromName(name), 0);
    }
}

TEST(KeyCode, EveryNamedCodeReadsBack)
{
    // Every code from 0 to 0xFFF that gets a name must parse back to the same code.
    for (int code = 0; code <= 0xFFF; ++code) {
        const QString name = KeyName(code);
        if (!name.isEmpty()) {
            ASSERT_EQ(KeyCodeFromName(name), code) << name.toStdString();
        }
    }
    EXPECT_TRUE(KeyName(0).isEmpty());
    // A double-click bit combined with a key, and any bit above 0xFFF, gives no name.
    EXPECT_TRUE(KeyName(Key::DoubleClick | Key::A).isEmpty());
    EXPECT_TRUE(KeyName(0x1000 | Key::A).isEmpty());
}

TEST(KeyCode, FromQtKeys)
{
    struct Case
    {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    // Qt reports the shifted symbol, such as Key_Exclam for Shift+1, and the mapping turns it back
    // into the digit key with Shift. Backtab counts as Shift+Tab with or without the modifier,
    // Meta is dropped, and modifier keys alone or keys with no code give 0.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, Key::Enter},
        {Qt::Key_Enter, Qt::KeypadModifier, Key::Enter},
        {Qt::Key_F1, Qt::NoModifier, Key::F1},
        {Qt::Key_F12, Qt::NoModifier, Key::F12},
        {Qt::Key_Apostrophe, Qt::ControlModifier, 734},
        {Qt::Key_QuoteDbl, Qt::ControlModifier | Qt::ShiftModifier, 0x3DE}, // the shifted sign
        {Qt::Key_Exclam, Qt::ShiftModifier, Key::Shift | Key::Digit1},      // the shifted digits
        {Qt::Key_ParenRight, Qt::ShiftModifier, Key::Shift | Key::Digit0},
        {Qt::Key_At, Qt::ShiftModifier, Key::Shift | Key::Digit2},
        {Qt::Key_Udiaeresis, Qt::NoModifier, 0},     // no key code: the view sends it as a character
        {Qt::Key_Right, Qt::NoModifier, Key::Right}, // same number as Key_Apostrophe's VK
        {Qt::Key_Backtab, Qt::ShiftModifier, Key::Shift | Key::Tab},
        {Qt::Key_Backtab, Qt::NoModifier, Key::Shift | Key::Tab},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 0x341},
        {Qt::Key_5, Qt::AltModifier, Key::Alt | Key::Digit5},
        {Qt::Key_Escape, Qt::MetaModifier, Key::Esc},
        {Qt::Key_Shift, Qt::ShiftModifier, 0}, // a modifier alone is no key
        {Qt::Key_Control, Qt::ControlModifier, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(KeyCodeFromQt(c.qtKey, c.modifiers), c.code);
    }
}

TEST(KeyCode, ToQtKeysAndBack)
{
    // QtKeyFromKeyCode splits a code into a Qt key and its modifiers. Mouse codes and 0 have no Qt
    // key.
    const QtKeyPress restoreField = QtKeyFromKeyCode(734);
    EXPECT_EQ(restoreField.key, Qt::Key_Apostrophe);
    EXPECT_EQ(restoreField.modifiers, Qt::ControlModifier);
    EXPECT_EQ(QtKeyFromKeyCode(Key::MouseLeft).key, 0);
    EXPECT_EQ(QtKeyFromKeyCode(Key::MouseLeft2).key, 0);
    EXPECT_EQ(QtKeyFromKeyCode(0).key, 0);
    int keys = 0;
    // Every code up to 0x7FF that has a Qt key must map back through KeyCodeFromQt.
    for (int code = 1; code <= 0x7FF; ++code) {
        const QtKeyPress press = QtKeyFromKeyCode(code);
        if (press.key != 0) {
            ++keys;
            ASSERT_EQ(KeyCodeFromQt(press.key, press.modifiers), code) << KeyName(code).toStdString();
        }
    }
    // The eight is every combination of Shift, Ctrl and Alt, each multiplied over the same set of
    // mapped keys.
    EXPECT_EQ(keys, 8 * (26 + 10 + 24 + 27));
}

TEST(KeyCode, CharactersOfAUsKeyboard)
{
    // CharacterOfKey gives what a US keyboard types with or without Shift. Ctrl, Alt, function
    // keys, Enter and Key::Character type nothing.
    const struct
    {
        int code;
        QChar character;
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
        {Key::Character, QChar()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterOfKey(c.code), c.character) << KeyName(c.code).toStdString();
    }
    // Every printable ASCII character has its key and back.
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        const int code = KeyCodeOfCharacter(QChar(c));
        EXPECT_EQ(CharacterOfKey(code), QChar(c)) << KeyName(code).toStdString();
    }
    EXPECT_EQ(KeyCodeOfCharacter(u'ü'), Key::Character);
    EXPECT_EQ(KeyName(Key::Character), "Character");
}

TEST(KeyCode, MouseClicks)
{
    // A double click selects the matching "2" code, modifiers are added on top, and an unsupported
    // button gives 0.
    EXPECT_EQ(KeyCodeFromMouse(Qt::LeftButton, false, Qt::NoModifier), Key::MouseLeft);
    EXPECT_EQ(KeyCodeFromMouse(Qt::LeftButton, true, Qt::NoModifier), Key::MouseLeft2);
    EXPECT_EQ(KeyCodeFromMouse(Qt::RightButton, false, Qt::ControlModifier), Key::Ctrl | Key::MouseRight);
    EXPECT_EQ(KeyCodeFromMouse(Qt::MiddleButton, true, Qt::ShiftModifier), Key::Shift | Key::MouseCenter2);
    EXPECT_EQ(KeyCodeFromMouse(Qt::BackButton, false, Qt::NoModifier), 0);
}

} // namespace
