// Each control kind: a model change shows in its widget, and what the user does with the widget comes
// back as the runtime's event with the model updated.

#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/queue.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/viewwindow.h"
#include "rowqueue.h"
#include "viewfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <memory>

namespace {

// The program's loop shows a bound queue until TearDown ends it: the queues outlive the test's body.
class ListFixture : public ViewFixture
{
protected:
    // Builds a RowQueue from the given rows and returns a reference to it. The fixture keeps
    // ownership until it is destroyed, so the reference stays valid after the test body hands it
    // to BindQueue on the program thread.
    RowQueue& rowQueue(std::vector<QStringList> rows)
    {
        m_queues.push_back(std::make_unique<RowQueue>(std::move(rows)));
        return *m_queues.back();
    }

private:
    // Each queue sits in its own heap allocation, so later push_backs move only pointers and never
    // invalidate a reference that rowQueue already returned.
    std::vector<std::unique_ptr<RowQueue>> m_queues;
};

// Several tests share this form. Entry 2's picture sets its maximum length, and button 3 is the
// default that Enter in the entry presses. Option 5 groups radios 6 and 7, each with its own
// value, and 8 is a multi-line text box. Each "at" gives a position and then a width and height in
// form units.
const char* const entryForm = R"({"name": "entries", "form": "plain", "caption": "Entries", "size": [200, 120],
  "controls": [
    {"number": 1, "type": "prompt", "text": "&Company:", "at": [4, 4, 40, 10]},
    {"number": 2, "type": "entry", "picture": "@s20", "at": [50, 4, 100, 12]},
    {"number": 3, "type": "button", "text": "&OK", "default": true, "at": [50, 90, 40, 14]},
    {"number": 4, "type": "check", "text": "&Hidden", "at": [50, 20, 80, 10]},
    {"number": 5, "type": "option", "text": "Colour", "at": [4, 34, 150, 30], "controls": [
      {"number": 6, "type": "radio", "text": "Red", "value": "R", "at": [10, 44, 40, 10]},
      {"number": 7, "type": "radio", "text": "Blue", "value": "B", "at": [60, 44, 40, 10]}]},
    {"number": 8, "type": "text", "at": [4, 66, 150, 20]}
  ]})";

} // namespace

// Checks the round trip for entry 2. Text set in the model shows in the QLineEdit, and typed text
// returns as ScreenText. Return is then expected to produce Accepted both for the entry and for
// default button 3.
TEST_F(ViewFixture, EntryShowsTheModelAndTypingThenEnterAcceptsItAndPressesTheDefaultButton)
{
    start(entryForm);
    // widgetAs yields null if control 2 is not a QLineEdit, and the ASSERT stops the test before
    // that pointer is used.
    auto* edit = widgetAs<QLineEdit>(2);
    ASSERT_NE(edit, nullptr);
    // Runtime calls such as SetProperty are made on the program's thread. The widget changes
    // later, so the next line polls rather than checking at once.
    onProgramThread([] { SetProperty(2, Prop::ScreenText, QStringLiteral("Acme")); });
    EXPECT_TRUE(waitFor([&] { return edit->text() == "Acme"; })) << edit->text().toStdString();
    EXPECT_EQ(edit->maxLength(), 20); // the picture's length

    edit->setFocus();
    // Selecting all first makes the typed "Bolt" replace "Acme" instead of being appended to it,
    // so ScreenText is expected to be exactly "Bolt".
    edit->selectAll();
    QTest::keyClicks(edit, "Bolt");
    EXPECT_TRUE(waitFor([&] { return property(2, Prop::ScreenText) == "Bolt"; })) << edit->text().toStdString();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(waitForEvent({Event::Accepted, 2}));
    EXPECT_TRUE(waitForEvent({Event::Accepted, 3}));
}

