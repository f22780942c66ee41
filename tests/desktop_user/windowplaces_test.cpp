// Where the program's windows show: the frame on the screen, every other window wholly inside the
// frame's visible client area with all its controls in view, and each window back where the user left
// it at the next start, even when the saved place lies off the screen.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>

namespace {

QString text(const QRect& r)
{
    return QStringLiteral("(%1, %2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool near(const QRect& a, const QRect& b, int slack = 3)
{
    return std::abs(a.x() - b.x()) <= slack && std::abs(a.y() - b.y()) <= slack &&
           std::abs(a.width() - b.width()) <= slack && std::abs(a.height() - b.height()) <= slack;
}

} // namespace

class WindowPlaces : public DesktopUser
{
protected:
    static QMdiArea* area() { return qobject_cast<QMdiArea*>(frameArea()); }
    static QWidget* frame() { return frameArea() ? frameArea()->window() : nullptr; }
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Why a person would not see the whole window: it lies (partly) outside the frame's visible client
    // area, or one of its controls outside the window. Empty when all is in view.
    static QString whyNotWhole(const QString& caption)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(findWindow(caption));
        if (!sub || !area()) {
            return caption + " is not shown in the frame";
        }
        const QRect visible = area()->viewport()->rect();
        if (!visible.contains(sub->geometry())) {
            return caption + " lies at " + text(sub->geometry()) + ", outside the frame's client area " + text(visible);
        }
        QWidget* client = sub->widget();
        for (QWidget* control : client->findChildren<QWidget*>()) {
            if (!control->isVisible() || !control->property("runtimeControl").isValid()) {
                continue;
            }
            const QRect place(control->mapTo(client, QPoint(0, 0)), control->size());
            if (!client->rect().contains(place)) {
                return caption + ": \"" + control->accessibleName() + "\" lies at " + text(place) +
                       ", outside the window's client area " + text(client->rect());
            }
        }
        return {};
    }

    // Waits until the whole window is in view, then checks it stays so once the window settled.
    static ::testing::AssertionResult showsWhole(const QString& caption)
    {
        QString reason;
        (void)QTest::qWaitFor([&] { return (reason = whyNotWhole(caption)).isEmpty(); }, Timeout);
        for (int i = 0; i < 5 && reason.isEmpty(); ++i) {
            settle();
            reason = whyNotWhole(caption);
        }
        return reason.isEmpty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << reason.toStdString();
    }

    static ::testing::AssertionResult frameOnScreen()
    {
        const QRect outer = frame()->frameGeometry();
        if (screenArea().contains(outer)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the frame lies at " << text(outer).toStdString()
                                             << ", beyond the screen's free area " << text(screenArea()).toStdString();
    }

    // Waits until the window has the place and size, within the few pixels that saving in the
    // window's own units may round away.
    ::testing::AssertionResult waitForPlace(const std::function<QRect()>& place, const QRect& wanted,
                                            const QString& what)
    {
        return waitFor([&] { return near(place(), wanted); },
                       what + " lies at " + text(wanted) + " (it lies at " + text(place()) + ")");
    }

    static QRect browsePlace()
    {
        QWidget* browse = findWindow(Browse);
        return browse ? browse->geometry() : QRect();
    }

    static QRect framePlace() { return frame() ? frame()->frameGeometry() : QRect(); }

    // A click on the close box in a child's title bar.
    void closeByTitleBar(QWidget* child)
    {
        ASSERT_NE(child, nullptr);
        QStyleOptionTitleBar option;
        option.initFrom(child);
        option.titleBarFlags = child->windowFlags();
        option.titleBarState = int(child->windowState());
        option.subControls = QStyle::SC_All;
        option.rect =
            QRect(0, 0, child->width(), child->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, child));
        const QRect box =
            child->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, child);
        ASSERT_FALSE(box.isEmpty()) << "the window has no close box";
        clickAt(child->mapToGlobal(box.center()));
    }

    void exitByMenu()
    {
        chooseMenu("File", "Exit");
        ASSERT_TRUE(waitForProgramEnd());
        ASSERT_EQ(exitCode(), 0);
    }
};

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
    frame()->windowHandle()->setGeometry(QRect(140, 110, 900, 700));
    ASSERT_TRUE(waitFor([] { return frame()->geometry() == QRect(140, 110, 900, 700); },
                        "the frame moved (it lies at " + text(frame()->geometry()) + ")"));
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
