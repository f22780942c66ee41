// The date picker, answered as a user would.

#include "platform/framework/datepicker.h"
#include "platform/framework/requestcodes.h"
#include "platform/runtime/daynumber.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/virtualuser.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// What pick() hands back: Ask's response and the date the picker held once Ask returned.
struct Picked
{
    int response = 0;
    QDate date;
};

// Asks for a date on a started thread; act answers the calendar.
Picked pick(const QDate& start, const std::function<void(VirtualWindow&)>& act, int selectOnClose = 0)
{
    Picked picked;
    // Ask waits for the user, so it runs on the VirtualUser's thread while this thread finds the
    // window and acts on it. The picked fields are written there and read only after exitCode has
    // been checked.
    VirtualUser user = VirtualUser::startThread([&] {
        DatePicker picker;
        picker.SELECTONCLOSE = BYTE(selectOnClose);
        // DATE is set to the start date. A cancelled pick leaves it as it is, so the start date
        // comes back.
        picker.DATE = DayNumberFromDate(start);
        picked.response = picker.Ask(QStringLiteral("Select a Date"), DayNumberFromDate(start));
        picked.date = DateFromDayNumber(picker.DATE);
    });
    // The window is found by the title that Ask was given.
    VirtualWindow calendar = user.window("Select a Date");
    act(calendar);
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    return picked;
}

TEST(DatePicker, ADayPickedAndConfirmedIsTheAnswer)
{
    const Picked picked = pick(QDate(2026, 3, 10), [](VirtualWindow& calendar) {
        EXPECT_EQ(calendar.text(DatePicker::MonthControl), "March 2026");
        EXPECT_EQ(calendar.text(DatePicker::FirstWeekdayControl), "Su") << "weeks start on Sunday";
        // 1 March 2026 is a Sunday: the first cell.
        EXPECT_EQ(calendar.text(DatePicker::FirstDayControl), "1");
        EXPECT_EQ(calendar.property(DatePicker::FirstDayControl, Prop::FontColor), "255") << "Sundays are red";
        EXPECT_EQ(calendar.property(DatePicker::FirstDayControl + 1, Prop::FontColor), "0");
        // A day is chosen by pressing the button labelled with its number.
        calendar.press("25");
        calendar.press("OK");
    });
    EXPECT_EQ(picked.response, Response::Completed);
    EXPECT_EQ(picked.date, QDate(2026, 3, 25));
}

TEST(DatePicker, PagingMovesTheMonthAndTheYear)
{
    const Picked picked = pick(QDate(2026, 12, 31), [](VirtualWindow& calendar) {
        // Paging forward from December lands in January of the next year, so the month and the
        // year change together.
        calendar.press(">");
        EXPECT_EQ(calendar.text(DatePicker::MonthControl), "January 2027");
        calendar.press("2");
        calendar.press("OK");
    });
    EXPECT_EQ(picked.date, QDate(2027, 1, 2));
}

TEST(DatePicker, CancellingOrClosingLeavesTheDateUnlessSelectOnCloseIsOn)
{
    struct Case
    {
        const char* name;
        int selectOnClose;
        bool close; // the close box, else Cancel
        int response;
        QDate date;
    };
    const QDate start(2026, 5, 5);
    // Cancel leaves the start date even when select-on-close is on. Closing does the same unless
    // select-on-close is on; then the pressed day 20 is taken and the response is Completed.
    for (const Case& c :
         {Case{"cancel", 1, false, Response::Cancelled, start}, Case{"close", 0, true, Response::Cancelled, start},
          Case{"close, select on close", 1, true, Response::Completed, QDate(2026, 5, 20)}}) {
        const Picked picked = pick(
            start,
            [&](VirtualWindow& calendar) {
                calendar.press("20");
                if (c.close) {
                    calendar.close();
                } else {
                    calendar.press("Cancel");
                }
            },
            c.selectOnClose);
        EXPECT_EQ(picked.response, c.response) << c.name;
        EXPECT_EQ(picked.date, c.date) << c.name;
    }
}

TEST(DatePicker, NoDateStartsAtToday)
{
    // An invalid start date makes the picker open at today, so today is fixed here.
    SetTodayForTesting(QDate(2026, 7, 14));
    const Picked picked = pick(QDate(), [](VirtualWindow& calendar) {
        EXPECT_EQ(calendar.text(DatePicker::MonthControl), "July 2026");
        calendar.press("OK");
    });
    // The fixed day is cleared again so that it does not leak into other tests.
    SetTodayForTesting(QDate());
    EXPECT_EQ(picked.date, QDate(2026, 7, 14));
}

} // namespace
