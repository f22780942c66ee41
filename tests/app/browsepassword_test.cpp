/*
 * Drives the password browse through a virtual user. Each test seeds the data file with
 * BrowseProgramTest::start, finds the browse by its caption, and reads its list back by column or
 * by row to check ordering, locator filtering, and the add, change, delete, print and menu
 * requests. Forms opened by Insert and Change are found by caption and closed with their OK or
 * CANCEL controls; message boxes are answered with user.answer. Printing is checked by swapping
 * the report procedure for a recorder, and sort and width choices by reading the ini file. Every
 * test ends with closeAll, which closes the browses and expects exit code 0.
 */
#include "browsetestsupport.h"
#include "data/programglobals.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/window.h"
#include "platform/runtime/windowmodel.h"
#include "windows/updatepassword_ui.h"

#include <atomic>
#include <mutex>

namespace {

namespace ui = BrowsePassword_ui;

// Entries are stored in this order, so record ids run 1 to 5: beta is 1 and Microsoft is 2. The
// mixed case, the blank company and the two names containing "soft" feed the ordering and locator
// tests.
const std::vector<SeedEntry> Companies = {
    {"beta", "B1"}, {"Microsoft", "Office"}, {"", "Nameless"}, {"Soft Co", "Tools"}, {"alpha", "A1"}};

using BrowseTest = BrowseProgramTest;

TEST_F(BrowseTest, ListsEveryEntryInCompanyOrderWithoutCaseBlankFirst)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    // Seeded as beta, Microsoft, blank, Soft Co, alpha, the list orders them ignoring case with
    // the empty company first. Column numbers passed to column() count from 1.
    EXPECT_EQ(column(browse, 1), QStringList({"", "alpha", "beta", "Microsoft", "Soft Co"}));
    EXPECT_EQ(column(browse, 2), QStringList({"Nameless", "A1", "B1", "Office", "Tools"}));
    EXPECT_EQ(column(browse, 4).value(0), "03/14/2026") << "today, as the entries were primed";
    // selectedRow reads the list's Selected property, which counts rows from 1, so 1 is the first
    // row.
    EXPECT_EQ(selectedRow(browse), 1);
    // With at least one entry, all three request buttons are enabled; the empty-file test checks
    // the opposite for Change and Delete.
    for (int button : {ui::INSERT_2, ui::CHANGE_2, ui::DELETE_2}) {
        EXPECT_TRUE(browse.enabled(button)) << button;
    }
    closeAll(user);
}

