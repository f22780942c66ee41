// How the themes look on screen: the control with the focus is ringed, buttons keep a face whether a
// picture backs them or not, tabs show their colours, transparent sheets let the wallpaper through.

#include "appearance/styleengine.h"
#include "platform/host/resourcefolder.h"
#include "platform/runtime/color.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/clientarea.h"
#include "platform/view/focusring.h"
#include "platform/view/sheetwidget.h"
#include "platform/view/viewwindow.h"
#include "viewfixture.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

namespace {

// Reads a shipped window definition as text. If the file cannot be opened, the test is marked
// failed and an empty string is returned.
QString shippedWindow(const QString& name)
{
    QFile file(programResourceFolder() + QStringLiteral("/windows/") + name + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Four kinds of control that take the focus: an entry, a flat text button, an icon button and a
// plain button.
const char* const focusForm = R"({"name": "focus", "form": "plain", "caption": "Focus", "size": [200, 60],
  "font": {"name": "Tahoma", "size": 8},
  "controls": [
    {"number": 1, "type": "entry", "at": [10, 6, 80, 12]},
    {"number": 2, "type": "button", "text": "...", "flat": true, "at": [94, 6, 16, 12]},
    {"number": 3, "type": "button", "icon": "STD:COPY", "tip": "Copy", "at": [114, 5, 16, 14]},
    {"number": 4, "type": "button", "text": "OK", "at": [10, 36, 50, 14]}
  ]})";

// Resetting GlobalStyle after the base teardown keeps one test's theme from reaching the next.
class Look : public ViewFixture
{
protected:
    void TearDown() override
    {
        ViewFixture::TearDown();
        GlobalStyle = StyleEngine();
    }
    // The shipped theme's full-colour set, then what the window procedures do after opening.
    void styleWith(const QString& theme, LONG kind)
    {
        // The theme's ini file and graphics are expected to sit in a folder named after the theme.
        const QString folder = programResourceFolder() + QStringLiteral("/styles/") + theme;
        // The style is loaded and applied on the program thread. The tab handler only runs when
        // control 1 is a sheet, and SyncCoolButtons comes last to match the pictures to the styled
        // controls.
        onProgramThread([=, this] {
            GlobalStyle.ININAME = folder + u'/' + theme + QStringLiteral(".ini");
            GlobalStyle.GRAPHICSPATH = folder + u'/';
            GlobalStyle.COLORDEPTH = 3;
            GlobalStyle.LoadStyle(QStringLiteral("Basic3"));
            ApplyStyle(kind);
            if (m_window.model().controlType(1) == SheetControl) {
                TabChanged(kind, 0, 1);
            }
            SyncCoolButtons();
        });
        // Lets the view take in the changes posted from the program thread.
        QApplication::processEvents();
    }
    QImage picture() const { return shown().client()->grab().toImage(); }
    // The stacking order among siblings: later is drawn over earlier.
    int stackIndex(QWidget* w) const { return int(w->parentWidget()->children().indexOf(w)); }
};

// Compares each channel separately, within the tolerance (24 by default).
bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST_F(Look, TheControlWithTheFocusIsRingedWhateverItsKind)
{
    start(focusForm);
    QWidget* top = shown().topWidget();
    top->activateWindow();
    // The ring only appears in an active window, so the test waits until this one is active.
    QApplication::setActiveWindow(top);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == top; }));
    for (int control : {1, 2, 3, 4}) {
        SCOPED_TRACE(control);
        widget(control)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] {
            // The ring is created on demand, so it may not exist yet.
            FocusRing* ring = FocusRing::instance();
            return ring && ring->target() == widget(control) && ring->isVisible();
        }));
        QApplication::processEvents();
        const QRect place = widget(control)->geometry();
        const QImage shot = picture();
        // Left of the control, in the ring's strong band; and the control itself still shows.
        EXPECT_EQ(QColor(shot.pixel(place.left() - 2, place.center().y())), QColor(0, 70, 200));
        EXPECT_NE(QColor(shot.pixel(place.center())), QColor(0, 70, 200));
        for (int other : {1, 2, 3, 4}) {
            if (other != control) {
                const QRect away = widget(other)->geometry();
                EXPECT_NE(QColor(shot.pixel(away.left() - 2, away.center().y() + 1)), QColor(0, 70, 200))
                    << "control " << other << " has no ring";
            }
        }
    }
}

