// The keyboard as a person uses it: every character reaches the locator, End typed while a long list is
// read reaches its last entry, Ctrl+Tab reaches the form's Notes, F1 and F12 show help wherever the
// person is (the bare frame, a window left open after another closed, the password check), and the
// generator's length is held within its range.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBrowser>

namespace {

// The caption the generator window is found by; openGenerator waits for it and the length test
// looks up its controls under it.
const QString Generator = QStringLiteral("Generate Password");
// The title of the help window's contents page, which F1 and F12 in the bare frame lead to.
const QString Contents = QStringLiteral("Passwords help: contents");

} // namespace

class Keyboard : public DesktopUser
{
protected:
    ::testing::AssertionResult waitForRows(const QStringList& companies)
    {
        QAbstractItemView* list = listIn(waitForWindow(Browse));
        // The failure text is built before waitFor is called, so the rows it names are those shown
        // when the wait began, not when it gave up.
        return waitFor([&] { return rowTexts(list) == companies; },
                       "the browse lists " + companies.join(", ") + " (it lists " + rowTexts(list).join(", ") + ")");
    }
    // The help window's page, whatever page it shows.
    static QTextBrowser* helpWindow()
    {
        // A help window counts only if both it and its text browser are visible, so a hidden help
        // window is not found; the first match wins.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* help = window->isVisible() ? window->findChild<QTextBrowser*>() : nullptr;
            if (help && help->isVisible()) {
                return help;
            }
        }
        return nullptr;
    }
    ::testing::AssertionResult waitForHelp(const QString& title)
    {
        return waitFor(
            [&] {
                // The page, its title and the keyboard must all hold together, so help that opens
                // behind another window fails the wait.
                return helpWindow() && helpWindow()->window()->windowTitle() == title &&
                       activeWindow() == helpWindow()->window();
            },
            "the help shows \"" + title + "\" and has the keyboard");
    }
    void exitProgram()
    {
        settle(); // a window just closed may still cover the menu bar for a moment
        chooseMenu("File", "Exit");
        // ASSERT_TRUE in a void helper returns from the helper only; the calling test goes on
        // after a failed wait.
        ASSERT_TRUE(waitForProgramEnd());
        EXPECT_EQ(exitCode(), 0);
    }
    void openGenerator()
    {
        // Each toolbar button whose text, mnemonic ampersand removed, reads "Make PW" is clicked;
        // if none matches, nothing is clicked.
        for (QWidget* button : toolbarButtons()) {
            if (withoutMnemonic(textOf(button)) == "Make PW") {
                click(button);
            }
        }
        waitForWindow(Generator);
    }
};

TEST_F(Keyboard, TheLocatorTakesShiftedSignsAndLettersOfOtherAlphabets)
{
    // Seeded out of order; the rows are expected sorted, Bang!@# before Mallard before Müller.
    seedEntries({{"Müller", "M1", "", "", "", 0}, {"Mallard", "M2", "", "", "", 0}, {"Bang!@#", "B1", "", "", "", 0}});
    startProgram();
    ASSERT_TRUE(waitForRows({"Bang!@#", "Mallard", "Müller"}));
    clickRow(listIn(findWindow(Browse)), 0);
    // Lowercase "mül" must find "Müller", so the locator ignores case beyond ASCII too.
    type("mül");
    EXPECT_TRUE(waitForRows({"Müller"}));
    // One Backspace per typed character empties the locator and brings back every entry.
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Backspace);
    }
    ASSERT_TRUE(waitForRows({"Bang!@#", "Mallard", "Müller"}));
    // Shifted signs reach the locator as typed; only Bang!@# contains them.
    type("!@#");
    EXPECT_TRUE(waitForRows({"Bang!@#"}));
    exitProgram();
}

// A long list shows its first rows while the rest is read: End pressed as soon as they show goes to the
// last of every entry, not of the rows read so far.
TEST_F(Keyboard, EndPressedAsTheFirstRowsShowReachesTheLastEntry)
{
    std::vector<StoredEntry> entries;
    const int count = 20000;
    for (int i = 1; i <= count; ++i) {
        // Zero-padding to five digits keeps text order equal to number order: 7 becomes "Company
        // 00007", and 20000 needs no padding, so arg(count) below names the last entry.
        entries.push_back({QStringLiteral("Company %1").arg(i, 5, 10, QLatin1Char('0')), "P", "", "", "", 0});
    }
    seedEntries(entries);
    startProgram();
    QAbstractItemView* list = listIn(waitForWindow(Browse));
    ASSERT_NE(list, nullptr);
    // End is pressed as soon as any row shows, not once every entry is in.
    ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() > 0; }, "the browse shows its first rows"));
    press(Qt::Key_End);
    auto highlighted = [list] {
        // Empty unless exactly one row is selected, so a wider selection fails the check as a
        // wrong row does.
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().data().toString().trimmed() : QString();
    };
    EXPECT_TRUE(waitFor([&] { return highlighted() == QStringLiteral("Company %1").arg(count); },
                        "End highlights the last entry"))
        << "it highlights " << highlighted().toStdString();
    // Reaching the last entry must leave all 20000 entries in the model, not just those read when
    // End was pressed.
    EXPECT_EQ(list->model()->rowCount(), count);
    exitProgram();
}

