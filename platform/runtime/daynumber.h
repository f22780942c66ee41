#pragma once
// Dates are day numbers: the count of days since 28 December 1800, so 29 December 1800 is day 1,
// 1 January 2026 is day 82184, and later dates are greater. Day 0 means "no date". The numbers run
// up to 31 December 9999 (the last day a four-digit year can show).

#include "platform/runtime/numbers.h"

#include <QDate>

constexpr LONG NoDate = 0;

// The first and last day that have a day number.
QDate FirstDayNumberDate();
QDate LastDayNumberDate();

// The day number of a date; NoDate for an invalid date or one outside the numbered days.
LONG DayNumberFromDate(const QDate& date);

// The date of a day number; an invalid QDate for NoDate and numbers outside the range.
QDate DateFromDayNumber(LONG dayNumber);

// Today's day number, from the local clock unless a test has set today.
LONG TodayDate();

// Makes TodayDate() answer this date from now on, on every thread; an invalid date returns
// to the local clock.
void SetTodayForTesting(const QDate& today);