// Applies each attribute in turn to the same entry and polls until the widget shows it. Settings
// build up, so later cases run on an edit that is already read-only, disabled and hidden.
TEST_F(ViewFixture, AttributesSetInTheModelShowInTheWidget)
{
    start(entryForm);
    auto* edit = widgetAs<QLineEdit>(2);
    // One attribute case: the property number, the text written to it, and a check that the widget
    // shows the result.
    struct Case
    {
        int property;
        QString value;
        std::function<bool()> shows;
    };
    // For Width, 60 form units are expected to become qRound(60 * unitX) pixels; with unitX 1.5
    // that is 90. A FontStyle of 700 should show bold, and a FontColor of 255 pure red.
    const std::vector<Case> cases = {
        {Prop::Password, "1", [&] { return edit->echoMode() == QLineEdit::Password; }},
        {Prop::ReadOnly, "1", [&] { return edit->isReadOnly(); }},
        {Prop::Disable, "1", [&] { return !edit->isEnabled(); }},
        {Prop::Hide, "1", [&] { return !edit->isVisible(); }},
        {Prop::Tip, "Where you work", [&] { return edit->toolTip() == "Where you work"; }},
        {Prop::Width, "60", [&] { return edit->width() == qRound(60 * shown().model().unitX()); }},
        {Prop::FontStyle, "700", [&] { return edit->font().bold(); }},
        {Prop::FontColor, "255",
         [&] { return edit->palette().color(QPalette::Active, QPalette::Text) == QColor(255, 0, 0); }},
    };
    for (const Case& c : cases) {
        onProgramThread([&] { SetProperty(2, c.property, c.value); });
        // On failure the message names the case by its property number in hexadecimal.
        EXPECT_TRUE(waitFor(c.shows, 3000)) << "property 0x" << std::hex << c.property;
    }
}

// A click on the button, the check box or a radio each becomes an Accepted event. For a radio the
// event goes to the option group 5, not to the radio that was clicked.
TEST_F(ViewFixture, ButtonCheckBoxAndRadiosTurnClicksIntoAcceptedEvents)
{
    start(entryForm);
    QTest::mouseClick(widget(3), Qt::LeftButton);
    EXPECT_TRUE(waitForEvent({Event::Accepted, 3}));

    QTest::mouseClick(widget(4), Qt::LeftButton);
    EXPECT_TRUE(waitForEvent({Event::Accepted, 4}));
    // The check box's model state is read as text, "1" when ticked and "0" when not.
    EXPECT_EQ(property(4, Prop::Checked), "1");
    onProgramThread([] { SetProperty(4, Prop::Checked, QStringLiteral("0")); });
    EXPECT_TRUE(waitFor([&] { return !widgetAs<QCheckBox>(4)->isChecked(); }));

    auto* red = widgetAs<QRadioButton>(6);
    auto* blue = widgetAs<QRadioButton>(7);
    QTest::mouseClick(blue, Qt::LeftButton);
    EXPECT_TRUE(waitForEvent({Event::Accepted, 5})); // the option takes the radio's value
    // Selected holds the chosen radio's control number, 7, and not its "value" field.
    EXPECT_EQ(property(5, Prop::Selected), "7");
    EXPECT_TRUE(blue->isChecked());
    // The option's choice decides the radios, as the program sets it.
    onProgramThread([] { SetProperty(5, Prop::Selected, QStringLiteral("6")); });
    // Writing 6 to the option's Selected checks Red and unchecks Blue, so the group follows the
    // model both ways.
    EXPECT_TRUE(waitFor([&] { return red->isChecked() && !blue->isChecked(); }));
}

// A radio is chosen by a click anywhere in its box, beyond the end of a short text too, and a group
// keeps its choice whatever is pressed on the chosen radio: Space, or a click on it again. A check box
// is ticked by a click anywhere in its box too.
TEST_F(ViewFixture, ARadioIsChosenAnywhereInItsBoxAndItsGroupNeverLosesItsChoice)
{
    start(entryForm);
    // The window is made active first, otherwise the setFocus on the radio later in the test could
    // never give it focus.
    activate(shown().topWidget());
    auto* hidden = widgetAs<QCheckBox>(4);
    ASSERT_NE(hidden, nullptr);
    // The click lands 2 pixels inside the right edge, past the end of the short "Hidden" text.
    QTest::mouseClick(hidden, Qt::LeftButton, {}, QPoint(hidden->width() - 2, hidden->height() / 2));
    EXPECT_TRUE(waitFor([&] { return property(4, Prop::Checked) == "1"; })) << "a click beside the text ticked nothing";

    auto* red = widgetAs<QRadioButton>(6);
    auto* blue = widgetAs<QRadioButton>(7);
    ASSERT_TRUE(red && blue);
    const QPoint pastTheText(blue->width() - 2, blue->height() / 2);
    // This guard makes sure the click point really lies more than 20 pixels past the end of the
    // radio's text; otherwise the test would not prove anything about clicks beside the text.
    ASSERT_GT(pastTheText.x(), blue->fontMetrics().horizontalAdvance(blue->text()) + 20) << "the text is short";
    QTest::mouseClick(blue, Qt::LeftButton, {}, pastTheText);
    EXPECT_TRUE(waitFor([&] { return property(5, Prop::Selected) == "7"; })) << "a click beside the text chose nothing";
    EXPECT_TRUE(waitFor([&] { return blue->isChecked() && !red->isChecked(); }));

    blue->setFocus();
    ASSERT_TRUE(waitFor([&] { return blue->hasFocus(); }));
    // Space on a radio that is already chosen must not clear it. Pressing it twice also covers a
    // toggle that would undo itself.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(blue, Qt::Key_Space);
    }
    // One click past the text and one at the centre, both on the radio that is already chosen.
    QTest::mouseClick(blue, Qt::LeftButton, {}, pastTheText);
    QTest::mouseClick(blue, Qt::LeftButton);
    onProgramThread([] {}); // what the keys and clicks sent has reached the program
    // After Space and the repeated clicks, the option still holds Blue's number.
    EXPECT_EQ(property(5, Prop::Selected), "7");
    EXPECT_TRUE(waitFor([&] { return blue->isChecked(); }, 3000)) << "Space or a click emptied the group";
    EXPECT_FALSE(red->isChecked());
}