// A list longer than its first screen is shown while it is read; once read it is whole: highlighted at
// its first row, and the locator narrows it among every entry.
TEST_F(BrowseTest, AListLongerThanItsFirstScreenIsWholeOnceRead)
{
    std::vector<SeedEntry> many;
    // The numbers are zero-padded to three digits, so text order matches number order: Company 000
    // through Company 299.
    for (int i = 0; i < 300; ++i) {
        many.push_back({QStringLiteral("Company %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("P%1").arg(i)});
    }
    VirtualUser user = start(many);
    VirtualWindow browse = user.window(BrowseCaption);
    const QStringList companies = column(browse, 1);
    EXPECT_EQ(companies.size(), 300);
    EXPECT_EQ(companies.value(299), "Company 299");
    EXPECT_EQ(selectedRow(browse), 1);

    // "y 29" appears only in Company 290 to Company 299, giving ten rows, and Company 299 was
    // among the last entries read.
    typeInLocator(browse, "y 29");
    EXPECT_EQ(column(browse, 1).size(), 10) << "the entries read last are found too";
    EXPECT_EQ(column(browse, 1).value(9), "Company 299");
    // Four Backspaces erase the four characters of "y 29", and the full list must equal the one
    // captured before filtering.
    for (int i = 0; i < 4; ++i) {
        browse.pressKey("Backspace");
    }
    EXPECT_EQ(column(browse, 1), companies);
    closeAll(user);
}

TEST_F(BrowseTest, AnEmptyFileOffersOnlyAdd)
{
    // An empty seed list starts the program with no stored entries and an empty list.
    VirtualUser user = start({});
    VirtualWindow browse = user.window(BrowseCaption);
    EXPECT_TRUE(browse.rows(ui::BROWSE_1).empty());
    EXPECT_TRUE(browse.enabled(ui::INSERT_2));
    // Change and Delete act on a highlighted row, so with no rows only Insert stays enabled.
    EXPECT_FALSE(browse.enabled(ui::CHANGE_2));
    EXPECT_FALSE(browse.enabled(ui::DELETE_2));
    closeAll(user);
}

TEST_F(BrowseTest, TheLocatorKeepsCompaniesContainingTheTextInAnyCase)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);

    // Matching is by substring, not by prefix: "soft" ends Microsoft and starts Soft Co.
    typeInLocator(browse, "soft");
    EXPECT_EQ(column(browse, 1), QStringList({"Microsoft", "Soft Co"})) << "at the start and in the middle";
    // The typed text shows in the browse's PAS_COMPANY control, in the case it was typed.
    EXPECT_EQ(browse.text(ui::PAS_COMPANY), "soft");

    // One Backspace per typed character empties the locator.
    for (int i = 0; i < 4; ++i) {
        browse.pressKey("Backspace");
    }
    EXPECT_EQ(column(browse, 1).size(), 5) << "empty text lists all, the blank company too";
    EXPECT_EQ(browse.text(ui::PAS_COMPANY), "");

    // Upper-case input finds the same two companies, so comparison ignores case.
    typeInLocator(browse, "SOFT");
    EXPECT_EQ(column(browse, 1), QStringList({"Microsoft", "Soft Co"}));
    typeInLocator(browse, " c");
    EXPECT_EQ(column(browse, 1), QStringList({"Soft Co"})) << "a space is typed like any other character";
    // "soft cx" matches nothing, so Change is disabled. One Backspace returns to "soft c", and the
    // single row comes back with Change enabled.
    typeInLocator(browse, "x");
    EXPECT_TRUE(column(browse, 1).isEmpty());
    EXPECT_FALSE(browse.enabled(ui::CHANGE_2));
    browse.pressKey("Backspace");
    EXPECT_EQ(column(browse, 1), QStringList({"Soft Co"}));
    EXPECT_TRUE(browse.enabled(ui::CHANGE_2));
    closeAll(user);
}

TEST_F(BrowseTest, TheLocatorTakesShiftedSignsAndLettersOfEveryAlphabet)
{
    // The companies hold an umlaut, shifted signs, and letters and parentheses from another
    // alphabet.
    VirtualUser user = start({{"Müller", "M1"}, {"Mallard", "M2"}, {"Bang!@#", "B1"}, {"Ærø (1)", "Æ1"}});
    VirtualWindow browse = user.window(BrowseCaption);
    // Typed letters outside ASCII reach the locator unchanged and match "Müller" only.
    typeInLocator(browse, "mül");
    EXPECT_EQ(browse.text(ui::PAS_COMPANY), "mül");
    EXPECT_EQ(column(browse, 1), QStringList({"Müller"}));
    for (int i = 0; i < 3; ++i) {
        browse.pressKey("Backspace");
    }
    // Shifted signs are typed like letters; "!@#" appears only in Bang!@#.
    typeInLocator(browse, "!@#");
    EXPECT_EQ(column(browse, 1), QStringList({"Bang!@#"}));
    for (int i = 0; i < 3; ++i) {
        browse.pressKey("Backspace");
    }
    // Text an input method commits arrives as one key carrying all its characters.
    browse.pressKey(Key::Character, QStringLiteral("æRØ\t"));
    EXPECT_EQ(browse.text(ui::PAS_COMPANY), "æRØ") << "only printable characters are typed";
    EXPECT_EQ(column(browse, 1), QStringList({"Ærø (1)"}));
    closeAll(user);
}

// As a person reading the language expects: "äpfel" among the A's, "Čapek" among the C's, and found
// by the letters typed with or without their accents.
TEST_F(BrowseTest, AccentedCompaniesListWithTheirBaseLetterAndAreFoundWithOrWithoutTheAccent)
{
    VirtualUser user =
        start({{"Zoom", "Z1"}, {"äpfel GmbH", "A2"}, {"Čapek Software", "C1"}, {"Apfel", "A1"}, {"Cobalt", "C2"}});
    VirtualWindow browse = user.window(BrowseCaption);
    // Accented names sort with their base letter. "äpfel GmbH" follows "Apfel" among the A's, and
    // "Čapek" precedes "Cobalt" because its second letter, a, comes before o.
    EXPECT_EQ(column(browse, 1), QStringList({"Apfel", "äpfel GmbH", "Čapek Software", "Cobalt", "Zoom"}));
    // Each case pairs the typed text with the companies expected after typing it into an empty
    // locator.
    const struct
    {
        const char* typed;
        QStringList companies;
    } cases[] = {
        {"c", {"Čapek Software", "Cobalt"}},
        {"Č", {"Čapek Software", "Cobalt"}},
        {"ä", {"Apfel", "äpfel GmbH", "Čapek Software", "Cobalt"}},
        {"apf", {"Apfel", "äpfel GmbH"}},
    };
    for (const auto& c : cases) {
        typeInLocator(browse, QString::fromUtf8(c.typed));
        EXPECT_EQ(column(browse, 1), c.companies) << c.typed;
        // One Backspace per UTF-16 code unit of the typed text. Each character in these cases is a
        // single unit, so this is one per character, and the locator is empty before the next
        // case.
        for (qsizetype i = 0; i < QString::fromUtf8(c.typed).size(); ++i) {
            browse.pressKey("Backspace");
        }
    }
    EXPECT_EQ(column(browse, 1).size(), 5);
    closeAll(user);
}

TEST_F(BrowseTest, AnEntryAddedWhileNarrowedIsFoundAndBackspaceListsAll)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    // "so" narrows the list to Microsoft and Soft Co before Insert is pressed.
    typeInLocator(browse, "so");
    browse.press(ui::INSERT_2);
    VirtualWindow form = user.window("Adding a Password Record");
    form.type(UpdatePassword_ui::PAS_COMPANY, "Sony");
    form.press(UpdatePassword_ui::OK);
    // The new Sony joins the narrowed rows in order, at row 3, highlighted, and the locator text
    // stays "so".
    EXPECT_EQ(column(browse, 1), QStringList({"Microsoft", "Soft Co", "Sony"}));
    EXPECT_EQ(selectedRow(browse), 3);
    EXPECT_EQ(browse.text(ui::PAS_COMPANY), "so");
    typeInLocator(browse, "n");
    EXPECT_EQ(column(browse, 1), QStringList({"Sony"}));
    // Three Backspaces erase "son"; the full list now has six entries, Sony included.
    for (int i = 0; i < 3; ++i) {
        browse.pressKey("Backspace");
    }
    EXPECT_EQ(column(browse, 1).size(), 6);
    closeAll(user);
}

