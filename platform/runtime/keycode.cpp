/*
 * Translates between the runtime's key codes (a virtual key in the low byte plus Shift, Ctrl, Alt
 * and double-click bits), Qt key events and mouse buttons, US-keyboard characters and text names.
 * Three tables drive the lookups: namedKeys gives names and Qt keys, qtAliases maps extra Qt keys
 * onto existing codes, and characterKeys gives the unshifted and shifted characters. Letters,
 * digits and F1..F24 are computed rather than listed. Each public function splits a code with
 * VirtualKeyMask, converts the virtual key through the helpers, and ORs the modifier bits back in.
 * KeyCodeFromName reads back the names KeyName writes.
 */
#include "platform/runtime/keycode.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

struct NamedKey
{
    // The runtime's virtual-key code, without modifier bits.
    int code;
    const char* name;
    // A zero keeps mouse buttons and Character out of virtualKeyFromQt, and makes
    // qtKeyFromVirtualKey answer 0 for them.
    int qtKey; // 0: none
};

// Keys with a name of their own; letters, digits and F1..F24 follow a rule below.
constexpr std::array namedKeys = {
    NamedKey{Key::MouseLeft, "MouseLeft", 0},
    NamedKey{Key::MouseRight, "MouseRight", 0},
    NamedKey{Key::MouseCenter, "MouseCenter", 0},
    NamedKey{Key::Backspace, "Backspace", Qt::Key_Backspace},
    NamedKey{Key::Tab, "Tab", Qt::Key_Tab},
    NamedKey{Key::Enter, "Enter", Qt::Key_Return},
    NamedKey{Key::Pause, "Pause", Qt::Key_Pause},
    NamedKey{Key::Esc, "Esc", Qt::Key_Escape},
    NamedKey{Key::Space, "Space", Qt::Key_Space},
    NamedKey{Key::PgUp, "PgUp", Qt::Key_PageUp},
    NamedKey{Key::PgDn, "PgDn", Qt::Key_PageDown},
    NamedKey{Key::End, "End", Qt::Key_End},
    NamedKey{Key::Home, "Home", Qt::Key_Home},
    NamedKey{Key::Left, "Left", Qt::Key_Left},
    NamedKey{Key::Up, "Up", Qt::Key_Up},
    NamedKey{Key::Right, "Right", Qt::Key_Right},
    NamedKey{Key::Down, "Down", Qt::Key_Down},
    NamedKey{Key::Insert, "Insert", Qt::Key_Insert},
    NamedKey{Key::Delete, "Delete", Qt::Key_Delete},
    NamedKey{Key::Semicolon, ";", Qt::Key_Semicolon},
    NamedKey{Key::Equal, "=", Qt::Key_Equal},
    NamedKey{Key::Comma, ",", Qt::Key_Comma},
    NamedKey{Key::Minus, "-", Qt::Key_Minus},
    NamedKey{Key::Period, ".", Qt::Key_Period},
    NamedKey{Key::Slash, "/", Qt::Key_Slash},
    NamedKey{Key::Backquote, "`", Qt::Key_QuoteLeft},
    NamedKey{Key::BracketLeft, "[", Qt::Key_BracketLeft},
    NamedKey{Key::Backslash, "\\", Qt::Key_Backslash},
    NamedKey{Key::BracketRight, "]", Qt::Key_BracketRight},
    NamedKey{Key::Apostrophe, "'", Qt::Key_Apostrophe},
    NamedKey{Key::Character, "Character", 0},
};

// These mappings go one way only: qtKeyFromVirtualKey consults namedKeys alone, so Enter goes back
// out as Key_Return and Tab as Key_Tab.
struct QtAlias
{
    int qtKey;
    int code;
};

// Other Qt keys of the same physical key: the keypad's Enter, and Shift+Tab. (The shifted signs of a
// US keyboard come from the character table below: a Qt key below 0x80 is its character.)
constexpr std::array qtAliases = {
    QtAlias{Qt::Key_Enter, Key::Enter},
    QtAlias{Qt::Key_Backtab, Key::Tab},
};

// The keys of a US keyboard that type a digit, a sign or a space: the character unshifted and shifted.
// Letters follow a rule of their own.
struct CharacterKey
{
    // A virtual key from the Key namespace; it may also appear in namedKeys.
    int code;
    char plain;
    char shifted;
};