// Text set in the model shows in the multi-line box, and a character typed at its end appears in
// ScreenText.
TEST_F(ViewFixture, TypingIntoTheTextBoxReachesTheModel)
{
    start(entryForm);
    auto* text = widgetAs<QPlainTextEdit>(8);
    ASSERT_NE(text, nullptr);
    onProgramThread([] { SetProperty(8, Prop::ScreenText, QStringLiteral("line one\nline two")); });
    EXPECT_TRUE(waitFor([&] { return text->toPlainText() == "line one\nline two"; }));
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "!");
    // There is no waitFor here: the typed "!" is expected to be in the model by the time keyClicks
    // returns.
    EXPECT_EQ(property(8, Prop::ScreenText), "line one\nline two!");
}

// A memo's fixed-length variable pads it with blanks: the box shows the text without them, so a click
// below the text puts the cursor at its end, and it takes no more characters than the variable keeps.
TEST_F(ViewFixture, TheTextBoxShowsAMemoWithoutItsPaddingAndTakesNoMoreThanItsVariableKeeps)
{
    start(entryForm);
    auto* text = widgetAs<QPlainTextEdit>(8);
    ASSERT_NE(text, nullptr);
    // Static so the lambdas without captures can reach it, and so it outlives the test body the
    // way ListFixture's queues do.
    static FixedText<20> notes;
    onProgramThread([] {
        notes = "a note";
        Bind(8, notes);
        DisplayControls();
    });
    EXPECT_TRUE(waitFor([&] { return text->toPlainText() == "a note"; }));
    // The model keeps the full 20 characters, padding included, while the box shows only the 6
    // characters of "a note".
    EXPECT_EQ(property(8, Prop::ScreenText).size(), 20);
    // A click 3 pixels above the viewport's bottom is well below the single line of text. The
    // cursor is expected at position 6, the end of "a note".
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(5, text->viewport()->height() - 3));
    EXPECT_EQ(text->textCursor().position(), 6);
    // Typing 25 more characters leaves 6 + 14 = 20 in the box, so the text ends at "after i". The
    // limit comes from FixedText<20>, not from the text that was typed.
    QTest::keyClicks(text, " typed after it, and more");
    EXPECT_TRUE(waitFor([&] { return text->toPlainText() == "a note typed after i"; }));
    EXPECT_EQ(property(8, Prop::ScreenText), "a note typed after i");
    onProgramThread([] {
        // Copies the screen into the bound variable and redisplays it. The variable then holds all
        // 20 characters, and redisplaying leaves the box unchanged.
        UpdateFromScreen();
        DisplayControls();
    });
    EXPECT_EQ(notes.clipped(), "a note typed after i");
    EXPECT_EQ(text->toPlainText(), "a note typed after i");
}

// A click that reaches a control the model has disabled must leave both the widget and the model
// unticked.
TEST_F(ViewFixture, InputTheRuntimeRefusesIsUndoneOnScreen)
{
    start(entryForm);
    onProgramThread([] { SetProperty(4, Prop::Disable, QStringLiteral("1")); });
    auto* check = widgetAs<QCheckBox>(4);
    ASSERT_TRUE(waitFor([&] { return !check->isEnabled(); }));
    // A click the widget lets through while the model disallows it changes nothing.
    check->setEnabled(true);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !check->isChecked(); }));
    EXPECT_EQ(property(4, Prop::Checked), "0");
}

