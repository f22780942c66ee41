/*
 * These tests drive the password update form through a VirtualUser started with seed records,
 * reaching the form from the browse window by Insert or Change. Each test types into fields,
 * presses buttons and answers the "Save Record" question where one comes. It then reopens the form
 * or reads state directly to check what was saved. One helper counts rows of the data file's
 * "_reserved" table, and the print test swaps the global print procedure pointer and restores it
 * afterwards. Every test ends with closeAll so the next one starts from a closed program.
 */
#include "browsetestsupport.h"
#include "data/programglobals.h"
#include "data/threadfiles.h"
#include "platform/filedriver/datafile.h"
#include "platform/filedriver/sqlstatement.h"
#include "platform/framework/datepicker.h"
#include "platform/runtime/clipboard.h"
#include "windows/updatepassword_ui.h"

#include <QDir>

namespace {

namespace ui = UpdatePassword_ui;
namespace browseUi = BrowsePassword_ui;

// open() waits for one of these captions: the Add caption after Insert, the Change caption after
// Change.
const QString Adding = QStringLiteral("Adding a Password Record");
const QString Changing = QStringLiteral("Changing a Password Record");

class FormTest : public BrowseProgramTest
{
protected:
    // Opens the form on the browse's highlighted row (or a new entry).
    VirtualWindow open(VirtualUser& user, int request, int row = 1)
    {
        VirtualWindow browse = user.window(BrowseCaption);
        // Request 1 presses Insert and ignores `row`. Any other value selects `row` in the browse
        // and presses Change, so open(user, 2) edits row 1.
        if (request == 1) {
            browse.press(browseUi::INSERT_2);
            return user.window(Adding);
        }
        browse.selectRow(browseUi::BROWSE_1, row);
        browse.press(browseUi::CHANGE_2);
        return user.window(Changing);
    }

