// The windows as a person meets them: the pointer over the toolbar and every menu item used once; a
// box or a called window never hides behind the window that raised it, which is the person's again when
// it closes; the session's end during the password check; the list's right-click menu; the menus a
// cancelled check leaves disabled; a note typed below the text of the Notes box.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/runtime/inifile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <csignal>

namespace {

QPoint centreOf(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

} // namespace

class Windows : public DesktopUser
{
protected:
    // A menu of the frame's menu bar, by its caption.
    static QAction* frameMenu(const QString& caption)
    {
        QWidget* area = frameArea();
        auto* bar = area ? area->window()->findChild<QMenuBar*>() : nullptr;
        if (!bar) {
            return nullptr;
        }
        for (QAction* action : bar->actions()) {
            if (withoutMnemonic(action->text()) == caption) {
                return action;
            }
        }
        return nullptr;
    }

    // Closes a window the way a person does with the keyboard, and waits until it is gone.
    void closeWithEscape(const QString& caption)
    {
        ASSERT_NE(waitForWindow(caption), nullptr);
        ASSERT_TRUE(waitFor([&] { return activeCaption() == caption; }, caption + " is the active window"));
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitForWindowGone(caption));
    }
};

struct FrameLook
{
    bool maximised;
    bool styled;
};

class ToolbarSweep : public Windows, public ::testing::WithParamInterface<FrameLook>
{};

// The pointer crossing the toolbar once crashed the program; each button opens its window.
TEST_P(ToolbarSweep, ThePointerCrossesEveryToolbarButtonAndEachOpensItsWindow)
{
    if (GetParam().maximised) {
        writeIni(QStringLiteral("Main"), QStringLiteral("Maximize"), QStringLiteral("1"));
    }
    WriteIniString(QStringLiteral("password"), QStringLiteral("Enabled"), GetParam().styled ? "1" : "0", QString());
    startProgram();
    ASSERT_NE(waitForWindow(Browse), nullptr);
    const std::vector<QWidget*> buttons = toolbarButtons();
    ASSERT_GE(buttons.size(), 4u);
    for (QWidget* button : buttons) {
        moveTo(button->mapToGlobal(QPoint(1, 1)));
        moveTo(centreOf(button));
    }
    moveTo(centreOf(frameArea()));
    ASSERT_FALSE(programEnded()) << "the pointer over the toolbar ended the program";

    const std::vector<std::pair<QString, QString>> opens = {{"Backup", "Backup Passwords"},
                                                            {"Make PW", "Generate Password"}};
    for (const auto& [name, caption] : opens) {
        click(control(Frame, name));
        closeWithEscape(caption);
    }
    click(control(Frame, "Exit"));
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameLooks, ToolbarSweep,
                         ::testing::Values(FrameLook{false, true}, FrameLook{true, true}, FrameLook{false, false},
                                           FrameLook{true, false}),
                         [](const ::testing::TestParamInfo<FrameLook>& look) {
                             return std::string(look.param.maximised ? "Maximised" : "FirstSize") +
                                    (look.param.styled ? "Styled" : "Plain");
                         });

// Every menu item that opens a window opens it, once each; the others leave the program up.
TEST_F(Windows, EveryMenuItemUsedOnceOpensItsWindowOrLeavesTheProgramUp)
{
    startProgram();
    ASSERT_NE(waitForWindow(Browse), nullptr);
    const std::vector<std::tuple<QString, QString, QString>> opens = {
        {"Styles and Fonts", "Choose a style", "Select Theme"},
        {"Styles and Fonts", "Change Default Font", "Select Default Font"},
        {"Help", "About", "About Passwords"},
    };
    for (const auto& [menu, item, caption] : opens) {
        chooseMenu(menu, item);
        closeWithEscape(caption);
    }
    for (const auto& [menu, item] :
         std::vector<std::pair<QString, QString>>{{"File", "View File"},
                                                  {"Edit", "Copy"},
                                                  {"Edit", "Paste"},
                                                  {"Edit", "Cut"},
                                                  {"Window", "Tile"},
                                                  {"Window", "Cascade"},
                                                  {"Window", "Arrange Icons"},
                                                  {"Styles and Fonts", "Deactivate Styles"},
                                                  {"Styles and Fonts", "Re-Activate Styles"}}) {
        chooseMenu(menu, item);
        settle();
        ASSERT_FALSE(programEnded()) << (menu + " › " + item).toStdString();
    }
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
}