namespace {

// A sheet (1) with two tabs, 2 and 4, each holding one control. Below it are a spin box limited to
// 4–40 and a progress bar limited to 0–100.
const char* const sheetForm = R"({"name": "sheet", "form": "plain", "caption": "Sheet", "size": [220, 140],
  "controls": [
    {"number": 1, "type": "sheet", "at": [4, 4, 200, 100], "controls": [
      {"number": 2, "type": "tab", "text": "General", "controls": [
        {"number": 3, "type": "entry", "at": [10, 24, 100, 12]}]},
      {"number": 4, "type": "tab", "text": "Notes", "controls": [
        {"number": 5, "type": "text", "at": [10, 24, 180, 60]}]}]},
    {"number": 6, "type": "spin", "range": [4, 40], "at": [4, 110, 40, 12]},
    {"number": 7, "type": "progress", "range": [0, 100], "at": [60, 110, 100, 10]}
  ]})";

} // namespace

// Only the chosen tab's controls are visible. A click on a tab reports NewSelection, and ChoiceTab
// holds that tab's control number. Clicking tab index 1 gives "4"; writing "2" brings index 0
// back.
TEST_F(ViewFixture, SheetShowsTheControlsOfTheChosenTabAndReportsTheChoice)
{
    start(sheetForm);
    auto* sheet = widgetAs<QTabWidget>(1);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->count(), 2);
    EXPECT_EQ(sheet->tabText(1), "Notes");
    // At the start, the first tab is shown: entry 3 is visible and text 5 is not.
    EXPECT_TRUE(widget(3)->isVisible());
    EXPECT_FALSE(widget(5)->isVisible());

    QTest::mouseClick(sheet->tabBar(), Qt::LeftButton, {}, sheet->tabBar()->tabRect(1).center());
    EXPECT_TRUE(waitForEvent({Event::NewSelection, 1}));
    EXPECT_EQ(property(1, Prop::ChoiceTab), "4");
    EXPECT_TRUE(waitFor([&] { return widget(5)->isVisible() && !widget(3)->isVisible(); }));

    onProgramThread([] { SetProperty(1, Prop::ChoiceTab, QStringLiteral("2")); });
    EXPECT_TRUE(waitFor([&] { return sheet->currentIndex() == 0 && widget(3)->isVisible(); }));
}

// The spin box takes its limits from the form. Model values show in both the spin box and the
// progress bar, and an Up key in the spin box returns 12 + 1 = "13" to the model.
TEST_F(ViewFixture, SpinAndProgressFollowTheModelAndTheSpinReportsItsValue)
{
    start(sheetForm);
    auto* spin = widgetAs<QSpinBox>(6);
    auto* progress = widgetAs<QProgressBar>(7);
    EXPECT_EQ(spin->minimum(), 4);
    EXPECT_EQ(spin->maximum(), 40);
    onProgramThread([] {
        SetProperty(6, Prop::ScreenText, QStringLiteral("12"));
        SetProperty(7, Prop::ScreenText, QStringLiteral("40"));
    });
    EXPECT_TRUE(waitFor([&] { return spin->value() == 12 && progress->value() == 40; }));
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_TRUE(waitFor([&] { return property(6, Prop::ScreenText) == "13"; }));

    // A number typed below the range becomes its lowest when the box is left, and the model hears it.
    onProgramThread([] {}); // the program has answered the Up, and the box shows it
    spin->setFocus();
    spin->selectAll();
    // 3 is below the minimum of 4, and the box is expected to keep showing "3" until it loses
    // focus.
    QTest::keyClicks(spin, "3");
    ASSERT_TRUE(waitFor([&] { return spin->text() == "3"; })) << spin->text().toStdString();
    // Focus moves to entry 3, which sits on the sheet's visible first tab. Leaving the spin box
    // clamps 3 up to 4, both in the model and on screen.
    widget(3)->setFocus();
    EXPECT_TRUE(waitFor([&] { return property(6, Prop::ScreenText) == "4"; }))
        << property(6, Prop::ScreenText).toStdString();
    EXPECT_EQ(spin->text(), "4");
}

