#pragma once
// Key codes: the Windows virtual-key code of a key plus 0x100 for Shift, 0x200 for Ctrl and 0x400
// for Alt. Mouse buttons take their virtual-key codes too (left 1, right 2, middle 4); a double
// click adds 0x800, a bit of our own that no key code uses. Codes are ints; 0 is no key.
//
// Names, for window definitions and tests: "Enter", "F1", "A", "7", "'", "MouseLeft2", with
// modifiers in front ("Ctrl+'", "Shift+Tab", "Ctrl+Alt+Shift+F5"); read without regard to case.
// A key without a name of its own is written as its code in hexadecimal ("0x5D").

#include <QString>
#include <Qt>

namespace Key {

constexpr int Shift = 0x100;
constexpr int Ctrl = 0x200;
constexpr int Alt = 0x400;
constexpr int DoubleClick = 0x800;
constexpr int VirtualKeyMask = 0xFF;

constexpr int MouseLeft = 0x01;
constexpr int MouseRight = 0x02;
constexpr int MouseCenter = 0x04;
constexpr int MouseLeft2 = MouseLeft | DoubleClick;
constexpr int MouseRight2 = MouseRight | DoubleClick;
constexpr int MouseCenter2 = MouseCenter | DoubleClick;

constexpr int Backspace = 0x08;
constexpr int Tab = 0x09;
constexpr int Enter = 0x0D;
constexpr int Pause = 0x13;
constexpr int Esc = 0x1B;
constexpr int Space = 0x20;
constexpr int PgUp = 0x21;
constexpr int PgDn = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;

constexpr int Digit0 = 0x30, Digit1 = 0x31, Digit2 = 0x32, Digit3 = 0x33, Digit4 = 0x34;
constexpr int Digit5 = 0x35, Digit6 = 0x36, Digit7 = 0x37, Digit8 = 0x38, Digit9 = 0x39;

constexpr int A = 0x41, B = 0x42, C = 0x43, D = 0x44, E = 0x45, F = 0x46, G = 0x47, H = 0x48, I = 0x49;
constexpr int J = 0x4A, K = 0x4B, L = 0x4C, M = 0x4D, N = 0x4E, O = 0x4F, P = 0x50, Q = 0x51, R = 0x52;
constexpr int S = 0x53, T = 0x54, U = 0x55, V = 0x56, W = 0x57, X = 0x58, Y = 0x59, Z = 0x5A;

constexpr int F1 = 0x70, F2 = 0x71, F3 = 0x72, F4 = 0x73, F5 = 0x74, F6 = 0x75;
constexpr int F7 = 0x76, F8 = 0x77, F9 = 0x78, F10 = 0x79, F11 = 0x7A, F12 = 0x7B;

constexpr int Semicolon = 0xBA;
constexpr int Equal = 0xBB;
constexpr int Comma = 0xBC;
constexpr int Minus = 0xBD;
constexpr int Period = 0xBE;
constexpr int Slash = 0xBF;
constexpr int Backquote = 0xC0;
constexpr int BracketLeft = 0xDB;
constexpr int Backslash = 0xDC;
constexpr int BracketRight = 0xDD;
constexpr int Apostrophe = 0xDE;

// A character typed by no key of its own (a letter of another alphabet, text an input method committed):
// the characters travel with the key press.
constexpr int Character = 0xE7;

} // namespace Key

// The key code of a Qt key event; 0 for keys the runtime does not know and for a modifier key
// pressed alone. Keypad and Meta modifiers are ignored.
int KeyCodeFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

// The key code of a mouse click; 0 for buttons other than left, right and middle.
int KeyCodeFromMouse(Qt::MouseButton button, bool doubleClick, Qt::KeyboardModifiers modifiers);

struct QtKeyPress
{
    int key = 0; // a Qt::Key; 0 when the code is no key of the keyboard (a mouse code, 0, ...)
    Qt::KeyboardModifiers modifiers;
};

// A key press that gives the code, for feeding a key to the view or the virtual user.
QtKeyPress QtKeyFromKeyCode(int code);

// The character a US keyboard types for a key code; a null character for a code that types none (Ctrl
// or Alt held, a function key, a mouse button, ...).
QChar CharacterOfKey(int code);

// The key code with which a US keyboard types the character; Key::Character for a character it has no
// key for.
int KeyCodeOfCharacter(QChar character);

// The name of a key code; empty for 0 and codes out of range.
QString KeyName(int code);

// The key code a name gives; 0 for a name that gives none.
int KeyCodeFromName(const QString& name);