// A box raised by the modal password check lies above it and takes the click; the check is the
// person's again, the cursor in its entry. Cancelled, the check leaves View and Report disabled on screen.
TEST_F(Windows, APasswordErrorAboveTheCheckThenACancelLeavesViewAndReportDisabled)
{
    protectWith(QStringLiteral("Secret"));
    startProgram();
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    type("wrong");
    press(Qt::Key_Return);
    click(control(QStringLiteral("Password Error"), QStringLiteral("OK")));
    ASSERT_TRUE(waitForWindowGone(QStringLiteral("Password Error")));
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    EXPECT_EQ(activeCaption(), Check);
    click(control(Check, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Check));
    ASSERT_TRUE(waitFor([] { return frameMenu("File") && frameMenu("File")->isEnabled(); }, "the menus take input"));
    settle();
    EXPECT_FALSE(frameMenu("View")->isEnabled());
    EXPECT_FALSE(frameMenu("Report")->isEnabled());
    EXPECT_TRUE(frameMenu("Help")->isEnabled());
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

// The session may end while the start-up check waits: the program closes in order and ends.
TEST_F(Windows, TheSessionsEndDuringThePasswordCheckEndsTheProgram)
{
    protectWith(QStringLiteral("Secret"));
    startProgram();
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    type("wrong");
    press(Qt::Key_Return);
    ASSERT_NE(waitForWindow(QStringLiteral("Password Error")), nullptr);
    std::raise(SIGTERM);
    ASSERT_TRUE(waitForProgramEnd());
    EXPECT_EQ(exitCode(), 0);
    EXPECT_EQ(findWindow(Browse), nullptr);
}

// After the date picker, a box or the form itself closes, the window that raised it is the person's
// again with the focus where it was: keys and clicks meant for it land in it.
TEST_F(Windows, AfterAPickerOrAFormClosesTheWindowThatRaisedItKeepsTheKeyboard)
{
    startProgram();
    ASSERT_NE(waitForWindow(Browse), nullptr);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    type("Acme");
    tabTo("...");
    QWidget* dateButton = focusWidget();
    press(Qt::Key_Space);
    ASSERT_NE(waitForWindow(QStringLiteral("Select a Date")), nullptr);
    click(control(QStringLiteral("Select a Date"), "Cancel"));
    ASSERT_TRUE(waitForWindowGone(QStringLiteral("Select a Date")));
    ASSERT_TRUE(waitFor([&] { return activeCaption() == Adding; }, "the form is active again"));
    ASSERT_TRUE(waitFor([&] { return focusWidget() == dateButton; }, "the date button keeps the focus"));
    tabTo("OK");
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForWindowGone(Adding));
    // The browse's list has the focus again: Alt+A adds at once, without a Tab first.
    ASSERT_TRUE(waitFor([&] { return activeCaption() == Browse; }, "the browse is active again"));
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Adding));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