TEST_F(Look, ButtonsOnATabShowTheirPictureAboveTheSheet)
{
    start(shippedWindow(QStringLiteral("UpdatePassword")));
    styleWith(QStringLiteral("classicwood"), 2);
    for (int button : {16, 17, 18, 19, 20, 25}) {
        SCOPED_TRACE(button);
        // A button's picture widget is numbered 1000 above the button, so button 16's picture is
        // 1016.
        ASSERT_TRUE(waitFor([&] { return widget(button + 1000) != nullptr; }));
        QWidget* picture = widget(button + 1000);
        EXPECT_EQ(picture->geometry(), widget(button)->geometry());
        // The stacking must run sheet (1), then picture, then button, so the picture shows above
        // the sheet and the flat button takes the clicks.
        EXPECT_GT(stackIndex(picture), stackIndex(widget(1))) << "above the sheet";
        EXPECT_LT(stackIndex(picture), stackIndex(widget(button))) << "beneath its button";
        EXPECT_TRUE(widgetAs<QPushButton>(button)->isFlat()) << "the picture is the face";
    }
    EXPECT_TRUE(widget(1016)->isVisible());
    onProgramThread([] {
        // Choosing tab 21 hides button 16's picture and shows button 25's, so each picture follows
        // its button's tab.
        SetProperty(1, Prop::ChoiceTab, QStringLiteral("21"));
        SyncCoolButtons();
    });
    EXPECT_TRUE(waitFor([&] { return !widget(1016)->isVisible() && widget(1025)->isVisible(); }))
        << "the pictures go with their tab";
}

TEST_F(Look, TransparentButtonsWithoutAPictureKeepTheirFace)
{
    start(shippedWindow(QStringLiteral("checkpassword")));
    styleWith(QStringLiteral("myblue"), 4);
    // The button is styled transparent, yet no picture widget 1003 is made, so both buttons keep a
    // normal, non-flat face.
    EXPECT_EQ(property(3, Prop::Transparent), "1");
    EXPECT_EQ(widget(1003), nullptr) << "a modal window's buttons get no picture";
    EXPECT_FALSE(widgetAs<QPushButton>(3)->isFlat());
    EXPECT_FALSE(widgetAs<QPushButton>(4)->isFlat());
}

TEST_F(Look, TabsShowTheirOwnColoursAndThePageTheChosenTabs)
{
    start(shippedWindow(QStringLiteral("UpdatePassword")));
    styleWith(QStringLiteral("earth"), 2);
    auto* sheet = dynamic_cast<SheetWidget*>(widget(1));
    ASSERT_NE(sheet, nullptr);
    // The colours are read at index 2, the same number styleWith was given.
    const QColor active = ColorToQColor(GlobalStyle.ACTIVETABCOLOR[2]);
    const QColor inactive = ColorToQColor(GlobalStyle.INACTIVETABCOLOR[2]);
    // The theme is applied asynchronously, so the test waits until both tab colours have arrived.
    ASSERT_TRUE(waitFor([&] { return sheet->tabColour(0) == active && sheet->tabColour(1) == inactive; }));
    EXPECT_FALSE(sheet->isTransparent());
    EXPECT_EQ(sheet->tabBar()->tabTextColor(0), ColorToQColor(GlobalStyle.ACTIVETABFONTCOLOR[2]));
    EXPECT_EQ(sheet->tabBar()->tabTextColor(1), ColorToQColor(GlobalStyle.INACTIVETABFONTCOLOR[2]));

    const QImage tabs = sheet->tabBar()->grab().toImage();
    const QRect second = sheet->tabBar()->tabRect(1);
    // The second tab is sampled 4 pixels in from its left edge. It is compared within a tolerance,
    // because the tab's painting may shade its fill.
    EXPECT_TRUE(near(QColor(tabs.pixel(second.left() + 4, second.center().y())), inactive));
    const QImage page = sheet->grab().toImage();
    // A pixel 8 above the page's bottom, at mid width, must be exactly the active tab's colour.
    EXPECT_EQ(QColor(page.pixel(page.width() / 2, page.height() - 8)), active);
}