TEST_F(BrowseTest, TheLocatorTakesAtMost39Characters)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    // Of the 45 characters typed, only the first 39 are kept; the next Backspace removes one of
    // the kept characters.
    typeInLocator(browse, QString(45, u'z'));
    EXPECT_EQ(browse.text(ui::PAS_COMPANY), QString(39, u'z'));
    browse.pressKey("Backspace");
    EXPECT_EQ(browse.text(ui::PAS_COMPANY), QString(38, u'z'));
    closeAll(user);
}

TEST_F(BrowseTest, TwoBrowsesFilterIndependently)
{
    // The second argument makes runBrowses start two browse threads on the same data file.
    VirtualUser user = start(Companies, 2);
    std::vector<VirtualWindow> both = browses();
    ASSERT_EQ(both.size(), 2u);
    // Narrowing the first browse leaves the second's list and locator untouched.
    typeInLocator(both[0], "al");
    EXPECT_EQ(column(both[0], 1), QStringList({"alpha"}));
    EXPECT_EQ(column(both[1], 1).size(), 5);
    EXPECT_EQ(both[1].text(ui::PAS_COMPANY), "");
    closeAll(user);
}

TEST_F(BrowseTest, AddedEntryIsListedAndHighlighted)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    browse.press(ui::INSERT_2);
    VirtualWindow form = user.window("Adding a Password Record");
    // A new entry's form starts with the date the fixture fixes as today, and the no-print box
    // unchecked.
    EXPECT_EQ(form.text(UpdatePassword_ui::PAS_DATE), "03/14/2026");
    EXPECT_FALSE(form.checked(UpdatePassword_ui::PAS_NOPRINT));
    form.type(UpdatePassword_ui::PAS_COMPANY, "Gamma");
    form.press(UpdatePassword_ui::OK);
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(column(browse, 1), QStringList({"", "alpha", "beta", "Gamma", "Microsoft", "Soft Co"}));
    // Gamma falls between beta and Microsoft, at row 4, and is highlighted.
    EXPECT_EQ(selectedRow(browse), 4);
    closeAll(user);
}

