// What a screen reader is told about the program's windows: every control's name from its prompt or
// label, boxes as dialogs, masked entries as password text.

#include "platform/framework/datepicker.h"
#include "platform/host/resourcefolder.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/daynumber.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/viewwindow.h"
#include "rowqueue.h"
#include "viewfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <vector>

namespace {

QString shippedWindow(const QString& name)
{
    QFile file(programResourceFolder() + QStringLiteral("/windows/") + name + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

class Accessibility : public ViewFixture
{
protected:
    QAccessibleInterface* accessible(int control) const
    {
        QWidget* w = widget(control);
        return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    }
    QString nameOf(int control) const
    {
        QAccessibleInterface* a = accessible(control);
        return a ? a->text(QAccessible::Name) : QStringLiteral("<none>");
    }
    // The program's loop shows a bound queue until TearDown ends it: the queues outlive the test's body.
    RowQueue& rowQueue(std::vector<QStringList> rows)
    {
        m_queues.push_back(std::make_unique<RowQueue>(std::move(rows)));
        return *m_queues.back();
    }

private:
    std::vector<std::unique_ptr<RowQueue>> m_queues;
};

} // namespace

TEST_F(Accessibility, TheFormsControlsAreNamedByTheirPromptsAndLabels)
{
    start(shippedWindow(QStringLiteral("UpdatePassword")));
    const std::map<int, QString> names = {
        {4, "Company"},
        {8, "Date"},
        {12, "User Name"},
        {13, "Password / Reg. #"},
        {16, "Date: ..."},
        {17, "User Name: Copy to Windows clipboard"},
        {19, "Password / Reg. #: Copy to Windows clipboard"},
        {18, "User Name: Paste from Windows Clipboard"},
        {23, "Contact"},
        {24, "Notes"},
        {25, "OK"},
    };
    for (const auto& [control, name] : names) {
        EXPECT_EQ(nameOf(control), name) << "control " << control;
    }
    // Typing into a box, the focus is in its text: that is named as the box is.
    for (int box : {12, 13}) {
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(widgetAs<QComboBox>(box)->lineEdit());
        EXPECT_EQ(text->text(QAccessible::Name), nameOf(box)) << "control " << box;
    }
}

TEST_F(Accessibility, TheCheckNamesItsEntryByThePromptAfterItAndMasksItAsPasswordText)
{
    start(shippedWindow(QStringLiteral("checkpassword")));
    EXPECT_EQ(nameOf(1), "Enter Password");
    EXPECT_EQ(accessible(1)->role(), QAccessible::EditableText);
    EXPECT_FALSE(accessible(1)->state().passwordEdit);
    onProgramThread([] { SetProperty(1, Prop::Password, QStringLiteral("1")); });
    ASSERT_TRUE(waitFor([&] { return widgetAs<QLineEdit>(1)->echoMode() == QLineEdit::Password; }));
    EXPECT_TRUE(accessible(1)->state().passwordEdit);
}

TEST_F(Accessibility, AModalWindowIsADialog)
{
    start(shippedWindow(QStringLiteral("checkpassword")));
    QWidget* window = widget(1)->window();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Dialog);
    EXPECT_EQ(a->text(QAccessible::Name), window->windowTitle());
}

// A window shown without a caption (the set-up opened from the menu) is still named for a screen reader,
// by the caption it was designed with; its title bar stays empty, and a caption given later names it.
TEST_F(Accessibility, AWindowWithoutACaptionIsNamedByItsDesignedCaption)
{
    start(shippedWindow(QStringLiteral("setpass")));
    QWidget* top = shown().topWidget();
    onProgramThread([] { SetProperty(0, Prop::Text, QString()); });
    ASSERT_TRUE(waitFor([&] { return top->windowTitle().isEmpty(); }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(top)->text(QAccessible::Name), "Update the Config File");
    onProgramThread([] { SetProperty(0, Prop::Text, QStringLiteral("View Record")); });
    ASSERT_TRUE(waitFor([&] { return top->windowTitle() == "View Record"; }));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(top)->text(QAccessible::Name), "View Record");
}

// A message box is read as an alert with its title, and is wide enough for its whole title.
TEST_F(Accessibility, AMessageBoxIsAnAlertWithItsWholeTitle)
{
    start(shippedWindow(QStringLiteral("checkpassword")));
    const int done =
        postToProgram([] { ShowMessage("Wrong password", "Password Error", MessageIcon::Hand, MessageButton::Ok, 0); });
    ViewWindow* box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        box = m_view.windowWithCaption("Password Error");
        return box && box->topWidget()->isVisible();
    })) << "no message box";
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box->topWidget());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::AlertMessage);
    EXPECT_EQ(a->text(QAccessible::Name), "Password Error");
    // Room for the title in a bold title font beside a window manager's three title buttons.
    QFont title = box->topWidget()->font();
    title.setBold(true);
    EXPECT_GE(box->topWidget()->width(), QFontMetrics(title).horizontalAdvance("Password Error") + 3 * 24);
    for (int control : box->model().controls()) {
        if (auto* button = qobject_cast<QPushButton*>(box->controlWidget(control))) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    EXPECT_TRUE(waitFor([&] { return requestsDone(done); }));
}

