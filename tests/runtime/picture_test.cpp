/*
 * Checks pictures both ways. FormatPicture shows a stored value, DeformatPicture reads typed text
 * back or rejects it with an optional message, and PictureFormatter reuses one parsed picture
 * across rows. A fixture pins today so two-digit years fall in a known century. Cases cover @s
 * strings, @n numbers, @D2 dates with optional year windows and p...p patterns. A round trip over
 * many day numbers checks that each shown date reads back as itself.
 */
#include "platform/runtime/daynumber.h"
#include "platform/runtime/picture.h"

#include <gtest/gtest.h>

namespace {

// Stands in for an empty optional so cases compare as plain strings.
const std::string rejected = "<rejected>";

std::string deformat(const QString& typed, const QString& picture, QString* error = nullptr)
{
    const std::optional<QString> value = DeformatPicture(typed, picture, error);
    return value ? value->toStdString() : rejected;
}

std::string day(int year, int month, int dayOfMonth)
{
    // Gives the day number of a date as decimal text, the form DeformatPicture returns.
    return std::to_string(DayNumberFromDate(QDate(year, month, dayOfMonth)));
}

// Today is fixed, so that two-digit years have a known century.
class Picture : public testing::Test
{
protected:
    void SetUp() override { SetTodayForTesting(QDate(2026, 12, 12)); }
    // Resets the fixed day with a null QDate once each test ends.
    void TearDown() override { SetTodayForTesting(QDate()); }
};

TEST_F(Picture, Formats)
{
    struct Case
    {
        std::string value;
        QString picture;
        std::string shown;
    };
    // @sN cuts to N characters and hides trailing blanks. @n3 shows ### rather than a value wider
    // than 3 and 0 for non-numbers. Dates show mm/dd/yyyy from day 1 (12/29/1800), with 0,
    // negatives, days past 12/31/9999 and text showing empty. In p...p, '<' drops a leading zero
    // and '#' always shows a digit.
    const Case cases[] = {
        {"abc       ", "@s40", "abc"}, // the padding is not shown
        {"abcdef", "@s3", "abc"},
        {"  ab  ", "@s10", "  ab"},
        {"abc", "@S5", "abc"},
        {"abc", "@s0", ""},
        {"5", "@n3", "5"},
        {"255", "@n3", "255"},
        {"-12", "@n3", "-12"},
        {"1000", "@n3", "###"}, // too wide: never a wrong number
        {"-100", "@n3", "###"},
        {"abc", "@n3", "0"},
        {day(2026, 3, 7), "@D2", "03/07/2026"},
        {day(2026, 3, 7), "@D2<50B", "03/07/2026"},
        {day(1999, 12, 31), "@d2<50b", "12/31/1999"},
        {day(9999, 12, 31), "@D2", "12/31/9999"},
        {"1", "@D2", "12/29/1800"},
        {"0", "@D2<50B", ""},
        {"0", "@D2", ""},
        {"-5", "@D2<50B", ""},
        {"2994627", "@D2<50B", ""},
        {"abc", "@D2<50B", ""},
        {"1", "pPage <<<#p", "Page 1"},
        {"10", "pPage <<<#p", "Page 10"},
        {"1005", "pPage <<<#p", "Page 1005"}, // only leading zeros are left out
        {"9999", "pPage <<<#p", "Page 9999"},
        {"0", "pPage <<<#p", "Page 0"},
        {"10000", "pPage <<<#p", "Page ####"},
        {"-1", "pPage <<<#p", "Page ####"},
        {"42", "p####p", "0042"},
        {"7", "p(<<#)p", "(7)"},
        {"abc", "", "abc"}, // unknown pictures leave the value alone
        {"abc", "@X9", "abc"},
        {"abc", "@s", "abc"},
        {"abc", "@s4x", "abc"},
        {"5", "@D3", "5"},
        {"5", "@D22", "5"},
        {"5", "@D2<", "5"},
        {"5", "@D2Q", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value + " " + c.picture.toStdString());
        EXPECT_EQ(FormatPicture(QString::fromStdString(c.value), c.picture).toStdString(), c.shown);
        // A list's column reads its picture once and formats every row with it, the same way.
        const PictureFormatter formatter(c.picture);
        QString scratch;
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(formatter.format(QString::fromStdString(c.value), scratch).toString().toStdString(), c.shown);
        }
    }
}

