// The two choosers as a person uses them, and the default font they lead to: a click anywhere on a
// choice chooses it, the font's size and style reach the windows but not the toolbar.
#include "desktop_user/captions.h"
#include "desktop_user/desktopuser.h"
#include "platform/runtime/inifile.h"

#include <QAbstractButton>
#include <QDir>
#include <QFontMetrics>

namespace {

const QString Theme = QStringLiteral("Select Theme");
const QString Font = QStringLiteral("Select Default Font");

class DefaultFont : public DesktopUser
{
protected:
    void exitByMenu()
    {
        chooseMenu("File", "Exit");
        ASSERT_TRUE(waitForProgramEnd());
    }
    // A point in the radio's box well past the end of its text.
    static QPoint pastTheText(QWidget* radio)
    {
        auto* button = qobject_cast<QAbstractButton*>(radio);
        const int textEnd = button ? button->fontMetrics().horizontalAdvance(button->text()) + 24 : 0;
        EXPECT_GT(radio->width() - 4, textEnd + 10) << "the text is too long to click beside it";
        return {radio->width() - 4, radio->height() / 2};
    }
    QAbstractButton* toolbarButton(const QString& text)
    {
        for (QWidget* widget : toolbarButtons()) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button && button->text() == text) {
                return button;
            }
        }
        ADD_FAILURE() << "no toolbar button " << text.toStdString();
        return nullptr;
    }
};

} // namespace

TEST_F(DefaultFont, AClickBesideAShortRadioTextChoosesItAndSpaceKeepsTheChoice)
{
    startProgram();
    waitForWindow(Browse);
    chooseMenu("Styles and Fonts", "Choose a style");
    waitForWindow(Theme);
    QWidget* air = control(Theme, "Air");
    ASSERT_NE(air, nullptr);
    click(air, pastTheText(air));
    ASSERT_TRUE(waitForFocus(Theme, "Air"));
    click(control(Theme, "OK"));
    ASSERT_TRUE(waitForWindowGone(Theme));
    EXPECT_EQ(ReadIniString("password", "Theme", "", "").toStdString(),
              (QDir::currentPath() + "\\styles\\air\\air.ini").toStdString())
        << "OK saved another theme than the one clicked";

    chooseMenu("Styles and Fonts", "Change Default Font");
    waitForWindow(Font);
    auto* twelve = qobject_cast<QAbstractButton*>(control(Font, "12"));
    ASSERT_NE(twelve, nullptr);
    click(twelve, pastTheText(twelve));
    ASSERT_TRUE(waitForFocus(Font, "12"));
    EXPECT_TRUE(twelve->isChecked());
    press(Qt::Key_Space);
    press(Qt::Key_Space);
    EXPECT_TRUE(twelve->isChecked()) << "Space left the sizes without a choice";
    click(control(Font, "OK"));
    ASSERT_TRUE(waitForWindowGone(Font));
    exitByMenu();
    EXPECT_EQ(ini("Glyphora", "FontSize"), "12");
}

// A larger default size draws larger windows; bold italic reaches the windows' texts, not the toolbar's.
TEST_F(DefaultFont, ALargerBoldItalicFontReachesTheWindowsButNotTheToolbar)
{
    writeIni("Glyphora", "FontSize", "16");
    writeIni("Glyphora", "FontStyle", "4796");
    startProgram();
    auto* add = qobject_cast<QAbstractButton*>(control(Browse, "Add"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->font().pointSize(), 16);
    EXPECT_TRUE(add->font().bold() && add->font().italic());
    EXPECT_GT(add->height(), QFontMetrics(add->font()).height()) << "the form did not grow with its text";
    for (const char* text : {"Backup", "Help", "Make PW"}) {
        QAbstractButton* button = toolbarButton(text);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->font().bold()) << text;
        EXPECT_FALSE(button->font().italic()) << text;
        EXPECT_EQ(button->font().pointSize(), 8) << text;
    }
    exitByMenu();
}

// A size of -1 keeps each window's own: the browse its 8 points, the theme chooser its 10. A size
// beyond reason gives the largest a default font may have, and the file keeps what the person wrote.
TEST_F(DefaultFont, SizeMinusOneKeepsEachWindowsOwnSizeAndAHugeOneIsBounded)
{
    struct Case
    {
        const char* size;
        int browse;
        int chooser;
    };
    for (const Case& c : {Case{"-1", 8, 10}, Case{"5000", 72, 72}}) {
        SCOPED_TRACE(c.size);
        writeIni("Glyphora", "FontName", "Verdana");
        writeIni("Glyphora", "FontSize", c.size);
        startProgram();
        QWidget* add = control(Browse, "Add");
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->font().pointSize(), c.browse);
        EXPECT_EQ(add->font().family(), "Verdana");
        chooseMenu("Styles and Fonts", "Choose a style");
        waitForWindow(Theme);
        QWidget* air = control(Theme, "Air");
        ASSERT_NE(air, nullptr);
        EXPECT_EQ(air->font().pointSize(), c.chooser);
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitForWindowGone(Theme));
        exitByMenu();
        EXPECT_EQ(exitCode(), 0);
        EXPECT_EQ(ini("Glyphora", "FontSize"), c.size) << "the file is left as the person wrote it";
    }
}
