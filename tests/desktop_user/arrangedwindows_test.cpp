// The Window menu's Tile and Cascade: every child stays whole inside the frame's client area, no
// smaller than it may be made, and no child's title bar lies hidden under another.
#include "desktop_user/windowplaces.h"

namespace {

QString captionOf(const QMdiSubWindow* sub)
{
    return sub->windowTitle();
}

} // namespace

class ArrangedWindows : public WindowPlaces
{
protected:
    static std::vector<QMdiSubWindow*> shownChildren()
    {
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : area()->subWindowList(QMdiArea::StackingOrder)) {
            if (sub->isVisible()) {
                shown.push_back(sub);
            }
        }
        return shown;
    }

    // Why a person would not see each child whole, at no less than its least size, with its title bar in
    // view; empty when all holds.
    static QString whyNotArranged()
    {
        const std::vector<QMdiSubWindow*> children = shownChildren();
        for (std::size_t i = 0; i < children.size(); ++i) {
            QMdiSubWindow* sub = children[i];
            if (QString why = whyNotWhole(sub, captionOf(sub)); !why.isEmpty()) {
                return why;
            }
            const QSize least = sub->minimumSize().expandedTo(sub->minimumSizeHint());
            if (sub->width() < least.width() || sub->height() < least.height()) {
                return captionOf(sub) + " is " + text(sub->geometry()) + ", smaller than it may be made";
            }
            const int titleHeight = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
            const QRect title(sub->pos(), QSize(sub->width(), titleHeight));
            for (std::size_t above = i + 1; above < children.size(); ++above) {
                const QRect cover = children[above]->geometry();
                if (cover.contains(title.topLeft() + QPoint(4, titleHeight / 2)) &&
                    cover.contains(title.topRight() + QPoint(-4, titleHeight / 2))) {
                    return "the title bar of " + captionOf(sub) + " at " + text(sub->geometry()) + " lies under " +
                           captionOf(children[above]) + " at " + text(cover);
                }
            }
        }
        return {};
    }

    ::testing::AssertionResult arrangedBy(const QString& item)
    {
        chooseMenu("Window", item);
        return holdsOnceSettled([&] {
            const QString why = whyNotArranged();
            return why.isEmpty() ? why : "after " + item + ": " + why;
        });
    }

    void openSecondBrowse()
    {
        chooseMenu("View", "View the Password file");
        ASSERT_TRUE(waitFor([] { return shownChildren().size() == 2; }, "a second browse shows"));
        ASSERT_TRUE(waitFor([] { return whyNotArranged().isEmpty(); }, "the second browse shows whole"));
    }
};

// Two browses in the frame at its first size: Tile puts them side by side, each whole; Cascade then
// leaves the second a step from the first, not over it.
TEST_F(ArrangedWindows, TileAndCascadeKeepTwoBrowsesWholeAndInView)
{
    startProgram();
    waitForWindow(Browse);
    openSecondBrowse();
    EXPECT_TRUE(arrangedBy("Tile"));
    const std::vector<QMdiSubWindow*> tiled = shownChildren();
    ASSERT_EQ(tiled.size(), 2u);
    EXPECT_FALSE(tiled[0]->geometry().intersects(tiled[1]->geometry()))
        << "tiled side by side, they lie at " << text(tiled[0]->geometry()).toStdString() << " and "
        << text(tiled[1]->geometry()).toStdString();
    EXPECT_TRUE(arrangedBy("Cascade"));
    EXPECT_TRUE(arrangedBy("Tile"));
    exitByMenu();
}

// At 200 % the frame's area holds little: the browse and the font chooser (which cannot be resized)
// still show whole after Tile and after Cascade.
using DoubleScaleArranged = ArrangedWindows;

TEST_F(DoubleScaleArranged, TileAndCascadeKeepTheBrowseAndTheFontChooserInView)
{
    if (QGuiApplication::primaryScreen()->devicePixelRatio() != 2) {
        GTEST_SKIP() << "runs alone at 200 % (--gtest_filter=DoubleScale*), as ctest runs it";
    }
    startProgram();
    waitForWindow(Browse);
    chooseMenu("Styles and Fonts", "Change Default Font");
    waitForWindow("Select Default Font");
    ASSERT_TRUE(waitFor([] { return shownChildren().size() == 2; }, "the browse and the font chooser show"));
    EXPECT_TRUE(arrangedBy("Tile"));
    EXPECT_TRUE(arrangedBy("Cascade"));
    exitByMenu();
}