// The table is used in both directions. In KeyCodeOfCharacter, each entry's plain character is
// tested before its shifted one, so ' ' gives Space without Shift even though both columns hold
// it.
constexpr std::array characterKeys = {
    CharacterKey{Key::Digit0, '0', ')'},       CharacterKey{Key::Digit1, '1', '!'},
    CharacterKey{Key::Digit2, '2', '@'},       CharacterKey{Key::Digit3, '3', '#'},
    CharacterKey{Key::Digit4, '4', '$'},       CharacterKey{Key::Digit5, '5', '%'},
    CharacterKey{Key::Digit6, '6', '^'},       CharacterKey{Key::Digit7, '7', '&'},
    CharacterKey{Key::Digit8, '8', '*'},       CharacterKey{Key::Digit9, '9', '('},
    CharacterKey{Key::Space, ' ', ' '},        CharacterKey{Key::Semicolon, ';', ':'},
    CharacterKey{Key::Equal, '=', '+'},        CharacterKey{Key::Comma, ',', '<'},
    CharacterKey{Key::Minus, '-', '_'},        CharacterKey{Key::Period, '.', '>'},
    CharacterKey{Key::Slash, '/', '?'},        CharacterKey{Key::Backquote, '`', '~'},
    CharacterKey{Key::BracketLeft, '[', '{'},  CharacterKey{Key::Backslash, '\\', '|'},
    CharacterKey{Key::BracketRight, ']', '}'}, CharacterKey{Key::Apostrophe, '\'', '"'},
};

// F1..F24 span codes 0x70..0x87 (F1 + 23).
constexpr int functionKeys = 24;

// true when text is a short run of digits of the base
bool isDigits(QStringView text, int base)
{
    // The four-character cap keeps toInt far from overflow. The callers then apply their own
    // ranges, so "F100" passes here and is rejected later as above 24.
    if (text.isEmpty() || text.size() > 4) {
        return false;
    }
    for (const QChar ch : text) {
        const bool digit = ch >= u'0' && ch <= u'9';
        // Hex letters are accepted in either case, and only when base is 16.
        const bool hexLetter = base == 16 && ch.toUpper() >= u'A' && ch.toUpper() <= u'F';
        if (!digit && !hexLetter) {
            return false;
        }
    }
    return true;
}

bool isMouseButton(int virtualKey)
{
    return virtualKey == Key::MouseLeft || virtualKey == Key::MouseRight || virtualKey == Key::MouseCenter;
}

struct Modifier
{
    int bit;
    Qt::KeyboardModifier qtModifier;
    const char* name;
};

// In the order names put them.
constexpr std::array keyModifiers = {
    Modifier{Key::Ctrl, Qt::ControlModifier, "Ctrl"},
    Modifier{Key::Alt, Qt::AltModifier, "Alt"},
    Modifier{Key::Shift, Qt::ShiftModifier, "Shift"},
};

// Qt modifiers without a table entry, such as Keypad and Meta, are dropped.
int modifierBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    for (const Modifier& modifier : keyModifiers) {
        if (modifiers & modifier.qtModifier) {
            bits |= modifier.bit;
        }
    }
    return bits;
}

// Letters and digits have the same codes in Qt, as virtual keys and as characters.
bool isLetterOrDigit(int virtualKey)
{
    // Only uppercase letters are in range; codeFromKeyName uppercases a one-character name before
    // asking.
    return (virtualKey >= Key::A && virtualKey <= Key::Z) || (virtualKey >= Key::Digit0 && virtualKey <= Key::Digit9);
}

bool isFunctionKey(int virtualKey)
{
    return virtualKey >= Key::F1 && virtualKey < Key::F1 + functionKeys;
}

const NamedKey* namedKey(int virtualKey)
{
    const auto* found = std::find_if(namedKeys.begin(), namedKeys.end(),
                                     [virtualKey](const NamedKey& key) { return key.code == virtualKey; });
    // Gives nullptr for codes without a table entry, such as letters, F keys and unlisted keys.
    return found == namedKeys.end() ? nullptr : found;
}

