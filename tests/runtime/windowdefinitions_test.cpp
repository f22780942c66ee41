/*
 * Tests the window definitions built into the program and the JSON parser that reads them.
 * WindowDefinitionNames lists them, and WindowDefinitionNamed looks one up, throwing
 * WindowDefinitionError for an unknown name. ParseWindowDefinition turns JSON text plus a source
 * name into a WindowDefinition. The tests check label constants from the *_ui headers against
 * control numbers, the frame's menus and toolbar, control order, default buttons, radio values,
 * geometry, parsed attributes and the refusal of malformed JSON. controlOf and labelsOf read a
 * definition's controls in their stored order.
 */
#include "platform/runtime/listformat.h"
#include "platform/runtime/windowdefinitions.h"
#include "windows/browsepassword_ui.h"
#include "windows/changefont_ui.h"
#include "windows/checkpassword_ui.h"
#include "windows/main_ui.h"
#include "windows/selectdirectory_ui.h"
#include "windows/updatepassword_ui.h"

#include <QRect>
#include <gtest/gtest.h>
#include <map>

namespace {

// Scans in control order and returns the first control with that number; a missing number throws,
// which fails the test.
const ControlDefinition& controlOf(const WindowDefinition& window, int number)
{
    for (const ControlDefinition& control : window.controls) {
        if (control.number == number) {
            return control;
        }
    }
    throw std::out_of_range("no such control");
}

// Labels come in definition order, so comparing them also checks the order of the controls.
QStringList labelsOf(const WindowDefinition& window)
{
    QStringList labels;
    for (const ControlDefinition& control : window.controls) {
        labels.append(control.label);
    }
    return labels;
}

TEST(WindowDefinitions, EveryEmbeddedDefinitionLoads)
{
    // ASSERT_EQ compares the lists in order, and this list is in character-code order, capitals
    // first.
    const QStringList expected = {"About",           "BrowsePassword", "Main",          "ReportProgress",
                                  "SelectDirectory", "UpdatePassword", "backup",        "changefont",
                                  "checkpassword",   "makepw",         "mychoosestyle", "setpass"};
    ASSERT_EQ(WindowDefinitionNames(), expected);
    for (const QString& name : expected) {
        const WindowDefinition& window = WindowDefinitionNamed(name);
        EXPECT_EQ(window.name, name);
        EXPECT_FALSE(window.caption.isEmpty()) << name.toStdString();
        EXPECT_FALSE(window.controls.empty()) << name.toStdString();
        for (const ControlDefinition& control : window.controls) {
            // Every list or combo format must parse to at least one column, and each column needs
            // a positive width and a picture starting with '@'.
            if (control.type == ListControl || control.type == ComboControl) {
                const auto columns = ParseListFormat(control.format);
                EXPECT_FALSE(columns.empty()) << control.label.toStdString();
                for (const ListColumn& column : columns) {
                    EXPECT_GT(column.width, 0) << control.label.toStdString();
                    EXPECT_TRUE(column.picture.startsWith(u'@')) << control.label.toStdString();
                }
            }
        }
    }
    EXPECT_THROW(WindowDefinitionNamed("NoSuchWindow"), WindowDefinitionError);
}

TEST(WindowDefinitions, LabelConstantsFollowTheDefinitions)
{
    // In each case, the constant must equal the control number, and the control with that number
    // must carry the label. The constant names drop the leading '?' and turn ':' into '_', as in
    // "?BROWSE:1" and BROWSE_1.
    const struct
    {
        const char* window;
        const char* label;
        int constant;
        int number;
    } cases[] = {
        {"checkpassword", "?LOC:PASSWORD", checkpassword_ui::LOC_PASSWORD, 1},
        {"checkpassword", "?OKBUTTON", checkpassword_ui::OKBUTTON, 3},
        {"checkpassword", "?LOC:PASSWORD:PROMPT", checkpassword_ui::LOC_PASSWORD_PROMPT, 5},
        {"BrowsePassword", "?BROWSE:1", BrowsePassword_ui::BROWSE_1, 2},
        {"UpdatePassword", "?PAS:NOTES", UpdatePassword_ui::PAS_NOTES, 24},
        {"UpdatePassword", "?OK", UpdatePassword_ui::OK, 25},
        {"Main", "?BUTTON5", Main_ui::BUTTON5, -30},
        {"changefont", "?GLYPHORA:FONTSIZE:RADIO5", changefont_ui::GLYPHORA_FONTSIZE_RADIO5, 12},
        {"SelectDirectory", "?LISTDRIVES", SelectDirectory_ui::LISTDRIVES, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.constant, c.number) << c.label;
        EXPECT_EQ(controlOf(WindowDefinitionNamed(c.window), c.number).label, c.label);
    }
    // windowName must name a definition that exists, since WindowDefinitionNamed throws otherwise.
    EXPECT_EQ(WindowDefinitionNamed(UpdatePassword_ui::windowName).caption, "Update the Password File");
}

TEST(WindowDefinitions, FrameMenusAndToolbar)
{
    const WindowDefinition& frame = WindowDefinitionNamed("Main");
    EXPECT_EQ(frame.form, WindowForm::Frame);
    EXPECT_EQ(frame.caption, "KVW - Passwords");
    EXPECT_EQ(frame.icon, "lock3-t.ico");

    // Short names keep the table's rows readable.
    const int menu = MenuControl, item = ItemControl, button = ButtonControl;
    const struct
    {
        int number;
        int type;
        int parent;
        const char* text;
        const char* message;
        bool disabled;
        const char* action;
    } cases[] = {
        {-1, menu, 0, "&File", "", false, ""},
        {-2, item, -1, "&View File", "Browse Password File", false, ""},
        {-3, item, -1, "&Print Setup ...", "Setup printer", false, "printsetup"},
        {-4, item, -1, "&Setup Passwords", "", true, ""},
        {-5, item, -1, "E&xit", "Exit this application", false, "close"},
        {-6, menu, 0, "&Edit", "", false, ""},
        {-7, item, -6, "Cu&t   ", "Remove item to Windows Clipboard", false, "cut"},
        {-8, item, -6, "&Copy     Ctrl+c", "Copy item to Windows Clipboard", false, "copy"},
        {-9, item, -6, "&Paste    Ctrl+v", "Paste contents of Windows Clipboard", false, "paste"},
        {-10, menu, 0, "&View", "", true, ""},
        {-11, item, -10, "View the Password file", "Browse Password", false, ""},
        {-12, menu, 0, "&Report", "", true, ""},
        {-13, item, -12, "&Print by Product", "", false, ""},
        {-14, item, -12, "Print by &Company", "", false, ""},
        {-15, menu, 0, "&Window", "Create and Arrange windows", false, ""},
        {-16, item, -15, "T&ile", "Make all open windows visible", false, "tile"},
        {-17, item, -15, "&Cascade", "Stack all open windows", false, "cascade"},
        {-18, item, -15, "&Arrange Icons", "Align all window icons", false, "arrange"},
        {-19, menu, 0, "&Styles and Fonts", "", false, ""},
        {-20, item, -19, "Choose a style", "", false, ""},
        {-21, item, -19, "Deactivate Styles", "", false, ""},
        {-22, item, -19, "Re-Activate Styles", "", false, ""},
        {-23, item, -19, "Change Default Font", "", false, ""},
        {-24, menu, 0, "&Help", "Windows Help", false, ""},
        {-25, item, -24, "&Contents", "View the contents of the help file", false, ""},
        {-26, item, -24, "&About", "", false, ""},
        {-27, button, Main_ui::TOOLBAR, "Backup", "Backup", false, ""},
        {-28, button, Main_ui::TOOLBAR, "Help", "Help", false, ""},
        {-29, button, Main_ui::TOOLBAR, "", "Exit", false, "close"},
        {-30, button, Main_ui::TOOLBAR, "Make PW", "Generate Password Form", false, ""},
    };
    // Menus have parent 0, items name their menu's number as parent, and the toolbar buttons name
    // Main_ui::TOOLBAR.
    for (const auto& c : cases) {
        const ControlDefinition& control = controlOf(frame, c.number);
        EXPECT_EQ(control.type, c.type) << c.number;
        EXPECT_EQ(control.parent, c.parent) << c.number;
        EXPECT_EQ(control.text, c.text) << c.number;
        EXPECT_EQ(control.message, c.message) << c.number;
        EXPECT_EQ(control.disabled, c.disabled) << c.number;
        EXPECT_EQ(control.action, c.action) << c.number;
        // Only the four toolbar buttons, -27 to -30, may be marked as in the toolbar.
        EXPECT_EQ(control.inToolbar, c.number <= -27) << c.number;
    }
    EXPECT_EQ(controlOf(frame, -27).icon, "Backup2.ico");
    EXPECT_EQ(controlOf(frame, -29).icon, "Exitx.ico");
    EXPECT_EQ(controlOf(frame, -30).tip, "Generate A Password");
    EXPECT_EQ(controlOf(frame, Main_ui::TOOLBAR).type, ToolbarControl);
}

TEST(WindowDefinitions, BrowseAndFormControlsInFieldOrder)
{
    const WindowDefinition& browse = WindowDefinitionNamed("BrowsePassword");
    EXPECT_EQ(labelsOf(browse),
              (QStringList{"?STRING2", "?BROWSE:1", "?INSERT:2", "?CHANGE:2", "?DELETE:2", "?PRINT", "?PAS:COMPANY"}));
    // The whole format string is compared, character for character.
    EXPECT_EQ(controlOf(browse, 2).format,
              "134L|M~Company~@s40@132L|M~Product~@s40@44L|M~Version~@s20@Q'Version'44L(1)|M~Date~L(0)@D2<50B@#4#");
    EXPECT_EQ(controlOf(browse, 7).type, SmartStringControl);

    const WindowDefinition& form = WindowDefinitionNamed("UpdatePassword");
    EXPECT_EQ(form.color, 0xBDDADE);
    ASSERT_EQ(form.controls.size(), 27U);
    // With 27 controls numbered 1 to 27 in order, index i must hold number i + 1.
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const ControlDefinition& control = form.controls[i];
        EXPECT_EQ(control.number, int(i) + 1);
        // The sheet holds the two tabs; General holds 3-20, Notes 22-24; OK, Cancel and Print lie outside.
        const int parent = control.number == 1 || control.number >= 25   ? 0
                           : control.number == 2 || control.number == 21 ? 1
                           : control.number < 21                         ? 2
                                                                         : 21;
        EXPECT_EQ(control.parent, parent) << control.number;
    }
    // The drop list is fed from the queue named here; the check box stores "1" when ticked and "0"
    // when not.
    EXPECT_EQ(controlOf(form, 12).dropQueue, "UserNameChoices");
    EXPECT_EQ(controlOf(form, 13).format, "160L~Password~@s40@");
    EXPECT_EQ(controlOf(form, 14).value, "1");
    EXPECT_EQ(controlOf(form, 14).falseValue, "0");
}

