/*
 * Checks the mapping between calendar dates and day numbers, where 1800-12-29 is day 1 and each
 * later day adds one up to 9999-12-31. Dates and numbers outside that span give NoDate or an
 * invalid QDate. A test date set for today must be seen from every thread.
 */
#include "platform/runtime/daynumber.h"

#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace {

TEST(DayNumber, DatesAndTheirNumbers)
{
    struct Case
    {
        QDate date;
        LONG dayNumber;
    };
    // 1801-01-01 is three days after day 1 (29, 30 and 31 December come first), so its number is
    // 4.
    const Case cases[] = {
        {QDate(1800, 12, 29), 1},    {QDate(1801, 1, 1), 4},     {QDate(1900, 3, 1), 36222}, // 1900 was no leap year
        {QDate(2000, 2, 29), 72746}, {QDate(2026, 1, 1), 82184}, {QDate(9999, 12, 31), 2994626},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DayNumberFromDate(c.date), c.dayNumber);
        EXPECT_EQ(DateFromDayNumber(c.dayNumber), c.date);
    }
}

TEST(DayNumber, OutsideTheNumberedDaysIsNoDate)
{
    EXPECT_EQ(DayNumberFromDate(QDate()), NoDate);
    EXPECT_EQ(DayNumberFromDate(QDate(1800, 12, 28)), NoDate);
    EXPECT_EQ(DayNumberFromDate(QDate(1066, 10, 14)), NoDate);
    EXPECT_EQ(DayNumberFromDate(QDate(10000, 1, 1)), NoDate);
    for (const LONG dayNumber :
         {NoDate, -1, -82184, 2994627, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::min()}) {
        SCOPED_TRACE(dayNumber);
        EXPECT_FALSE(DateFromDayNumber(dayNumber).isValid());
    }
}

// Walks all 2,994,626 numbered days, and the first day's number must be NoDate + 1. ASSERT stops
// at the first break, so one bad mapping does not also fail every later day.
TEST(DayNumber, EveryDayRoundTripsAndLaterDaysAreGreater)
{
    LONG previous = NoDate;
    for (QDate date = FirstDayNumberDate(); date <= LastDayNumberDate(); date = date.addDays(1)) {
        const LONG dayNumber = DayNumberFromDate(date);
        ASSERT_EQ(dayNumber, previous + 1) << date.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(DateFromDayNumber(dayNumber), date);
        previous = dayNumber;
    }
}

TEST(DayNumber, TodayFollowsTheTestClockOnEveryThread)
{
    SetTodayForTesting(QDate(2026, 2, 28));
    EXPECT_EQ(TodayDate(), DayNumberFromDate(QDate(2026, 2, 28)));
    LONG seenElsewhere = NoDate;
    std::thread([&seenElsewhere] { seenElsewhere = TodayDate(); }).join();
    EXPECT_EQ(seenElsewhere, DayNumberFromDate(QDate(2026, 2, 28)));

    // An invalid date clears the test date, so TodayDate follows the real clock again.
    SetTodayForTesting(QDate());
    const LONG before = DayNumberFromDate(QDate::currentDate());
    const LONG today = TodayDate();
    const LONG after = DayNumberFromDate(QDate::currentDate());
    EXPECT_TRUE(today == before || today == after); // midnight may pass in between
}

} // namespace