// An added entry takes its place among the rows read without the list being read again: it must land
// where a read puts it, in the key's order and in a column sort's, ties and case included, and it is
// highlighted.
TEST_F(BrowseTest, AnAddedEntryLandsWhereAReadPutsIt)
{
    // The seeds include a duplicate "beta", a blank company, and mixed case, so ties and case
    // decide placement.
    VirtualUser user = start({{"beta", "B1"}, {"Alpha", "A1"}, {"", "Nameless"}, {"delta", "D1"}, {"beta", "B2"}});
    VirtualWindow browse = user.window(BrowseCaption);
    // Adds one entry and checks it is the highlighted row. Rows count from 1 while list indexes
    // count from 0, hence row - 1.
    auto add = [&](const QString& company, const QString& product) {
        browse.press(ui::INSERT_2);
        VirtualWindow form = user.window("Adding a Password Record");
        form.type(UpdatePassword_ui::PAS_COMPANY, company);
        form.type(UpdatePassword_ui::PAS_PRODUCT, product);
        form.press(UpdatePassword_ui::OK);
        const int row = selectedRow(browse);
        EXPECT_EQ(column(browse, 1).value(row - 1), company) << "highlighted";
        EXPECT_EQ(column(browse, 2).value(row - 1), product) << "highlighted";
    };
    // A cancelled change reads the list again: what a read gives.
    auto readAgain = [&] {
        browse.press(ui::CHANGE_2);
        user.window("Changing a Password Record").press(UpdatePassword_ui::CANCEL);
        return browse.rows(ui::BROWSE_1);
    };
    // These additions cover case-only duplicates (BETA, beta), a second blank, letters outside
    // ASCII, and a leading digit.
    const std::vector<std::pair<QString, QString>> added{{"BETA", "B3"},   {"alpha", "A2"}, {"", "Blank"},
                                                         {"Zürich", "Z1"}, {"Ærø", "AE"},   {"0 first", "N1"},
                                                         {"beta", "B4"}};
    for (const auto& [company, product] : added) {
        add(company, product);
    }
    std::vector<QStringList> placed = browse.rows(ui::BROWSE_1);
    // 5 seeded plus 7 added gives 12 rows.
    EXPECT_EQ(placed.size(), 12u);
    EXPECT_EQ(placed, readAgain()) << "in the key's order";

    browse.focus(ui::BROWSE_1);
    browse.pressKey("Ctrl+2"); // by product
    browse.pressKey("Ctrl+2"); // descending
    for (const auto& [company, product] :
         std::vector<std::pair<QString, QString>>{{"m", "b2"}, {"n", "ZZ"}, {"o", "a"}}) {
        add(company, product);
    }
    placed = browse.rows(ui::BROWSE_1);
    EXPECT_EQ(column(browse, 2).value(0), "ZZ");
    EXPECT_EQ(placed, readAgain()) << "in a column sort's order, without regard to case";
    closeAll(user);
}