// The browse's list is named by the locator's prompt above it, and the text typed into the locator
// can be read: a read-only text named by that prompt, which says what it shows and when it changes.
TEST_F(Accessibility, TheBrowsesListIsNamedByFindCompanyAndTheLocatorSaysWhatWasTyped)
{
    start(shippedWindow(QStringLiteral("BrowsePassword")));
    EXPECT_EQ(nameOf(2), "Find Company");
    EXPECT_EQ(accessible(2)->role(), QAccessible::Table);
    QAccessibleInterface* locator = accessible(7);
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->role(), QAccessible::EditableText);
    EXPECT_TRUE(locator->state().readOnly);
    EXPECT_EQ(locator->text(QAccessible::Name), "Find Company");
    ASSERT_NE(locator->textInterface(), nullptr) << "the locator's text cannot be read";
    onProgramThread([] { SetProperty(7, Prop::ScreenText, QStringLiteral("acm")); });
    ASSERT_TRUE(waitFor([&] { return locator->textInterface()->characterCount() == 3; }));
    EXPECT_EQ(locator->textInterface()->text(0, 3), "acm");
    EXPECT_EQ(locator->text(QAccessible::Value), "acm");
    EXPECT_EQ(locator->text(QAccessible::Name), "Find Company");
    // The caption itself stays a label.
    EXPECT_EQ(accessible(1)->role(), QAccessible::StaticText);
}

namespace {

// Every object a screen reader meets under a window, with its depth.
void collect(QAccessibleInterface* a, std::vector<QAccessibleInterface*>& into)
{
    into.push_back(a);
    for (int i = 0; i < a->childCount(); ++i) {
        if (QAccessibleInterface* child = a->child(i)) {
            collect(child, into);
        }
    }
}

} // namespace

