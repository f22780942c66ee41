// The default font on windows built from the program's definitions: which font attributes change,
// what happens to the layout, the columns of lists and the window's place.

#include "appearance/fontchanger.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "styletesting.h"
#include "windows/browsepassword_ui.h"
#include "windows/checkpassword_ui.h"
#include "windows/main_ui.h"
#include "windows/updatepassword_ui.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Passes -1 for the two arguments after size and 0 for the fifth and seventh. A size of -1 leaves
// sizes alone, as the blank-name test shows with 8 and 10 kept.
void applyDefaultFont(FontChanger& changer, const QString& name, int size, BYTE keepName = 0)
{
    changer.SetWindowFont(name, size, -1, -1, 0, keepName, 0);
}

// The defaulted == lets EXPECT_EQ compare Places and maps of them, and PrintTo below makes a
// failure readable.
struct Place
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Place&) const = default;
};

// In the window's current measure.
Place placeOf(int control)
{
    return {number(control, Prop::Xpos), number(control, Prop::Ypos), number(control, Prop::Width),
            number(control, Prop::Height)};
}

// Switches the window (control 0) to pixel measure, reads the place, then puts back the measure
// saved as text.
Place pixelPlaceOf(int control)
{
    const QString measure = GetProperty(0, Prop::Pixels);
    SetProperty(0, Prop::Pixels, 1);
    const Place place = placeOf(control);
    SetProperty(0, Prop::Pixels, measure);
    return place;
}

// Afterwards the window always measures in units (0), whatever it measured in before.
void setPixelPlace(int control, const Place& place)
{
    SetProperty(0, Prop::Pixels, 1);
    SetControlPosition(control, place.x, place.y, place.width, place.height);
    SetProperty(0, Prop::Pixels, 0);
}

// The window and every control in the window's current measure, but in pixels where the platform
// sizes the control itself.
std::map<int, Place> layout()
{
    // Key 0 holds the window's own place, in its measure.
    std::map<int, Place> places{{0, placeOf(0)}};
    for (int control : TargetWindow().model().controls()) {
        Place& place = places[control] = placeOf(control);
        const Place pixels = pixelPlaceOf(control);
        // DefaultWidth or DefaultHeight at 1 means the platform sizes the control, so that side is
        // compared in pixels instead.
        if (number(control, Prop::DefaultWidth) == 1) {
            place.width = pixels.width;
        }
        if (number(control, Prop::DefaultHeight) == 1) {
            place.height = pixels.height;
        }
    }
    return places;
}

// What a control shows: the face and size it inherits or has, and its own colour and style.
struct Shown
{
    QString face;
    int size;
    int colour;
    int style;
    bool operator==(const Shown&) const = default;
};

Shown shownFont(int control)
{
    // Face and size come from the font the model resolves, which includes what the control
    // inherits. Colour and style come from the control's own settings read by GetControlFont,
    // whose name, size and charset are ignored.
    const QFont font = TargetWindow().model().controlFont(control);
    QString name;
    int size = 0, colour = 0, style = 0, charset = 0;
    GetControlFont(control, name, size, colour, style, charset);
    return {font.family(), font.pointSize(), colour, style};
}

// Found by gtest through argument-dependent lookup, since it sits in the same namespace as Shown.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << shown.face.toStdString() << " " << shown.size << " colour " << shown.colour << " style " << shown.style;
}

void PrintTo(const Place& place, std::ostream* out)
{
    *out << "(" << place.x << ", " << place.y << ", " << place.width << ", " << place.height << ")";
}

