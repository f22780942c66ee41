#pragma once
// A month calendar in a modal window on the caller's thread. The user pages through the months,
// picks a day and confirms with OK; Cancel (or Esc, or the close box) leaves the date as it was,
// except that with SELECTONCLOSE the picked day counts as chosen when the window is closed.

#include "platform/runtime/numbers.h"

#include <QDate>
#include <QString>

class DatePicker
{
public:
    // Control numbers of the calendar window.
    static constexpr int MonthControl = 1;
    static constexpr int PreviousControl = 2;
    static constexpr int NextControl = 3;
    static constexpr int FirstWeekdayControl = 4; // seven weekday headings
    static constexpr int FirstDayControl = 11;    // 42 day buttons, six weeks
    static constexpr int DayCount = 42;
    static constexpr int TodayControl = 53;
    static constexpr int OkControl = 54;
    static constexpr int CancelControl = 55;

    // Shows the calendar at the date (today when it is no date) and answers 1 when a date was
    // chosen (it is then in DATE), 2 when not.
    int Ask(const QString& title, LONG date = 0);

    LONG DATE = 0;
    BYTE RESPONSE = 0;
    // The weekday that starts a week: 1 Monday ... 7 Sunday.
    LONG FIRSTWEEKDAY = 7;
    LONG COLORSUNDAY = 0xFF;
    LONG COLORSATURDAY = 0xFF;
    LONG COLOROTHER = 0;
    LONG COLORHOLIDAY = 0x8000;
    BYTE SELECTONCLOSE = 0;
    BYTE RIGHTALIGNMENT = 0;

private:
    QDate firstShown() const;
    void showMonth() const;
    int weekdayOfColumn(int column) const;

    QDate m_month;    // the first of the month shown
    QDate m_selected; // the day picked
};