TEST(WindowDefinitions, DefaultButtons)
{
    const struct
    {
        const char* window;
        int button; // 0: none
    } cases[] = {
        {"checkpassword", 3}, {"setpass", 10},        {"backup", 4},         {"mychoosestyle", 12},
        {"changefont", 18},   {"About", 8},           {"BrowsePassword", 0}, {"UpdatePassword", 0},
        {"makepw", 0},        {"SelectDirectory", 0}, {"ReportProgress", 0}, {"Main", 0},
    };
    // found keeps the number of the default button; a second default fails the test, and 0 means
    // the window has none.
    for (const auto& c : cases) {
        int found = 0;
        for (const ControlDefinition& control : WindowDefinitionNamed(c.window).controls) {
            if (control.isDefault) {
                EXPECT_EQ(found, 0) << c.window << ": two default buttons";
                found = control.number;
            }
        }
        EXPECT_EQ(found, c.button) << c.window;
    }
}

TEST(WindowDefinitions, RadioValuesKeepTheirBlanks)
{
    const struct
    {
        const char* window;
        int radio;
        int option;
        const char* text;
        const char* value;
    } cases[] = {
        {"changefont", 2, 1, "Georgia ", "Georgia "},
        {"changefont", 3, 1, " Tahoma ", " Tahoma "},
        {"changefont", 5, 1, " Comic Sans ", " Comic Sans MS "},
        {"changefont", 6, 1, " Arial", " Arial"},
        {"changefont", 8, 7, "8 ", "8 "},
        {"changefont", 12, 7, " 12", " 12"},
        {"mychoosestyle", 4, 3, "My Blue", "\\styles\\MyBlue\\Myblue.ini"},
        {"mychoosestyle", 6, 3, " Earth", "\\styles\\Earth\\Earth.ini"},
        {"mychoosestyle", 7, 3, "Smooth Wood", "\\styles\\smooth wood\\smooth wood.ini"},
    };
    // Text and value must keep their leading and trailing blanks exactly. The value may differ
    // from the text (" Comic Sans " stores " Comic Sans MS "), and the parent is the option
    // control that holds the radio.
    for (const auto& c : cases) {
        const ControlDefinition& radio = controlOf(WindowDefinitionNamed(c.window), c.radio);
        EXPECT_EQ(radio.type, RadioControl) << c.window << ' ' << c.radio;
        EXPECT_EQ(radio.parent, c.option) << c.window << ' ' << c.radio;
        EXPECT_EQ(radio.text, c.text) << c.window << ' ' << c.radio;
        EXPECT_EQ(radio.value, c.value) << c.window << ' ' << c.radio;
    }
}

