// The engine's state: colour depth, style sets read from a style file with their defaults and name
// rules, and the start of a run.

#include "appearance/stylingstart.h"
#include "platform/runtime/paths.h"
#include "styletesting.h"

#include <QDir>

namespace {

// Tests the engine's own state. DetectColorDepth turns the display's planes and bits into a depth
// unless the profile forces a positive number. LoadStyle fills kinds 1 to 16 from sections named
// after the set and the kind. StartStyling reads the theme from the profile, finds it among the
// shipped themes and loads the global style. Image names take the graphics folder unless they name
// their own place, and cursor names get a '~' unless marked. Fill colours default to LightGrey and
// the other colours to -1.
constexpr LONG LightGrey = 0xC0C0C0;

using StyleEngineTest = StyleTest;

TEST_F(StyleEngineTest, ColourDepthFollowsPlanesTimesBitsUnlessTheProfileForcesOne)
{
    struct Case
    {
        int planes, bits;
        const char* forced; // nullptr: no profile entry
        LONG depth;
    };
    // Planes times bits picks the depth: a product of 16 or 24 gives 3, 8 (from 1x8 or 2x4) gives
    // 2, and 4 or 0 give 1. A forced 5 or 2 is taken as it stands, while 0, -1 and a non-number
    // are ignored.
    const Case cases[] = {
        {1, 16, nullptr, 3}, {1, 8, nullptr, 2}, {4, 1, nullptr, 1}, {0, 0, nullptr, 1},
        {0, 4, nullptr, 1},  {2, 4, nullptr, 2}, {1, 24, "5", 5},    {1, 24, "0", 3},
        {1, 4, "2", 2},      {1, 24, "-1", 3},   {1, 24, "x", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planes << " x " << c.bits << " forced " << (c.forced ? c.forced : "-"));
        DisplayFacts facts;
        facts.planes = c.planes;
        facts.bitsPerPixel = c.bits;
        host().setDisplayFacts(facts);
        // An empty value stands for no entry, and it overwrites whatever the previous case left in
        // the profile.
        writeProfile("Velmora", "ColorDepth", c.forced ? c.forced : "");
        StyleEngine style;
        style.DetectColorDepth();
        EXPECT_EQ(style.COLORDEPTH, c.depth);
    }
}

TEST_F(StyleEngineTest, WithoutAStyleFileEveryKindTakesTheDefaults)
{
    StyleEngine style;
    style.ININAME = path("missing/none.ini");
    style.GRAPHICSPATH = path("missing");
    // The style file and its folder are both missing, yet LoadStyle still ends the graphics path
    // with a separator, and each image name defaults to that folder alone.
    style.LoadStyle("Basic3");

    const QString folder = path("missing/");
    EXPECT_EQ(style.GRAPHICSPATH, folder);
    EXPECT_EQ(style.SETNAME, "Basic3");
    for (LONG kind = 1; kind <= 16; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(style.WALLPAPER[kind], folder);
        EXPECT_EQ(style.COOLBUTTON[kind], folder);
        EXPECT_EQ(style.COOLBUTTONSELECTED[kind], folder);
        EXPECT_TRUE(style.BUTTONCURSOR[kind].isBlank());
        for (LONG colour : {style.BACKGROUNDCOLOR[kind], style.ACTIVETABCOLOR[kind], style.INACTIVETABCOLOR[kind]}) {
            EXPECT_EQ(colour, LightGrey);
        }
        for (LONG colour : {style.ENTRYCOLOR[kind], style.READONLYCOLOR[kind], style.REQUIREDENTRYCOLOR[kind],
                            style.LISTCOLOR[kind], style.ACTIVETABFONTCOLOR[kind], style.INACTIVETABFONTCOLOR[kind],
                            style.BUTTONFONTCOLOR[kind], style.TEXTFONTCOLOR[kind], style.ONTABFONTCOLOR[kind]}) {
            EXPECT_EQ(colour, -1);
        }
        EXPECT_EQ(style.WALLPAPERTYPE[kind] + style.FLATBUTTONS[kind] + style.COOLBUTTONS[kind] +
                      style.TRANSPARENTSHEET[kind],
                  0);
    }
    EXPECT_EQ(style.TOOLBARBACKGROUND, folder);
    EXPECT_EQ(style.TOOLBARBACKGROUNDTYPE, 0);
}

TEST_F(StyleEngineTest, EachKindReadsItsOwnSectionOfTheSet)
{
    // Kind 1 reads Browse, kind 2 Form and kind 16 Toolbox. A section of another set, here Basic2,
    // is never read, and a key a section lacks keeps its default.
    const StyleEngine style = loadedStyle("[Basic3 Browse]\n"
                                          "BackGroundColor=255\n"
                                          "WallPaperType=2\n"
                                          "FlatButtons=300\n"
                                          "[Basic3 Toolbox]\n"
                                          "ListColor=65280\n"
                                          "TransparentSheet=1\n"
                                          "[Basic2 Browse]\n"
                                          "BackGroundColor=1\n"
                                          "[Basic3 Form]\n"
                                          "EntryColor=12\n"
                                          "OnTabFontColor=0\n");
    EXPECT_EQ(style.BACKGROUNDCOLOR[1], 255);
    EXPECT_EQ(style.WALLPAPERTYPE[1], 2);
    // 300 is 256 + 44, so a byte keeps 44.
    EXPECT_EQ(style.FLATBUTTONS[1], 44) << "a byte keeps the low 8 bits";
    EXPECT_EQ(style.LISTCOLOR[16], 65280);
    EXPECT_EQ(style.TRANSPARENTSHEET[16], 1);
    EXPECT_EQ(style.ENTRYCOLOR[2], 12);
    EXPECT_EQ(style.ONTABFONTCOLOR[2], 0);
    EXPECT_EQ(style.BACKGROUNDCOLOR[2], LightGrey);
    EXPECT_EQ(style.LISTCOLOR[1], -1);
}

TEST_F(StyleEngineTest, AForcedDepthReadsItsOwnSetAndAReloadLeavesNothingOfTheLastSet)
{
    // With Basic5 passed, SETNAME becomes Basic5 and only the Basic5 Window section counts for
    // kind 4.
    StyleEngine style = loadedStyle("[Basic5 Window]\nEntryColor=5\n[Basic3 Window]\nListColor=3\n", "Basic5");
    EXPECT_EQ(style.SETNAME, "Basic5");
    EXPECT_EQ(style.ENTRYCOLOR[4], 5);
    EXPECT_EQ(style.LISTCOLOR[4], -1);

    // Reloading with Basic3 leaves nothing of Basic5, so the entry colour goes back to -1.
    style.LoadStyle("Basic3");
    EXPECT_EQ(style.ENTRYCOLOR[4], -1);
    EXPECT_EQ(style.LISTCOLOR[4], 3);
}

TEST_F(StyleEngineTest, ImageNamesGetTheGraphicsPathUnlessTheyNameTheirOwnPlace)
{
    const QString folder = path("theme/");
    // Bare names and names with a relative subfolder take the graphics folder. A leading '~',
    // backslash, slash or '.\\', or a drive letter, marks a name that keeps its own place. Kind 8
    // reads the Report section.
    const std::pair<const char*, QString> cases[] = {
        {"wall.jpg", folder + "wall.jpg"},
        {"sub\\wall.jpg", folder + "sub\\wall.jpg"},
        {"~SPLASH.JPG", "~SPLASH.JPG"},
        {"\\pictures\\wall.jpg", "\\pictures\\wall.jpg"},
        {"/pictures/wall.jpg", "/pictures/wall.jpg"},
        {".\\wall.jpg", ".\\wall.jpg"},
        {"C:\\wall.jpg", "C:\\wall.jpg"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        const StyleEngine style = loadedStyle(QByteArray("[Basic3 Report]\nWallPaper=") + value + "\n");
        EXPECT_EQ(style.WALLPAPER[8], expected);
    }
}

TEST_F(StyleEngineTest, EachCoolButtonPictureFollowsTheImageRuleOnItsOwn)
{
    // Browse has only CoolButton, so its selected picture takes the same name. Window has only
    // CoolButtonSelected, so its plain picture stays the bare folder. In Form the absolute name
    // keeps its place while the selected name takes the folder.
    const StyleEngine style = loadedStyle("[Basic3 Browse]\n"
                                          "CoolButton=button.png\n"
                                          "[Basic3 Form]\n"
                                          "CoolButton=\\shared\\button.png\n"
                                          "CoolButtonSelected=lit.png\n"
                                          "[Basic3 Window]\n"
                                          "CoolButtonSelected=lit.png\n");
    const QString folder = path("theme/");
    EXPECT_EQ(style.COOLBUTTON[1], folder + "button.png");
    EXPECT_EQ(style.COOLBUTTONSELECTED[1], folder + "button.png");
    EXPECT_EQ(style.COOLBUTTON[2], "\\shared\\button.png");
    EXPECT_EQ(style.COOLBUTTONSELECTED[2], folder + "lit.png");
    EXPECT_EQ(style.COOLBUTTON[4], folder);
    EXPECT_EQ(style.COOLBUTTONSELECTED[4], folder + "lit.png");
}

TEST_F(StyleEngineTest, CursorNamesAreProgramResourcesUnlessMarkedOtherwise)
{
    // A bare name gets a leading '~'. A name that already starts with '~' or '!' is kept, and an
    // empty one stays empty.
    const std::pair<QString, QString> cases[] = {
        {"button.cur", "~button.cur"}, {"~hand2.cur", "~hand2.cur"}, {"!other", "!other"}, {"", ""}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(StyleEngine::CursorName(value), expected) << value.toStdString();
    }
    const StyleEngine style = loadedStyle("[Basic3 Form]\nButtonCursor=button.cur\n");
    EXPECT_EQ(style.BUTTONCURSOR[2], "~button.cur");
}

TEST_F(StyleEngineTest, OnlyTheFrameSectionSetsTheToolbar)
{
    // Toolbar keys in Browse and Toolbox are ignored. Only Frame's values reach the single toolbar
    // fields, and its picture takes the graphics folder.
    const StyleEngine style = loadedStyle("[Basic3 Browse]\n"
                                          "ToolBarBackground=wrong.jpg\n"
                                          "ToolBarBackgroundType=2\n"
                                          "[Basic3 Frame]\n"
                                          "ToolBarBackground=toolbar.jpg\n"
                                          "ToolBarBackgroundType=1\n"
                                          "ToolBarBeveled=1\n"
                                          "[Basic3 Toolbox]\n"
                                          "ToolBarBackground=last.jpg\n");
    EXPECT_EQ(style.TOOLBARBACKGROUND, path("theme/toolbar.jpg"));
    EXPECT_EQ(style.TOOLBARBACKGROUNDTYPE, 1);
    EXPECT_EQ(style.TOOLBARBEVELED, 1);
}

TEST_F(StyleEngineTest, LongNamesAreCutTo255Characters)
{
    // The folder prefix plus 300 characters is far over 255, so the stored name is the prefixed
    // path cut to its first 255 characters.
    const QByteArray name(300, 'w');
    const StyleEngine style = loadedStyle("[Basic3 Form]\nWallPaper=" + name + "\n");
    EXPECT_EQ(style.WALLPAPER[2].text(), (path("theme/") + QString::fromLatin1(name)).left(255));
}

TEST_F(StyleEngineTest, AStyleFileWithoutAFolderLeavesNamesAsRead)
{
    QDir::setCurrent(path(""));
    writeStyleFile("here.ini", "[Basic3 Form]\nWallPaper=wall.jpg\n");
    StyleEngine style;
    style.ININAME = "here.ini";
    // The style file is named relative to the current folder, so the graphics path has no folder
    // part. Names read are stored as they stand, and missing ones stay blank instead of becoming a
    // folder.
    style.GRAPHICSPATH = PathOf("here.ini");
    style.LoadStyle("Basic3");
    EXPECT_EQ(style.WALLPAPER[2], "wall.jpg");
    EXPECT_TRUE(style.WALLPAPER[1].isBlank());
    EXPECT_TRUE(style.COOLBUTTONSELECTED[1].isBlank());
}

TEST_F(StyleEngineTest, TheDebugSwitchShowsTheMeasuresAndTheFilesInUse)
{
    // The debug switch makes DetectColorDepth and LoadStyle show message boxes, so both run on a
    // VirtualUser thread whose boxes the test answers in order.
    SetCommandLine(QStringList{programPath(), "/debugvelmoraX"});
    StyleEngine style;
    style.ININAME = path("theme/theme.ini");
    style.GRAPHICSPATH = path("theme");
    VirtualUser user = VirtualUser::startThread([&] {
        style.DetectColorDepth();
        style.LoadStyle("Basic3");
    });
    // The first box reports the measures, here 1 plane of 24 bits giving depth 3. Answering Ignore
    // lets the run go on.
    EXPECT_EQ(user.messageText("Stop"),
              "V2.0 : 32 bit - Color Depth = 3 planes = 1 bits = 24 SizePallette = 0 ColorRes = 24");
    user.answer("Stop", "&Ignore");
    // Three boxes follow: the style file, the current folder, and the graphics path as given,
    // before LoadStyle adds the separator.
    for (const QString& text :
         {"Velmora using Stylefile - " + path("theme/theme.ini"), "The current path is set to " + QDir::currentPath(),
          "The Graphics path is set to " + path("theme")}) {
        EXPECT_EQ(user.messageText(""), text);
        user.answer("", "OK");
    }
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(style.GRAPHICSPATH, path("theme/"));
}

TEST_F(StyleEngineTest, StartingReadsTheThemeFromTheProfileAndCanBeSwitchedOff)
{
    // Frame is kind 3. The Basic0 section only matters once styling is switched off.
    const QString theme = writeStyleFile("chosen/Chosen.ini", "[Basic3 Frame]\nBackGroundColor=42\n"
                                                              "[Basic0 Frame]\nBackGroundColor=7\n");
    // StartStyling takes the theme from the profile, uses the theme's folder as the graphics path,
    // measures depth 3 and writes the manifest with XP at 1.
    writeProfile("password", "Theme", theme);
    StartStyling();
    EXPECT_EQ(GlobalStyle.ININAME, theme);
    EXPECT_EQ(GlobalStyle.GRAPHICSPATH, path("chosen/"));
    EXPECT_EQ(GlobalStyle.COLORDEPTH, 3);
    EXPECT_EQ(GlobalStyle.BACKGROUNDCOLOR[3], 42);
    EXPECT_EQ(GlobalStyle.XP, 1);
    EXPECT_TRUE(QFileInfo::exists(programPath() + ".manifest"));

    // Enabled=0 switches styling off: the depth becomes 0 and the Basic0 set is read instead.
    writeProfile("password", "Enabled", "0");
    StartStyling();
    EXPECT_EQ(GlobalStyle.COLORDEPTH, 0);
    EXPECT_EQ(GlobalStyle.SETNAME, "Basic0");
    EXPECT_EQ(GlobalStyle.BACKGROUNDCOLOR[3], 7);
    StyleModuleInit();
}

TEST_F(StyleEngineTest, AThemeAsTheChooserWritesItIsFoundWhateverItsSeparatorsAndCase)
{
    writeStyleFile("styles/MyBlue/Myblue.ini", "[Basic3 Form]\nBackGroundColor=42\nCoolButton=button.png\n");
    // The path uses backslashes and a different case from the file written, yet the theme is
    // found, and its cool button takes the theme's folder.
    const QString theme = QDir(path("")).absolutePath() + "\\styles\\myblue\\myblue.Ini";
    writeProfile("password", "Theme", theme);
    StartStyling();
    EXPECT_EQ(GlobalStyle.BACKGROUNDCOLOR[2], 42);
    EXPECT_EQ(GlobalStyle.COOLBUTTON[2], PathOf(theme) + "button.png");
    StyleModuleInit();
}

// The chooser writes the working directory followed by the radio's value; the themes ship with the
// program, not in the working directory, and a profile may come from another working directory.
TEST_F(StyleEngineTest, AThemeTheChooserWroteIsTakenFromTheShippedThemes)
{
    const QString here = QDir::currentPath();
    const struct
    {
        QString theme;
        QString shippedFolder;
    } cases[] = {
        {here + "\\styles\\MyBlue\\Myblue.ini", "myblue"},
        {here + "\\styles\\Classicwood\\classicwood.ini", "classicwood"},
        {here + "\\styles\\Earth\\Earth.ini", "earth"},
        {here + "\\styles\\smooth wood\\smooth wood.ini", "smooth wood"},
        {here + "\\styles\\air\\air.ini", "air"},
        {"/a/working/folder/elsewhere\\styles\\blue velvet\\blue velvet.ini", "blue velvet"},
    };
    // Each path names a shipped theme whatever case the chooser used, one of them under an
    // unrelated folder. The theme's file, its cool button and its toolbar picture must all exist,
    // and the profile keeps the path exactly as written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme.toStdString());
        writeProfile("password", "Theme", c.theme);
        StartStyling();
        const QString folder = QFileInfo(GlobalStyle.ININAME.clipped()).dir().dirName();
        EXPECT_EQ(folder, c.shippedFolder);
        EXPECT_TRUE(QFileInfo(GlobalStyle.ININAME.clipped()).isFile());
        EXPECT_NE(GlobalStyle.COOLBUTTONS[2], 0) << "the theme's own values were read";
        EXPECT_TRUE(QFileInfo(GlobalStyle.COOLBUTTON[2].clipped()).isFile());
        EXPECT_TRUE(QFileInfo(GlobalStyle.TOOLBARBACKGROUND.clipped()).isFile());
        EXPECT_EQ(ReadIniString("password", "Theme", "", ""), c.theme) << "the profile keeps what was written";
    }
    StyleModuleInit();
}

TEST_F(StyleEngineTest, AThemeFoundNowhereKeepsItsPathAndGivesTheDefaults)
{
    // No theme of this name exists, so ININAME keeps the path as written and kind 2 takes the
    // defaults: no cool buttons and a background of 12632256, which is LightGrey in decimal.
    const QString theme = QDir::currentPath() + "\\styles\\Gone\\gone.ini";
    writeProfile("password", "Theme", theme);
    StartStyling();
    EXPECT_EQ(GlobalStyle.ININAME, theme);
    EXPECT_EQ(GlobalStyle.COOLBUTTONS[2], 0);
    EXPECT_EQ(GlobalStyle.BACKGROUNDCOLOR[2], 12632256);
    StyleModuleInit();
}

TEST_F(StyleEngineTest, ByDefaultTheShippedBlueThemeIsLoaded)
{
    // With no Theme entry in the profile, the shipped blue theme is read and its kind 2 cool
    // buttons are on.
    StartStyling();
    EXPECT_TRUE(GlobalStyle.ININAME.clipped().endsWith("/styles/myblue/myblue.Ini"));
    EXPECT_NE(GlobalStyle.COOLBUTTONS[2], 0) << "the shipped theme has image buttons at full colour";
    EXPECT_TRUE(QFileInfo(ResolveShippedFile(GlobalStyle.COOLBUTTON[2].clipped())).isFile());
    StyleModuleInit();
}

} // namespace
