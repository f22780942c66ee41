// Painting windows built from the program's definitions: what each kind of control takes from the
// style, what styling off and unknown kinds leave alone, and the tab colours.

#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowmodel.h"
#include "styletesting.h"
#include "windows/browsepassword_ui.h"
#include "windows/main_ui.h"
#include "windows/mychoosestyle_ui.h"
#include "windows/updatepassword_ui.h"

#include <map>
#include <tuple>

namespace {

// Tests ApplyStyle and TabChanged on windows built from the program's definitions by reading back
// each control's properties. FormStyle gives every key its own value, 1001 to 1007 for fill
// colours and 2001 to 2005 for font colours, so a property shows which key it came from. section
// wraps keys under a Basic3 heading for one kind. expectAll checks control, property and value
// triples, and snapshot records the watched properties so a test can show that a call changed
// nothing. Control 0 is the window itself.
const QByteArray FormStyle = "WallPaper=wall.jpg\n"
                             "WallPaperType=1\n"
                             "BackGroundColor=1001\n"
                             "ActiveTabColor=1002\n"
                             "InActiveTabColor=1003\n"
                             "EntryColor=1004\n"
                             "ReadOnlyColor=1005\n"
                             "RequiredEntryColor=1006\n"
                             "ListColor=1007\n"
                             "FlatButtons=1\n"
                             "ButtonCursor=hand.cur\n"
                             "ActiveTabFontColor=2001\n"
                             "InactiveTabFontColor=2002\n"
                             "ButtonFontColor=2003\n"
                             "TextFontColor=2004\n"
                             "OnTabFontColor=2005\n";

QByteArray section(const char* name, const QByteArray& keys = FormStyle)
{
    return QByteArray("[Basic3 ") + name + "]\n" + keys;
}

struct Expected
{
    int control;
    int property;
    QString value;
};

// Each failure names the control and gives the property in hex, so it points at the exact pair.
void expectAll(const std::vector<Expected>& expected)
{
    for (const Expected& e : expected) {
        EXPECT_EQ(GetProperty(e.control, e.property), e.value)
            << "control " << e.control << " property " << std::hex << e.property;
    }
}

// snapshot compares only these properties, so a change to any other property would go unseen.
const int Watched[] = {Prop::Wallpaper, Prop::Tiled,  Prop::WallpaperCentred, Prop::Color,     Prop::Palette,
                       Prop::Flat,      Prop::Cursor, Prop::Transparent,      Prop::FontColor, Prop::Icon};

// Every watched property of the window and its controls.
std::map<std::pair<int, int>, QString> snapshot()
{
    std::map<std::pair<int, int>, QString> values;
    std::vector<int> controls = TargetWindow().model().controls();
    // Adding 0 records the window's own properties beside those of its controls.
    controls.push_back(0);
    for (int control : controls) {
        for (int property : Watched) {
            values[{control, property}] = GetProperty(control, property);
        }
    }
    return values;
}

using ApplyStyleTest = StyleTest;

TEST_F(ApplyStyleTest, AFormTakesItsKindsColoursControlByControl)
{
    const StyleEngine style = loadedStyle(section("Form"));
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        // Marked before styling, the product takes ReadOnlyColor 1005 and the date takes
        // RequiredEntryColor 1006, while the other entries take EntryColor 1004.
        SetProperty(PAS_PRODUCT, Prop::ReadOnly, 1);
        SetProperty(PAS_DATE, Prop::Required, 1);
        style.ApplyStyle(2);
        // WallPaperType=1 gives a centred, untiled wallpaper. Before any tab change the sheet and
        // its tabs carry the inactive colours 1003 and 2002. Prompts, strings and the check box
        // turn transparent with OnTabFontColor 2005, and buttons turn flat and transparent with
        // the '~' cursor name.
        expectAll({
            {0, Prop::Wallpaper, path("theme/wall.jpg")},
            {0, Prop::WallpaperCentred, "1"},
            {0, Prop::Tiled, "0"},
            {0, Prop::Color, "1001"},
            {CURRENTTAB, Prop::Color, "1003"},
            {CURRENTTAB, Prop::FontColor, "2002"},
            {TAB_1, Prop::Color, "1003"},
            {TAB_2, Prop::FontColor, "2002"},
            {PAS_COMPANY_PROMPT, Prop::Transparent, "1"},
            {PAS_COMPANY_PROMPT, Prop::FontColor, "2005"},
            {STRING1, Prop::FontColor, "2005"},
            {PAS_COMPANY, Prop::Color, "1004"},
            {PAS_PRODUCT, Prop::Color, "1005"},
            {PAS_DATE, Prop::Color, "1006"},
            {PAS_USERNAME, Prop::Color, "1004"},
            {PAS_NOTES, Prop::Color, "1004"},
            {PAS_NOPRINT, Prop::Transparent, "1"},
            {PAS_NOPRINT, Prop::FontColor, "2005"},
            {OK, Prop::Flat, "1"},
            {OK, Prop::Transparent, "1"},
            {OK, Prop::Cursor, "~hand.cur"},
            {OK, Prop::FontColor, "2003"},
            {COPYTO, Prop::Flat, "1"},
        });
    });
}