TEST_F(Picture, ReadsWhatWasTyped)
{
    struct Case
    {
        QString typed;
        QString picture;
        std::string value;
    };
    // Month and day take one or two digits and the year four. A two-digit year needs a window:
    // today is 2026, so <50 spans 1976 to 2075 and >10 spans 1937 to 2036. Blank input reads as
    // day 0.
    const Case cases[] = {
        {"abc", "@s40", "abc"},
        {"abcdef", "@s3", "abc"},
        {"  a ", "@s5", "  a "},
        {"12", "@n3", "12"},
        {" 7 ", "@n3", "7"},
        {"", "@n3", "0"},
        {"-5", "@n3", "-5"},
        {"+5", "@n3", "5"},
        {"007", "@n3", "7"},
        {"-0", "@n3", "0"},
        {"1000", "@n3", rejected},
        {"-100", "@n3", rejected},
        {"abc", "@n3", rejected},
        {"1.5", "@n3", rejected},
        {"-", "@n3", rejected},
        {"3/7/2026", "@D2<50B", day(2026, 3, 7)},
        {"03/07/2026", "@D2<50B", day(2026, 3, 7)},
        {" 03/07/2026 ", "@D2", day(2026, 3, 7)},
        {"02/29/2024", "@D2", day(2024, 2, 29)},
        {"12/31/9999", "@D2", day(9999, 12, 31)},
        {"12/29/1800", "@D2", "1"},
        {"", "@D2<50B", "0"},
        {"   ", "@D2<50B", "0"},
        {"02/30/2026", "@D2<50B", rejected},
        {"02/29/2025", "@D2<50B", rejected},
        {"13/01/2026", "@D2<50B", rejected},
        {"00/10/2026", "@D2<50B", rejected},
        {"10/00/2026", "@D2<50B", rejected},
        {"00/00/0000", "@D2<50B", rejected},
        {"12/28/1800", "@D2<50B", rejected},
        {"01/01/0026", "@D2<50B", rejected},
        {"ab/cd/efgh", "@D2<50B", rejected},
        {"3-7-2026", "@D2<50B", rejected},
        {"3/7/2026/1", "@D2<50B", rejected},
        {"123/1/2026", "@D2<50B", rejected},
        {"1/1/20260", "@D2<50B", rejected},
        {"1/1/+202", "@D2<50B", rejected},
        {"3/7/ 2026", "@D2<50B", rejected},
        {QString::fromUtf8("١/١/٢٠٢٦"), "@D2<50B", rejected},
        {"3/7/26", "@D2", rejected}, // no window: the year needs four digits
        {"3/7/26", "@D2<50B", day(2026, 3, 7)},
        {"3/7/76", "@D2<50B", day(1976, 3, 7)}, // window 1976..2075
        {"3/7/75", "@D2<50B", day(2075, 3, 7)},
        {"3/7/77", "@D2<50B", day(1977, 3, 7)},
        {"3/7/40", "@D2>10", day(1940, 3, 7)}, // window 1937..2036
        {"3/7/36", "@D2>10", day(2036, 3, 7)},
        {"3/7/202", "@D2<50B", rejected},
        {"Page 12", "pPage <<<#p", "12"},
        {"Page 0012", "pPage <<<#p", "12"},
        {"Page 12345", "pPage <<<#p", rejected},
        {"12", "pPage <<<#p", rejected},
        {"Page x", "pPage <<<#p", rejected},
        {"99999999999999999999", "p####################p", rejected}, // beyond 64 bits, never a wrong number
        {"anything", "@X9", "anything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + c.picture.toStdString());
        QString error;
        EXPECT_EQ(deformat(c.typed, c.picture, &error), c.value);
        // The message is set exactly when the input is rejected.
        EXPECT_EQ(error.isEmpty(), c.value != rejected) << error.toStdString();
    }
}

TEST_F(Picture, RejectedDatesSayWhy)
{
    QString error;
    deformat("02/30/2026", "@D2<50B", &error);
    EXPECT_EQ(error.toStdString(), "02/30/2026 is not a valid date.");
    deformat("3.7.2026", "@D2<50B", &error);
    EXPECT_EQ(error.toStdString(), "Enter the date as mm/dd/yyyy.");
    deformat("01/01/1700", "@D2<50B", &error);
    EXPECT_EQ(error.toStdString(), "Enter a date from 12/29/1800 to 12/31/9999.");
    deformat("1000", "@n3", &error);
    EXPECT_EQ(error.toStdString(), "Enter a whole number of at most 3 characters.");
    // Passing no error pointer still rejects without failing.
    EXPECT_EQ(deformat("02/30/2026", "@D2<50B"), rejected); // no place for the message is fine
    deformat("02/28/2026", "@D2<50B", &error);
    // An accepted input clears a message left from an earlier call.
    EXPECT_TRUE(error.isEmpty()); // an accepted input leaves no old message behind
}

TEST_F(Picture, ShownDatesReadBackAsTheSameDay)
{
    // Steps of 997 sample day numbers spread from the first day toward the last.
    for (LONG dayNumber = 1; dayNumber < 2994626; dayNumber += 997) {
        const QString shown = FormatPicture(QString::number(dayNumber), "@D2<50B");
        ASSERT_EQ(deformat(shown, "@D2<50B"), std::to_string(dayNumber)) << shown.toStdString();
    }
}

} // namespace