// Letters and digits pass through unchanged, F keys are offset, and then the named keys and
// aliases are searched. Any other key gives 0, which KeyCodeFromQt turns into "no key".
int virtualKeyFromQt(int qtKey)
{
    if (isLetterOrDigit(qtKey)) {
        return qtKey;
    }
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + functionKeys) {
        return Key::F1 + (qtKey - Qt::Key_F1);
    }
    for (const NamedKey& key : namedKeys) {
        if (key.qtKey != 0 && key.qtKey == qtKey) {
            return key.code;
        }
    }
    for (const QtAlias& alias : qtAliases) {
        if (alias.qtKey == qtKey) {
            return alias.code;
        }
    }
    // Printable ASCII Qt keys are their characters. For example, Key_Exclam (0x21) gives '!',
    // which is Digit1|Shift; the Shift bit is masked off because the event's own modifiers supply
    // it.
    if (qtKey > 0x20 && qtKey < 0x7F) {
        const int code = KeyCodeOfCharacter(QChar(qtKey));
        return code == Key::Character ? 0 : code & Key::VirtualKeyMask;
    }
    return 0;
}

// Mouse buttons, Character and unlisted codes give 0.
int qtKeyFromVirtualKey(int virtualKey)
{
    if (isLetterOrDigit(virtualKey)) {
        return virtualKey;
    }
    if (isFunctionKey(virtualKey)) {
        return Qt::Key_F1 + (virtualKey - Key::F1);
    }
    const NamedKey* key = namedKey(virtualKey);
    return key != nullptr ? key->qtKey : 0;
}

// The fallback is uppercase hex padded to two digits: 0x5D gives "0x5D" and 0x07 gives "0x07".
QString virtualKeyName(int virtualKey)
{
    if (isLetterOrDigit(virtualKey)) {
        return QString(QChar(virtualKey));
    }
    if (isFunctionKey(virtualKey)) {
        return QStringLiteral("F%1").arg(virtualKey - Key::F1 + 1);
    }
    if (const NamedKey* key = namedKey(virtualKey)) {
        return QString::fromLatin1(key->name);
    }
    return QLatin1String("0x") + QString::number(virtualKey, 16).toUpper().rightJustified(2, u'0');
}

// The code of a key's own name (modifiers and double clicks aside); 0 when there is none.
int codeFromKeyName(const QString& name)
{
    // A single letter in either case, or a digit, is its own code. Single signs such as ";" fall
    // through to the table.
    if (name.size() == 1) {
        const int upper = name[0].toUpper().unicode();
        if (isLetterOrDigit(upper)) {
            return upper;
        }
    }
    for (const NamedKey& key : namedKeys) {
        if (name.compare(QLatin1String(key.name), Qt::CaseInsensitive) == 0) {
            return key.code;
        }
        // A mouse name followed by "2" is the double click. This is tried for mouse buttons only,
        // so "Tab2" gives 0.
        if (isMouseButton(key.code) && name.compare(QLatin1String(key.name) + u'2', Qt::CaseInsensitive) == 0) {
            return key.code | Key::DoubleClick;
        }
    }
    // "F12" gives 12, which becomes F1 + 11 = 0x7B. "F25" fails the range check, and since it does
    // not start with "0x" the function returns 0.
    if (name.size() > 1 && name.front().toUpper() == u'F' && isDigits(QStringView(name).sliced(1), 10)) {
        const int function = name.sliced(1).toInt();
        if (function >= 1 && function <= functionKeys) {
            return Key::F1 + function - 1;
        }
    }
    // The value must lie in 1..0xFF, so "0x100" cannot set the Shift bit through the hex form.
    if (name.size() > 2 && name.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) &&
        isDigits(QStringView(name).sliced(2), 16)) {
        const int virtualKey = name.sliced(2).toInt(nullptr, 16);
        if (virtualKey > 0 && virtualKey <= Key::VirtualKeyMask) {
            return virtualKey;
        }
    }
    return 0;
}

int modifierFromName(const QString& name)
{
    for (const Modifier& modifier : keyModifiers) {
        if (name.compare(QLatin1String(modifier.name), Qt::CaseInsensitive) == 0) {
            return modifier.bit;
        }
    }
    return 0;
}

} // namespace

// Qt reports Shift+Tab as Key_Backtab. The alias maps it to Tab, and Shift is added here so the
// code reads Shift+Tab. A modifier key pressed alone matches no table and gives 0.
int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int bits = modifierBits(modifiers);
    if (qtKey == Qt::Key_Backtab) {
        bits |= Key::Shift;
    }
    const int virtualKey = virtualKeyFromQt(qtKey);
    return virtualKey == 0 ? 0 : virtualKey | bits;
}