TEST(WindowDefinitions, ControlsLieInsideTheirContainersWithoutOverlapping)
{
    auto rectOf = [](const ControlDefinition& c) { return QRect(c.x, c.y, c.width, c.height); };
    auto isContainer = [](int type) {
        return type == SheetControl || type == TabControl || type == OptionControl || type == GroupControl ||
               type == ToolbarControl;
    };
    for (const QString& name : WindowDefinitionNames()) {
        const WindowDefinition& window = WindowDefinitionNamed(name);
        std::map<int, QRect> boxes; // control number -> the area its children must lie in
        std::map<int, int> tabOf;   // control number -> the tab it lies on, 0 for none
        const QRect client(0, 0, window.width, window.height);
        std::vector<const ControlDefinition*> placed;
        for (const ControlDefinition& control : window.controls) {
            // A control lies within its parent's box. Top-level controls use the client area,
            // because parent 0 is never a key, as a control numbered 0 is refused. Parents must
            // come before their children for this lookup to find them.
            const QRect box = boxes.contains(control.parent) ? boxes[control.parent] : client;
            // A tab, or a control without its own size, passes on the box it lies in, so its
            // children are checked against the sheet or outer area.
            boxes[control.number] = control.type == TabControl || control.defaultSize ? box : rectOf(control);
            // A tab records itself, and any other control takes its parent's tab, so a control
            // inside a group on a tab still counts as on that tab. The lookup yields 0 for parent
            // 0.
            tabOf[control.number] = control.type == TabControl ? control.number : tabOf[control.parent];
            // Default-sized controls, menus and items have no fixed rectangle to check.
            if (control.defaultSize || control.type == MenuControl || control.type == ItemControl) {
                continue;
            }
            const std::string where = name.toStdString() + " control " + std::to_string(control.number);
            EXPECT_TRUE(box.contains(rectOf(control))) << where;
            // Containers are checked only for lying inside their own parent; their children lie on
            // them, so they are not compared for overlap.
            if (isContainer(control.type)) {
                continue;
            }
            for (const ControlDefinition* other : placed) {
                // Controls on different tabs share the sheet's area.
                const bool apart = tabOf[other->number] != tabOf[control.number] && tabOf[other->number] != 0 &&
                                   tabOf[control.number] != 0;
                EXPECT_TRUE(apart || !rectOf(*other).intersects(rectOf(control))) << where << " and " << other->number;
            }
            // Only non-containers are kept, so each pair of them is compared once.
            placed.push_back(&control);
        }
    }
}