TEST_F(Look, ATransparentSheetLetsTheWallpaperThrough)
{
    start(shippedWindow(QStringLiteral("UpdatePassword")));
    styleWith(QStringLiteral("air"), 2);
    auto* sheet = dynamic_cast<SheetWidget*>(widget(1));
    ASSERT_TRUE(waitFor([&] { return sheet->isTransparent(); }));
    const QImage wallpaper = shown().client()->wallpaper();
    ASSERT_FALSE(wallpaper.isNull());
    const QImage shot = picture();
    // This point is inside the page, halfway across it and 8 pixels above its bottom.
    const QPoint inPage = sheet->geometry().bottomLeft() + QPoint(sheet->width() / 2, -8);
    // Tiled from the client's corner.
    EXPECT_EQ(QColor(shot.pixel(inPage)),
              QColor(wallpaper.pixel(inPage.x() % wallpaper.width(), inPage.y() % wallpaper.height())));
}

TEST_F(Look, ToolbarItemsKeepTheirPlaceWhenTheWindowsFontChanges)
{
    // The pointer is moved well away so that no hover effect changes the toolbar.
    QCursor::setPos(3000, 3000); // this story is not about the pointer
    start(R"({"name": "frame", "form": "frame", "caption": "Frame", "size": [300, 120],
      "font": {"name": "Tahoma", "size": 8},
      "controls": [
        {"number": -31, "type": "toolbar", "at": [0, 0, 300, 18], "controls": [
          {"number": -27, "type": "button", "text": "Backup", "icon": "STD:HELP", "font": {"name": "Tahoma", "size": 8},
           "at": [4, 2, 44, 14]},
          {"number": -29, "type": "button", "icon": "STD:COPY", "tip": "Exit", "at": [50, 2, 18, 14]},
          {"number": -30, "type": "button", "text": "Make PW", "font": {"name": "Tahoma", "size": 8},
           "at": [70, 2, 44, 14]}]}
      ]})");
    // The toolbar lays its items out once it has settled.
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds of events with 5 ms waits let the toolbar finish laying itself out.
        QApplication::processEvents();
        QTest::qWait(5);
    }
    const QRect before = widget(-30)->geometry();
    // Button -29 has no font of its own, so this is the font it gets from its surroundings, and it
    // must be unchanged after the window's font grows.
    const QFont font = widget(-29)->font();
    // The window's font changes to 16 points. Button -30, which has its own Tahoma 8, must keep
    // its place.
    onProgramThread([] { SetControlFont(0, QString(), 16, -1, -1, -1); });
    ASSERT_TRUE(waitFor([&] { return m_window.model().font().pointSize() == 16; }));
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QTest::qWait(5);
    }
    EXPECT_EQ(widget(-29)->font(), font);
    EXPECT_EQ(widget(-30)->geometry(), before);
}

TEST_F(Look, TheFramesToolbarShowsItsWallpaper)
{
    QCursor::setPos(3000, 3000);
    start(R"({"name": "frame", "form": "frame", "caption": "Frame", "size": [300, 120],
      "controls": [
        {"number": -31, "type": "toolbar", "at": [0, 0, 300, 18], "controls": [
          {"number": -30, "type": "button", "text": "Make PW", "at": [70, 2, 44, 14]}]}
      ]})");
    styleWith(QStringLiteral("myblue"), 3);
    QToolBar* toolbar = shown().toolbar();
    ASSERT_NE(toolbar, nullptr);
    // The expected tiles are read straight from the shipped theme file.
    const QImage wallpaper(programResourceFolder() + QStringLiteral("/styles/myblue/toolbar.jpg"));
    ASSERT_FALSE(wallpaper.isNull());
    ASSERT_TRUE(waitFor([&] {
        const QImage shot = toolbar->grab().toImage();
        const QPoint at(shot.width() - 3, shot.height() / 2); // right of the items, tiled from the corner
        // The toolbar tiles its wallpaper from its own corner, so the grab's pixel at (x, y)
        // matches the file's pixel at (x mod width, y mod height).
        return QColor(shot.pixel(at)) ==
               QColor(wallpaper.pixel(at.x() % wallpaper.width(), at.y() % wallpaper.height()));
    })) << "the toolbar's own background shows instead";
}
