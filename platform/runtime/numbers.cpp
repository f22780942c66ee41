/*
 * Turns text into integers: WideNumberFromText reads an optional sign, ASCII digits and a fraction
 * it skips, and NumberFromText and ToByte cast that 64-bit result down, keeping its low bits.
 */
#include "platform/runtime/numbers.h"

#include <limits>

namespace {

bool isAsciiDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

} // namespace

qint64 WideNumberFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == u'-' || trimmed[at] == u'+')) {
        negative = trimmed[at] == u'-';
        ++at;
    }
    // Accumulate as a negative value so that the most negative 64-bit number fits too.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    qsizetype digits = 0;
    for (; at < trimmed.size() && isAsciiDigit(trimmed[at]); ++at, ++digits) {
        const int digit = trimmed[at].unicode() - u'0';
        // Checks before the step that value * 10 - digit cannot go below the lowest 64-bit value;
        // the text reads as 0 once it would.
        if (value < (lowest + digit) / 10) {
            return 0;
        }
        value = value * 10 - digit;
    }
    if (at < trimmed.size() && trimmed[at] == u'.') {
        ++at;
        for (; at < trimmed.size() && isAsciiDigit(trimmed[at]); ++at, ++digits) {
        }
    }
    if (digits == 0 || at != trimmed.size()) {
        return 0;
    }
    if (negative) {
        return value;
    }
    // A positive text of exactly 9223372036854775808 builds up to lowest, whose negation does not
    // fit in 64 bits, so it reads as 0.
    return value == lowest ? 0 : -value;
}

LONG NumberFromText(const QString& text)
{
    return static_cast<LONG>(WideNumberFromText(text));
}

BYTE ToByte(long long value)
{
    return static_cast<BYTE>(value);
}