TEST(WindowDefinitions, ParsesAttributesNestingAndFonts)
{
    const WindowDefinition window = ParseWindowDefinition(R"({
        "name": "sample", "form": "mdichild", "caption": "Sample", "size": [100, 50],
        "font": {"name": "Verdana", "size": 10, "style": "bold italic"},
        "controls": [
          {"number": 5, "type": "toolbar", "at": [0, 0, 100, 14], "controls": [
            {"number": 6, "label": "?GO", "type": "button", "text": "Go", "at": [2, 2], "default": true}]},
          {"number": 1, "type": "string", "text": "x", "color": "0xff", "centred": true,
           "font": {"style": "underline", "color": 16711680}},
          {"number": 2, "type": "spin", "range": [4, 40], "alerts": ["Enter"], "readOnly": true}
        ]})",
                                                          "sample.json");
    EXPECT_EQ(window.form, WindowForm::MdiChild);
    // The "size" key gives no position, so these expectations show the defaults: default position
    // and a close box.
    EXPECT_TRUE(window.defaultPosition);
    EXPECT_TRUE(window.closeBox);
    // Per these expectations, style adds a weight (700 with bold, 400 without) to flag bits,
    // 0x1000 for italic and 0x2000 for underline.
    EXPECT_EQ(window.font.style, 700 + 0x1000);
    // Four controls: the toolbar's nested button is stored flat, after its container, giving 5, 6,
    // 1, 2.
    ASSERT_EQ(window.controls.size(), 4U);
    EXPECT_EQ(window.controls[1].number, 6); // definition order, children after their container
    EXPECT_EQ(window.controls[1].parent, 5);
    EXPECT_TRUE(window.controls[1].inToolbar);
    // An "at" with only two numbers gives a position but no size, so the button is default-sized.
    EXPECT_TRUE(window.controls[1].defaultSize);
    EXPECT_TRUE(window.controls[1].isDefault);
    EXPECT_FALSE(window.controls[0].inToolbar);
    // The colour string "0xff" is read as hex. The font colour 16711680 equals 0xFF0000, and an
    // unset font size is 0.
    EXPECT_EQ(window.controls[2].color, 0xFF);
    EXPECT_EQ(window.controls[2].font.style, 400 + 0x2000);
    EXPECT_EQ(window.controls[2].font.color, 0xFF0000);
    EXPECT_EQ(window.controls[2].font.size, 0);
    // "range" [4, 40] gives 40 as the upper bound, and "alerts" gives a list of key names.
    EXPECT_EQ(window.controls[3].rangeHigh, 40);
    EXPECT_EQ(window.controls[3].alertKeys, QStringList{"Enter"});
    EXPECT_TRUE(window.controls[3].readOnly);
}