TEST_F(ApplyStyleTest, ABrowseColoursItsListAndLeavesStringsTransparent)
{
    const StyleEngine style = loadedStyle(section("Browse"));
    using namespace BrowsePassword_ui;
    onWindow("BrowsePassword", [&] {
        style.ApplyStyle(1);
        // The list takes ListColor 1007. The string turns transparent, strings and text take
        // TextFontColor 2004, and the button takes ButtonFontColor 2003.
        expectAll({{BROWSE_1, Prop::Color, "1007"},
                   {STRING2, Prop::Transparent, "1"},
                   {STRING2, Prop::FontColor, "2004"},
                   {PAS_COMPANY, Prop::FontColor, "2004"},
                   {INSERT_2, Prop::FontColor, "2003"}});
    });
}

TEST_F(ApplyStyleTest, GroupsAndPlainRadiosTakeTheWindowsTextColours)
{
    const StyleEngine style = loadedStyle(section("Window"));
    using namespace mychoosestyle_ui;
    onWindow("mychoosestyle", [&] {
        style.ApplyStyle(4);
        // Kind 4 reads Window. The group takes the background 1001 with the text font colour, and
        // the plain radio turns transparent.
        expectAll({{MYSTYLE, Prop::Color, "1001"},
                   {MYSTYLE, Prop::FontColor, "2004"},
                   {MYSTYLE_RADIO1, Prop::Transparent, "1"},
                   {MYSTYLE_RADIO1, Prop::FontColor, "2004"}});
    });
}

TEST_F(ApplyStyleTest, TheEntryColourRulesFallThroughColoursOfZero)
{
    const StyleEngine style =
        loadedStyle(section("Form", "EntryColor=7\nReadOnlyColor=0\nRequiredEntryColor=0\nListColor=0\n"));
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        SetProperty(PAS_COMPANY, Prop::ReadOnly, 1);
        SetProperty(PAS_COMPANY, Prop::Required, 1);
        SetProperty(PAS_PRODUCT, Prop::Required, 1);
        style.ApplyStyle(2);
        EXPECT_EQ(number(PAS_COMPANY, Prop::Color), 7);
        EXPECT_EQ(number(PAS_PRODUCT, Prop::Color), 7);
    });
}

TEST_F(ApplyStyleTest, AStringWithItsOwnColourAndACheckBoxUnderAManifestStayOpaque)
{
    StyleEngine style = loadedStyle(section("Form"));
    style.XP = 1;
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        // A string given its own colour before styling keeps that colour and its font colour and
        // is not made transparent. With XP at 1 the check box stays opaque.
        SetProperty(STRING2, Prop::Color, 255);
        SetProperty(STRING2, Prop::FontColor, 9);
        style.ApplyStyle(2);
        EXPECT_EQ(GetProperty(STRING2, Prop::Color), "255");
        EXPECT_EQ(GetProperty(STRING2, Prop::FontColor), "9");
        EXPECT_NE(GetProperty(STRING2, Prop::Transparent), "1");
        EXPECT_EQ(GetProperty(PAS_NOPRINT, Prop::Transparent), "0");
    });
}