// A button's picture, the hot spot of a link and the focus ring only decorate: they are not in the
// tree, and nothing in it is named by a file's path.
TEST_F(Accessibility, PicturesBehindButtonsAndHotSpotsAreNotInTheTree)
{
    start(shippedWindow(QStringLiteral("backup")));
    onProgramThread([] {
        for (int button : {3, 4, 5, 7}) {
            CreateControl(button + 1000, ImageControl);
            SetProperty(button + 1000, Prop::Text, QStringLiteral("styles/myblue/button.png"));
        }
        CreateControl(20, RegionControl);
    });
    ASSERT_TRUE(waitFor([&] { return widget(1007) && widget(20); }));
    widget(2)->setFocus();
    std::vector<QAccessibleInterface*> all;
    collect(QAccessible::queryAccessibleInterface(widget(1)->window()), all);
    for (QAccessibleInterface* a : all) {
        EXPECT_NE(a->role(), QAccessible::Graphic) << a->text(QAccessible::Name).toStdString();
        EXPECT_FALSE(a->text(QAccessible::Name).contains(".png")) << a->text(QAccessible::Name).toStdString();
        EXPECT_FALSE(a->role() == QAccessible::Client && a->childCount() == 0 && a->object() != widget(1)->window())
            << "an empty filler: " << a->object()->metaObject()->className();
    }
    for (int control : {1, 2, 3, 4, 5, 6, 7}) {
        EXPECT_TRUE(std::find(all.begin(), all.end(), accessible(control)) != all.end()) << "control " << control;
    }
    EXPECT_EQ(nameOf(2), "Copy the password.tps data file to");
    // The result line has no caption on the screen, yet a name: it is found before it says anything.
    EXPECT_EQ(nameOf(6), "Result");
    onProgramThread([] { SetProperty(6, Prop::ScreenText, QStringLiteral("Path not found")); });
    EXPECT_TRUE(waitFor([&] { return accessible(6)->text(QAccessible::Value) == "Path not found"; }));
    EXPECT_EQ(nameOf(6), "Result");
}

// Every text a screen reader meets in the font chooser has a name of its own: none is unnamed, and no
// two share one (the caption "Current Font and Size" stands before two of them).
TEST_F(Accessibility, EveryTextOfTheFontChooserHasANameOfItsOwn)
{
    start(shippedWindow(QStringLiteral("changefont")));
    std::vector<QAccessibleInterface*> all;
    collect(QAccessible::queryAccessibleInterface(shown().topWidget()), all);
    std::map<QString, int> named;
    for (QAccessibleInterface* a : all) {
        const QAccessible::Role role = a->role();
        if (role != QAccessible::StaticText && role != QAccessible::EditableText) {
            continue;
        }
        const QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << "an unnamed text: " << a->object()->property("runtimeControl").toInt();
        EXPECT_EQ(++named[name], 1) << "two texts named " << name.toStdString();
    }
    EXPECT_EQ(nameOf(16), "Current Font");
    EXPECT_EQ(nameOf(17), "Current Size");
}

// The About window's addresses are links: read as links, reached by Tab, and opened by Enter or a
// screen reader's press as a click on them opens them.
TEST_F(Accessibility, TheAboutWindowsAddressesAreLinksTheKeyboardOpens)
{
    start(shippedWindow(QStringLiteral("About")));
    activate(shown().topWidget());
    onProgramThread([] {
        // As the program's links make them: a region over each address.
        for (const int address : {5, 7}) {
            CreateControl(address + 2800, RegionControl);
            SetControlPosition(address + 2800, GetProperty(address, Prop::Xpos).toInt(),
                               GetProperty(address, Prop::Ypos).toInt(), GetProperty(address, Prop::Width).toInt(),
                               GetProperty(address, Prop::Height).toInt());
            SetProperty(address, Prop::LinkRegion, address + 2800);
        }
    });
    ASSERT_TRUE(waitFor([&] { return widget(2807) && accessible(7)->role() == QAccessible::Link; }));
    for (const int address : {5, 7}) {
        QAccessibleInterface* link = accessible(address);
        EXPECT_EQ(link->role(), QAccessible::Link);
        EXPECT_EQ(link->text(QAccessible::Name), property(address, Prop::Text));
        EXPECT_TRUE(link->state().focusable);
        EXPECT_TRUE(link->actionInterface() &&
                    link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    widget(8)->setFocus();
    ASSERT_TRUE(waitFor([&] { return widget(8)->hasFocus(); }));
    QTest::keyClick(widget(8), Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return widget(5)->hasFocus(); })) << "Tab passes the link by";
    QTest::keyClick(widget(5), Qt::Key_Return);
    EXPECT_TRUE(waitForEvent({Event::Accepted, 2805}));
    accessible(7)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(waitForEvent({Event::Accepted, 2807}));
    const std::vector<SeenEvent> seen = events();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const SeenEvent& e) { return e.event == Event::Accepted; }), 2)
        << "Enter also pressed the window's OK";
}