TEST_F(ViewFixture, CtrlTabAndCtrlPageKeysSwitchTheSheetsTabs)
{
    start(sheetForm);
    // The window must be active for SelectControl's focus to take effect and for the hasFocus
    // waits to succeed.
    QApplication::setActiveWindow(shown().topWidget());
    auto* sheet = widgetAs<QTabWidget>(1);
    onProgramThread([] { SelectControl(3); });
    ASSERT_TRUE(waitFor([&] { return widget(3)->hasFocus(); }));
    // Ctrl+Tab moves to the next tab and focuses its first control, and ChoiceTab reports tab 4.
    QTest::keyClick(widget(3), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return sheet->currentIndex() == 1 && widget(5)->hasFocus(); }));
    EXPECT_EQ(property(1, Prop::ChoiceTab), "4");
    // Ctrl+Shift+Tab reaches Qt as Key_Backtab with both modifiers; it goes back one tab.
    QTest::keyClick(widget(5), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitFor([&] { return sheet->currentIndex() == 0 && widget(3)->hasFocus(); }));
    QTest::keyClick(widget(3), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return sheet->currentIndex() == 1 && widget(5)->hasFocus(); }));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(widget(5))->toPlainText(), "") << "no tab typed into the text";
    // With two tabs, Ctrl+Tab from the last tab wraps to index 0. The text box must not take the
    // Tab as a typed character.
    QTest::keyClick(widget(5), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return sheet->currentIndex() == 0 && widget(3)->hasFocus(); }));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(widget(5))->toPlainText(), "") << "no tab typed into the text";
}

namespace {

// List 1 has two titled columns and a list of alert keys. Combo 2 is editable. List 3 has a drop
// count, and the test expects it to show as a non-editable QComboBox.
const char* const listForm = R"({"name": "lists", "form": "plain", "caption": "Lists", "size": [220, 160],
  "controls": [
    {"number": 1, "type": "list", "format": "60L|M~Company~@s20@40R~Year~@s4@", "alerts": ["Enter", "MouseLeft2", "MouseRight", "Character", "Shift+1"],
     "at": [4, 4, 200, 80]},
    {"number": 2, "type": "combo", "format": "100L~Name~@s20@", "drop": 5, "at": [4, 90, 100, 12]},
    {"number": 3, "type": "list", "format": "40L@s10@", "drop": 5, "at": [110, 90, 60, 12]}
  ]})";

} // namespace

namespace {

// What a list's model gives for a cell (row -1: the column's header).
QVariant cellData(QTableView* list, int row, int column, int role = Qt::DisplayRole)
{
    // Row -1 asks for the horizontal header; any other row reads the model cell in the given role.
    return row < 0 ? list->model()->headerData(column, Qt::Horizontal, role)
                   : list->model()->index(row, column).data(role);
}

} // namespace

// Binds three rows and checks the headers, the cells, the alignment and the first column's width.
// It then checks column styles, the events for selection, alert keys and header clicks, and
// selection driven from the program.
TEST_F(ListFixture, ListShowsItsRowsAndColumnsAndReportsSelectionAndAlertKeys)
{
    start(listForm);
    RowQueue& rows = rowQueue({{"Acme", "1999"}, {"Bolt", "2004"}, {"Cog", "2011"}});
    onProgramThread([&] {
        BindQueue(1, rows);
        DisplayControls();
    });
    auto* list = widgetAs<QTableView>(1);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() == 3; }));
    EXPECT_EQ(cellData(list, -1, 0), "Company");
    EXPECT_EQ(cellData(list, -1, 1), "Year");
    EXPECT_EQ(cellData(list, 1, 0), "Bolt");
    // The alignment role may combine horizontal and vertical flags, so only the right-alignment
    // bit is tested.
    EXPECT_TRUE(cellData(list, 1, 1, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_EQ(list->columnWidth(0), qRound(60 * shown().model().unitX()));

    // A column's own font colour (the font changer's), and a list style shown by a column (a link's).
    onProgramThread([] {
        // Runtime column numbers start at 1 and Qt's at 0. Column 1's colour shows in cell column
        // 0, and ColumnStyle 2 applies style 1 to cell column 1, which is expected to be
        // underlined while column 0 is not.
        SetProperty(1, Prop::ColumnFontColor, 1, QStringLiteral("255"));
        SetProperty(1, Prop::StyleFontStyle, 1, QString::number(0x2190));
        SetProperty(1, Prop::ColumnStyle, 2, QStringLiteral("1"));
    });
    EXPECT_TRUE(waitFor([&] {
        return cellData(list, 0, 0, Qt::ForegroundRole).value<QColor>() == QColor(255, 0, 0) &&
               cellData(list, 0, 1, Qt::FontRole).value<QFont>().underline() &&
               !cellData(list, 0, 0, Qt::FontRole).value<QFont>().underline();
    }));

    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_TRUE(waitForEvent({Event::NewSelection, 1}));
    // Rows are counted from 1 in the runtime, so a click on Qt row 1 reads back as "2".
    EXPECT_EQ(property(1, Prop::Selected), "2");

    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    // The double click arrives as an AlertKey whose key code is built by KeyCodeFromMouse for a
    // double left click.
    EXPECT_TRUE(waitForEvent({Event::AlertKey, 1, KeyCodeFromMouse(Qt::LeftButton, true, {})}));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(waitForEvent({Event::AlertKey, 1, KeyCodeFromQt(Qt::Key_Return, {})}));
    // A right click is sent straight to the viewport as a context-menu event, and it is expected
    // to produce the alert for a single right click.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, second.center(),
                                 list->viewport()->mapToGlobal(second.center()));
    QApplication::sendEvent(list->viewport(), &rightClick);
    EXPECT_TRUE(waitForEvent({Event::AlertKey, 1, KeyCodeFromMouse(Qt::RightButton, false, {})}));

    // A click on a column's header reaches the program as a mouse-up over the list (its sort key).
    QHeaderView* header = list->horizontalHeader();
    // The click lands 4 pixels inside the second header section, at half the header's height.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 4, header->height() / 2));
    EXPECT_TRUE(waitForEvent({Event::MouseUp, 1}));

    // Selecting row 3 from the program makes Qt's current row 2.
    onProgramThread([] { SelectControl(1, 3); });
    EXPECT_TRUE(waitFor([&] { return list->currentIndex().row() == 2; }));
}

