// The browse and its questions by keyboard alone: the list's keys, Enter opens the highlighted entry, the
// underlined letters of the browse's buttons win over the frame's menu titles, and a question takes plain Y
// and N.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>

class KeyboardAlone : public DesktopUser
{
protected:
    QAbstractItemView* browseList() { return listIn(waitForWindow(Browse)); }
    ::testing::AssertionResult waitForRows(const QStringList& companies)
    {
        return waitFor([&] { return rowTexts(browseList()) == companies; },
                       "the browse lists " + companies.join(", ") + " (it lists " + rowTexts(browseList()).join(", ") +
                           ")");
    }
    ::testing::AssertionResult waitForActive(const QString& caption)
    {
        return waitFor([&] { return activeCaption() == caption; }, '"' + caption + "\" is active");
    }
    // Closes the form without a change, by Esc, and waits until the browse has the keyboard again.
    void closeForm(const QString& caption)
    {
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitForWindowGone(caption));
        ASSERT_TRUE(waitForActive(Browse));
    }
    // Starts on Acme and Beta with Beta highlighted by the keyboard.
    void startOnBeta()
    {
        seedEntries({{"Acme", "Rockets", "", "", "", 0}, {"Beta", "Mail", "", "", "", 0}});
        startProgram();
        ASSERT_TRUE(waitForRows({"Acme", "Beta"}));
        ASSERT_TRUE(waitForActive(Browse));
        ASSERT_TRUE(waitFor([&] { return focusWidget() == browseList(); }, "the list has the keyboard"));
        press(Qt::Key_Down);
        ASSERT_TRUE(waitFor([&] { return browseList()->currentIndex().row() == 1; }, "Beta is highlighted"));
    }
    void exitProgram()
    {
        settle();
        chooseMenu("File", "Exit");
        ASSERT_TRUE(waitForProgramEnd());
        EXPECT_EQ(exitCode(), 0);
    }
};

TEST_F(KeyboardAlone, EnterOpensTheHighlightedEntryAsViewDoes)
{
    startOnBeta();
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForFocus(Changing, "Company"));
    EXPECT_EQ(textOf(control(Changing, "Company")), "Beta");
    closeForm(Changing);
    exitProgram();
}

// The list moves by whole rows, as a list does: End and Home go to the last and first entry, Left and
// Right keep the highlighted one, and Tab leaves the list for the next control.
TEST_F(KeyboardAlone, TheListsKeysMoveByRowsAndTabLeavesIt)
{
    seedEntries({{"Acme", "Rockets", "", "", "", 0}, {"Beta", "Mail", "", "", "", 0}, {"Cog", "Gears", "", "", "", 0}});
    startProgram();
    ASSERT_TRUE(waitForRows({"Acme", "Beta", "Cog"}));
    ASSERT_TRUE(waitFor([&] { return focusWidget() == browseList(); }, "the list has the keyboard"));
    auto highlighted = [&] { return browseList()->currentIndex().row(); };
    press(Qt::Key_End);
    ASSERT_TRUE(waitFor([&] { return highlighted() == 2; }, "End highlights Cog"));
    press(Qt::Key_Right);
    press(Qt::Key_Left);
    press(Qt::Key_Up);
    ASSERT_TRUE(waitFor([&] { return highlighted() == 1; }, "Up highlights Beta"));
    press(Qt::Key_Home);
    ASSERT_TRUE(waitFor([&] { return highlighted() == 0; }, "Home highlights Acme"));
    press(Qt::Key_Down);
    ASSERT_TRUE(waitFor([&] { return highlighted() == 1; }, "Down highlights Beta"));
    press(Qt::Key_Tab);
    ASSERT_TRUE(waitFor([&] { return focusWidget() != browseList(); }, "Tab leaves the list"));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return focusWidget() == browseList(); }, "Shift+Tab comes back to the list"));
    EXPECT_EQ(highlighted(), 1) << "the list keeps its highlighted row";
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForFocus(Changing, "Company"));
    EXPECT_EQ(textOf(control(Changing, "Company")), "Beta");
    closeForm(Changing);
    exitProgram();
}