TEST(FontChanger, ReplacesEachAttributeThatEqualsTheWindowsAndKeepsEveryOther)
{
    // Used as the id of the control created below, which CreateControl must return.
    static constexpr int richText = 50;
    onWindow(checkpassword_ui::windowName, [] {
        // Given the window's old size 8 but another face, so only the size should change, to 12.
        SetControlFont(checkpassword_ui::LOC_HIDEPASSWORD, "Courier New", 8, -1, -1, 0);
        SetProperty(checkpassword_ui::OKBUTTON, Prop::FontColor, 0xFF);
        SetProperty(checkpassword_ui::CANCELBUTTON, Prop::FontStyle, 700);
        ASSERT_EQ(CreateControl(richText, RichTextControl), richText);
        SetControlFont(richText, "Tahoma", 8, -1, -1, 0);

        FontChanger changer;
        applyDefaultFont(changer, "Verdana", 12);

        // Each attribute equal to the window's old one takes the new value, and every other is
        // kept. LOC_HIDEPASSWORD goes from Courier New 8 to Courier New 12, and the prompt from 10
        // to Verdana 10. The rich text control keeps Tahoma 8 entirely.
        const std::pair<int, Shown> expected[] = {
            {0, {"Verdana", 12, -1, -1}},
            {checkpassword_ui::LOC_PASSWORD, {"Verdana", 12, -1, -1}},         // the window's font
            {checkpassword_ui::LOC_HIDEPASSWORD, {"Courier New", 12, -1, -1}}, // another face
            {checkpassword_ui::OKBUTTON, {"Verdana", 12, 0xFF, -1}},
            {checkpassword_ui::CANCELBUTTON, {"Verdana", 12, -1, 700}},
            {checkpassword_ui::LOC_PASSWORD_PROMPT, {"Verdana", 10, -1, -1}}, // designed larger
            {richText, {"Tahoma", 8, -1, -1}},
        };
        for (const auto& [control, shown] : expected) {
            EXPECT_EQ(shownFont(control), shown) << "control " << control;
        }
        // SetWindowFont leaves no layout queue behind once it finishes.
        EXPECT_EQ(changer.CTRLQ, nullptr);
    });
}

TEST(FontChanger, ABlankNameOrKeepNameKeepsTheTypeface)
{
    struct Case
    {
        const char* name;
        BYTE keepName;
        const char* face;
    };
    // A name of spaces counts as blank, and keepName 1 keeps even a non-blank name's face out; the
    // window's face stays Tahoma at its designed sizes.
    for (const Case& c : {Case{"Verdana", 0, "Verdana"}, Case{"   ", 0, "Tahoma"}, Case{"Verdana", 1, "Tahoma"}}) {
        SCOPED_TRACE(std::string(c.name) + " keepName " + std::to_string(c.keepName));
        onWindow(checkpassword_ui::windowName, [&c] {
            FontChanger changer;
            applyDefaultFont(changer, c.name, -1, c.keepName);
            EXPECT_EQ(shownFont(0), (Shown{c.face, 8, -1, -1}));
            EXPECT_EQ(shownFont(checkpassword_ui::LOC_PASSWORD_PROMPT), (Shown{c.face, 10, -1, -1}));
        });
    }
}

// A larger font makes larger window units: the design keeps its figures in units and grows on
// the screen, unless the window measures in pixels, where nothing moves. The tabs are sized by the
// platform and are not given their recorded size.
TEST(FontChanger, TheLayoutKeepsItsFiguresInTheWindowsOwnMeasure)
{
    for (const bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "pixel measure" : "window units");
        onWindow(UpdatePassword_ui::windowName, [pixels] {
            // The measure is set before the layout is recorded, so "before" is in that measure.
            SetProperty(0, Prop::Pixels, pixels ? 1 : 0);
            const std::map<int, Place> before = layout();
            const Place windowBefore = pixelPlaceOf(0);

            FontChanger changer;
            applyDefaultFont(changer, "Verdana", 12);

            EXPECT_EQ(number(0, Prop::Pixels), pixels ? 1 : 0);
            EXPECT_EQ(layout(), before);
            EXPECT_EQ(number(UpdatePassword_ui::TAB_1, Prop::DefaultWidth), 1);
            if (!pixels) {
                // Only in units does the window itself grow in pixels; in pixel measure it keeps
                // its size.
                EXPECT_GT(pixelPlaceOf(0).width, windowBefore.width);
                EXPECT_GT(pixelPlaceOf(0).height, windowBefore.height);
            }
        });
    }
}

TEST(FontChanger, ACentredWindowKeepsItsCentreAndAnotherItsCorner)
{
    for (const bool centred : {true, false}) {
        SCOPED_TRACE(centred ? "centred" : "not centred");
        onWindow(checkpassword_ui::windowName, [centred] {
            SetProperty(0, Prop::Centred, centred ? 1 : 0);
            // Places the window at x 100, y 50, 400 by 120 pixels before the change.
            setPixelPlace(0, {100, 50, 400, 120});

            FontChanger changer;
            applyDefaultFont(changer, "Verdana", 12);

            const Place after = pixelPlaceOf(0);
            ASSERT_GT(after.width, 400);
            if (centred) {
                // The centre is kept: if the width grows to 480, x = 100 + (400 - 480) / 2 = 60.
                EXPECT_EQ(after.x, 100 + (400 - after.width) / 2);
                EXPECT_EQ(after.y, 50 + (120 - after.height) / 2);
            } else {
                EXPECT_EQ(after.x, 100);
                EXPECT_EQ(after.y, 50);
            }
        });
    }
}

