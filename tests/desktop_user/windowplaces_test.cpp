// Where the program's windows show: the frame on the screen, every other window wholly inside the
// frame's visible client area with all its controls in view, and each window back where the user left
// it at the next start, even when the saved place lies off the screen.
#include "desktop_user/windowplaces.h"

#include <gmock/gmock.h>
#include <set>

TEST_F(WindowPlaces, EveryWindowOpensWholeInsideTheFrameWithItsButtonsInView)
{
    startProgram();
    waitForWindow(Browse);
    EXPECT_TRUE(showsWhole(Browse));
    EXPECT_TRUE(frameOnScreen());
    const QSize browseSize = findWindow(Browse)->size();

    click(control(Browse, "Add"));
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    EXPECT_TRUE(showsWhole(Adding));
    click(control(Adding, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Adding));

    const std::pair<QString, QString> fromMenus[] = {
        {"Styles and Fonts|Choose a style", "Select Theme"},
        {"Styles and Fonts|Change Default Font", "Select Default Font"},
        {"Help|About", "About Passwords"},
    };
    for (const auto& [item, caption] : fromMenus) {
        chooseMenu(item.section('|', 0, 0), item.section('|', 1));
        waitForWindow(caption);
        EXPECT_TRUE(showsWhole(caption));
    }
    for (QWidget* button : toolbarButtons()) {
        if (button->toolTip().contains("Make", Qt::CaseInsensitive) || button->accessibleName().contains("Make")) {
            click(button);
        }
    }
    waitForWindow("Generate Password");
    EXPECT_TRUE(showsWhole("Generate Password"));

    // The browse closed by its close box and opened again from the menu comes back as large as before.
    closeByTitleBar(findWindow(Browse));
    ASSERT_TRUE(waitForWindowGone(Browse));
    chooseMenu("View", "View the Password file");
    waitForWindow(Browse);
    EXPECT_TRUE(showsWhole(Browse));
    EXPECT_TRUE(waitFor([&] { return findWindow(Browse) && findWindow(Browse)->size() == browseSize; },
                        "the browse opens again at " + text(QRect(QPoint(), browseSize)) + " (it opened at " +
                            text(browsePlace()) + ")"));
    exitByMenu();
}

TEST_F(WindowPlaces, MovedAndResizedWindowsComeBackWhereTheyWereLeft)
{
    startProgram();
    waitForWindow(Browse);
    ASSERT_TRUE(showsWhole(Browse));

    // The desktop moves and sizes the frame, as its title bar and border do.
    moveByTheDesktop(frame(), QRect(140, 110, 900, 700));
    // The user drags the browse by its title bar, then makes it larger by its bottom right corner.
    auto* browse = qobject_cast<QMdiSubWindow*>(findWindow(Browse));
    const QPoint title = browse->mapToGlobal(QPoint(browse->width() / 2, 8));
    const QPoint before = browse->pos();
    drag(title, title + QPoint(50, 40));
    ASSERT_TRUE(waitFor([&] { return browse->pos() == before + QPoint(50, 40); }, "the browse follows the pointer"));
    const QPoint corner = browse->mapToGlobal(QPoint(browse->width() - 2, browse->height() - 2));
    const QSize size = browse->size();
    drag(corner, corner + QPoint(-60, -30));
    ASSERT_TRUE(waitFor([&] { return browse->size() == size - QSize(60, 30); }, "the browse is made smaller"));
    settle();
    const QRect frameLeft = framePlace();
    const QRect browseLeft = browsePlace();
    exitByMenu();
    EXPECT_NE(ini("Main", "XPos"), "(missing)");
    EXPECT_NE(ini("BrowsePassword", "Width"), "(missing)");

    // Every later start shows them where they were left.
    for (int start = 1; start <= 2; ++start) {
        startProgram();
        waitForWindow(Browse);
        EXPECT_TRUE(waitForPlace(framePlace, frameLeft, "the frame")) << "start " << start;
        EXPECT_TRUE(waitForPlace(browsePlace, browseLeft, "the browse")) << "start " << start;
        settle();
        EXPECT_TRUE(near(framePlace(), frameLeft)) << "the frame moved on after it came back, start " << start;
        exitByMenu();
    }
}