namespace {

// Columns designed 200 units wide in all, in a list 120 units wide (as in a window fitted to a small screen).
const char* const narrowListForm = R"({"name": "narrow", "form": "plain", "caption": "Narrow", "size": [260, 100],
  "controls": [{"number": 1, "type": "list", "format": "100L~Company~@s20@50L~Product~@s20@50L~Date~@s10@",
                "at": [4, 4, 120, 80]}]})";

} // namespace

// A list 120 units wide whose columns are designed for 200 units. The columns are squeezed in
// proportion so the last column shows whole, mouse positions reach the program in design units,
// and a wide list returns to the designed widths.
TEST_F(ListFixture, AListNarrowerThanItsColumnsShowsItsLastColumnWholeAndAWideOneShowsThemAsDesigned)
{
    // Atomic because the event reaction writes it while the test thread polls it. -1 means that no
    // mouse-up has arrived yet.
    std::atomic<int> clickedX{-1};
    reactToEvents([&](const SeenEvent& event) {
        if (event.event == Event::MouseUp) {
            // The mouse X minus the list's X position gives the click's offset inside the list, in
            // the program's units.
            clickedX = EventMouseX() - NumberFromText(GetProperty(1, Prop::Xpos));
        }
    });
    start(narrowListForm);
    RowQueue& rows = rowQueue({{"Acme", "Anvil", "01/09/2020"}, {"Bolt", "Nut", "12/31/2024"}});
    onProgramThread([&] {
        BindQueue(1, rows);
        DisplayControls();
    });
    auto* list = widgetAs<QTableView>(1);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() == 2; }));
    const double unit = shown().model().unitX();
    // The date column counts as whole when, in both rows, its cell is at least as wide as the
    // delegate's size hint and ends inside the viewport, and the list has no horizontal scroll
    // range.
    auto lastColumnWhole = [&] {
        for (int row = 0; row < 2; ++row) {
            const QModelIndex date = list->model()->index(row, 2);
            QStyleOptionViewItem option;
            option.font = list->font();
            if (list->visualRect(date).width() < list->itemDelegate()->sizeHint(option, date).width() ||
                list->visualRect(date).right() >= list->viewport()->width()) {
                return false;
            }
        }
        return list->horizontalScrollBar()->maximum() == 0;
    };
    EXPECT_TRUE(waitFor(lastColumnWhole)) << "the date is cut or the list scrolls sideways";
    // The designed widths of 100 and 50 units shrink in their 2:1 ratio; a 2-pixel tolerance
    // allows for rounding.
    EXPECT_LT(list->columnWidth(0), int(100 * unit));
    EXPECT_NEAR(list->columnWidth(0), 2 * list->columnWidth(1), 2) << "they gave room in proportion";
    // Width still reports the list's own 120 units, not the total of its columns.
    EXPECT_EQ(property(1, Prop::Width), "120");

    // A click on the date's header reaches the program where it designed the date column.
    QHeaderView* header = list->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 4, header->height() / 2));
    ASSERT_TRUE(waitFor([&] { return clickedX.load() >= 0; })) << "the program saw no mouse-up";
    // The date column is designed to start after 100 + 50 = 150 units and end at 200, so a click 4
    // pixels into its header must map into [150, 200) even though the column is drawn narrower.
    EXPECT_GE(clickedX.load(), 150);
    EXPECT_LT(clickedX.load(), 200);

    // Made wide enough, the list shows the designed widths again, and narrow again, the date whole.
    onProgramThread([] { SetProperty(1, Prop::Width, 250); });
    EXPECT_TRUE(waitFor(
        [&] { return list->columnWidth(0) == int(100 * unit) && list->columnWidth(1) == int(50 * unit); }, 3000))
        << list->columnWidth(0) << " " << list->columnWidth(1);
    onProgramThread([] { SetProperty(1, Prop::Width, 120); });
    EXPECT_TRUE(waitFor(lastColumnWhole)) << "the date is cut or the list scrolls sideways";
}