TEST(FontChanger, MenusAndTheToolbarKeepTheirFontAndPlace)
{
    onWindow(Main_ui::windowName, [] {
        // EXIT is given the window's old font and must still keep Tahoma 8 after the change,
        // unlike an ordinary control whose matching attributes would take the new font.
        SetControlFont(Main_ui::EXIT, "Tahoma", 8, -1, -1, 0);
        const int toolbarControls[] = {Main_ui::TOOLBAR, Main_ui::BUTTON4, Main_ui::BUTTON3};
        std::map<int, Place> before;
        for (int control : toolbarControls) {
            before[control] = pixelPlaceOf(control);
        }

        FontChanger changer;
        applyDefaultFont(changer, "Verdana", 12);

        EXPECT_EQ(shownFont(0).face, "Verdana");
        EXPECT_EQ(shownFont(Main_ui::EXIT), (Shown{"Tahoma", 8, -1, -1}));
        // BUTTON4 is one of the toolbar controls, which keep both font and pixel place.
        EXPECT_EQ(shownFont(Main_ui::BUTTON4), (Shown{"Tahoma", 8, -1, -1}));
        for (int control : toolbarControls) {
            EXPECT_EQ(pixelPlaceOf(control), before[control]) << "control " << control;
        }
    });
}

// The runtime reports the columns a list has through the presence property; the test sets them.
void giveColumns(int list, int count)
{
    // Columns 1 to count are marked present with widths 11, 12 and so on, up to 10 + count.
    for (int column = 1; column <= count; ++column) {
        SetProperty(list, Prop::ColumnPresent, column, "1");
        SetProperty(list, Prop::ColumnWidth, column, QString::number(10 + column));
    }
    // The list's format gives it columns of its own; the first absent one ends the list.
    SetProperty(list, Prop::ColumnPresent, count + 1, "0");
}

TEST(FontChanger, ListsGetTheirColumnWidthsBackAndEveryColumnFontChanged)
{
    static constexpr int list = BrowsePassword_ui::BROWSE_1;
    // 100 columns exercises the highest column number, which is also read when only 3 are present.
    for (const int columns : {3, 100}) {
        SCOPED_TRACE(std::to_string(columns) + " columns");
        onWindow(BrowsePassword_ui::windowName, [columns] {
            giveColumns(list, columns);
            SetControlFont(list, "Tahoma", 8, -1, -1, 0);
            // Column 2 keeps its size 10 and takes the new face, column 3 keeps Arial and takes
            // 12, and column 100 matches the old font entirely, so it takes both.
            SetProperty(list, Prop::ColumnFontName, 2, "Tahoma");
            SetProperty(list, Prop::ColumnFontSize, 2, "10");
            SetProperty(list, Prop::ColumnFontName, 3, "Arial");
            SetProperty(list, Prop::ColumnFontSize, 3, "8");
            SetProperty(list, Prop::ColumnFontName, 100, "Tahoma");
            SetProperty(list, Prop::ColumnFontSize, 100, "8");

            FontChanger changer;
            // The fields are set by hand so that the steps run one at a time; CTRLQ must exist
            // before CaptureLayout fills it.
            changer.OLDFONT.NAME = "Tahoma";
            changer.OLDFONT.SIZE = 8;
            changer.NEWFONT.NAME = "Verdana";
            changer.NEWFONT.SIZE = 12;
            changer.CTRLQ = std::make_unique<std::vector<FontChanger::ControlLayout>>();
            changer.CaptureLayout();
            const auto& entries = *changer.CTRLQ;
            auto entry = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.CTRL == list; });
            ASSERT_NE(entry, entries.end());
            // NUMCOLS counts present columns up to the first absent one, and the last recorded
            // width is 10 + columns, such as 13 for 3 columns.
            EXPECT_EQ(entry->NUMCOLS, columns);
            EXPECT_EQ(entry->COLWIDTH[std::size_t(columns - 1)], 10 + columns);
            // Every width is overwritten with 1 so that the restore is visible; columns past the
            // count must stay at 1.
            for (int column = 1; column <= 100; ++column) {
                SetProperty(list, Prop::ColumnWidth, column, "1");
            }
            changer.ApplyFont();
            changer.ToggleMeasure();
            changer.RestoreLayout(0);

            for (int column = 1; column <= 100; ++column) {
                EXPECT_EQ(number(list, Prop::ColumnWidth, column), column <= columns ? 10 + column : 1)
                    << "column " << column;
            }
            const std::pair<int, QString> fonts[] = {
                {1, "Verdana 12"}, {2, "Verdana 10"}, {3, "Arial 12"}, {100, "Verdana 12"}};
            for (const auto& [column, font] : fonts) {
                EXPECT_EQ(GetProperty(list, Prop::ColumnFontName, column) + " " +
                              GetProperty(list, Prop::ColumnFontSize, column),
                          font)
                    << "column " << column;
            }
        });
    }
}

