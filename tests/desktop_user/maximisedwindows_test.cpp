// A maximised browse or form lays its controls out over the whole window, as one made larger by its
// corner does, and so again when it is restored; neither keeps the focus from where the person left it.
#include "desktop_user/windowplaces.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleOptionComplex>

class MaximisedWindows : public WindowPlaces
{
protected:
    // How far across the window the control reaches: the layout follows the window's width.
    static double reach(QWidget* control)
    {
        QWidget* client = control; // the child's client area, where its controls lie
        while (client && client->parentWidget() && !qobject_cast<QMdiSubWindow*>(client->parentWidget())) {
            client = client->parentWidget();
        }
        if (!control || !client || client->width() == 0) {
            return 0;
        }
        return double(control->mapTo(client, QPoint(control->width(), 0)).x()) / client->width();
    }

    // Waits until the control reaches as far across the window as it did at the designed size.
    ::testing::AssertionResult laidOutLikeTheDesign(QWidget* control, double designed, const QString& what)
    {
        return waitFor([&] { return std::abs(reach(control) - designed) < 0.03; },
                       what + " reaches " + QString::number(designed, 'f', 2) + " of the window's width (it reaches " +
                           QString::number(reach(control), 'f', 2) + ", the window is " +
                           QString::number(control ? control->window()->width() : 0) + " wide)");
    }

    void doubleClickTitle(QWidget* child)
    {
        ASSERT_NE(child, nullptr);
        doubleClick(child, QPoint(child->width() / 3, 8));
    }

    // A maximised child has no title bar of its own: its buttons lie at the right of the frame's menu bar.
    void clickRestoreInTheMenuBar()
    {
        QWidget* corner = qobject_cast<QMainWindow*>(frame())->menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_TRUE(corner && corner->isVisible()) << "the menu bar shows the maximised child's buttons";
        const QList<QWidget*> inside = corner->findChildren<QWidget*>();
        QWidget* controls = inside.isEmpty() ? corner : inside.front();
        QStyleOptionComplex option;
        option.initFrom(controls);
        option.subControls = QStyle::SC_All;
        const QRect button =
            controls->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiNormalButton, controls);
        ASSERT_FALSE(button.isEmpty()) << "the menu bar shows a restore button";
        click(controls, button.center());
    }

    ::testing::AssertionResult stillFocused(QWidget* control, const QString& what)
    {
        settle();
        return waitFor([&] { return QApplication::focusWidget() == control; },
                       what + " keeps the focus (it is on " +
                           (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName()
                                                        : QStringLiteral("nothing")) +
                           ")");
    }
};

// Maximised by the title bar and restored by the menu bar's button, twice over: the list and the Print button lie
// across the window as designed, and the focus stays in the list, then in the form's Company.
TEST_F(MaximisedWindows, MaximisedAndRestoredWindowsLayOutAndKeepTheFocus)
{
    seedEntries({{"Acme", "Rockets", "", "", "", 0}, {"Bolt", "Nuts", "", "", "", 0}});
    startProgram();
    auto* browse = qobject_cast<QMdiSubWindow*>(waitForWindow(Browse));
    ASSERT_TRUE(showsWhole(Browse));
    QAbstractItemView* list = listIn(browse);
    QWidget* print = control(Browse, "Print");
    ASSERT_TRUE(list && print);
    clickRow(list, 1);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == list; }, "the list has the focus"));
    const double listReach = reach(list);
    const double printReach = reach(print);
    const int designedWidth = browse->width();
    for (int round = 1; round <= 2; ++round) {
        doubleClickTitle(browse);
        ASSERT_TRUE(waitFor([&] { return browse->isMaximized(); }, "the browse is maximised")) << "round " << round;
        ASSERT_GT(browse->width(), designedWidth + 100);
        EXPECT_TRUE(laidOutLikeTheDesign(list, listReach, "the maximised browse's list")) << "round " << round;
        EXPECT_TRUE(laidOutLikeTheDesign(print, printReach, "the maximised browse's Print")) << "round " << round;
        EXPECT_TRUE(stillFocused(list, "the list")) << "maximised, round " << round;
        clickRestoreInTheMenuBar();
        ASSERT_TRUE(waitFor([&] { return !browse->isMaximized(); }, "the browse is restored")) << "round " << round;
        EXPECT_TRUE(laidOutLikeTheDesign(list, listReach, "the restored browse's list")) << "round " << round;
        EXPECT_TRUE(stillFocused(list, "the list")) << "restored, round " << round;
    }

    click(control(Browse, "Add"));
    ASSERT_TRUE(waitForFocus(Adding, "Company"));
    ASSERT_TRUE(showsWhole(Adding)); // laid out at the size it opened at
    auto* form = qobject_cast<QMdiSubWindow*>(findWindow(Adding));
    QWidget* company = control(Adding, "Company");
    QWidget* ok = control(Adding, "OK");
    const double okReach = reach(ok);
    doubleClickTitle(form);
    ASSERT_TRUE(waitFor([&] { return form->isMaximized(); }, "the form is maximised"));
    EXPECT_TRUE(laidOutLikeTheDesign(ok, okReach, "the maximised form's OK"));
    EXPECT_TRUE(stillFocused(company, "Company"));
    clickRestoreInTheMenuBar();
    ASSERT_TRUE(waitFor([&] { return !form->isMaximized(); }, "the form is restored"));
    EXPECT_TRUE(laidOutLikeTheDesign(ok, okReach, "the restored form's OK"));
    EXPECT_TRUE(stillFocused(company, "Company"));
    click(control(Adding, "Cancel"));
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitByMenu();
}

// A browse left maximised opens maximised at the next start, laid out over the whole window.
TEST_F(MaximisedWindows, ABrowseLeftMaximisedOpensLaidOut)
{
    startProgram();
    auto* browse = qobject_cast<QMdiSubWindow*>(waitForWindow(Browse));
    ASSERT_TRUE(showsWhole(Browse));
    const double printReach = reach(control(Browse, "Print"));
    const QSize normal = browse->size();
    exitByMenu();
    writeIni("BrowsePassword", "Maximize", "1");
    startProgram();
    browse = qobject_cast<QMdiSubWindow*>(waitForWindow(Browse));
    ASSERT_TRUE(waitFor([&] { return browse->isMaximized(); }, "the browse opens maximised"));
    EXPECT_TRUE(laidOutLikeTheDesign(control(Browse, "Print"), printReach, "the browse's Print"));
    exitByMenu();

    // Left maximised again, it is restored to the size it had before it was maximised.
    startProgram();
    browse = qobject_cast<QMdiSubWindow*>(waitForWindow(Browse));
    ASSERT_TRUE(waitFor([&] { return browse->isMaximized(); }, "the browse opens maximised"));
    clickRestoreInTheMenuBar();
    EXPECT_TRUE(waitFor([&] { return !browse->isMaximized() && browse->size() == normal; },
                        "the browse is restored to " + text(QRect(QPoint(), normal)) + " (it lies at " +
                            text(browse->geometry()) + ")"));
    EXPECT_TRUE(laidOutLikeTheDesign(control(Browse, "Print"), printReach, "the restored browse's Print"));
    exitByMenu();
}