// A list is read as its columns' headers and its cells: no empty row headers, no unnamed corner.
TEST_F(Accessibility, AListIsReadAsItsHeadersAndCellsAlone)
{
    start(shippedWindow(QStringLiteral("BrowsePassword")));
    RowQueue& rows = rowQueue({{"Acme", "Anvil", "01/09/2020"}, {"Bolt", "Nut", "12/31/2024"}});
    onProgramThread([&] {
        BindQueue(2, rows);
        DisplayControls();
    });
    QAccessibleInterface* list = accessible(2);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->tableInterface() && list->tableInterface()->rowCount() == 2; }));
    const int columns = list->tableInterface()->columnCount();
    ASSERT_GT(columns, 0);
    EXPECT_EQ(list->childCount(), columns * 3) << "a header row and two rows of cells";
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_NE(child->role(), QAccessible::RowHeader) << i;
        EXPECT_FALSE(child->text(QAccessible::Name).isEmpty() && child->role() != QAccessible::Cell)
            << "an unnamed " << child->role() << " at " << i;
        EXPECT_EQ(list->indexOfChild(child), i);
    }
    EXPECT_EQ(list->child(0)->role(), QAccessible::ColumnHeader);
    QAccessibleInterface* cell = list->tableInterface()->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "Bolt");
    EXPECT_EQ(list->child(columns * 2), cell) << "the cells follow the header row";
    EXPECT_TRUE(cell->tableCellInterface()->rowHeaderCells().isEmpty());
}

// A drop list is named by what it is for, its value is the entry shown: the picker's drives.
TEST_F(Accessibility, ADropListIsNamedByItsPurposeNotByItsValue)
{
    start(shippedWindow(QStringLiteral("SelectDirectory")));
    RowQueue& drives = rowQueue({{"/", "1"}, {"/media/usb", "2"}});
    onProgramThread([&] {
        BindQueue(5, drives);
        SetProperty(5, Prop::Selected, 1LL);
        DisplayControls();
    });
    auto* drop = widgetAs<QComboBox>(5);
    ASSERT_NE(drop, nullptr);
    ASSERT_TRUE(waitFor([&] { return drop->count() == 2 && drop->currentText() == "/"; }));
    EXPECT_EQ(nameOf(5), "Select drive");
    EXPECT_EQ(accessible(5)->role(), QAccessible::ComboBox);
    EXPECT_EQ(accessible(5)->text(QAccessible::Value), "/");
    ASSERT_GE(accessible(5)->childCount(), 1);
    EXPECT_EQ(accessible(5)->child(0)->text(QAccessible::Name), "Select drive") << "the rows it drops down";
    // The folder chosen so far is named by what it is, not by the path it shows.
    onProgramThread([] { SetProperty(1, Prop::ScreenText, QStringLiteral("/")); });
    EXPECT_EQ(nameOf(1), "Selected Folder");
}

