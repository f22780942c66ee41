// Keyboard, accessibility and look: the Tab order is the field order, prompts give their mnemonic and
// their name to the control after them, Esc asks to close; colours, wallpaper, fonts, cursors and
// run-time regions.

#include "platform/runtime/color.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/clientarea.h"
#include "platform/view/imageloader.h"
#include "platform/view/viewwindow.h"
#include "viewfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A plain form in which each prompt stands just before the entry it labels. A string (5) sits
// between the entries and the button, and an image control (7) is included so the look test can
// give it a picture.
const char* const keyForm = R"({"name": "keys", "form": "plain", "caption": "Keys", "size": [200, 90],
  "font": {"name": "Tahoma", "size": 8},
  "controls": [
    {"number": 1, "type": "prompt", "text": "&Company:", "at": [4, 4, 40, 10]},
    {"number": 2, "type": "entry", "at": [50, 4, 100, 12]},
    {"number": 3, "type": "prompt", "text": "&Product:", "at": [4, 20, 40, 10]},
    {"number": 4, "type": "entry", "at": [50, 20, 100, 12]},
    {"number": 5, "type": "string", "text": "Tom & Jerry", "at": [4, 36, 100, 10]},
    {"number": 6, "type": "button", "text": "&OK", "at": [50, 60, 40, 14]},
    {"number": 7, "type": "image", "at": [160, 4, 16, 16]}
  ]})";

// A frame form whose only control is a toolbar (-1) holding one button (-2).
const char* const bareFrame = R"({"name": "bare", "form": "frame", "caption": "Frame", "size": [300, 160],
  "controls": [
    {"number": -1, "type": "toolbar", "at": [0, 0, 300, 18], "controls": [
      {"number": -2, "type": "button", "text": "Make PW", "at": [4, 2, 44, 14]}]}
  ]})";

} // namespace

TEST_F(ViewFixture, TabFollowsTheFieldOrderAndTheModelHearsWhereTheFocusIs)
{
    start(keyForm);
    // The form must be active for clicks and keys to move the focus.
    activate(shown().topWidget());
    QTest::mouseClick(widget(4), Qt::LeftButton);
    // The model learns of focus changes asynchronously, so the test polls for it.
    ASSERT_TRUE(waitFor([&] { return m_window.model().focus() == 4; }));
    QTest::keyClicks(widget(4), "Acme");
    QTest::keyClick(widget(4), Qt::Key_Tab);
    // Tab from 4 skips the string (5) and lands on the button (6).
    EXPECT_TRUE(waitFor([&] { return widget(6)->hasFocus() && m_window.model().focus() == 6; }))
        << "the string takes no focus";
    // Leaving an edited entry accepts it; the control that takes the focus is selected.
    EXPECT_TRUE(waitForEvent({Event::Accepted, 4}));
    // These events come from the focus change above: the edited entry 4 was accepted on leaving
    // it, and button 6 was selected on arrival.
    EXPECT_TRUE(waitForEvent({Event::Selected, 6}));
    // Backtab skips the string the same way, returning to entry 4.
    QTest::keyClick(widget(6), Qt::Key_Backtab);
    EXPECT_TRUE(waitFor([&] { return widget(4)->hasFocus() && m_window.model().focus() == 4; }));

    // Moving the focus from the program side must also move it in the view.
    onProgramThread([] { SelectControl(2); });
    EXPECT_TRUE(waitFor([&] { return widget(2)->hasFocus(); }));
}