TEST_F(ApplyStyleTest, TheDefaultsOfAMissingStyleFileRestoreEntryColoursAndGreyTheRest)
{
    StyleEngine style;
    style.ININAME = path("none/none.ini");
    style.GRAPHICSPATH = path("none/");
    // Depth 3 matches the Basic3 set. With no file, every kind holds only defaults.
    style.COLORDEPTH = 3;
    style.LoadStyle("Basic3");
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        SetProperty(PAS_COMPANY, Prop::Color, 5);
        SetProperty(OK, Prop::FontColor, 6);
        style.ApplyStyle(2);
        // The default entry colour -1 replaces the 5 set earlier, and the window and sheet turn
        // LightGrey (12632256). The button's font colour of 6 is left in place although its
        // default is also -1.
        expectAll({{PAS_COMPANY, Prop::Color, "-1"},
                   {0, Prop::Color, "12632256"},
                   {CURRENTTAB, Prop::Color, "12632256"},
                   {TAB_1, Prop::FontColor, "-1"},
                   {OK, Prop::FontColor, "6"},
                   {0, Prop::Wallpaper, path("none/")}});
    });
}

TEST_F(ApplyStyleTest, AnUnknownKindChangesNothing)
{
    const StyleEngine style = loadedStyle(section("Form"));
    onWindow("UpdatePassword", [&] {
        const auto before = snapshot();
        // 0, 17, 128 and 145 name no known kind, so nothing in the snapshot moves.
        for (LONG kind : {0, 17, 128, 145}) {
            style.ApplyStyle(kind);
            EXPECT_EQ(snapshot(), before) << kind;
        }
    });
}

TEST_F(ApplyStyleTest, TheFrameGetsItsWallpaperAndToolbarButNoBackground)
{
    // Frame is kind 3. ToolBarBackgroundType=2 gives the toolbar a tiled, uncentred picture.
    const StyleEngine style = loadedStyle(section("Frame", FormStyle + "ToolBarBackground=bar.jpg\n"
                                                                       "ToolBarBackgroundType=2\n"));
    using namespace Main_ui;
    onWindow("Main", [&] {
        style.ApplyStyle(3);
        // The frame takes the wallpaper, but its colour stays -1 and it gets no palette at depth
        // 3. Toolbar buttons take the flat look and the cursor but keep their font colour.
        expectAll({{0, Prop::Wallpaper, path("theme/wall.jpg")},
                   {0, Prop::Color, "-1"},
                   {TOOLBAR, Prop::Wallpaper, path("theme/bar.jpg")},
                   {TOOLBAR, Prop::Tiled, "1"},
                   {TOOLBAR, Prop::WallpaperCentred, "0"},
                   {BUTTON4, Prop::Flat, "1"},
                   {BUTTON4, Prop::Cursor, "~hand.cur"}});
        EXPECT_NE(GetProperty(BUTTON4, Prop::FontColor), "2003") << "toolbar controls keep their font colour";
        EXPECT_TRUE(GetProperty(0, Prop::Palette).isEmpty());
    });
}

TEST_F(ApplyStyleTest, OtherKindsPassOverToolbarControls)
{
    const StyleEngine style = loadedStyle(section("Browse"));
    using namespace Main_ui;
    onWindow("Main", [&] {
        // The flat value is read first, so the check holds whatever the definition gave the
        // button. A Browse style must neither change it nor set a cursor.
        const QString flat = GetProperty(BUTTON4, Prop::Flat);
        style.ApplyStyle(1);
        EXPECT_EQ(GetProperty(BUTTON4, Prop::Flat), flat);
        EXPECT_TRUE(GetProperty(BUTTON4, Prop::Cursor).isEmpty());
    });
}

TEST_F(ApplyStyleTest, On256ColoursTheWindowGetsAPalette)
{
    // Loading the Basic2 set, as for 256 colours, sets the window's Palette to 256 even with an
    // empty style file.
    StyleEngine style = loadedStyle("", "Basic2");
    onWindow("BrowsePassword", [&] {
        style.ApplyStyle(1);
        EXPECT_EQ(GetProperty(0, Prop::Palette), "256");
    });
}

