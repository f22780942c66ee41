// Windows of their own: the single entry's preview comes back where it was left, a second Backup
// window opens beside the first, help asked for over the password check leaves the check in reach, and
// the check opens in the middle of the screen.
#include "desktop_user/windowplaces.h"

#include <QApplication>

namespace {

const QString Preview = QStringLiteral("Print Preview");
const QString BackupCaption = QStringLiteral("Backup Passwords");

std::vector<QWidget*> shownWindows(const QString& caption)
{
    std::vector<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == caption) {
            shown.push_back(top);
        }
    }
    return shown;
}

bool wholeOnScreen(const QWidget* window)
{
    return window && window->isVisible() &&
           QGuiApplication::primaryScreen()->availableGeometry().contains(window->frameGeometry());
}

} // namespace

using OwnWindowPlaces = WindowPlaces;

// The single entry's preview, moved and made smaller by the desktop, comes back exactly there.
TEST_F(OwnWindowPlaces, TheSingleEntrysPreviewComesBackWhereItWasLeft)
{
    seedEntries({{"Acme", "Rockets", "", "", "", 0}});
    startProgram();
    QWidget* browse = waitForWindow(Browse);
    clickRow(listIn(browse), 0);
    click(control(Browse, "Print"));
    QWidget* preview = waitForWindow(Preview);
    ASSERT_TRUE(waitFor([&] { return wholeOnScreen(preview); }, "the preview shows"));
    const QRect left(90, 120, 700, 500);
    moveByTheDesktop(preview, left);
    settle();
    click(control(Preview, "Close"));
    ASSERT_TRUE(waitForWindowGone(Preview));
    click(control(Browse, "Print"));
    preview = waitForWindow(Preview);
    EXPECT_TRUE(waitForPlace([] { return findWindow(Preview) ? findWindow(Preview)->geometry() : QRect(); }, left,
                             "the preview"));
    settle();
    EXPECT_TRUE(near(preview->geometry(), left)) << "it moved on to " << text(preview->geometry()).toStdString();
    click(control(Preview, "Close"));
    ASSERT_TRUE(waitForWindowGone(Preview));
    exitByMenu();
}

// Backup pressed twice: the second window opens a step from the first, both whole on the screen.
TEST_F(OwnWindowPlaces, ASecondBackupWindowOpensOffsetFromTheFirst)
{
    startProgram();
    waitForWindow(Browse);
    click(control(Frame, "Backup"));
    ASSERT_TRUE(waitFor([] { return shownWindows(BackupCaption).size() == 1; }, "a backup window shows"));
    QWidget* first = shownWindows(BackupCaption).front();
    ASSERT_TRUE(waitFor([&] { return wholeOnScreen(first); }, "the first backup window shows whole"));
    settle();
    click(control(Frame, "Backup"));
    ASSERT_TRUE(waitFor([] { return shownWindows(BackupCaption).size() == 2; }, "a second backup window shows"));
    QWidget* second = nullptr;
    for (QWidget* shown : shownWindows(BackupCaption)) {
        second = shown != first ? shown : second;
    }
    const auto apart = [&] {
        return wholeOnScreen(first) && wholeOnScreen(second) && first->frameGeometry() != second->frameGeometry() &&
               first->pos() != second->pos();
    };
    EXPECT_TRUE(waitFor(apart, "the two backup windows lie apart, whole on the screen (at " +
                                   text(first->frameGeometry()) + " and " + text(second->frameGeometry()) + ")"));
    settle();
    EXPECT_TRUE(apart()) << "at " << text(first->frameGeometry()).toStdString() << " and "
                         << text(second->frameGeometry()).toStdString();
    exitByMenu();
}

// F1 in the password check: the help opens beside the check, not over it, so the check stays in reach of
// the mouse while the help is read; the help has the keys, and Esc gives them back to the check.
TEST_F(OwnWindowPlaces, HelpOverThePasswordCheckLeavesTheCheckInReach)
{
    protectWith("Secret");
    startProgram();
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    QWidget* check = findWindow(Check);
    press(Qt::Key_F1);
    QWidget* help = waitForWindow("Security: the master password");
    ASSERT_TRUE(waitFor([&] { return wholeOnScreen(help); }, "the help shows whole on the screen (it lies at " +
                                                                 text(help->frameGeometry()) + ", the check at " +
                                                                 text(check->frameGeometry()) + ")"));
    settle();
    EXPECT_FALSE(help->frameGeometry().intersects(check->frameGeometry()))
        << "the help at " << text(help->frameGeometry()).toStdString() << " covers the check at "
        << text(check->frameGeometry()).toStdString();
    QWidget* entry = control(Check, "Enter Password");
    EXPECT_EQ(windowUnder(entry->mapToGlobal(entry->rect().center())), check->windowHandle())
        << "the password's entry lies under the pointer's reach";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone("Security: the master password"));
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    type("Secret");
    press(Qt::Key_Return);
    waitForWindow(Browse);
    exitByMenu();
}

// The password check opens in the middle of the screen at every start, the program's second start in a
// process included.
TEST_F(OwnWindowPlaces, ThePasswordCheckOpensInTheMiddleOfTheScreenAtEachStart)
{
    protectWith("Secret");
    for (int start = 1; start <= 2; ++start) {
        startProgram();
        ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
        QWidget* check = findWindow(Check);
        const QPoint off = check->geometry().center() - screenArea().center();
        EXPECT_LE(off.manhattanLength(), check->style()->pixelMetric(QStyle::PM_TitleBarHeight) * 2)
            << "at start " << start << " the check lies at " << text(check->frameGeometry()).toStdString()
            << ", not in the middle of " << text(screenArea()).toStdString();
        type("Secret");
        press(Qt::Key_Return);
        waitForWindow(Browse);
        exitByMenu();
    }
}