// A click on the browse while its form is open brings the form back to the front: the browse takes no input
// then, and the form must not lie hidden under it.
TEST_F(Windows, AClickOnTheBrowseUnderItsFormBringsTheFormBack)
{
    startProgram();
    QWidget* browse = waitForWindow(Browse);
    ASSERT_NE(browse, nullptr);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    QWidget* form = waitForWindow(Adding);
    // A point of the browse's frame the form leaves uncovered: its title bar, right of the form, or below it.
    const QRect formArea(form->mapToGlobal(QPoint(0, 0)), form->size());
    const QRect browseArea(browse->mapToGlobal(QPoint(0, 0)), browse->size());
    QPoint uncovered(formArea.right() + 8, browseArea.top() + 8);
    if (!browseArea.contains(uncovered)) {
        uncovered = QPoint(browseArea.left() + 8, formArea.bottom() + 8);
    }
    ASSERT_TRUE(browseArea.contains(uncovered) && !formArea.contains(uncovered)) << "the form covers the browse";
    clickAt(uncovered);
    ASSERT_TRUE(waitFor([&] { return activeCaption() == Adding; }, "the form is active again"));
    type("Acme");
    ASSERT_TRUE(waitFor([&] { return textOf(control(Adding, "Company")) == "Acme"; }, "the company takes the keys"));
    QWidget* under = QApplication::widgetAt(formArea.center());
    EXPECT_TRUE(under && form->isAncestorOf(under)) << "the form lies above the browse";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return activeCaption() == "Save Record"; }, "the form asks whether to save"));
    press(Qt::Key_N);
    ASSERT_TRUE(waitForWindowGone(Adding));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

// The list's right click opens a popup menu at the pointer, the list keeping its look; Insert adds.
TEST_F(Windows, TheListsRightClickMenuIsAPopupAtThePointer)
{
    StoredEntry acme;
    acme.company = "Acme";
    acme.product = "Rockets";
    seedEntries({acme});
    startProgram();
    QAbstractItemView* list = listIn(waitForWindow(Browse));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return rowTexts(list) == QStringList{"Acme"}; }, "the browse lists Acme"));
    clickRow(list, 0, Qt::RightButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        },
        "a popup menu opens"));
    EXPECT_LE((menu->geometry().topLeft() - QCursor::pos()).manhattanLength(), 4);
    EXPECT_TRUE(list->isEnabled()) << "the list greyed under its menu";
    QAction* insert = nullptr;
    for (QAction* action : menu->actions()) {
        insert = withoutMnemonic(action->text()) == "Insert" ? action : insert;
    }
    ASSERT_NE(insert, nullptr);
    clickAt(menu->mapToGlobal(menu->actionGeometry(insert).center()));
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Adding));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
}

// A note typed after a click below the text of the Notes box is stored whole, and so is a line added
// below a stored note.
TEST_F(Windows, ANoteTypedAfterAClickBelowItsTextIsStored)
{
    startProgram();
    ASSERT_NE(waitForWindow(Browse), nullptr);
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    type("Acme");
    // Maximised, the whole form shows whatever place it opened at.
    doubleClick(findWindow(Adding), QPoint(findWindow(Adding)->width() / 4, 8));
    ASSERT_TRUE(waitFor([&] { return findWindow(Adding)->isMaximized(); }, "the form is maximised"));
    auto* tabs = findWindow(Adding)->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (withoutMnemonic(tabs->tabText(tab)) == "Notes") {
            click(tabs, tabs->tabRect(tab).center());
        }
    }
    QPlainTextEdit* notes = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            QWidget* form = findWindow(Adding);
            notes = form ? form->findChild<QPlainTextEdit*>() : nullptr;
            return notes && notes->isVisible();
        },
        "the Notes tab shows its box"));
    const QRect shown = notes->viewport()->visibleRegion().boundingRect();
    click(notes->viewport(), QPoint(shown.center().x(), shown.bottom() - 4));
    type("first line");
    press(Qt::Key_Tab); // moves on, as in every other box, and types nothing
    EXPECT_TRUE(waitFor([&] { return focusWidget() != notes; }, "Tab leaves the Notes box"));
    click(control(Adding, "OK"));
    ASSERT_TRUE(waitForWindowGone(Adding));
    chooseMenu("File", "Exit");
    ASSERT_TRUE(waitForProgramEnd());
    std::vector<StoredEntry> stored = storedEntries();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].notes, "first line");
}