TEST_F(ApplyStyleTest, StylingOffTakesAwayOnlyWallpapersAndTheWindowsColour)
{
    StyleEngine style = loadedStyle(section("Frame", FormStyle + "ToolBarBackground=bar.jpg\n"));
    using namespace Main_ui;
    onWindow("Main", [&] {
        // The first pass styles the frame. Then the colour is set to 77 and the depth dropped to
        // 0, so the second pass shows what styling off removes: the wallpapers go blank and the
        // colour goes back to -1, while flat buttons and cursors stay.
        style.ApplyStyle(3);
        SetProperty(0, Prop::Color, 77);
        style.COLORDEPTH = 0;
        style.ApplyStyle(3);
        expectAll({{0, Prop::Wallpaper, ""},
                   {0, Prop::Color, "-1"},
                   {TOOLBAR, Prop::Wallpaper, ""},
                   {BUTTON4, Prop::Flat, "1"},
                   {BUTTON4, Prop::Cursor, "~hand.cur"}});
    });
}

using TabChangedTest = StyleTest;

TEST_F(TabChangedTest, TheSelectedTabTakesTheActiveColoursAndTheOneLeftTheInactive)
{
    const StyleEngine style = loadedStyle(section("Form"));
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        style.ApplyStyle(2);
        // With 0 as the previous tab, TabChanged returns the first tab and gives it the active
        // colours 1002 and 2001, while the second tab keeps the inactive 1003.
        LONG current = style.TabChanged(2, 0, CURRENTTAB);
        EXPECT_EQ(current, TAB_1) << "before any choice the first tab shows";
        expectAll({{TAB_1, Prop::Color, "1002"}, {TAB_1, Prop::FontColor, "2001"}, {TAB_2, Prop::Color, "1003"}});

        // Choosing TAB_2 and passing TAB_1 as the tab left swaps the colours between them, and the
        // sheet and window colours stay as they were.
        SetProperty(CURRENTTAB, Prop::ChoiceTab, TAB_2);
        current = style.TabChanged(2, current, CURRENTTAB);
        EXPECT_EQ(current, TAB_2);
        expectAll({{TAB_1, Prop::Color, "1003"},
                   {TAB_1, Prop::FontColor, "2002"},
                   {TAB_2, Prop::Color, "1002"},
                   {TAB_2, Prop::FontColor, "2001"},
                   {CURRENTTAB, Prop::Color, "1003"},
                   {0, Prop::Color, "1001"}});
    });
}

TEST_F(TabChangedTest, OnAWizardSheetTheTabLeftKeepsTheActiveColour)
{
    const StyleEngine style = loadedStyle(section("Form"));
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        // On a wizard sheet the tab left keeps 1002, so both tabs show the active colour.
        SetProperty(CURRENTTAB, Prop::Wizard, 1);
        SetProperty(CURRENTTAB, Prop::ChoiceTab, TAB_2);
        style.TabChanged(2, TAB_1, CURRENTTAB);
        EXPECT_EQ(number(TAB_1, Prop::Color), 1002);
        EXPECT_EQ(number(TAB_2, Prop::Color), 1002);
    });
}

TEST_F(TabChangedTest, WithoutTabColoursOrStylingTheTabsStayAsTheyAre)
{
    struct Case
    {
        const char* what;
        QByteArray keys;
        LONG depth;
    };
    // Each case blocks the colour change: an inactive colour of -1, a transparent sheet, or depth
    // 0. TabChanged still returns the chosen tab, and the snapshot shows that nothing changed.
    const Case cases[] = {{"inactive colour -1", "InActiveTabColor=-1\nActiveTabColor=5\n", 3},
                          {"transparent sheet", "TransparentSheet=1\nActiveTabColor=5\n", 3},
                          {"styling off", "ActiveTabColor=5\n", 0}};
    using namespace UpdatePassword_ui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StyleEngine style = loadedStyle(section("Form", c.keys));
        style.COLORDEPTH = c.depth;
        onWindow("UpdatePassword", [&] {
            SetProperty(CURRENTTAB, Prop::ChoiceTab, TAB_2);
            const auto before = snapshot();
            EXPECT_EQ(style.TabChanged(2, TAB_1, CURRENTTAB), TAB_2);
            EXPECT_EQ(snapshot(), before);
        });
    }
}

} // namespace