// A changed entry moves where a read puts it, or stays, and a deleted one leaves, without the list
// being read again: in the key's order and in a list narrowed by the locator, which the change may
// leave or join.
TEST_F(BrowseTest, AChangedOrDeletedEntryLandsWhereAReadPutsIt)
{
    // The seeds hold two "beta" entries, so placement among equal keys is exercised too.
    VirtualUser user = start({{"beta", "B1"}, {"Alpha", "A1"}, {"delta", "D1"}, {"beta", "B2"}, {"Echo", "E1"}});
    VirtualWindow browse = user.window(BrowseCaption);
    // Highlights the given row (counted from 1), opens it for change, and replaces only its
    // company.
    auto change = [&](int row, const QString& company) {
        browse.selectRow(ui::BROWSE_1, row);
        browse.press(ui::CHANGE_2);
        VirtualWindow form = user.window("Changing a Password Record");
        form.type(UpdatePassword_ui::PAS_COMPANY, company);
        form.press(UpdatePassword_ui::OK);
    };
    auto remove = [&](int row) {
        browse.selectRow(ui::BROWSE_1, row);
        browse.press(ui::DELETE_2);
        // Yes on the confirmation deletes the highlighted row.
        user.answer("Confirm Delete", MessageButtonText(MessageButton::Yes));
    };
    // A cancelled add reads the list again: what a read gives.
    auto readAgain = [&] {
        browse.press(ui::INSERT_2);
        user.window("Adding a Password Record").press(UpdatePassword_ui::CANCEL);
        return browse.rows(ui::BROWSE_1);
    };
    change(1, "Zulu"); // Alpha moves to the end
    EXPECT_EQ(column(browse, 1), QStringList({"beta", "beta", "delta", "Echo", "Zulu"}));
    EXPECT_EQ(column(browse, 1).value(selectedRow(browse) - 1), "Zulu") << "highlighted where it went";
    // Row 3 is delta. Capitalising it as "Delta" keeps it between beta and Echo.
    change(3, "Delta"); // stays
    // Row 5 is Zulu; renamed "alpha", it moves back to the start and is highlighted there.
    change(5, "alpha"); // back to the start
    EXPECT_EQ(column(browse, 1).value(selectedRow(browse) - 1), "alpha");
    // The list is alpha, beta, beta, Delta, Echo. Removing row 2 deletes one beta, and the other
    // beta becomes row 2.
    remove(2);
    EXPECT_EQ(selectedRow(browse), 2) << "the entry after the deleted one";
    std::vector<QStringList> placed = browse.rows(ui::BROWSE_1);
    EXPECT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed, readAgain()) << "in the key's order";

    typeInLocator(browse, "ta");
    // "ta" matches beta and Delta, but not alpha, Echo or Omega.
    EXPECT_EQ(column(browse, 1), QStringList({"beta", "Delta"}));
    // "Omega" lacks "ta", so the changed row drops out of the narrowed list.
    change(1, "Omega"); // leaves the narrowed rows
    EXPECT_EQ(column(browse, 1), QStringList({"Delta"}));
    change(1, "Beta"); // stays
    EXPECT_EQ(column(browse, 1), QStringList({"Beta"}));
    // Deleting the only narrowed row leaves the filtered list empty.
    remove(1);
    EXPECT_TRUE(column(browse, 1).isEmpty());
    browse.focus(ui::BROWSE_1);
    for (int i = 0; i < 2; ++i) {
        browse.pressKey("Backspace");
    }
    // Two Backspaces clear "ta". The remaining entries are alpha, Echo and the former beta now
    // named Omega, since the other beta became Delta, then Beta, and was deleted.
    EXPECT_EQ(column(browse, 1), QStringList({"alpha", "Echo", "Omega"}));
    EXPECT_EQ(browse.rows(ui::BROWSE_1), readAgain());
    closeAll(user);
}

// Viewing an entry watches it for changes by others; cancelled, the watch must not refuse the next add
// (it did when the viewed entry had been written before, as an added one has).
TEST_F(BrowseTest, AnAddAfterACancelledViewIsWritten)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    // Each add is followed by a cancelled change of the just-added, highlighted entry, so the
    // second add runs after a view of an entry that was written.
    for (const char* company : {"Gamma", "Delta"}) {
        browse.press(ui::INSERT_2);
        VirtualWindow form = user.window("Adding a Password Record");
        form.type(UpdatePassword_ui::PAS_COMPANY, company);
        form.press(UpdatePassword_ui::OK);
        // No refusal message appears and the form closes, so the add was written.
        EXPECT_FALSE(user.hasWindow("Record Was Not Updated")) << company;
        EXPECT_FALSE(form.isOpen()) << company;
        browse.press(ui::CHANGE_2); // the entry just added
        user.window("Changing a Password Record").press(UpdatePassword_ui::CANCEL);
    }
    EXPECT_EQ(column(browse, 1), QStringList({"", "alpha", "beta", "Delta", "Gamma", "Microsoft", "Soft Co"}));
    closeAll(user);
}