TEST(FontChanger, ListsOnlyLeavesTheControlsWhereTheyAre)
{
    static constexpr int list = BrowsePassword_ui::BROWSE_1;
    onWindow(BrowsePassword_ui::windowName, [] {
        giveColumns(list, 4);
        // Column 5 is marked present again after giveColumns ended the list there, but it has no
        // width of its own.
        SetProperty(list, Prop::ColumnPresent, 5, "1");
        SetProperty(list, Prop::LineHeight, 9);
        FontChanger changer;
        changer.CTRLQ = std::make_unique<std::vector<FontChanger::ControlLayout>>();
        changer.CaptureLayout();
        SetProperty(BrowsePassword_ui::PRINT, Prop::Xpos, 1);
        SetProperty(list, Prop::ColumnWidth, 4, "1");
        SetProperty(list, Prop::LineHeight, 20);

        // With 1 only the lists are restored: PRINT stays where it was moved, while column 4 gets
        // 14 back and the line height gets 9 back.
        changer.RestoreLayout(1);

        EXPECT_EQ(number(BrowsePassword_ui::PRINT, Prop::Xpos), 1);
        EXPECT_EQ(number(list, Prop::ColumnWidth, 4), 14);
        // Column 5 had no recorded width, so it stays unset.
        EXPECT_EQ(GetProperty(list, Prop::ColumnWidth, 5), "");
        EXPECT_EQ(number(list, Prop::LineHeight), 9);
    });
}

// A row height or column width never set stays unset, so that the list goes on using its own.
TEST(FontChanger, UnsetRowHeightsAndColumnWidthsStayUnset)
{
    static constexpr int combo = UpdatePassword_ui::PAS_USERNAME;
    onWindow(UpdatePassword_ui::windowName, [] {
        // The format gives column 1 its width; a second column present without one keeps none.
        SetProperty(combo, Prop::ColumnPresent, 2, "1");
        FontChanger changer;
        applyDefaultFont(changer, "Verdana", 12);
        // The second column had no width and the combo no row height, and the change must not
        // invent either.
        EXPECT_EQ(GetProperty(combo, Prop::ColumnWidth, 2), "");
        EXPECT_EQ(GetProperty(combo, Prop::LineHeight), "");
    });
}

// The client area comes back to its recorded height, and a minimum height moves with it.
TEST(FontChanger, TheClientAreaGetsItsRecordedHeightBack)
{
    for (const int difference : {7, -5}) {
        SCOPED_TRACE(difference);
        onWindow(checkpassword_ui::windowName, [difference] {
            SetProperty(0, Prop::MinHeight, 50);
            FontChanger changer;
            changer.CTRLQ = std::make_unique<std::vector<FontChanger::ControlLayout>>();
            // The recorded height differs from the current one by difference. With 7 the client
            // height grows by 7 and the minimum height moves from 50 to 57; with -5 it moves to
            // 45.
            changer.CLIENTH = number(0, Prop::ClientHeight) + difference;

            changer.RestoreLayout(0);

            EXPECT_EQ(number(0, Prop::ClientHeight), changer.CLIENTH);
            EXPECT_EQ(number(0, Prop::MinHeight), 50 + difference);
        });
    }
}

} // namespace
