/*
 * Shows a month calendar in a modal window and returns the day the user picks. calendarDefinition
 * builds the window in code: month caption, arrows, seven weekday headings, a six-week grid of 42
 * day buttons, and Today, OK and Cancel. Ask runs the window's event loop on the caller's thread.
 * Each accepted control updates m_month (the first of the month shown) or m_selected, and
 * showMonth then redraws every control from those two dates. firstShown and weekdayOfColumn place
 * the grid so that its first column is FIRSTWEEKDAY.
 */
#include "platform/framework/datepicker.h"

#include "platform/framework/definitionbuilder.h"
#include "platform/framework/requestcodes.h"
#include "platform/runtime/daynumber.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowoperations.h"

#include <QLocale>

namespace {

constexpr int CellWidth = 20;
constexpr int CellHeight = 14;
constexpr int GridTop = 34;

// Sizes follow the grid: width 7 × 20 + 8 = 148, height 34 + 6 × 14 + 24 = 142.
WindowDefinition calendarDefinition(const QString& title, bool rightAligned)
{
    WindowDefinition d;
    d.name = QStringLiteral("DatePicker");
    d.caption = title;
    d.modal = true;
    d.centred = true;
    d.width = 7 * CellWidth + 8;
    d.height = GridTop + 6 * CellHeight + 24;
    d.controls.push_back(controlDefinition(DatePicker::MonthControl, StringControl, QString(), 26, 6, 96, 10));
    d.controls.back().centred = true;
    // The arrows say what they do, to a pointer's tip and to a screen reader.
    d.controls.push_back(
        controlDefinition(DatePicker::PreviousControl, ButtonControl, QStringLiteral("<"), 4, 4, 18, 12));
    d.controls.back().tip = QStringLiteral("Previous month");
    d.controls.push_back(
        controlDefinition(DatePicker::NextControl, ButtonControl, QStringLiteral(">"), 126, 4, 18, 12));
    d.controls.back().tip = QStringLiteral("Next month");
    for (int column = 0; column < 7; ++column) {
        d.controls.push_back(controlDefinition(DatePicker::FirstWeekdayControl + column, StringControl, QString(),
                                               4 + column * CellWidth, 22, CellWidth, 10));
        // RIGHTALIGNMENT applies only to the weekday headings.
        d.controls.back().rightAligned = rightAligned;
    }
    for (int cell = 0; cell < DatePicker::DayCount; ++cell) {
        d.controls.push_back(controlDefinition(DatePicker::FirstDayControl + cell, ButtonControl, QString(),
                                               4 + (cell % 7) * CellWidth, GridTop + (cell / 7) * CellHeight, CellWidth,
                                               CellHeight));
        d.controls.back().flat = true;
    }
    // The button row sits 6 units under the grid: 34 + 84 + 6 = 124.
    const int bottom = GridTop + 6 * CellHeight + 6;
    d.controls.push_back(
        controlDefinition(DatePicker::TodayControl, ButtonControl, QStringLiteral("Today"), 4, bottom, 44, 14));
    d.controls.push_back(
        controlDefinition(DatePicker::OkControl, ButtonControl, QStringLiteral("OK"), 52, bottom, 44, 14));
    d.controls.back().isDefault = true;
    d.controls.push_back(
        controlDefinition(DatePicker::CancelControl, ButtonControl, QStringLiteral("Cancel"), 100, bottom, 44, 14));
    return d;
}

} // namespace

int DatePicker::weekdayOfColumn(int column) const
{
    // A FIRSTWEEKDAY outside 1..7 counts as 7. With 7, column 0 gives (6 + 0) % 7 + 1 = 7 and
    // column 1 gives 7 % 7 + 1 = 1.
    const int first = FIRSTWEEKDAY >= 1 && FIRSTWEEKDAY <= 7 ? FIRSTWEEKDAY : 7;
    return (first - 1 + column) % 7 + 1;
}

