// Variables bound to controls: what the user types reaches them, and they show through pictures.

#include "platform/runtime/binding.h"
#include "platform/runtime/clipboard.h"
#include "platform/runtime/daynumber.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/queue.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowoperations.h"
#include "runtimetesting.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

using namespace runtimetesting;

namespace {

// Runs a window on a started thread with the bindings `bind` makes; `onAccepted` runs for each
// Accepted event. The window closes by its close box.
VirtualUser runWindow(const WindowDefinition& definition, std::function<void()> bind,
                      std::function<void()> onAccepted = {})
{
    // The window's whole life runs on the thread that VirtualUser starts: building, binding,
    // opening and disposing. The lambdas are copied in, but what they capture by reference must
    // outlive the window, which each test ensures by closing the window before returning.
    return VirtualUser::startThread([=] {
        Window w = BuildWindow(definition);
        // Binding comes after BuildWindow and before OpenWindowObject, so the first display
        // already shows the bound variables.
        bind();
        OpenWindowObject(w);
        // AcceptEvents returns false once the window has closed, which ends the loop. Every event
        // other than Accepted is left to the runtime.
        while (AcceptEvents()) {
            if (CurrentEvent() == Event::Accepted && onAccepted) {
                onAccepted();
            }
        }
        DisposeWindowObject(w);
    });
}

TEST(Binding, AnAcceptedEntryReachesItsVariableAndABadDateStaysOut)
{
    struct
    {
        FixedText<20> COMPANY;
        LONG DATE = 0;
    } PAS;
    // Set before the window opens, so the first check sees the date shown through the @D2 picture
    // as 03/05/2024.
    PAS.DATE = DayNumberFromDate(QDate(2024, 3, 5));
    VirtualUser user =
        runWindow(window("Form", {entry(1, "?PAS:COMPANY", "@s20"), entry(2, "?PAS:DATE", "@D2<50B")}), [&] {
            Bind(1, PAS.COMPANY);
            Bind(2, PAS.DATE);
        });
    VirtualWindow form = user.window("Form");
    EXPECT_EQ(form.text("PAS:DATE"), "03/05/2024");
    form.type("PAS:COMPANY", "Acme");
    EXPECT_EQ(PAS.COMPANY, ""); // typed, not yet accepted
    form.press("PAS:COMPANY");
    EXPECT_EQ(PAS.COMPANY, "Acme");

    // February 30 doesn't exist. The entry is refused with a message, the variable keeps March 5,
    // and focus stays on control 2.
    form.type("PAS:DATE", "02/30/2024");
    form.pressKey("Enter");
    EXPECT_EQ(PAS.DATE, DayNumberFromDate(QDate(2024, 3, 5)));
    EXPECT_FALSE(form.refusal("PAS:DATE").isEmpty());
    EXPECT_EQ(form.focused(), 2);
    EXPECT_EQ(form.text("PAS:DATE"), "02/30/2024"); // the user's input stays for correcting

    // A short date is accepted and shown again through the picture with leading zeros.
    form.type("PAS:DATE", "2/1/2024");
    form.pressKey("Enter");
    EXPECT_EQ(PAS.DATE, DayNumberFromDate(QDate(2024, 2, 1)));
    EXPECT_EQ(form.refusal("PAS:DATE"), "");
    EXPECT_EQ(form.text("PAS:DATE"), "02/01/2024");
    form.close();
    // Closing by the close box ends the thread with the normal exit code.
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

// NUL, ESC, CR, LF and the other control characters have no place in a single-line field: typed or
// pasted, they are dropped before they reach its variable. A text box keeps its line breaks.
TEST(Binding, ControlCharactersTypedOrPastedIntoASingleLineFieldAreDropped)
{
    FixedText<40> company;
    FixedText<100> notes;
    ControlDefinition paste = button(3, "Paste");
    paste.action = "paste";
    VirtualUser user =
        runWindow(window("Form", {entry(1, "?COMPANY", "@s40"), control(2, TextControl, {}, "?NOTES"), paste}), [&] {
            Bind(1, company);
            Bind(2, notes);
        });
    VirtualWindow form = user.window("Form");
    // The string contains ESC, CR, LF, TAB, NUL and DEL. The printable "[31m" after the ESC
    // remains, which is why the expected text is "Ac[31mmeCorp".
    const QString junk = QStringLiteral("Ac\x1b[31mme\r\n\tCo") + QChar(0) + QStringLiteral("rp\x7f");
    form.type("COMPANY", junk);
    EXPECT_EQ(form.text("COMPANY"), "Ac[31mmeCorp");
    form.press("COMPANY");
    EXPECT_EQ(company, "Ac[31mmeCorp");

    // The pasted CR LF is dropped in the same way, leaving "pasted". The field is emptied and
    // focused first so that the paste lands in it.
    SetClipboardText(QStringLiteral("pasted\r\n"));
    form.type("COMPANY", "");
    form.focus("COMPANY");
    form.press("Paste");
    EXPECT_EQ(form.text("COMPANY"), "pasted");

    form.type("NOTES", QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(form.text("NOTES"), QStringLiteral("line 1\r\nline 2"));
    form.close();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

TEST(Binding, AnOptionTakesTheChosenRadiosValueExactly)
{
    // The field starts with a leading blank and is padded with trailing blanks, so matching it
    // against the radio values has to ignore trailing blanks.
    FixedText<40> FONTNAME(" Verdana ");
    ControlDefinition option = control(1, OptionControl, "Font");
    auto radio = [](int number, const QString& text, const QString& value) {
        ControlDefinition r = control(number, RadioControl, text);
        r.parent = 1;
        r.value = value;
        return r;
    };
    VirtualUser user = runWindow(window("Fonts", {option, radio(2, "Tahoma", " Tahoma"),
                                                  radio(3, "Verdana", " Verdana "), radio(4, "Arial", "Arial")}),
                                 [&] { Bind(1, FONTNAME); });
    VirtualWindow fonts = user.window("Fonts");
    EXPECT_EQ(fonts.property(1, Prop::Selected), "3"); // trailing blanks do not count, the leading one does
    fonts.selectRadio("Tahoma");
    // The chosen radio's value " Tahoma" is stored with its leading blank. The rest of the field
    // is blank, so its first 8 characters are " Tahoma ", and the == comparison ignores the
    // trailing blanks.
    EXPECT_EQ(FONTNAME.text().left(8), " Tahoma ");
    EXPECT_TRUE(FONTNAME == " Tahoma");
    fonts.close();
}

TEST(Binding, ACheckBoxHoldsItsTrueAndFalseValues)
{
    struct Case
    {
        QString trueValue, falseValue, on, off;
    };
    // Blank true and false values fall back to "1" and "0". Otherwise the box writes exactly the
    // strings given.
    const Case cases[] = {{"", "", "1", "0"}, {"yes", "no", "yes", "no"}};
    for (const Case& c : cases) {
        // The variable starts at the false value, so the box begins unticked.
        FixedText<3> HIDE(c.off);
        ControlDefinition box = control(1, CheckControl, "Hide Password?");
        box.value = c.trueValue;
        box.falseValue = c.falseValue;
        VirtualUser user = runWindow(window("Check", {box}), [&] { Bind(1, HIDE); });
        VirtualWindow check = user.window("Check");
        EXPECT_FALSE(check.checked(1));
        check.tick(1, true);
        EXPECT_EQ(HIDE, c.on);
        check.tick(1, false);
        EXPECT_EQ(HIDE, c.off);
        check.close();
    }
}

// Before each wait the loop shows every variable that changed, and leaves the others' controls alone.
TEST(Binding, ChangedVariablesShowAgainWithoutClobberingTyping)
{
    LONG count = 0;
    FixedText<20> NAME;
    VirtualUser user = runWindow(
        window("Count", {entry(1, "?NAME", "@s20"), control(2, SmartStringControl, {}, "?COUNT"), button(3, "More")}),
        [&] {
            Bind(1, NAME);
            Bind(2, count);
        },
        [&] {
            // Only the More button, control 3, increases the count.
            if (AcceptedControl() == 3) {
                ++count;
                UpdateFromScreen();
            }
        });
    VirtualWindow w = user.window("Count");
    w.type("NAME", "half-typed");
    w.press("More");
    // COUNT shows the new value. NAME, whose variable did not change, keeps the typing that was
    // never accepted.
    EXPECT_EQ(w.text("COUNT"), "1");
    EXPECT_EQ(w.text("NAME"), "half-typed");
    w.press("More");
    EXPECT_EQ(count, 2); // the string that shows it never writes it back
    EXPECT_EQ(w.text("COUNT"), "2");
    w.close();
}

struct BrowseRow
{
    FixedText<40> COMPANY;
    LONG DATE = 0;
    // queueFields names the row's fields in order, for the queue and the list bound to it.
    static constexpr auto queueFields = std::tuple{&BrowseRow::COMPANY, &BrowseRow::DATE};
};

TEST(Binding, AListShowsItsQueueThroughTheFormat)
{
    using Row = BrowseRow;
    Queue<Row> rows;
    ControlDefinition list = control(1, ListControl);
    // The format shows COMPANY as text and DATE through the @D2 date picture, so a row reads as
    // the company followed by MM/DD/YYYY.
    list.format = "134L|M~Company~@s40@44L(1)|M~Date~L(0)@D2<50B@#2#";
    VirtualUser user = runWindow(
        window("Browse", {list, button(2, "Add")}), [&] { BindQueue(1, rows); },
        [&] {
            rows.buffer().COMPANY = "Acme";
            rows.buffer().DATE = DayNumberFromDate(QDate(2024, 12, 24));
            rows.AppendQueueEntry();
        });
    VirtualWindow browse = user.window("Browse");
    EXPECT_TRUE(browse.rows(1).empty());
    browse.press("Add");
    ASSERT_EQ(browse.rows(1).size(), 1u);
    EXPECT_EQ(browse.rows(1)[0], QStringList({"Acme", "12/24/2024"}));
    browse.press("Add");
    // Rows are numbered from 1. Selecting row 1 and then pressing End moves to the last row, 2.
    // Row 3 doesn't exist, so selecting it throws.
    browse.selectRow(1, 1);
    EXPECT_EQ(browse.property(1, Prop::Selected), "1");
    browse.pressKey("End");
    EXPECT_EQ(browse.property(1, Prop::Selected), "2");
    EXPECT_THROW(browse.selectRow(1, 3), VirtualUserError);
    browse.close();
}

// The rows are drawn again only when the queue changed: every kind of change must still show.
TEST(Binding, EveryChangeToAQueueShowsInItsList)
{
    using Row = BrowseRow;
    Queue<Row> rows;
    Queue<Row> other;
    auto add = [](Queue<Row>& queue, const char* company) {
        queue.buffer().COMPANY = company;
        queue.AppendQueueEntry();
    };
    // The queue starts out of order so that the Sort step visibly changes it.
    for (const char* company : {"Beta", "Alpha", "Gamma"}) {
        add(rows, company);
    }
    for (const char* company : {"Zeta", "Eta", "Theta"}) {
        add(other, company);
    }
    ControlDefinition list = control(1, ListControl);
    list.format = "134L|M~Company~@s40@";
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"Put",
         [&] {
             // Replaces the first entry, Beta, with Delta in the same place.
             rows.GetQueueEntry(1);
             rows.buffer().COMPANY = "Delta";
             rows.PutQueueEntry();
         }},
        {"Sort", [&] { rows.SortQueueByFields(&Row::COMPANY); }},
        {"Delete",
         [&] {
             rows.GetQueueEntry(1);
             rows.DeleteQueueEntry();
         }},
        {"Insert",
         [&] {
             rows.buffer().COMPANY = "Epsilon";
             rows.InsertQueueEntryByKey(&Row::COMPANY);
         }},
        {"Copy", [&] { rows = other; }},
        // The same number again for a new list over the same, unchanged queue.
        {"Again",
         [&] {
             RemoveControl(1);
             CreateControl(1, ListControl);
             SetProperty(1, Prop::Format, "134L|M~Company~@s40@");
             BindQueue(1, rows);
         }},
        {"Format", [&] { SetProperty(1, Prop::Format, "134L|M~Company~@s3@"); }},
        {"Free", [&] { rows.FreeQueueEntries(); }},
    };
    WindowDefinition definition = window("Browse", {list});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Step i gets button number i + 2 because control 1 is the list. The accepted handler maps
        // back to the step by subtracting 2.
        definition.controls.push_back(button(int(i) + 2, steps[i].first));
    }
    VirtualUser user = runWindow(
        definition, [&] { BindQueue(1, rows); }, [&] { steps[std::size_t(AcceptedControl() - 2)].second(); });
    VirtualWindow browse = user.window("Browse");
    auto companies = [&] {
        QStringList shown;
        for (const QStringList& row : browse.rows(1)) {
            shown << row.value(0);
        }
        return shown;
    };
    EXPECT_EQ(companies(), QStringList({"Beta", "Alpha", "Gamma"}));
    // Each entry is the list after the step at the same position. For example, Insert by key puts
    // Epsilon between Delta and Gamma, and the @s3 format cuts names to three characters. Free
    // empties the list.
    const std::vector<QStringList> expected{
        {"Delta", "Alpha", "Gamma"}, {"Alpha", "Delta", "Gamma"}, {"Delta", "Gamma"},    {"Delta", "Epsilon", "Gamma"},
        {"Zeta", "Eta", "Theta"},    {"Zeta", "Eta", "Theta"},    {"Zet", "Eta", "The"}, {}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        browse.press(steps[i].first);
        EXPECT_EQ(companies(), expected[i]) << steps[i].first;
    }
    browse.close();
}

// A queue field that counts how often a list reads it.
struct CountedText
{
    QString text;
    static inline int reads = 0;
    // Every conversion to QString counts as one read, which shows how many rows were formatted.
    operator QString() const
    {
        ++reads;
        return text;
    }
};

struct CountedRow
{
    CountedText COMPANY;
    static constexpr auto queueFields = std::tuple{&CountedRow::COMPANY};
};

// Formatting a long queue is costly: a display formats no row, whether the queue changed or not; a row
// is formatted only when it is read, as a view reads the rows on screen.
TEST(Binding, ADisplayFormatsNoRowUntilItIsRead)
{
    Queue<CountedRow> rows;
    rows.buffer().COMPANY.text = "Acme";
    rows.AppendQueueEntry();
    ControlDefinition list = control(1, ListControl);
    list.format = "134L|M~Company~@s40@";
    std::vector<int> reads;
    auto show = [&] {
        // The counter is reset before each DisplayControls call, so each entry in `reads` counts
        // only that one display.
        CountedText::reads = 0;
        DisplayControls(1);
        reads.push_back(CountedText::reads);
    };
    VirtualUser user = runWindow(
        window("Browse", {list, button(2, "Show")}), [&] { BindQueue(1, rows); },
        [&] {
            show();
            rows.buffer().COMPANY.text = "Globex";
            rows.AppendQueueEntry();
            show();
            show();
        });
    VirtualWindow browse = user.window("Browse");
    browse.press("Show");
    // Reset after pressing Show, so only the reads made while the rows are fetched are counted,
    // one per row.
    CountedText::reads = 0;
    EXPECT_EQ(browse.rows(1), (std::vector<QStringList>{{"Acme"}, {"Globex"}}));
    EXPECT_EQ(CountedText::reads, 2) << "each row read, once";
    browse.close();
    EXPECT_EQ(reads, (std::vector<int>{0, 0, 0})) << "unchanged, an entry added, unchanged";
}

// A long queue lies in chunks of entries: every entry shows, in the queue's order, formatted.
TEST(Binding, ALongQueueShowsEveryEntryInOrder)
{
    using Row = BrowseRow;
    Queue<Row> rows;
    // The checks sample every 997th entry plus the last one. The dates wrap every 400 days from 1
    // January 2024, so the sampled rows show different dates.
    constexpr int Count = 90001;
    for (int i = 0; i < Count; ++i) {
        rows.buffer().COMPANY = QString::number(i);
        rows.buffer().DATE = DayNumberFromDate(QDate(2024, 1, 1)) + i % 400;
        rows.AppendQueueEntry();
    }
    ControlDefinition list = control(1, ListControl);
    list.format = "134L|M~Company~@s40@44L(1)|M~Date~L(0)@D2<50B@#2#";
    VirtualUser user = runWindow(window("Browse", {list}), [&] { BindQueue(1, rows); });
    VirtualWindow browse = user.window("Browse");
    const std::vector<QStringList> shown = browse.rows(1);
    ASSERT_EQ(int(shown.size()), Count);
    for (int i = 0; i < Count; i += 997) {
        EXPECT_EQ(shown[std::size_t(i)].value(0), QString::number(i));
        EXPECT_EQ(shown[std::size_t(i)].value(1), QDate(2024, 1, 1).addDays(i % 400).toString("MM/dd/yyyy"));
    }
    EXPECT_EQ(shown.back().value(0), QString::number(Count - 1));
    browse.close();
}

} // namespace