// The choosers' radios are radio buttons. A group is one Tab stop, its chosen radio (the first while
// none is), and the arrows move within it in reading order, choosing as they go, round from the last
// to the first.
TEST_F(Accessibility, ARadioGroupIsOneTabStopAndTheArrowsChooseWithinIt)
{
    start(shippedWindow(QStringLiteral("changefont")));
    activate(shown().topWidget());
    for (int radio = 2; radio <= 12; radio += radio == 6 ? 2 : 1) {
        EXPECT_EQ(accessible(radio)->role(), QAccessible::RadioButton) << "control " << radio;
    }
    onProgramThread([] { SetProperty(7, Prop::Selected, 10LL); }); // size 10 chosen, no typeface
    ASSERT_TRUE(waitFor([&] { return accessible(10)->state().checked; }));
    EXPECT_TRUE(accessible(10)->state().checkable);
    EXPECT_FALSE(accessible(9)->state().checked);

    widget(2)->setFocus();
    ASSERT_TRUE(waitFor([&] { return widget(2)->hasFocus(); }));
    QTest::keyClick(widget(2), Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return widget(10)->hasFocus(); })) << "Tab goes to the other group's chosen radio";
    QTest::keyClick(widget(10), Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return widget(18)->hasFocus(); })) << "and from there on to OK";
    QTest::keyClick(widget(18), Qt::Key_Backtab);
    EXPECT_TRUE(waitFor([&] { return widget(10)->hasFocus(); }));
    QTest::keyClick(widget(10), Qt::Key_Backtab);
    EXPECT_TRUE(waitFor([&] { return widget(2)->hasFocus(); })) << "a group without a choice: its first radio";

    QTest::keyClick(widget(2), Qt::Key_Down);
    EXPECT_TRUE(waitFor([&] { return widget(3)->hasFocus() && property(1, Prop::Selected) == "3"; }));
    QTest::keyClick(widget(3), Qt::Key_Up);
    QTest::keyClick(widget(2), Qt::Key_Up);
    EXPECT_TRUE(waitFor([&] {
        return widget(6)->hasFocus() && accessible(6)->state().checked && !accessible(2)->state().checked;
    })) << "Up from the first goes round to the last";
    EXPECT_EQ(property(1, Prop::Selected), "6");
    EXPECT_EQ(property(7, Prop::Selected), "10") << "the other group keeps its choice";
    QTest::keyClick(widget(6), Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return widget(10)->hasFocus(); }));
    QTest::keyClick(widget(10), Qt::Key_Backtab);
    EXPECT_TRUE(waitFor([&] { return widget(6)->hasFocus(); })) << "the group's stop is its new choice";
}

// Two columns are read down the left one first: My Blue, Earth, Air, then Blue Velvet, Classic Wood,
// Smooth Wood.
TEST_F(Accessibility, TheArrowsReadARadioGroupOfTwoColumnsDownEachColumn)
{
    start(shippedWindow(QStringLiteral("mychoosestyle")));
    activate(shown().topWidget());
    onProgramThread([] { SetProperty(3, Prop::Selected, 4LL); });
    ASSERT_TRUE(waitFor([&] { return accessible(4)->state().checked; }));
    widget(4)->setFocus();
    ASSERT_TRUE(waitFor([&] { return widget(4)->hasFocus(); }));
    std::vector<int> visited;
    for (int step = 0; step < 6; ++step) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_Down);
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != focused; }));
        visited.push_back(QApplication::focusWidget()->property("runtimeControl").toInt());
    }
    EXPECT_EQ(visited, (std::vector<int>{6, 8, 9, 5, 7, 4}));
    EXPECT_TRUE(waitFor([&] { return property(3, Prop::Selected) == "4"; }));
}

// The calendar's buttons say what they do: the arrows are the previous and next month, not the month
// shown beside them, and each day button tells its whole date.
TEST_F(Accessibility, TheCalendarsButtonsSayWhatTheyDo)
{
    start(shippedWindow(QStringLiteral("checkpassword")));
    const int done = postToProgram([] {
        DatePicker picker;
        picker.Ask(QStringLiteral("Choose a date"), DayNumberFromDate(QDate(2021, 3, 12)));
    });
    ViewWindow* calendar = nullptr;
    ASSERT_TRUE(waitFor([&] {
        calendar = m_view.windowWithCaption("Choose a date");
        return calendar && calendar->topWidget()->isVisible();
    })) << "no calendar";
    auto nameOfControl = [&](int control) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(calendar->controlWidget(control));
        return a ? a->text(QAccessible::Name) : QString();
    };
    auto descriptionOf = [&](int control) {
        return QAccessible::queryAccessibleInterface(calendar->controlWidget(control))->text(QAccessible::Description);
    };
    // March 2021 begins on a Monday, the second cell of a week from Sunday. The month shows once the
    // window has taken in what the calendar set.
    EXPECT_TRUE(waitFor([&] { return descriptionOf(DatePicker::FirstDayControl + 12) == "Friday, March 12, 2021"; }))
        << descriptionOf(DatePicker::FirstDayControl + 12).toStdString();
    EXPECT_EQ(nameOfControl(DatePicker::FirstDayControl + 12), "12");
    EXPECT_EQ(nameOfControl(DatePicker::PreviousControl), "Previous month");
    EXPECT_EQ(nameOfControl(DatePicker::NextControl), "Next month");
    QTest::mouseClick(calendar->controlWidget(DatePicker::CancelControl), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return requestsDone(done); }));
}