QDate DatePicker::firstShown() const
{
    // Steps back from the first of the month to the week's first day: a month starting on weekday
    // 3 with first weekday 7 goes back (3 - 7 + 7) % 7 = 3 days. At most 6 days back plus 31 days
    // fits in 42 cells.
    const int back = (m_month.dayOfWeek() - weekdayOfColumn(0) + 7) % 7;
    return m_month.addDays(-back);
}

void DatePicker::showMonth() const
{
    const QLocale english(QLocale::English);
    // Month and day names come from the English locale whatever the system locale is.
    SetProperty(MonthControl, Prop::Text, english.monthName(m_month.month()) + u' ' + QString::number(m_month.year()));
    for (int column = 0; column < 7; ++column) {
        SetProperty(FirstWeekdayControl + column, Prop::Text,
                    english.dayName(weekdayOfColumn(column), QLocale::ShortFormat).left(2));
    }
    const QDate start = firstShown();
    for (int cell = 0; cell < DayCount; ++cell) {
        const QDate day = start.addDays(cell);
        const int button = FirstDayControl + cell;
        // Cells outside the month shown are blanked and hidden.
        if (day.month() != m_month.month()) {
            SetProperty(button, Prop::Text, QString());
            HideControls(button);
            continue;
        }
        const int weekday = day.dayOfWeek();
        const LONG colour = weekday == 7 ? COLORSUNDAY : weekday == 6 ? COLORSATURDAY : COLOROTHER;
        SetProperty(button, Prop::Text, QString::number(day.day()));
        // The whole date, for a pointer's tip and for a screen reader, which reads the number alone.
        SetProperty(button, Prop::Tip, english.toString(day, QStringLiteral("dddd, MMMM d, yyyy")));
        SetProperty(button, Prop::FontColor, colour);
        // The picked day is drawn in weight 700, every other day in 400.
        SetProperty(button, Prop::FontStyle, day == m_selected ? 700 : 400);
        UnhideControls(button);
    }
}

int DatePicker::Ask(const QString& title, LONG date)
{
    // A day number that gives no valid date falls back to today.
    m_selected = DateFromDayNumber(date);
    if (!m_selected.isValid()) {
        m_selected = DateFromDayNumber(TodayDate());
    }
    m_month = QDate(m_selected.year(), m_selected.month(), 1);
    // Starts as cancelled, so only OK, or a close with SELECTONCLOSE set, reports completion.
    RESPONSE = Response::Cancelled;

    // The caller's target window is saved so it can be restored after the calendar is disposed.
    const Window caller = TargetWindow();
    Window window = BuildWindow(calendarDefinition(title, RIGHTALIGNMENT != 0));
    OpenWindowObject(window);
    SetTarget(window);
    showMonth();
    bool done = false;
    while (!done && AcceptEvents()) {
        const int event = CurrentEvent();
        if (event == Event::CloseWindow) {
            if (SELECTONCLOSE != 0) {
                RESPONSE = Response::Completed;
            }
            continue; // the next pass closes the window
        }
        const int accepted = AcceptedControl();
        if (event != Event::Accepted || accepted == 0) {
            continue;
        }
        if (accepted == PreviousControl || accepted == NextControl) {
            // Stepping from the first of a month always lands on a first, so m_month keeps its
            // invariant.
            m_month = m_month.addMonths(accepted == PreviousControl ? -1 : 1);
        } else if (accepted == TodayControl) {
            m_selected = DateFromDayNumber(TodayDate());
            m_month = QDate(m_selected.year(), m_selected.month(), 1);
        } else if (accepted >= FirstDayControl && accepted < FirstDayControl + DayCount) {
            // The cell index counts days from the grid's first date; the month shown does not
            // change.
            m_selected = firstShown().addDays(accepted - FirstDayControl);
        } else if (accepted == OkControl) {
            RESPONSE = Response::Completed;
            done = true;
        } else if (accepted == CancelControl) {
            done = true;
        }
        // Redraws after every accepted control, including OK and Cancel.
        showMonth();
    }
    DisposeWindowObject(window);
    SetTarget(caller);
    if (RESPONSE == Response::Completed) {
        // DATE is written only on completion; otherwise it keeps its previous value.
        DATE = DayNumberFromDate(m_selected);
    }
    return RESPONSE;
}