TEST(WindowDefinitions, MalformedDefinitionsAreRefusedWithTheirSource)
{
    // Each text is broken in one way: bad JSON, a wrong root, a missing name, an unknown key or
    // value, a duplicate, zero or missing control number, a radio outside an option, a value of
    // the wrong type or length, or controls given as an object.
    const char* cases[] = {
        R"({"name": "w", "controls": [)", // not JSON
        R"([1, 2])",                      // not an object
        R"({"caption": "no name"})",
        R"({"name": "w", "colour": 1})", // misspelt key
        R"({"name": "w", "form": "dialog"})",
        R"({"name": "w", "controls": [{"number": 1, "type": "knob"}]})",
        R"({"name": "w", "controls": [{"number": 1, "type": "entry"}, {"number": 1, "type": "entry"}]})",
        R"({"name": "w", "controls": [{"number": 0, "type": "entry"}]})",
        R"({"name": "w", "controls": [{"type": "entry"}]})",
        R"({"name": "w", "controls": [{"number": 1, "type": "radio", "value": "a"}]})", // radio outside an option
        R"({"name": "w", "controls": [{"number": 1, "type": "entry", "text": 5}]})",
        R"({"name": "w", "controls": [{"number": 1, "type": "entry", "at": [1, 2, 3]}]})",
        R"({"name": "w", "controls": [{"number": 1, "type": "button", "action": "explode"}]})",
        R"({"name": "w", "controls": [{"number": 1, "type": "entry", "font": {"style": "shiny"}}]})",
        R"({"name": "w", "controls": [{"number": 1, "type": "entry", "color": "blue"}]})",
        R"({"name": "w", "controls": [{"number": 1, "type": "list", "alerts": "Enter"}]})",
        R"({"name": "w", "controls": [{"number": 1, "type": "list", "alerts": ["Enterr"]}]})",
        R"({"name": "w", "controls": {"number": 1}})",
    };
    for (const char* json : cases) {
        try {
            ParseWindowDefinition(json, "broken.json");
            ADD_FAILURE() << "accepted: " << json;
        } catch (const WindowDefinitionError& error) {
            // The error must name the source, "broken.json", that the parser was given.
            EXPECT_NE(std::string(error.what()).find("broken.json"), std::string::npos) << error.what();
        }
    }
}

} // namespace