// Keys typed in a list come back as AlertKey events with a key code and the typed text. This
// covers a shifted digit, a non-Latin letter and input-method text.
TEST_F(ListFixture, WhatIsTypedInAListReachesTheProgramWithItsKeyWhateverTheAlphabet)
{
    start(listForm);
    auto* list = widgetAs<QTableView>(1);
    onProgramThread([] { SelectControl(1); });
    ASSERT_TRUE(waitFor([&] { return list->hasFocus(); }));

    QTest::keyClick(list, Qt::Key_Exclam, Qt::ShiftModifier);
    // Shift+1 is one of the form's alerts, and it is expected as Shift|Digit1 with the text "!".
    EXPECT_TRUE(waitForEvent({Event::AlertKey, 1, Key::Shift | Key::Digit1, "!"}));
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
    QApplication::sendEvent(list, &umlaut);
    EXPECT_TRUE(waitForEvent({Event::AlertKey, 1, Key::Character, "ü"}));
    // An input method's committed text.
    QInputMethodQueryEvent enabled(Qt::ImEnabled);
    QApplication::sendEvent(list, &enabled);
    EXPECT_TRUE(enabled.value(Qt::ImEnabled).toBool());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("日本"));
    QApplication::sendEvent(list, &commit);
    EXPECT_TRUE(waitForEvent({Event::AlertKey, 1, Key::Character, "日本"}));
}

// Combo 2 and drop list 3 each take two rows from their bound queues. Typing into the combo
// reaches ScreenText, and a Down key in either box produces Accepted with the model updated.
TEST_F(ListFixture, ComboAndDropListOfferTheirRowsAndAcceptAChoice)
{
    start(listForm);
    RowQueue& names = rowQueue({{"alice"}, {"bob"}});
    RowQueue& drives = rowQueue({{"C"}, {"D"}});
    onProgramThread([&] {
        BindQueue(2, names);
        BindQueue(3, drives);
        DisplayControls();
    });
    auto* combo = widgetAs<QComboBox>(2);
    auto* drop = widgetAs<QComboBox>(3);
    ASSERT_TRUE(combo && drop);
    ASSERT_TRUE(waitFor([&] { return combo->count() == 2 && drop->count() == 2; }));
    EXPECT_TRUE(combo->isEditable());
    EXPECT_FALSE(drop->isEditable());

    QTest::keyClicks(combo->lineEdit(), "carol");
    EXPECT_TRUE(waitFor([&] { return property(2, Prop::ScreenText) == "carol"; }));
    // Resetting to index 0 makes the following Down land on "bob", whatever the typed "carol" did
    // to the current index.
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(waitForEvent({Event::Accepted, 2}));
    EXPECT_EQ(property(2, Prop::ScreenText), "bob");

    QTest::keyClick(drop, Qt::Key_Down);
    EXPECT_TRUE(waitForEvent({Event::Accepted, 3}));
    // Selected reads "1", the first row in the runtime's counting from 1.
    EXPECT_EQ(property(3, Prop::Selected), "1");
}

namespace {

// A single-column list whose rows carry extra fields; the test expects these fields to be neither
// shown nor counted as columns.
const char* const folderForm = R"({"name": "folders", "form": "plain", "caption": "Folders", "size": [220, 120],
  "controls": [{"number": 1, "type": "list", "format": "126L(2)IT@s126@", "at": [4, 4, 200, 100]}]})";

} // namespace

