// The theme chooser, started from the frame's Styles menu: the theme the profile names, the path each
// radio writes under the working directory, and Cancel.

#include "app/mychoosestyle.h"
#include "mainframetesting.h"
#include "platform/runtime/propertynumbers.h"
#include "windows/main_ui.h"
#include "windows/mychoosestyle_ui.h"

#include <QDir>

namespace {

// The chooser window is found by this caption.
const QString Caption = QStringLiteral("Select Theme");

class ThemeChooser : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        mychoosestyleProcedure = mychoosestyle;
    }
    static VirtualWindow open(VirtualUser& user)
    {
        user.window(FrameCaption).press(Main_ui::STYLESMYCHOOSESTYLE);
        return user.window(Caption);
    }
    // The Theme entry of the password profile, or "(missing)" when there is none.
    static QString theme() { return ReadIniString("password", "Theme", "(missing)", QString()); }
};

TEST_F(ThemeChooser, EachRadioWritesItsStyleFileUnderTheWorkingDirectoryAndIsShownOnReopening)
{
    struct Case
    {
        int radio; // 0: OK without touching the radios
        const char* path;
        const char* shown;
    };
    // The cases run in order in one program: each reopening shows the theme chosen in the case
    // before, so shown starts empty. The first case presses OK untouched and still writes My Blue,
    // because radio 1 is preselected.
    const Case cases[] = {
        {0, "\\styles\\MyBlue\\Myblue.ini", "MyBlue"},
        {mychoosestyle_ui::MYSTYLE_RADIO5, "\\styles\\Classicwood\\classicwood.ini", "Classicwood"},
        {mychoosestyle_ui::MYSTYLE_RADIO2, "\\styles\\Earth\\Earth.ini", "Earth"},
        {mychoosestyle_ui::MYSTYLE_RADIO6, "\\styles\\smooth wood\\smooth wood.ini", "smooth wood"},
        {mychoosestyle_ui::MYSTYLE_RADIO3, "\\styles\\air\\air.ini", "air"},
        {mychoosestyle_ui::MYSTYLE_RADIO4, "\\styles\\blue velvet\\blue velvet.ini", "blue velvet"},
        {mychoosestyle_ui::MYSTYLE_RADIO1, "\\styles\\MyBlue\\Myblue.ini", "MyBlue"},
    };
    VirtualUser user = startProgram();
    QString shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        VirtualWindow chooser = open(user);
        EXPECT_EQ(chooser.text(mychoosestyle_ui::CURRENTSTYLE), shown) << "the theme the profile names";
        // Radio 1 is selected on every opening, whatever the profile names.
        EXPECT_EQ(chooser.property(mychoosestyle_ui::MYSTYLE, Prop::Selected),
                  QString::number(mychoosestyle_ui::MYSTYLE_RADIO1))
            << "My Blue is offered whatever the theme in use";
        if (c.radio != 0) {
            chooser.selectRadio(c.radio);
        }
        chooser.press(mychoosestyle_ui::OKBUTTON);
        EXPECT_FALSE(user.hasWindow(Caption));
        // The written path is the working directory followed by a backslash-separated path under
        // styles.
        EXPECT_EQ(theme(), QDir::currentPath() + QLatin1String(c.path));
        shown = QLatin1String(c.shown);
    }
    closeProgram(user);
}

TEST_F(ThemeChooser, WithoutAThemeNothingIsShownAndCancelWritesNothing)
{
    VirtualUser user = startProgram();
    VirtualWindow chooser = open(user);
    EXPECT_EQ(chooser.text(mychoosestyle_ui::CURRENTSTYLE), "");
    chooser.selectRadio(mychoosestyle_ui::MYSTYLE_RADIO3);
    chooser.press(mychoosestyle_ui::CANCELBUTTON);
    EXPECT_FALSE(user.hasWindow(Caption));
    EXPECT_EQ(theme(), "(missing)");
    closeProgram(user);
}

TEST_F(ThemeChooser, AWorkingDirectoryOfMoreThan255CharactersIsWrittenWhole)
{
    // Two nested 150-character folders on their own make the working directory longer than 255
    // characters.
    const QString deep = QDir::currentPath() + QStringLiteral("/%1/%1").arg(QString(150, u'd'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QDir::setCurrent(deep));
    VirtualUser user = startProgram();
    open(user).press(mychoosestyle_ui::OKBUTTON);
    EXPECT_EQ(theme(), deep + QStringLiteral("\\styles\\MyBlue\\Myblue.ini"));
    closeProgram(user);
}

TEST(ThemeName, IsTheFolderAfterStylesCutTo16Characters)
{
    struct Case
    {
        const char* theme;
        const char* name;
    };
    // Worked cut: "a folder of twenty c" has 20 characters and keeps its first 16, "a folder of
    // twen"; a "stylesheets" folder does not count as styles.
    const Case cases[] = {
        {"/home/u/pw\\styles\\MyBlue\\Myblue.ini", "MyBlue"},
        {"/opt/password/.\\styles\\myblue\\myblue.Ini", "myblue"},
        {"/home/u/pw/styles/smooth wood/smooth wood.ini", "smooth wood"},
        {"C:\\pw\\styles\\a folder of twenty c\\x.ini", "a folder of twen"},
        {"/home/u/styles/pw\\styles\\Earth\\Earth.ini", "Earth"},
        {"/home/u/stylesheets/pw\\styles\\air\\air.ini", "air"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(themeNameOf(QString::fromUtf8(c.theme)), QString::fromUtf8(c.name)) << c.theme;
    }
}

} // namespace
