/*
 * Turns text into integers and narrows them to the width of a variable. WideNumberFromText accepts
 * an optional single sign and decimal digits, with blanks around them and a cut-off fraction.
 * Anything else, including a value beyond 64 bits, gives 0. NumberFromText keeps the low 32 bits
 * of that result and ToByte the low eight. FromText and ToText bind BYTE, SHORT, LONG, ULONG and
 * USHORT variables to that text with the same wrapping.
 */
#include "platform/runtime/numbers.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(Numbers, TextToNumber)
{
    struct Case
    {
        QString text;
        qint64 number;
    };
    const Case cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t15\r\n", 15},
        {"-7", -7},
        {"+3", 3},
        {"007", 7},
        {"12.9", 12}, // the fraction is cut off
        {"-12.9", -12},
        {".5", 0},
        {"5.", 5},
        {"12abc", 0}, // not a number as a whole
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"1 2", 0},
        {"--1", 0},
        {"+", 0},
        {"-", 0},
        {".", 0},
        {"0x10", 0},
        {"1e3", 0},
        {"1,000", 0},
        {QString::fromUtf8("١٢"), 0}, // other scripts' digits are not decimal digits here
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", 0}, // does not fit in 64 bits
        {"99999999999999999999999", 0},
        {"00000000000000000000000000001", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(WideNumberFromText(c.text), c.number);
        // The 32-bit reading is the 64-bit one cast to LONG, so every case checks the truncation
        // as well.
        EXPECT_EQ(NumberFromText(c.text), static_cast<LONG>(c.number));
    }
    // 2147483648 is 2 to the 31st; its low 32 bits as a signed LONG are the LONG minimum.
    EXPECT_EQ(NumberFromText("2147483648"), std::numeric_limits<LONG>::min()); // low 32 bits
}

TEST(Numbers, ByteKeepsTheLowEightBits)
{
    // 300 - 256 = 44; -1 wraps to 255.
    EXPECT_EQ(ToByte(300), 44);
    EXPECT_EQ(ToByte(256), 0);
    EXPECT_EQ(ToByte(255), 255);
    EXPECT_EQ(ToByte(-1), 255);
    EXPECT_EQ(ToByte(NumberFromText("300")), 44);
}

TEST(Numbers, IntegerVariablesBindToText)
{
    BYTE pwLen = 0;
    FromText(pwLen, "300");
    EXPECT_EQ(pwLen, 44);
    FromText(pwLen, "twelve");
    EXPECT_EQ(pwLen, 0);
    pwLen = 200;
    EXPECT_EQ(ToText(pwLen).toStdString(), "200"); // a number, never a character

    SHORT small = 0;
    // 40000 does not fit in SHORT and wraps to 40000 - 65536 = -25536.
    FromText(small, "40000");
    EXPECT_EQ(small, -25536);
    EXPECT_EQ(ToText(small).toStdString(), "-25536");

    ULONG big = 0;
    FromText(big, "4000000000");
    EXPECT_EQ(big, 4000000000U);
    EXPECT_EQ(ToText(big).toStdString(), "4000000000");

    LONG day = 0;
    FromText(day, " -82184 ");
    EXPECT_EQ(day, -82184);
    USHORT port = 0;
    // -1 wraps to 65535 in an unsigned short.
    FromText(port, "-1");
    EXPECT_EQ(port, 65535);
}

} // namespace