    // Takes the first column of each row the combo lists, which are its drop-down entries in their
    // shown order.
    static QStringList choices(const VirtualWindow& form, int combo)
    {
        QStringList texts;
        for (const QStringList& row : form.rows(combo)) {
            texts << row.value(0);
        }
        return texts;
    }
};

TEST_F(FormTest, UserNamesAndPasswordsAreRememberedOnceAndOfferedSorted)
{
    // The seeded record's "zed" and "pw1" are absent from the expected lists below, so those lists
    // hold only values saved through forms.
    VirtualUser user = start({{"Acme", "", "zed", "pw1"}});
    // Blank, repeated and trailing-blank values: each distinct value is kept once.
    const QStringList typed = {"bob", "", "bob  ", "", "alice"};
    // Each value goes through its own Add form and OK, giving five saves of three distinct values.
    for (const QString& name : typed) {
        VirtualWindow form = open(user, 1);
        form.type(ui::PAS_COMPANY, "X");
        form.type(ui::PAS_USERNAME, name);
        form.type(ui::PAS_PASSWORDREG, name);
        form.press(ui::OK);
    }
    VirtualWindow form = open(user, 1);
    // Two blanks give one "", "bob  " merges with "bob" once trailing blanks are dropped, and
    // sorting puts "" before "alice" and "bob".
    EXPECT_EQ(choices(form, ui::PAS_USERNAME), QStringList({"", "alice", "bob"}));
    EXPECT_EQ(choices(form, ui::PAS_PASSWORDREG), QStringList({"", "alice", "bob"}));
    form.press(ui::CANCEL);
    closeAll(user);
}

// "Yes" in the "Save Record" question saves as OK does, the remembered values included.
TEST_F(FormTest, YesInSaveRecordRemembersTheUserNameAndPasswordAsOkDoes)
{
    VirtualUser user = start({{"Acme", "", "zed", "pw1"}});
    // Request 1 adds a record and request 2 changes row 1, so both the insert and change paths
    // must remember the values.
    for (const int request : {1, 2}) {
        const QString name = request == 1 ? QStringLiteral("new user") : QStringLiteral("changed user");
        const QString password = request == 1 ? QStringLiteral("new pw") : QStringLiteral("changed pw");
        VirtualWindow form = open(user, request);
        form.type(ui::PAS_COMPANY, "Acme");
        form.type(ui::PAS_USERNAME, name);
        form.type(ui::PAS_PASSWORDREG, password);
        // Cancel after typing raises the "Save Record" question; answering Yes must close the form
        // as OK would.
        form.press(ui::CANCEL);
        user.answer("Save Record", MessageButtonText(MessageButton::Yes));
        EXPECT_FALSE(form.isOpen());

        // A fresh Add form shows the remembered lists; it is cancelled without typing and without
        // any Save Record answer.
        VirtualWindow next = open(user, 1);
        EXPECT_TRUE(choices(next, ui::PAS_USERNAME).contains(name)) << name.toStdString();
        EXPECT_TRUE(choices(next, ui::PAS_PASSWORDREG).contains(password)) << password.toStdString();
        next.press(ui::CANCEL);
    }
    closeAll(user);
}

// The records Add forms have reserved and not completed yet, as the data file lists them.
qint64 reservedRecords()
{
    // Opens the file in the current directory with OwnerPassword. A failed open records a test
    // failure but still runs the query, and a query with no row returns 0.
    DataFile file;
    EXPECT_TRUE(file.open(QDir::current().filePath("passwrd.tps"), OwnerPassword, {}));
    SqlStatement count(file.handle(), QStringLiteral("SELECT count(*) FROM \"_reserved\""));
    return count.step() ? count.number(0) : 0;
}

// The record an Add form reserves is marked so until OK completes it or Cancel releases it, so that
// a program killed meanwhile leaves no blank entry (the driver removes it at the next open).
TEST_F(FormTest, TheRecordOfAnOpenAddFormIsMarkedReservedUntilOkOrCancel)
{
    VirtualUser user = start({{"Acme", "", "zed", "pw1"}});
    // OK completes the reservation; Cancel after typing asks Save Record, and No releases it
    // instead of saving, so both paths must leave zero reservations.
    for (const int button : {ui::OK, ui::CANCEL}) {
        VirtualWindow form = open(user, 1);
        // Exactly one reservation exists while the Add form is open, before anything is typed.
        EXPECT_EQ(reservedRecords(), 1);
        form.type(ui::PAS_COMPANY, "Beta");
        form.press(button);
        if (button == ui::CANCEL) {
            user.answer("Save Record", MessageButtonText(MessageButton::No));
        }
        EXPECT_FALSE(form.isOpen());
        EXPECT_EQ(reservedRecords(), 0);
    }
    closeAll(user);
}

TEST_F(FormTest, PasteCutsAt40CharactersShowsAtOnceAndIsSaved)
{
    VirtualUser user = start({{"Acme"}});
    // 45 characters on the clipboard, so the expected 40 shows the last 5 are dropped.
    SetClipboardFromDesktop(QString(45, u'p'));
    VirtualWindow form = open(user, 2);
    form.press(ui::PASTE);
    EXPECT_EQ(form.text(ui::PAS_USERNAME), QString(40, u'p'));
    // The same clipboard text is pasted into the password field, and the reopen checks that both
    // fields were saved at 40 characters.
    form.press(ui::PASTEPW);
    form.press(ui::OK);

    // Reopening selects row 1 again, the record just saved.
    form = open(user, 2);
    EXPECT_EQ(form.text(ui::PAS_USERNAME), QString(40, u'p'));
    EXPECT_EQ(form.text(ui::PAS_PASSWORDREG), QString(40, u'p'));
    form.press(ui::CANCEL);
    closeAll(user);
}

TEST_F(FormTest, CopyPutsTheFieldWithoutTrailingBlanksAndABlankFieldEmptiesTheClipboard)
{
    VirtualUser user = start({{"Acme", "", "", "s3cret"}});
    VirtualWindow form = open(user, 2);
    form.press(ui::COPYPW);
    EXPECT_EQ(GetClipboardContents(), "s3cret");
    // Clearing the field, then pasting, proves the clipboard holds exactly the text Copy put
    // there.
    form.type(ui::PAS_PASSWORDREG, "");
    form.press(ui::PASTEPW);
    EXPECT_EQ(form.text(ui::PAS_PASSWORDREG), "s3cret") << "copy then paste gives the same value back";

    form.press(ui::COPYTO); // the user name is blank
    EXPECT_EQ(GetClipboardContents(), "");
    form.press(ui::CANCEL);
    closeAll(user);
}

TEST_F(FormTest, TheDatePickerSetsTheChosenDateAndCancelKeepsIt)
{
    VirtualUser user = start({{"Acme"}});
    VirtualWindow form = open(user, 2);
    // The date is typed unpadded; after the picker is cancelled the field shows it zero-padded,
    // with the typed day and month kept.
    form.type(ui::PAS_DATE, "1/5/2020");
    form.press(ui::CALENDAR);
    user.window("Select a Date").press(DatePicker::CancelControl);
    EXPECT_EQ(form.text(ui::PAS_DATE), "01/05/2020");

    form.press(ui::CALENDAR);
    VirtualWindow picker = user.window("Select a Date");
    // Today then OK writes the picker's today into the field, and the form's OK saves it, as the
    // reopened form confirms.
    picker.press(DatePicker::TodayControl);
    picker.press(DatePicker::OkControl);
    EXPECT_EQ(form.text(ui::PAS_DATE), "03/14/2026");
    form.press(ui::OK);
    form = open(user, 2);
    EXPECT_EQ(form.text(ui::PAS_DATE), "03/14/2026");
    form.press(ui::CANCEL);
    closeAll(user);
}

TEST_F(FormTest, TheRestoreFieldKeyRepeatsTheEntryLastCompletedOnThisThread)
{
    // No seed records and two browses, asserted below; the messages of this test rely on each
    // browse having its own thread.
    VirtualUser user = start({}, 2);
    std::vector<VirtualWindow> both = browses();
    ASSERT_EQ(both.size(), 2u);

    both[0].press(browseUi::INSERT_2);
    VirtualWindow form = user.window(Adding);
    form.focus(ui::PAS_COMPANY);
    // Ctrl+' is the restore-field key; it fills the focused field from the entry last completed on
    // this browse's thread.
    form.pressKey("Ctrl+'");
    EXPECT_EQ(form.text(ui::PAS_COMPANY), "") << "nothing completed on this thread yet";
    form.type(ui::PAS_COMPANY, "Acme");
    form.press(ui::OK);

    both[0].press(browseUi::INSERT_2);
    form = user.window(Adding);
    form.focus(ui::PAS_COMPANY);
    form.pressKey("Ctrl+'");
    EXPECT_EQ(form.text(ui::PAS_COMPANY), "Acme");
    form.press(ui::CANCEL);
    // No discards this second entry, yet the history still holds "Acme" from the first completed
    // entry.
    user.answer("Save Record", MessageButtonText(MessageButton::No));

    both[1].press(browseUi::INSERT_2);
    form = user.window(Adding);
    form.focus(ui::PAS_COMPANY);
    form.pressKey("Ctrl+'");
    EXPECT_EQ(form.text(ui::PAS_COMPANY), "") << "another thread has its own history";
    form.press(ui::CANCEL);
    closeAll(user);
}

TEST_F(FormTest, NotesOf5000CharactersSurviveASaveOnTheNotesTab)
{
    VirtualUser user = start({{"Acme"}});
    VirtualWindow form = open(user, 2);
    EXPECT_EQ(form.text(ui::TAB_1), "General");
    EXPECT_EQ(form.text(ui::TAB_2), "Notes");
    form.selectTab(ui::TAB_2);
    QString notes;
    for (int i = 0; notes.size() < 5000; ++i) {
        notes += QStringLiteral("line %1\n").arg(i);
    }
    notes.truncate(5000);
    // Contact is typed too, so both fields of the Notes tab are checked after the reopen.
    form.type(ui::PAS_CONTACT, "Jo");
    form.type(ui::PAS_NOTES, notes);
    form.press(ui::OK);

    form = open(user, 2);
    EXPECT_EQ(form.text(ui::PAS_NOTES), notes);
    EXPECT_EQ(form.text(ui::PAS_CONTACT), "Jo");
    form.press(ui::CANCEL);
    closeAll(user);
}

TEST_F(FormTest, CtrlTabAndCtrlPageKeysSwitchTabsAndTheTypedTextIsKept)
{
    VirtualUser user = start({{"Acme"}});
    VirtualWindow form = open(user, 2);
    form.type(ui::PAS_COMPANY, "Acme Two");
    // Each step gives a key, the tab expected afterwards and the control that should have the
    // focus. With two tabs every key flips the tab: from TAB_1, Ctrl+Tab goes to TAB_2, Ctrl+PgDn
    // wraps back to TAB_1, and two Ctrl+PgUp presses end on TAB_2.
    const struct
    {
        const char* key;
        int tab;
        int focus;
    } steps[] = {
        {"Ctrl+Tab", ui::TAB_2, ui::PAS_CONTACT},       {"Ctrl+PgDn", ui::TAB_1, ui::PAS_COMPANY}, // round the sheet
        {"Ctrl+Shift+Tab", ui::TAB_2, ui::PAS_CONTACT}, {"Ctrl+PgUp", ui::TAB_1, ui::PAS_COMPANY},
        {"Ctrl+PgUp", ui::TAB_2, ui::PAS_CONTACT},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        form.pressKey(step.key);
        EXPECT_EQ(form.property(ui::CURRENTTAB, Prop::ChoiceTab).toInt(), step.tab);
        EXPECT_EQ(form.focused(), step.focus);
    }
    form.type(ui::PAS_CONTACT, "Jo");
    // Leaves the Notes tab before OK, so the save happens from General and the contact typed on
    // the other tab must still be kept.
    form.pressKey("Ctrl+Tab");
    form.press(ui::OK);

    form = open(user, 2);
    EXPECT_EQ(form.text(ui::PAS_COMPANY), "Acme Two");
    EXPECT_EQ(form.text(ui::PAS_CONTACT), "Jo");
    form.press(ui::CANCEL);
    closeAll(user);
}

// Written by the replacement print procedure; -1 means it was never called.
LONG printedId = -1;

TEST_F(FormTest, PrintOnANewEntryHandsTheReservedRecordsId)
{
    printedId = -1;
    // Keeps the real procedure so that it can be restored at the end; only EXPECT checks come
    // between, and they do not leave the test early.
    void (*report)() = Printsingle2Procedure;
    // The captureless lambda converts to a plain function pointer and records the record id held
    // in the globals when print runs.
    Printsingle2Procedure = [] { printedId = GLO.PRINTRECORDID; };
    VirtualUser user = start({{"Acme"}, {"Beta"}});
    VirtualWindow form = open(user, 1);
    form.press(ui::PRINTRECORD);
    // Lets the print call finish before printedId is read.
    user.waitIdle();
    // Two seeded records, so the new entry's reserved record is expected to carry id 3.
    EXPECT_EQ(printedId, 3);
    form.press(ui::CANCEL);
    closeAll(user);
    Printsingle2Procedure = report;
}

} // namespace