TEST_F(WindowPlaces, SavedPlacesOffTheScreenComeBackIntoView)
{
    // Saved on a much larger screen, far to the right and above its top.
    writeIni("Main", "XPos", "30000");
    writeIni("Main", "YPos", "-400");
    writeIni("Main", "Width", "3000");
    writeIni("Main", "Height", "2000");
    writeIni("BrowsePassword", "XPos", "-900");
    writeIni("BrowsePassword", "YPos", "20000");
    startProgram();
    waitForWindow(Browse);
    EXPECT_TRUE(
        waitFor([] { return frameOnScreen(); }, "the frame lies on the screen: " + QString(frameOnScreen().message())));
    EXPECT_TRUE(showsWhole(Browse));
    exitByMenu();
}

// At 200 % scaling the screen holds half as many pixels of the program's: the frame's first size still
// fits the screen, and the browse and the form lie whole inside it.
using DoubleScale = WindowPlaces;

TEST_F(DoubleScale, TheFrameFitsTheScreenAndItsWindowsFitTheFrame)
{
    if (QGuiApplication::primaryScreen()->devicePixelRatio() != 2) {
        GTEST_SKIP() << "runs alone at 200 % (--gtest_filter=DoubleScale.*), as ctest runs it";
    }
    startProgram();
    waitForWindow(Browse);
    EXPECT_TRUE(
        waitFor([] { return frameOnScreen(); }, "the frame lies on the screen: " + QString(frameOnScreen().message())));
    EXPECT_TRUE(showsWhole(Browse));
    click(control(Browse, "Add"));
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    EXPECT_TRUE(showsWhole(Adding));
    click(control(Adding, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitByMenu();
}

// A window left smaller and towards the right and bottom comes back exactly so, however often the
// program starts, although its designed size would not fit there.
TEST_F(WindowPlaces, ASmallFrameLeftNearTheCornerComesBackExactlyThere)
{
    startProgram();
    waitForWindow(Browse);
    const QRect left(701, 554, 540, 410);
    moveByTheDesktop(frame(), left);
    const QRect frameLeft = framePlace();
    exitByMenu();
    const QString savedX = ini("Main", "XPos");
    for (int start = 1; start <= 2; ++start) {
        startProgram();
        waitForWindow(Browse);
        EXPECT_TRUE(waitForPlace(framePlace, frameLeft, "the frame")) << "start " << start;
        exitByMenu();
        EXPECT_EQ(ini("Main", "XPos"), savedX) << "start " << start;
    }
}

TEST_F(WindowPlaces, ASmallBrowseLeftNearTheAreasCornerComesBackExactlyThere)
{
    startProgram();
    auto* browse = qobject_cast<QMdiSubWindow*>(waitForWindow(Browse));
    ASSERT_TRUE(showsWhole(Browse));
    // Made a little smaller by its corner, then dragged by its title bar near the area's bottom right.
    const QPoint corner = browse->mapToGlobal(QPoint(browse->width() - 2, browse->height() - 2));
    const QSize size = browse->size() - QSize(40, 30);
    drag(corner, corner - QPoint(40, 30));
    ASSERT_TRUE(waitFor([&] { return browse->size() == size; }, "the browse is made smaller"));
    const QRect area = WindowPlaces::area()->viewport()->rect();
    const QPoint wanted = area.bottomRight() - QPoint(size.width() + 4, size.height() + 4);
    ASSERT_GT(wanted.x() + browse->width() + 40, area.right()) << "the designed size would fit there";
    const QPoint title = browse->mapToGlobal(QPoint(browse->width() / 2, 8));
    drag(title, title + (wanted - browse->pos()));
    ASSERT_TRUE(waitFor([&] { return browse->pos() == wanted; }, "the browse follows the pointer"));
    settle();
    const QRect browseLeft = browsePlace();
    exitByMenu();
    for (int start = 1; start <= 2; ++start) {
        startProgram();
        waitForWindow(Browse);
        EXPECT_TRUE(waitForPlace(browsePlace, browseLeft, "the browse")) << "start " << start;
        exitByMenu();
    }
}

// Cascade moves the windows; it leaves each as large as it was, and so they are saved.
TEST_F(WindowPlaces, CascadeKeepsTheBrowsesSize)
{
    startProgram();
    waitForWindow(Browse);
    ASSERT_TRUE(showsWhole(Browse));
    const QSize size = findWindow(Browse)->size();
    chooseMenu("Window", "Cascade");
    settle();
    EXPECT_EQ(findWindow(Browse)->size(), size);
    exitByMenu();
    startProgram();
    waitForWindow(Browse);
    EXPECT_TRUE(waitFor([&] { return findWindow(Browse) && findWindow(Browse)->size() == size; },
                        "the browse opens as large as it was (it opened at " + text(browsePlace()) + ")"));
    exitByMenu();
}

namespace {

// The controls of a window that lie over one another, by their names: containers, lines, boxes and
// pictures lie under others by design and do not count.
std::set<std::string> overlapping(QWidget* window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window ? window->findChildren<QWidget*>() : QList<QWidget*>()) {
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        const bool under = kind == "QGroupBox" || kind == "QFrame" || kind == "QWidget" || kind == "SheetWidget" ||
                           (kind == "QLabel" && static_cast<QLabel*>(w)->text().isEmpty());
        if (w->isVisible() && w->property("runtimeControl").isValid() && !w->objectName().isEmpty() && !under) {
            controls.push_back(w);
        }
    }
    std::set<std::string> pairs;
    for (QWidget* a : controls) {
        for (QWidget* b : controls) {
            const QRect ra(a->mapTo(window, QPoint()), a->size());
            const QRect rb(b->mapTo(window, QPoint()), b->size());
            if (a->objectName() < b->objectName() && ra.intersects(rb)) {
                pairs.insert((a->accessibleName() + " over " + b->accessibleName()).toStdString());
            }
        }
    }
    return pairs;
}

// Those that lie over one another now but did not at the window's designed size.
std::vector<std::string> newlyOverlapping(QWidget* window, const std::set<std::string>& designed)
{
    std::vector<std::string> added;
    for (const std::string& pair : overlapping(window)) {
        if (!designed.contains(pair)) {
            added.push_back(pair);
        }
    }
    return added;
}

} // namespace

// A window cannot be made, or saved, so small that its controls no longer fit: it stops at a size where
// every control is whole and none lies over another.
TEST_F(WindowPlaces, FormAndBrowseStopShrinkingWhereTheirControlsStillFit)
{
    startProgram();
    auto* browse = qobject_cast<QMdiSubWindow*>(waitForWindow(Browse));
    ASSERT_TRUE(showsWhole(Browse));
    const auto browseDesign = overlapping(browse);
    click(control(Browse, "Add"));
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    QWidget* form = findWindow(Adding);
    ASSERT_TRUE(showsWhole(Adding));
    const auto formDesign = overlapping(form);
    QPoint corner = form->mapToGlobal(QPoint(form->width() - 2, form->height() - 2));
    drag(corner, corner - QPoint(form->width() - 120, form->height() - 52));
    settle();
    EXPECT_TRUE(showsWhole(Adding));
    EXPECT_THAT(newlyOverlapping(form, formDesign), ::testing::IsEmpty())
        << "at " << text(form->geometry()).toStdString();
    click(control(Adding, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Adding));

    corner = browse->mapToGlobal(QPoint(browse->width() - 2, browse->height() - 2));
    drag(corner, corner - QPoint(browse->width() - 200, browse->height() - 100));
    settle();
    EXPECT_TRUE(showsWhole(Browse));
    EXPECT_THAT(newlyOverlapping(browse, browseDesign), ::testing::IsEmpty())
        << "at " << text(browse->geometry()).toStdString();
    exitByMenu();

    // A size edited by hand below the window's minimum is raised to it.
    writeIni("UpdatePassword", "Width", "40");
    writeIni("UpdatePassword", "Height", "20");
    startProgram();
    waitForWindow(Browse);
    click(control(Browse, "Add"));
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    EXPECT_TRUE(showsWhole(Adding));
    EXPECT_THAT(newlyOverlapping(findWindow(Adding), formDesign), ::testing::IsEmpty());
    click(control(Adding, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitByMenu();
    EXPECT_GT(ini("UpdatePassword", "Width").toInt(), 40);
}

// A window that cannot be resized and is taller than a small frame's client area makes the frame
// grow to hold it.
TEST_F(WindowPlaces, AFixedWindowTallerThanASmallFrameStillShowsWhole)
{
    startProgram();
    waitForWindow(Browse);
    moveByTheDesktop(frame(), QRect(100, 100, 520, 380));
    chooseMenu("Styles and Fonts", "Change Default Font");
    waitForWindow("Select Default Font");
    EXPECT_TRUE(showsWhole("Select Default Font"));
    EXPECT_TRUE(frameOnScreen());
    exitByMenu();
}

// Windows of their own open whole on the screen, wherever the frame lies.
TEST_F(WindowPlaces, HelpAndBackupOpenWholeOnTheScreen)
{
    startProgram();
    waitForWindow(Browse);
    moveByTheDesktop(frame(), QRect(560, 480, 700, 500));
    const auto wholeOnScreen = [](QWidget* window) {
        return window && window->isVisible() && screenArea().contains(window->frameGeometry());
    };
    click(control(Frame, "Backup"));
    QWidget* backup = waitForWindow("Backup Passwords");
    EXPECT_TRUE(waitFor([&] { return wholeOnScreen(backup); },
                        "the backup window lies on the screen (it lies at " + text(backup->frameGeometry()) + ")"));
    click(control("Backup Passwords", "Cancel"));
    ASSERT_TRUE(waitForWindowGone("Backup Passwords"));
    click(listIn(findWindow(Browse))->viewport());
    press(Qt::Key_F1);
    QWidget* help = waitForWindow("Finding your passwords");
    EXPECT_TRUE(waitFor([&] { return wholeOnScreen(help); },
                        "the help lies on the screen (it lies at " + text(help->frameGeometry()) + ")"));
    EXPECT_FALSE(help->frameGeometry().intersects(
        QRect(frame()->mapToGlobal(QPoint()),
              QSize(frame()->width(), qobject_cast<QMainWindow*>(frame())->menuWidget()->height()))))
        << "the help covers the frame's menu";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone("Finding your passwords"));
    exitByMenu();
}

// The frame minimised while the password check waits: it comes back maximised at once, and the check
// stays on the screen.
TEST_F(WindowPlaces, TheFrameMinimisedDuringTheCheckLeavesTheCheckReachable)
{
    protectWith("Secret");
    startProgram();
    ASSERT_TRUE(waitForFocus(Check, "Enter Password"));
    frame()->showMinimized();
    settle();
    QWidget* check = waitForWindow(Check);
    EXPECT_TRUE(waitFor([&] { return check->windowHandle() && check->windowHandle()->isExposed(); },
                        "the check is on the screen"));
    EXPECT_TRUE(waitFor([] { return frame()->isMaximized(); }, "the frame comes back maximised while the check waits"));
    click(control(Check, "Enter Password"));
    type("Secret");
    press(Qt::Key_Return);
    waitForWindow(Browse);
    EXPECT_TRUE(waitFor([] { return frame()->isMaximized(); }, "the frame is maximised"));
    exitByMenu();
}

// A second browse opens beside the first, not exactly over it.
TEST_F(WindowPlaces, ASecondBrowseOpensOffsetFromTheFirst)
{
    startProgram();
    QWidget* first = waitForWindow(Browse);
    ASSERT_TRUE(showsWhole(Browse));
    chooseMenu("View", "View the Password file");
    QWidget* second = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            for (QMdiSubWindow* sub : area()->subWindowList()) {
                second = sub != first && sub->isVisible() ? sub : second;
            }
            return second != nullptr;
        },
        "a second browse shows"));
    const auto apart = [&] {
        const QRect visible = area()->viewport()->rect();
        return second->pos() != first->pos() && visible.contains(first->geometry()) &&
               visible.contains(second->geometry());
    };
    EXPECT_TRUE(waitFor(apart, "the two browses lie apart, whole in the frame (at " + text(first->geometry()) +
                                   " and " + text(second->geometry()) + ")"));
    settle();
    EXPECT_TRUE(apart()) << "at " << text(first->geometry()).toStdString() << " and "
                         << text(second->geometry()).toStdString();
    exitByMenu();
}