// What another thread wrote since the list was read shows with the next entry added.
TEST_F(BrowseTest, AnEntryAddedAfterAnotherBrowseAddedListsBoth)
{
    VirtualUser user = start(Companies, 2);
    std::vector<VirtualWindow> both = browses();
    ASSERT_EQ(both.size(), 2u);
    // Presses Insert, then scans every window for an open add form whose id differs from the one
    // to skip, so the second browse's form is not mistaken for the first's. It throws if no such
    // form is found.
    auto newForm = [&](VirtualWindow& browse, int other) {
        browse.press(ui::INSERT_2);
        for (const Window& window : Window::all()) {
            VirtualWindow form(window.id(), VirtualUser::defaultTimeout);
            if (form.isOpen() && form.caption() == "Adding a Password Record" && window.id() != other) {
                return form;
            }
        }
        throw std::runtime_error("no add form");
    };
    // The first browse's form opens before the second browse adds and closes after.
    VirtualWindow first = newForm(both[0], 0);
    VirtualWindow second = newForm(both[1], first.id());
    second.type(UpdatePassword_ui::PAS_COMPANY, "Delta");
    second.press(UpdatePassword_ui::OK);
    first.type(UpdatePassword_ui::PAS_COMPANY, "Echo");
    first.press(UpdatePassword_ui::OK);
    // The first browse shows Delta, written by the other browse, next to its own Echo. Echo is
    // highlighted at row 5.
    EXPECT_EQ(column(both[0], 1), QStringList({"", "alpha", "beta", "Delta", "Echo", "Microsoft", "Soft Co"}));
    EXPECT_EQ(selectedRow(both[0]), 5);
    closeAll(user);
}

TEST_F(BrowseTest, CancelledAddLeavesTheListAsItWas)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    // Row 3 is beta; the cancelled add must leave it highlighted.
    browse.selectRow(ui::BROWSE_1, 3);
    const std::vector<QStringList> before = browse.rows(ui::BROWSE_1);
    browse.press(ui::INSERT_2);
    user.window("Adding a Password Record").press(UpdatePassword_ui::CANCEL);
    EXPECT_EQ(browse.rows(ui::BROWSE_1), before) << "the reserved record is released";
    EXPECT_EQ(selectedRow(browse), 3);
    closeAll(user);
}

TEST_F(BrowseTest, ViewChangesTheEntryAndCancelWithChangesAsksToSave)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    browse.selectRow(ui::BROWSE_1, 4); // Microsoft
    browse.press(ui::CHANGE_2);
    VirtualWindow form = user.window("Changing a Password Record");
    EXPECT_EQ(form.text(UpdatePassword_ui::PAS_COMPANY), "Microsoft");
    form.type(UpdatePassword_ui::PAS_PRODUCT, "Windows");
    form.press(UpdatePassword_ui::OK);
    // Microsoft is row 4, so its product is at index 3 of the column.
    EXPECT_EQ(column(browse, 2).value(3), "Windows");
    EXPECT_EQ(selectedRow(browse), 4);

    browse.press(ui::CHANGE_2);
    form = user.window("Changing a Password Record");
    form.type(UpdatePassword_ui::PAS_PRODUCT, "Thrown away");
    form.press(UpdatePassword_ui::CANCEL);
    // Cancelling after an edit asks whether to save the record.
    EXPECT_EQ(user.messageText("Save Record"), "Do you want to save the changes to this record?");
    // Answering No discards the edit and closes the form, so the product stays "Windows".
    user.answer("Save Record", MessageButtonText(MessageButton::No));
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(column(browse, 2).value(3), "Windows");
    closeAll(user);
}

TEST_F(BrowseTest, DeleteAsksWithoutShowingTheFormAndNoKeepsTheEntry)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    browse.selectRow(ui::BROWSE_1, 3); // beta
    browse.press(ui::DELETE_2);
    EXPECT_EQ(user.messageText("Confirm Delete"), "Are you sure you want to delete the highlighted record?");
    // Delete asks straight away; neither the update form nor the change form opens.
    EXPECT_FALSE(user.captions().contains("Update the Password File"));
    EXPECT_FALSE(user.captions().contains("Changing a Password Record"));
    user.answer("Confirm Delete", MessageButtonText(MessageButton::No));
    EXPECT_EQ(column(browse, 1).size(), 5);
    EXPECT_EQ(selectedRow(browse), 3);

    browse.press(ui::DELETE_2);
    user.answer("Confirm Delete", MessageButtonText(MessageButton::Yes));
    EXPECT_EQ(column(browse, 1), QStringList({"", "alpha", "Microsoft", "Soft Co"}));
    // With beta gone from row 3, Microsoft moves up into row 3 and is highlighted.
    EXPECT_EQ(selectedRow(browse), 3) << "the entry after the deleted one";
    closeAll(user);
}