// Each row holds its text, an icon number and a tree level. Icons 1 and 2 come from the IconList,
// and icon 0 shows none. Deeper rows are indented without drawing in the indent, and mouse
// properties report the row, the field and the zone under the pointer.
TEST_F(ListFixture, ListCellsShowTheirIconsAndTreeLevelsAndTheListTellsWhereTheMouseIs)
{
    start(folderForm);
    RowQueue& rows = rowQueue({{"/", "1", "0"}, {"home", "2", "1"}, {"ann", "0", "2"}});
    onProgramThread([&] {
        SetProperty(1, Prop::IconList, 1, QStringLiteral("~SMCLOSE.ICO"));
        SetProperty(1, Prop::IconList, 2, QStringLiteral("~SMOPEN.ICO"));
        BindQueue(1, rows);
        DisplayControls();
    });
    auto* list = widgetAs<QTableView>(1);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() == 3; }));
    EXPECT_FALSE(cellData(list, 0, 0, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(cellData(list, 1, 0, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(cellData(list, 2, 0, Qt::DecorationRole).value<QIcon>().isNull()) << "icon number 0 shows none";
    EXPECT_EQ(cellData(list, 1, 0), "home") << "the icon and level fields are no columns";
    EXPECT_EQ(list->model()->columnCount(), 1);
    // Nothing of the third row (two levels deep) is drawn in its indent as well.
    const QRect third = list->visualRect(list->model()->index(2, 0));
    const QImage drawn = list->viewport()->grab().toImage();
    bool blankIndent = true;
    // Compares the first 19 pixels right of the third row's left edge, over the cell's full
    // height, against the cell's top-left pixel; any difference means something was drawn in the
    // indent.
    for (int x = third.left() + 1; x < third.left() + 20; ++x) {
        for (int y = third.top() + 1; y < third.bottom(); ++y) {
            blankIndent = blankIndent && drawn.pixel(x, y) == drawn.pixel(third.left() + 1, third.top() + 1);
        }
    }
    EXPECT_TRUE(blankIndent);
    // Clearing icon 1 with an empty string removes it from row 0, so the list follows later
    // changes to its icon list.
    onProgramThread([] { SetProperty(1, Prop::IconList, 1, QString()); });
    EXPECT_TRUE(waitFor([&] { return cellData(list, 0, 0, Qt::DecorationRole).value<QIcon>().isNull(); }))
        << "the icon list changed";
    // Deeper rows start further right.
    const QModelIndex top = list->model()->index(0, 0), deep = list->model()->index(2, 0);
    // A row two levels deep is expected to need a wider cell than the top row, because of its
    // indent.
    EXPECT_GT(list->itemDelegate()->sizeHint(QStyleOptionViewItem(), deep).width(),
              list->itemDelegate()->sizeHint(QStyleOptionViewItem(), top).width());

    // Over the text of the second row, then beside it, far right in its cell.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    const QPoint onText(second.left() + 50, second.center().y());
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_TRUE(waitForEvent({Event::MouseDown, 1}));
    // The model keeps the pointer in the client's coordinates, mapped from the viewport, so later
    // events can report where the pointer was.
    EXPECT_EQ(shown().model().pointer(), list->viewport()->mapTo(shown().client(), onText))
        << "later events carry where the pointer was";
    // Over the second row's text, the expected values are row "2", field "1" and zone "0".
    EXPECT_EQ(property(1, Prop::MouseDownRow), "2");
    EXPECT_EQ(property(1, Prop::MouseDownField), "1");
    EXPECT_EQ(property(1, Prop::MouseDownZone), "0");
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(second.right() - 4, second.center().y()));
    EXPECT_TRUE(waitForEvent({Event::MouseUp, 1}));
    EXPECT_EQ(property(1, Prop::MouseUpField), "1");
    // The zone is read again after the release: it follows the latest pointer position, "1" beside
    // the text, not only the press.
    EXPECT_EQ(property(1, Prop::MouseDownZone), "1");
    // Below the last row.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, list->viewport()->height() - 2),
                     list->viewport()->mapToGlobal(QPointF(10, list->viewport()->height() - 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move at once, so the properties are read without waiting. Below the
    // last row they give row "0" and zone "3", even though no button was pressed.
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(property(1, Prop::MouseDownRow), "0");
    EXPECT_EQ(property(1, Prop::MouseDownZone), "3");
}
