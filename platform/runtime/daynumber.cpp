/*
 * Maps QDate to day numbers by offsetting Qt's Julian day count. An atomic override lets a test
 * fix today's day number for every thread.
 */
#include "platform/runtime/daynumber.h"

#include <atomic>

namespace {

constexpr qint64 originJulianDay = 2378858; // 28 December 1800

// The day number TodayDate() answers instead of the clock; NoDate while the clock counts.
std::atomic<LONG> todayOverride{NoDate};

} // namespace

QDate FirstDayNumberDate()
{
    // One day after the origin, because the origin itself would be day 0, which means no date.
    return QDate::fromJulianDay(originJulianDay + 1);
}

QDate LastDayNumberDate()
{
    return QDate(9999, 12, 31);
}

LONG DayNumberFromDate(const QDate& date)
{
    if (!date.isValid() || date < FirstDayNumberDate() || date > LastDayNumberDate()) {
        return NoDate;
    }
    return static_cast<LONG>(date.toJulianDay() - originJulianDay);
}

QDate DateFromDayNumber(LONG dayNumber)
{
    const QDate date = QDate::fromJulianDay(originJulianDay + dayNumber);
    // The date is built first and checked afterwards: zero, negatives and numbers past the last
    // numbered day all give an invalid QDate.
    if (dayNumber <= NoDate || date > LastDayNumberDate()) {
        return {};
    }
    return date;
}

LONG TodayDate()
{
    const LONG overridden = todayOverride.load();
    return overridden != NoDate ? overridden : DayNumberFromDate(QDate::currentDate());
}

void SetTodayForTesting(const QDate& today)
{
    todayOverride.store(DayNumberFromDate(today));
}