TEST_F(ViewFixture, PromptsGiveTheirMnemonicAndTheirNameToTheControlAfterThem)
{
    start(keyForm);
    activate(shown().topWidget());
    // Alt+P is the mnemonic of prompt 3, and the focus goes to entry 4, the control after it.
    QTest::keyClick(shown().topWidget(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(waitFor([&] { return widget(4)->hasFocus(); }));
    // Accessible names drop the ampersand and the trailing colon, so "&Company:" becomes
    // "Company".
    EXPECT_EQ(widget(2)->accessibleName(), "Company");
    EXPECT_EQ(widget(4)->accessibleName(), "Product");
    EXPECT_EQ(widget(6)->accessibleName(), "OK");
    // The button keeps its ampersand in its text for its own mnemonic, while its accessible name
    // is "OK".
    EXPECT_EQ(widgetAs<QPushButton>(6)->text(), "&OK");
    // A string shows its ampersand as it is.
    EXPECT_EQ(qobject_cast<QLabel*>(widget(5))->text(), "Tom & Jerry");
}

TEST_F(ViewFixture, TheBareFrameTakesItsKeysButEscAndItsToolbarTakesClicks)
{
    start(bareFrame);
    onProgramThread([] {
        AddAlertKeys(Key::F12);
        // F1 is aliased to the alert key F12, so pressing F1 must arrive as an AlertKey event
        // carrying F12, for control 0.
        AliasKey(Key::F1, Key::F12); // as the help binding does
    });
    QWidget* frame = shown().topWidget();
    activate(frame);
    QTest::keyClick(frame, Qt::Key_F1);
    EXPECT_TRUE(waitForEvent({Event::AlertKey, 0, Key::F12}));
    // Esc is sent before the click, so by the time the click's Accepted event has arrived, any
    // close that Esc caused would be among the events scanned below.
    QTest::keyClick(frame, Qt::Key_Escape);
    QTest::mouseClick(widget(-2), Qt::LeftButton);
    EXPECT_TRUE(waitForEvent({Event::Accepted, -2}));
    for (const SeenEvent& seen : events()) {
        EXPECT_NE(seen.event, Event::CloseWindow) << "Esc does not close the application frame";
    }
}

TEST_F(ViewFixture, EscAsksTheWindowsThreadToClose)
{
    start(keyForm);
    // Esc on any control reaches window 0 as CloseWindow. The window thread then ends and the view
    // drops the window.
    QTest::keyClick(widget(6), Qt::Key_Escape);
    EXPECT_TRUE(waitForEvent({Event::CloseWindow, 0}));
    EXPECT_TRUE(waitFor([&] { return programEnded() && m_view.windowIds().empty(); }));
}

TEST_F(ViewFixture, WindowColourWallpaperFontAndCursorComeFromTheModel)
{
    QTemporaryDir dir;
    // The 8 × 8 green picture is tiled, so it must cover every corner of the client area.
    QImage wallpaper(8, 8, QImage::Format_RGB32);
    wallpaper.fill(QColor(0, 128, 0));
    ASSERT_TRUE(wallpaper.save(dir.filePath("wall.png")));
    const QString resources = ImageLoader::resourceFolder();
    ImageLoader::setResourceFolder(dir.path()); // no cursor files: the standard hand stands in
    start(keyForm);
    onProgramThread([path = dir.filePath("wall.png")] {
        // Control 0 is the window itself: it is given a red colour, then a wallpaper, then tiling.
        SetProperty(0, Prop::Color, ColorFromRgb(255, 0, 0));
        SetProperty(0, Prop::Wallpaper, path);
        SetProperty(0, Prop::Tiled, 1);
        SetProperty(6, Prop::Cursor, QStringLiteral("~hand2.cur"));
        SetProperty(2, Prop::FontName, QStringLiteral("Verdana"));
        SetProperty(7, Prop::Text, path); // an image control shows the picture its text names
    });
    ClientArea* client = shown().client();
    // Properties reach the view asynchronously, so the test waits for the wallpaper to load first.
    EXPECT_TRUE(waitFor([&] { return !client->wallpaper().isNull(); }));
    EXPECT_EQ(client->palette().color(QPalette::Window), QColor(255, 0, 0));
    // The window's palette is red, but its bottom-right pixel is the wallpaper's green, because
    // the tiles are drawn over the window colour.
    EXPECT_EQ(client->grab().toImage().pixelColor(client->width() - 2, client->height() - 2), QColor(0, 128, 0));
    EXPECT_EQ(widget(6)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(qobject_cast<QLabel*>(widget(7))->pixmap().isNull());
    // The font name was set on control 2 only. Entry 4 keeps the form's Tahoma.
    EXPECT_EQ(widget(2)->font().family(), "Verdana");
    EXPECT_EQ(widget(4)->font().family(), "Tahoma");
    ImageLoader::setResourceFolder(resources);
}

TEST_F(ViewFixture, RegionCreatedAtRunTimeReportsTheMouseInTheWindowsUnits)
{
    start(keyForm);
    onProgramThread([] {
        CreateControl(2805, RegionControl, 0, 5);
        // The region gets the same rectangle as string 5, so equal geometry shows both were
        // converted from window units alike.
        SetControlPosition(2805, 4, 36, 100, 10);
        SetProperty(2805, Prop::Imm, 1);
    });
    QWidget* region = nullptr;
    ASSERT_TRUE(waitFor([&] {
        region = widget(2805);
        return region && region->isVisible();
    }));
    EXPECT_EQ(region->geometry(), widget(5)->geometry());
    QTest::mouseMove(region, QPoint(20, 5));
    QTest::mouseClick(region, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(waitForEvent({Event::MouseUp, 2805}));
    EXPECT_TRUE(waitForEvent({Event::MouseDown, 2805}));
    // The click accepts the region, after the button went up: a link opens on it.
    EXPECT_TRUE(waitForEvent({Event::Accepted, 2805}));
    const std::vector<SeenEvent> seen = events();
    // Returns the index of the first event of that kind for the region, or seen.size() if there is
    // none.
    auto at = [&](int event) {
        return std::find_if(seen.begin(), seen.end(),
                            [&](const SeenEvent& e) { return e.event == event && e.control == 2805; }) -
               seen.begin();
    };
    // Acceptance follows the release, not the press.
    EXPECT_LT(at(Event::MouseUp), at(Event::Accepted));
    // A press carried off the region before the button goes up accepts nothing; nor does a right click.
    QTest::mousePress(region, Qt::LeftButton, {}, QPoint(20, 5));
    // The release lands at y = 50, below the 10-unit-high region, so the press was carried off it.
    QTest::mouseRelease(region, Qt::LeftButton, {}, QPoint(20, 50));
    QTest::mouseClick(region, Qt::RightButton, {}, QPoint(20, 5));
    // This is an empty call on the program thread. It gives the events from the clicks above time
    // to arrive before they are counted.
    onProgramThread([] {});
    int accepted = 0;
    for (const SeenEvent& event : events()) {
        accepted += event.event == Event::Accepted && event.control == 2805 ? 1 : 0;
    }
    // Only the first, plain left click counts.
    EXPECT_EQ(accepted, 1);
}