// This is the only place that sets the double-click bit.
int KeyCodeFromMouse(Qt::MouseButton button, bool doubleClick, Qt::KeyboardModifiers modifiers)
{
    int virtualKey = 0;
    switch (button) {
    case Qt::LeftButton:
        virtualKey = Key::MouseLeft;
        break;
    case Qt::RightButton:
        virtualKey = Key::MouseRight;
        break;
    case Qt::MiddleButton:
        virtualKey = Key::MouseCenter;
        break;
    default:
        return 0;
    }
    return virtualKey | modifierBits(modifiers) | (doubleClick ? Key::DoubleClick : 0);
}

// A return with key 0 and no modifiers covers 0, negative codes, double clicks and virtual keys
// without a Qt key. Any bits beyond the three modifiers are ignored.
QtKeyPress QtKeyFromKeyCode(int code)
{
    QtKeyPress press;
    if (code <= 0 || (code & Key::DoubleClick) != 0) {
        return press;
    }
    press.key = qtKeyFromVirtualKey(code & Key::VirtualKeyMask);
    if (press.key == 0) {
        return press;
    }
    for (const Modifier& modifier : keyModifiers) {
        if (code & modifier.bit) {
            press.modifiers |= modifier.qtModifier;
        }
    }
    return press;
}

// Any bit other than Shift (Ctrl, Alt, double click, or higher) means no character. For example, A
// gives 'a', A|Shift gives 'A', and Ctrl|A gives a null QChar.
QChar CharacterOfKey(int code)
{
    if ((code & ~(Key::VirtualKeyMask | Key::Shift)) != 0) {
        return {};
    }
    const bool shift = (code & Key::Shift) != 0;
    const int virtualKey = code & Key::VirtualKeyMask;
    if (virtualKey >= Key::A && virtualKey <= Key::Z) {
        return QChar(shift ? virtualKey : virtualKey + ('a' - 'A'));
    }
    for (const CharacterKey& key : characterKeys) {
        if (key.code == virtualKey) {
            return QChar::fromLatin1(shift ? key.shifted : key.plain);
        }
    }
    return {};
}

// This mirrors CharacterOfKey: uppercase letters and shifted signs carry the Shift bit, so '?'
// gives Slash|Shift.
int KeyCodeOfCharacter(QChar character)
{
    const char16_t c = character.unicode();
    if (c >= u'a' && c <= u'z') {
        return Key::A + (c - u'a');
    }
    if (c >= u'A' && c <= u'Z') {
        return (Key::A + (c - u'A')) | Key::Shift;
    }
    for (const CharacterKey& key : characterKeys) {
        if (c == char16_t(key.plain)) {
            return key.code;
        }
        if (c == char16_t(key.shifted)) {
            return key.code | Key::Shift;
        }
    }
    return Key::Character;
}

// Codes with bits above the known ones (negative codes included) and double clicks on keyboard
// keys give an empty name. Modifiers come out in table order, so Shift|Ctrl|F5 gives
// "Ctrl+Shift+F5".
QString KeyName(int code)
{
    const int virtualKey = code & Key::VirtualKeyMask;
    constexpr int allBits = Key::VirtualKeyMask | Key::Shift | Key::Ctrl | Key::Alt | Key::DoubleClick;
    if (virtualKey == 0 || (code & ~allBits) != 0) {
        return {};
    }
    if ((code & Key::DoubleClick) != 0 && !isMouseButton(virtualKey)) {
        return {};
    }
    QString name;
    for (const Modifier& modifier : keyModifiers) {
        if (code & modifier.bit) {
            name += QLatin1String(modifier.name) + u'+';
        }
    }
    name += virtualKeyName(virtualKey);
    if (code & Key::DoubleClick) {
        name += u'2';
    }
    return name;
}

// Every part before the last must be a modifier, and blanks around parts are allowed. For example,
// "ctrl + a" gives 0x200 | 0x41 = 0x241. "Ctrl+" fails on its empty last part, and a repeated
// modifier is simply ORed again.
int KeyCodeFromName(const QString& name)
{
    const QStringList parts = name.trimmed().split(u'+');
    int modifiers = 0;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int modifier = modifierFromName(parts[i].trimmed());
        if (modifier == 0) {
            return 0;
        }
        modifiers |= modifier;
    }
    const int code = codeFromKeyName(parts.back().trimmed());
    return code == 0 ? 0 : code | modifiers;
}