TEST_F(BrowseTest, DoubleClickViewsAndTheInsertAndDeleteKeysActAsTheirButtons)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    browse.selectRow(ui::BROWSE_1, 2);
    // A double click on row 2, alpha, opens it for change.
    browse.pressKey("MouseLeft2");
    VirtualWindow form = user.window("Changing a Password Record");
    EXPECT_EQ(form.text(UpdatePassword_ui::PAS_COMPANY), "alpha");
    form.press(UpdatePassword_ui::CANCEL);

    browse.pressKey("Insert");
    user.window("Adding a Password Record").press(UpdatePassword_ui::CANCEL);
    // Cancelling the add keeps row 2 highlighted, so the Delete key removes alpha, as the expected
    // list shows.
    browse.pressKey("Delete");
    user.answer("Confirm Delete", MessageButtonText(MessageButton::Yes));
    EXPECT_EQ(column(browse, 1), QStringList({"", "beta", "Microsoft", "Soft Co"}));
    closeAll(user);
}

TEST_F(BrowseTest, TheRightClickMenuOffersTheRequestsAsTheButtonsDo)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    browse.selectRow(ui::BROWSE_1, 5);
    browse.pressKey("MouseRight");
    // The right-click menu has no caption, so it is found by the empty one.
    VirtualWindow menu = user.window("");
    EXPECT_TRUE(menu.enabled("&Insert"));
    menu.press("&Change");
    VirtualWindow form = user.window("Changing a Password Record");
    EXPECT_EQ(form.text(UpdatePassword_ui::PAS_COMPANY), "Soft Co");
    form.press(UpdatePassword_ui::CANCEL);

    browse.pressKey("MouseRight");
    // Esc closes the menu without acting, and no row is lost.
    user.window("").pressKey("Esc");
    EXPECT_FALSE(user.hasWindow("")) << "Esc chooses nothing";
    EXPECT_EQ(column(browse, 1).size(), 5);
    closeAll(user);
}

// Guards printed between the report hook and the test's reads.
std::mutex printedMutex;
// Record ids seen by the report hook, in the order it was called.
std::vector<LONG> printed;

void recordPrintedId()
{
    std::lock_guard lock(printedMutex);
    // Records the record id the print request sets before starting the report; test 482 expects
    // Microsoft's id, 2.
    printed.push_back(GLO.PRINTRECORDID);
}

class BrowsePrintTest : public BrowseProgramTest
{
protected:
    // Clears the recorded ids, saves the real report procedure, and installs the recorder in its
    // place.
    void SetUp() override
    {
        BrowseProgramTest::SetUp();
        printed.clear();
        m_report = Printsingle2Procedure;
        Printsingle2Procedure = recordPrintedId;
    }
    void TearDown() override
    {
        // Restores the saved procedure before the base teardown, so later tests run the real
        // report.
        Printsingle2Procedure = m_report;
        BrowseProgramTest::TearDown();
    }
    void (*m_report)() = nullptr;
};

TEST_F(BrowsePrintTest, PrintStartsTheReportWithTheHighlightedEntrysId)
{
    VirtualUser user = start(Companies);
    VirtualWindow browse = user.window(BrowseCaption);
    browse.selectRow(ui::BROWSE_1, 4); // Microsoft, the second entry stored
    browse.press(ui::PRINT);
    browse.press(ui::PRINT);
    // Waiting for the program to go idle makes both reports finish before the ids are read.
    user.waitIdle();
    {
        std::lock_guard lock(printedMutex);
        EXPECT_EQ(printed, std::vector<LONG>({2, 2})) << "two presses, two reports";
    }
    closeAll(user);
}