// Everything in the frame's toolbar has a name, the toolkit's own button for the items that do not fit
// included.
TEST_F(Accessibility, EverythingInTheToolbarHasAName)
{
    start(R"({"name": "bare", "form": "frame", "caption": "Frame", "size": [300, 160],
      "controls": [
        {"number": -1, "type": "toolbar", "at": [0, 0, 300, 18], "controls": [
          {"number": -2, "type": "button", "text": "Make PW", "at": [4, 2, 44, 14]},
          {"number": -3, "type": "button", "icon": "Exitx.ico", "tip": "Exit", "at": [50, 2, 18, 14]}]}
      ]})");
    QToolBar* toolbar = nullptr;
    ASSERT_TRUE(waitFor([&] { return (toolbar = shown().topWidget()->findChild<QToolBar*>()) != nullptr; }));
    std::vector<QAccessibleInterface*> all;
    collect(QAccessible::queryAccessibleInterface(toolbar), all);
    ASSERT_GE(all.size(), 3u);
    for (QAccessibleInterface* a : all) {
        if (a->role() == QAccessible::Separator) {
            continue;
        }
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
            << "role " << a->role() << ", " << a->object()->metaObject()->className();
    }
}

// A screen reader says which group a radio belongs to: the radios lie in their option's group.
TEST_F(Accessibility, RadiosLieInTheGroupOfTheirOption)
{
    start(shippedWindow(QStringLiteral("changefont")));
    QAccessibleInterface* sizes = accessible(7);
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->role(), QAccessible::Grouping);
    EXPECT_EQ(sizes->text(QAccessible::Name), "Font Size");
    std::vector<QAccessibleInterface*> inGroup;
    for (int i = 0; i < sizes->childCount(); ++i) {
        inGroup.push_back(sizes->child(i));
    }
    EXPECT_EQ(inGroup, (std::vector<QAccessibleInterface*>{accessible(8), accessible(9), accessible(10), accessible(11),
                                                           accessible(12)}));
    for (int radio = 8; radio <= 12; ++radio) {
        EXPECT_EQ(accessible(radio)->parent(), sizes) << "control " << radio;
        EXPECT_EQ(sizes->indexOfChild(accessible(radio)), radio - 8);
    }
    QAccessibleInterface* client = accessible(7)->parent();
    ASSERT_NE(client, nullptr);
    for (int i = 0; i < client->childCount(); ++i) {
        EXPECT_NE(client->child(i)->role(), QAccessible::RadioButton) << "a radio outside its group";
    }
}

// The windows' remaining controls without a text of their own: the directory picker's lists by their
// tips (not by the drive shown), its drive picture is left out, and a progress bar is named by its
// window.
TEST_F(Accessibility, ListsPicturesAndProgressBarsWithoutTextsAreNamedOrLeftOut)
{
    start(shippedWindow(QStringLiteral("SelectDirectory")));
    onProgramThread([] { SetProperty(5, Prop::Text, QStringLiteral("/")); });
    EXPECT_EQ(nameOf(2), "Folders");
    EXPECT_TRUE(waitFor([&] { return nameOf(5) == "Select drive"; })) << nameOf(5).toStdString();
    std::vector<QAccessibleInterface*> all;
    collect(QAccessible::queryAccessibleInterface(widget(1)->window()), all);
    EXPECT_TRUE(std::find(all.begin(), all.end(), accessible(3)) == all.end()) << "the drive's picture";
}

TEST_F(Accessibility, AProgressBarIsNamedByItsWindow)
{
    start(shippedWindow(QStringLiteral("ReportProgress")));
    EXPECT_EQ(nameOf(1), "Progress");
}
