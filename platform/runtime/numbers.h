#pragma once
// The integer types of the data and the rules by which text becomes a number.
//
// A text is a number when, after leading and trailing blanks, it is an optional sign, decimal
// digits and an optional decimal fraction ("42", " -7 ", "+3", "12.9", ".5"). Anything else reads as
// 0, and so does a text with something after the number ("12abc" is 0, not 12): a half-read
// value would look valid while it is not. A fraction is cut off (12.9 gives 12), and an integer
// variable keeps the low bits of the number, as an assignment does ("300" into a BYTE gives 44).
// A text whose integer part does not fit in 64 bits reads as 0.

#include <QString>
#include <concepts>
#include <cstdint>

using BYTE = std::uint8_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;

// The number a text holds, 0 when it holds none.
qint64 WideNumberFromText(const QString& text);

// The number a text holds, as a LONG (low 32 bits), 0 when it holds none.
LONG NumberFromText(const QString& text);

// A BYTE keeps the low 8 bits of what is assigned to it: 300 gives 44, -1 gives 255.
BYTE ToByte(long long value);

// The integer types bound to controls: decimal text one way, the rules above the other.
template <std::integral T>
requires(!std::same_as<T, bool>) QString ToText(const T& value)
{
    return QString::number(value);
}

template <std::integral T>
requires(!std::same_as<T, bool>) void FromText(T& variable, const QString& text)
{
    // Conversion to a narrower integer keeps the low bits (defined since C++20).
    variable = static_cast<T>(WideNumberFromText(text));
}