TEST_F(Keyboard, CtrlTabAndCtrlPageKeysReachTheNotesTabAndBack)
{
    startProgram();
    ASSERT_TRUE(waitForRows({}));
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    // Letters beyond ASCII and shifted signs, checked at the end to have all arrived.
    type("Ærø!@#");
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Contact"));
    type("Jo");
    // Ctrl+Shift+Tab arrives as Key_Backtab carrying both modifiers, as Qt delivers Shift+Tab.
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(waitForFocus(Adding, "Company"));
    // Ctrl+PageDown and Ctrl+PageUp must switch the same tabs as Ctrl+Tab and Ctrl+Shift+Tab.
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(waitForFocus(Adding, "Contact"));
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_TRUE(waitForFocus(Adding, "Company"));
    EXPECT_EQ(findWindow(Adding) ? textOf(findControl(findWindow(Adding), "Company")) : QString(), "Ærø!@#")
        << "an entry takes every character typed";
    EXPECT_NE(findWindow(Browse), nullptr) << "Ctrl+Tab stays in the form";
    // With text typed, Esc asks whether to save instead of closing the form; No below drops the
    // entry.
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return activeCaption() == "Save Record"; }, "the form asks whether to save"));
    settle();
    click(control(QStringLiteral("Save Record"), "No"));
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitProgram();
}

TEST_F(Keyboard, F1AndF12InTheBareFrameShowTheContentsAndEscClosesThem)
{
    startProgram();
    ASSERT_TRUE(waitForRows({}));
    // Esc closes the browse, leaving the frame with no window inside it.
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Browse));
    ASSERT_TRUE(waitFor([] { return activeCaption() == Frame; }, "the frame is active"));
    press(Qt::Key_F1);
    ASSERT_TRUE(waitForHelp(Contents));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return helpWindow() == nullptr; }, "Esc closed the help"));
    ASSERT_TRUE(waitFor([] { return activeCaption() == Frame; }, "the frame is active again"));
    // F12 must open the same contents page as F1.
    press(Qt::Key_F12);
    EXPECT_TRUE(waitForHelp(Contents));
    EXPECT_NE(findWindow(Frame), nullptr) << "Esc leaves the frame open";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return helpWindow() == nullptr; }, "Esc closed the help"));
    exitProgram();
}

TEST_F(Keyboard, F1StillShowsHelpAfterAnotherWindowClosed)
{
    startProgram();
    ASSERT_TRUE(waitForRows({}));
    // Opening and closing the generator first means F1 is pressed after another window closed; the
    // click on the list gives the browse the keyboard back.
    openGenerator();
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Generator));
    click(listIn(findWindow(Browse))->viewport());
    ASSERT_TRUE(waitFor([] { return activeCaption() == Browse; }, "the browse is active"));
    press(Qt::Key_F1);
    // In the browse, F1 shows the browse's own page rather than the contents.
    EXPECT_TRUE(waitForHelp(QStringLiteral("Finding your passwords")));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return helpWindow() == nullptr; }, "Esc closed the help"));
    exitProgram();
}

TEST_F(Keyboard, HelpOverThePasswordCheckScrollsFollowsLinksAndClosesByEsc)
{
    // With a password set, the program starts at the password check, before any browse.
    protectWith("Secret");
    startProgram();
    waitForWindow(QStringLiteral("Check Password"));
    press(Qt::Key_F1);
    ASSERT_TRUE(waitFor([] { return helpWindow() != nullptr; }, "the help shows"));
    QTextBrowser* help = helpWindow();
    // Kept to tell, after the link, that another page is shown.
    const QString firstTitle = help->window()->windowTitle();
    ASSERT_TRUE(waitFor([&] { return activeWindow() == help->window(); }, "the help window takes the keyboard"));
    press(Qt::Key_PageDown);
    EXPECT_TRUE(waitFor([&] { return help->verticalScrollBar()->value() > 0; }, "the help scrolled"));
    // The first link, by keyboard as by a click.
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_TRUE(waitFor(
        [&] {
            // The title must both change and equal the new page's own document title.
            return help->window()->windowTitle() != firstTitle &&
                   help->window()->windowTitle() == help->documentTitle();
        },
        "the title follows the page the link led to"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([] { return helpWindow() == nullptr; }, "Esc closed the help"));
    // Esc closes only the help; the password check stays open and is cancelled next.
    EXPECT_NE(findWindow(QStringLiteral("Check Password")), nullptr);
    click(control(QStringLiteral("Check Password"), "Cancel"));
    ASSERT_TRUE(waitForWindowGone(QStringLiteral("Check Password")));
    exitProgram();
}

TEST_F(Keyboard, AGeneratorLengthBelowFourBecomesFourAndIsUsed)
{
    // The settings start the field at 40, so Ctrl+A selects that value for the 3 to replace.
    writeIni("Preserved", "Glo:PwLen", "40"); // the length kept from the last run
    startProgram();
    ASSERT_TRUE(waitForRows({}));
    openGenerator();
    click(control(Generator, "PW Length"));
    press(Qt::Key_A, Qt::ControlModifier);
    type("3");
    click(control(Generator, "Generate"));
    auto* length = controlAs<QSpinBox>(Generator, "PW Length");
    ASSERT_NE(length, nullptr);
    EXPECT_TRUE(waitFor([&] { return length->text() == "4"; }, "the length shows 4 (it shows " + length->text() + ")"));
    // The suggested password has as many characters as the raised length, 4, so the raised value
    // is the one used.
    EXPECT_TRUE(waitFor([&] { return textOf(control(Generator, "Suggested Password")).size() == 4; },
                        "a password of 4 characters (" + textOf(control(Generator, "Suggested Password")) + ")"));
    exitProgram();
}
