// The default-font chooser, started from the frame's Styles menu: what it writes to section "Glyphora",
// that the running program keeps its font, and that the next start applies the choice.

#include "app/changefont.h"
#include "mainframetesting.h"
#include "platform/runtime/propertynumbers.h"
#include "windows/changefont_ui.h"
#include "windows/main_ui.h"

#include <QFile>

namespace {

// Caption that identifies the font chooser window.
const QString Caption = QStringLiteral("Select Default Font");

// Runs the frame program with the real chooser hooked in, and reads the ini section it writes.
class FontChooser : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // Hooks the real chooser into the frame, so the Styles menu item runs it.
        changefontProcedure = changefont;
    }
    static VirtualWindow open(VirtualUser& user)
    {
        // Opens the chooser from the frame's Styles menu and returns its window.
        user.window(FrameCaption).press(Main_ui::STYLESMYCHANGEDEFAULTFONT);
        return user.window(Caption);
    }
    // The section's lines as the file holds them, blanks included.
    static QStringList glyphoraLines()
    {
        QFile file(QStringLiteral("password.INI"));
        // A missing file or a missing [Glyphora] header both give an empty list.
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        const qsizetype start = lines.indexOf(QStringLiteral("[Glyphora]"));
        if (start < 0) {
            return {};
        }
        lines = lines.mid(start + 1);
        // The section ends at the first empty line or at the next section header.
        const auto end = std::find_if(lines.begin(), lines.end(),
                                      [](const QString& line) { return line.isEmpty() || line.startsWith(u'['); });
        return QStringList(lines.begin(), end);
    }
    static void expectShowsCurrent(const VirtualWindow& chooser, const QString& name, const QString& size)
    {
        EXPECT_EQ(chooser.text(changefont_ui::GLYPHORA_FONTNAME), name);
        EXPECT_EQ(chooser.text(changefont_ui::GLYPHORA_FONTSIZE).trimmed(), size);
        // The save-name field is expected to start empty each time the chooser opens.
        EXPECT_EQ(chooser.text(changefont_ui::GLYPHORA_SAVENAME), "");
    }
};

TEST_F(FontChooser, EachChoiceIsWrittenWithItsLeadingBlankWhileTheRunKeepsItsFont)
{
    struct Case
    {
        int name, size;
        const char* written;
    };
    // Each case holds a name radio, a size radio, and the expected "name|size" text. Only the
    // first name is written without a leading blank.
    const Case cases[] = {
        {changefont_ui::GLYPHORA_FONTNAME_RADIO1, changefont_ui::GLYPHORA_FONTSIZE_RADIO1, "Georgia|8"},
        {changefont_ui::GLYPHORA_FONTNAME_RADIO2, changefont_ui::GLYPHORA_FONTSIZE_RADIO2, " Tahoma|9"},
        {changefont_ui::GLYPHORA_FONTNAME_RADIO3, changefont_ui::GLYPHORA_FONTSIZE_RADIO3, " Verdana|10"},
        {changefont_ui::GLYPHORA_FONTNAME_RADIO4, changefont_ui::GLYPHORA_FONTSIZE_RADIO4, " Comic Sans MS|11"},
        {changefont_ui::GLYPHORA_FONTNAME_RADIO5, changefont_ui::GLYPHORA_FONTSIZE_RADIO5, " Arial|12"},
    };
    // A preset FontColor entry checks that writing the font keeps the section's other entries.
    writeIni("Glyphora", "FontColor", "255");
    VirtualUser user = startProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        VirtualWindow chooser = open(user);
        // Every opening shows Verdana 10, the font of this run, whatever the previous case wrote.
        expectShowsCurrent(chooser, "Verdana", "10");
        chooser.selectRadio(c.name);
        chooser.selectRadio(c.size);
        chooser.press(changefont_ui::OKBUTTON);
        EXPECT_FALSE(user.hasWindow(Caption));
        // Splitting the case text at '|' gives the expected name and size values.
        const QStringList written = QString::fromLatin1(c.written).split(u'|');
        EXPECT_EQ(glyphoraLines(), QStringList({"FontColor=255", "FontName=" + written[0], "FontSize=" + written[1]}))
            << "name before size; the other entries stay";
    }
    closeProgram(user);
}

TEST_F(FontChooser, OkWithoutAChoiceWritesBackTheFontInUseAndCancelWritesNothing)
{
    struct Case
    {
        const char* name;
        const char* size;
        int selectedName; // 0: no radio has the font as its value
    };
    // The section is read back without the leading blank, so " Tahoma" matches no radio.
    for (const Case c : {Case{"Georgia", "12", changefont_ui::GLYPHORA_FONTNAME_RADIO1}, Case{"Tahoma", "9", 0}}) {
        SCOPED_TRACE(c.name);
        // The file's font becomes the font of this run before the program starts.
        writeIni("Glyphora", "FontName", c.name);
        writeIni("Glyphora", "FontSize", c.size);
        VirtualUser user = startProgram();
        VirtualWindow chooser = open(user);
        expectShowsCurrent(chooser, c.name, c.size);
        // Georgia matches the first name radio; Tahoma, read back without its blank, matches none
        // and gives 0.
        EXPECT_EQ(chooser.property(changefont_ui::LOC_FONTNAME, Prop::Selected).toInt(), c.selectedName);
        chooser.press(changefont_ui::CANCELBUTTON);
        EXPECT_EQ(glyphoraLines(),
                  QStringList({QStringLiteral("FontName=") + c.name, QStringLiteral("FontSize=") + c.size}));

        // Changing the file while the program runs must not change what OK writes.
        writeIni("Glyphora", "FontName", "Arial");
        open(user).press(changefont_ui::OKBUTTON);
        EXPECT_EQ(glyphoraLines(),
                  QStringList({QStringLiteral("FontName=") + c.name, QStringLiteral("FontSize=") + c.size}))
            << "the font of this run goes back, not the file's";
        closeProgram(user);
    }
}

TEST_F(FontChooser, TheNextStartGivesEveryWindowTheChosenFont)
{
    {
        VirtualUser user = startProgram();
        VirtualWindow chooser = open(user);
        chooser.selectRadio(changefont_ui::GLYPHORA_FONTNAME_RADIO2);
        chooser.selectRadio(changefont_ui::GLYPHORA_FONTSIZE_RADIO5);
        chooser.press(changefont_ui::OKBUTTON);
        // Opened after OK in the same run, the chooser still uses the run's Verdana.
        VirtualWindow later = open(user);
        EXPECT_EQ(later.property(0, Prop::FontName), "Verdana")
            << "a window opened later in the run keeps the old font";
        later.press(changefont_ui::CANCELBUTTON);
        closeProgram(user);
    }
    VirtualUser user = startProgram();
    // On the next start the frame itself takes the chosen Tahoma at size 12.
    EXPECT_EQ(user.window(FrameCaption).property(0, Prop::FontName), "Tahoma");
    EXPECT_EQ(user.window(FrameCaption).property(0, Prop::FontSize), "12");
    VirtualWindow chooser = open(user);
    expectShowsCurrent(chooser, "Tahoma", "12");
    EXPECT_EQ(chooser.property(0, Prop::FontName), "Tahoma");
    // The chooser preselects the size radio that matches the kept size.
    EXPECT_EQ(chooser.property(changefont_ui::LOC_FONTSIZE, Prop::Selected).toInt(),
              changefont_ui::GLYPHORA_FONTSIZE_RADIO5);
    chooser.press(changefont_ui::CANCELBUTTON);
    closeProgram(user);
}

} // namespace