struct FolderRow
{
    FixedText<126> NAME;
    LONG ICON = 0;
    LONG LEVEL = 0;
    FixedText<1> DRIVE;
    LONG DRIVEICON = 0;
    static constexpr auto queueFields =
        std::tuple{&FolderRow::NAME, &FolderRow::ICON, &FolderRow::LEVEL, &FolderRow::DRIVE, &FolderRow::DRIVEICON};
};

TEST(Binding, ListRowsCarryEachCellsIconAndTreeLevel)
{
    Queue<FolderRow> rows;
    ControlDefinition tree = control(1, ListControl);
    // With this format a row shows two columns of text, NAME and DRIVE. As the checks below show,
    // the first column's mark carries ICON and LEVEL, and the second column's mark carries
    // DRIVEICON with level 0.
    tree.format = "126L(2)IT@s126@4L(3)I@s1@";
    VirtualUser user = runWindow(window("Folders", {tree}), [&] {
        const struct
        {
            const char* name;
            LONG icon, level;
        } folders[] = {{"/", 1, 0}, {"home", 1, 1}, {"ann", 2, 2}};
        for (const auto& f : folders) {
            rows.buffer().NAME = f.name;
            rows.buffer().ICON = f.icon;
            rows.buffer().LEVEL = f.level;
            rows.buffer().DRIVE = "C";
            rows.buffer().DRIVEICON = 5;
            rows.AppendQueueEntry();
        }
        // The queue is filled before it is bound, so the list shows all three rows from its first
        // display.
        BindQueue(1, rows);
    });
    VirtualWindow w = user.window("Folders");
    ASSERT_EQ(w.rows(1).size(), 3u);
    EXPECT_EQ(w.rows(1)[2], QStringList({"ann", "C"})) << "icon and level fields are no columns";
    // cellMark takes the list, a row counted from 1 and a column counted from 1, and gives that
    // cell's icon and tree level. Row 3, column 1 is "ann", with icon 2 at level 2.
    EXPECT_EQ(w.cellMark(1, 1, 1), (ListCellMark{1, 0}));
    EXPECT_EQ(w.cellMark(1, 2, 1), (ListCellMark{1, 1}));
    EXPECT_EQ(w.cellMark(1, 3, 1), (ListCellMark{2, 2}));
    EXPECT_EQ(w.cellMark(1, 3, 2), (ListCellMark{5, 0})) << "the second column's icon follows its own text";
    // A row past the end gives a default mark rather than an error.
    EXPECT_EQ(w.cellMark(1, 4, 1), ListCellMark{}) << "past the last row";
    w.close();
}