TEST_F(BrowsePrintTest, PrintWithAnEmptyListStartsNoReport)
{
    VirtualUser user = start({});
    user.window(BrowseCaption).press(ui::PRINT);
    user.waitIdle();
    {
        std::lock_guard lock(printedMutex);
        // With no row highlighted, Print starts no report and nothing is recorded.
        EXPECT_TRUE(printed.empty());
    }
    closeAll(user);
}

TEST_F(BrowseTest, AColumnSortIsKeptAndAppliedAtTheNextOpen)
{
    {
        VirtualUser user = start({{"b", "Zeta"}, {"a", "Alpha"}, {"c", "Mu"}});
        VirtualWindow browse = user.window(BrowseCaption);
        browse.focus(ui::BROWSE_1);
        browse.pressKey("Ctrl+2");
        EXPECT_EQ(column(browse, 2), QStringList({"Alpha", "Mu", "Zeta"}));
        // The header sort is saved at once: "+" for ascending, followed by the field name.
        EXPECT_EQ(ini("BrowsePassword", "SortHeader_2"), "+PAS:PRODUCT");
        browse.pressKey("Ctrl+2");
        EXPECT_EQ(column(browse, 2), QStringList({"Zeta", "Mu", "Alpha"})) << "again: reversed";
        closeAll(user);
    }
    // After closing, the kept value holds "-" for the descending sort of the second press.
    EXPECT_EQ(ini("BrowsePassword", "SortHeader_2"), "-PAS:PRODUCT");

    // Nothing new is seeded; the data file still holds the first run's entries, which appear in
    // the kept descending order.
    VirtualUser user = start({});
    VirtualWindow browse = user.window(BrowseCaption);
    EXPECT_EQ(column(browse, 2), QStringList({"Zeta", "Mu", "Alpha"})) << "restored";
    browse.focus(ui::BROWSE_1);
    browse.pressKey("Ctrl+2");
    EXPECT_EQ(column(browse, 1), QStringList({"a", "b", "c"})) << "a third time: the company order again";
    closeAll(user);
    // The third press removes the column sort, and the kept entry is written empty.
    EXPECT_EQ(ini("BrowsePassword", "SortHeader_2"), "");
}

TEST_F(BrowseTest, FittedColumnWidthsAreKeptForTheNextOpen)
{
    QString fitted;
    {
        VirtualUser user = start(Companies);
        VirtualWindow browse = user.window(BrowseCaption);
        browse.focus(ui::BROWSE_1);
        // Ctrl+0 fits the column widths to their contents.
        browse.pressKey("Ctrl+0");
        fitted = browse.property(ui::BROWSE_1, Prop::ColumnWidth, 1);
        // 134 is the Company column's designed width, where the Product column starts.
        EXPECT_LT(fitted.toInt(), 134) << "the longest company is far narrower than the designed column";
        EXPECT_GT(fitted.toInt(), 0);
        closeAll(user);
    }
    VirtualUser user = start({});
    // The next open, with no new seeds, reuses the fitted width exactly.
    EXPECT_EQ(user.window(BrowseCaption).property(ui::BROWSE_1, Prop::ColumnWidth, 1), fitted);
    closeAll(user);
}

TEST_F(BrowseTest, AHeaderClickSortsByThatColumn)
{
    VirtualUser user = start({{"b", "Zeta"}, {"a", "Alpha"}, {"c", "Mu"}});
    VirtualWindow browse = user.window(BrowseCaption);
    // Inside the Product column (it starts 134 units into the list), on the header at the list's top.
    const WindowModel& model = Window::withId(browse.id()).model();
    const int listX = browse.property(ui::BROWSE_1, Prop::Xpos).toInt();
    const int listY = browse.property(ui::BROWSE_1, Prop::Ypos).toInt();
    // x is the list's left edge plus 134 plus 20 units, 20 units into the Product column. y is 2
    // units below the list's top, on the header. A mouse-up there sorts by product.
    browse.mouse(ui::BROWSE_1, Event::MouseUp, int((listX + 134 + 20) * model.unitX()),
                 int((listY + 2) * model.unitY()));
    EXPECT_EQ(column(browse, 2), QStringList({"Alpha", "Mu", "Zeta"}));
    closeAll(user);
}

} // namespace