// An Alt letter that no button, tab or menu of the form answers types nothing: Alt+A, the browse's Add,
// pressed again in the form's Company leaves the company as typed.
TEST_F(KeyboardAlone, AnAltLetterNothingAnswersTypesNothingIntoAField)
{
    startProgram();
    ASSERT_TRUE(waitForRows({}));
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    type("Acme");
    press(Qt::Key_A, Qt::AltModifier);
    press(Qt::Key_Z, Qt::AltModifier);
    type("s");
    ASSERT_TRUE(waitFor([&] { return textOf(control(Adding, "Company")).endsWith('s'); }, "the s is typed"));
    EXPECT_EQ(textOf(control(Adding, "Company")), "Acmes");
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForActive("Save Record"));
    press(Qt::Key_N);
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitProgram();
}

// The browse's "&View" and the frame's "&View" menu share their letter: in the browse, the button's wins.
TEST_F(KeyboardAlone, AltVPressesTheBrowsesViewButtonOverTheFramesViewMenu)
{
    startOnBeta();
    press(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Changing, "Company"));
    EXPECT_EQ(textOf(control(Changing, "Company")), "Beta");
    closeForm(Changing);
    press(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Changing, "Company")) << "again at the second press";
    closeForm(Changing);
    // Without the browse the letter is the menu's again.
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Browse));
    ASSERT_TRUE(waitForActive(Frame));
    press(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                        "the View menu opens"));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }, "the menu closes"));
    exitProgram();
}

// The delete question and the form's question about unsaved changes take a plain N and Y.
TEST_F(KeyboardAlone, QuestionsTakeThePlainLettersOfTheirButtons)
{
    startOnBeta();
    press(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(waitForActive("Confirm Delete"));
    press(Qt::Key_N);
    ASSERT_TRUE(waitForWindowGone("Confirm Delete"));
    ASSERT_TRUE(waitForActive(Browse));
    EXPECT_TRUE(waitForRows({"Acme", "Beta"}));
    press(Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(waitForActive("Confirm Delete"));
    press(Qt::Key_Y);
    ASSERT_TRUE(waitForWindowGone("Confirm Delete"));
    ASSERT_TRUE(waitForRows({"Acme"}));

    ASSERT_TRUE(waitForActive(Browse));
    press(Qt::Key_V, Qt::AltModifier); // the focus stays on Delete, which Enter would press again
    ASSERT_TRUE(waitForFocus(Changing, "Company"));
    type("X");
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForActive("Save Record"));
    press(Qt::Key_N);
    ASSERT_TRUE(waitForWindowGone(Changing));
    exitProgram();
    const std::vector<StoredEntry> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].company, "Acme") << "No left the change unsaved";
}

// Ticking protection by Space opens the two entries; Tab then reaches every control in its order, and the
// password set by keyboard alone is asked for at the next start.
TEST_F(KeyboardAlone, APasswordIsSetUpByKeyboardAloneWithTabReachingEveryControl)
{
    startProgram();
    ASSERT_TRUE(waitForRows({}));
    press(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                        "the File menu opens"));
    press(Qt::Key_S);
    const QString setup; // the set-up window has no caption
    ASSERT_TRUE(waitForFocus(setup, "Password Protect this file"));
    press(Qt::Key_Space);
    // A person tabs on once the tick has opened the entries below it: a Tab typed ahead of that still
    // passes them over.
    QWidget* verify = control(setup, "Verify Password");
    ASSERT_TRUE(waitFor([&] { return verify && verify->isEnabled(); }, "the tick opens the entries"));
    const QStringList order = {"Hide Passwords?", "Enter New Password?", "Password", "Verify Password", "OK", "Cancel"};
    for (const QString& name : order) {
        press(Qt::Key_Tab);
        ASSERT_TRUE(waitForFocus(setup, name));
    }
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(waitForFocus(setup, order[i]));
    }
    tabTo("Password");
    type("Secret");
    press(Qt::Key_Tab);
    type("Secret");
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForWindowGone(setup));
    exitProgram();

    startProgram();
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    type("Secret");
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForWindowGone(Check));
    ASSERT_TRUE(waitForActive(Browse));
    exitProgram();
}
