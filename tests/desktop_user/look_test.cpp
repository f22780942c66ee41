// What a person sees of the themes: a theme chosen in "Choose a style" is there at the next start,
// buttons on a tab show their picture, the control with the focus stands out, and a screen reader
// hears a name for every control.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/runtime/inifile.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QTabBar>
#include <set>

namespace {

const QString Theme = QStringLiteral("Select Theme");

// The colour of the frame's empty area, away from the windows in it.
QColor frameColour(QWidget* area)
{
    auto* mdi = qobject_cast<QMdiArea*>(area);
    QWidget* viewport = mdi ? mdi->viewport() : area;
    const QImage picture = viewport->grab().toImage();
    return picture.pixelColor(picture.width() - 20, picture.height() - 20);
}

bool brownish(const QColor& c)
{
    return c.red() > c.blue() + 30;
}

} // namespace

class LookOnScreen : public DesktopUser
{
protected:
    void openTheForm()
    {
        waitForWindow(Browse);
        press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(waitForFocus(Adding, "Company"));
    }
    void exitByMenu()
    {
        chooseMenu("File", "Exit");
        ASSERT_TRUE(waitForProgramEnd());
    }
};

TEST_F(LookOnScreen, AThemeChosenInTheChooserIsThereAtTheNextStart)
{
    startProgram();
    waitForWindow(Browse);
    ASSERT_TRUE(waitFor([&] { return frameArea() && !brownish(frameColour(frameArea())); }, "the blue theme shows"));
    chooseMenu("Styles and Fonts", "Choose a style");
    waitForWindow(Theme);
    // The themes are one Tab stop; the arrows choose among them, down the left column first.
    tabTo("My Blue");
    for (const char* next : {"Earth", "Air", "Blue Velvet", "Classic Wood"}) {
        press(Qt::Key_Down);
        ASSERT_TRUE(waitForFocus(Theme, next));
    }
    tabTo("OK");
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForWindowGone(Theme));
    exitByMenu();
    const QString written = ReadIniString("password", "Theme", "", "");
    EXPECT_EQ(written, QDir::currentPath() + "\\styles\\Classicwood\\classicwood.ini")
        << "the chooser writes the path under the working directory, where no theme folder is";

    startProgram();
    waitForWindow(Browse);
    ASSERT_TRUE(waitFor([&] { return brownish(frameColour(frameArea())); }, "the wood theme shows behind the windows"));
    // The "..." button lies on the form's tab: its wooden face is seen, not the light tab.
    openTheForm();
    QWidget* dots = control(Adding, "Date: ...");
    ASSERT_NE(dots, nullptr);
    const QImage face = dots->window()->grab().toImage();
    const QPoint middle = dots->mapTo(dots->window(), QPoint(4, dots->height() / 2));
    EXPECT_LT(face.pixelColor(middle).lightness(), 128) << "a dark wooden face under the light text";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitByMenu();
    EXPECT_EQ(ReadIniString("password", "Theme", "", ""), written) << "the profile keeps what was chosen";
}

TEST_F(LookOnScreen, TheFocusStandsOutOnEveryControlOfTheForm)
{
    startProgram();
    openTheForm();
    QWidget* form = findWindow(Adding);
    ASSERT_NE(form, nullptr);
    std::set<QString> seen;
    for (int i = 0; i < 20; ++i) {
        QWidget* focus = focusWidget();
        // A sheet's tabs stand for the sheet; anything else stands for the control it is part of.
        while (focus && !qobject_cast<QTabBar*>(focus) && !focus->property("runtimeControl").isValid()) {
            focus = focus->parentWidget(); // a list's viewport, a box's entry
        }
        ASSERT_NE(focus, nullptr);
        settle();
        const QImage screen = focus->parentWidget()->grab().toImage();
        // Round a control, or inside the chosen tab of a sheet's tabs.
        auto* tabs = qobject_cast<QTabBar*>(focus);
        const QPoint ring = tabs ? tabs->tabRect(tabs->currentIndex()).translated(tabs->pos()).topLeft() +
                                       QPoint(1, tabs->tabRect(tabs->currentIndex()).height() / 2)
                                 : QPoint(focus->geometry().left() - 2, focus->geometry().center().y());
        const QColor beside = screen.pixelColor(ring);
        EXPECT_EQ(beside, QColor(0, 70, 200)) << "a ring round " << focus->accessibleName().toStdString();
        seen.insert(focus->accessibleName());
        press(Qt::Key_Tab);
    }
    for (const char* name : {"Date: ...", "User Name: Copy to Windows clipboard", "OK", "Cancel"}) {
        EXPECT_TRUE(seen.count(QString::fromLatin1(name))) << name << " took the focus";
    }
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitByMenu();
}

TEST_F(LookOnScreen, AScreenReaderHearsANameForEveryControlOfTheForm)
{
    startProgram();
    openTheForm();
    QWidget* form = findWindow(Adding);
    std::set<QString> names;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->property("runtimeControl").isValid() ||
            widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a, nullptr);
        const QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        EXPECT_TRUE(names.insert(name).second) << "two controls share the name " << name.toStdString();
    }
    EXPECT_TRUE(names.count("Password / Reg. #"));
    EXPECT_TRUE(names.count("Password / Reg. #: Copy to Windows clipboard"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone(Adding));
    exitByMenu();
}

// The About window's addresses are links a screen reader reads as such, and Tab reaches them.
TEST_F(LookOnScreen, TheAboutWindowsAddressesAreLinksTabReaches)
{
    startProgram();
    waitForWindow(Browse);
    chooseMenu("Help", "About");
    QWidget* about = waitForWindow("About Passwords");
    ASSERT_NE(about, nullptr);
    for (const char* address : {"info@kelvoryworks.example", "www.kelvoryworks.example"}) {
        tabTo(address);
        QWidget* focused = focusWidget();
        ASSERT_NE(focused, nullptr) << address;
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(focused);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->role(), QAccessible::Link) << address;
        EXPECT_EQ(link->text(QAccessible::Name), address);
    }
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForWindowGone("About Passwords"));
    exitByMenu();
}

TEST_F(LookOnScreen, ThePointerOverAButtonPointsWithItsFingertip)
{
    startProgram();
    QWidget* add = control(Browse, "Add");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->cursor().shape(), Qt::BitmapCursor) << "the theme's hand";
    EXPECT_EQ(add->cursor().hotSpot(), QPoint(11, 1)) << "the fingertip, where the cursor file puts it";
    exitByMenu();
}
