#pragma once
// What a window is made of, as read from its definition under resources/windows/. Plain data:
// the runtime builds its window model from it, the view never sees it.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class WindowForm
{
    Frame,
    MdiChild,
    Plain
};

// The runtime's control type numbers (the Type property 0x7C01). Line, Box and Progress have no
// number of the design's own; theirs are chosen not to clash. A drop-down list is a List with
// dropRows > 0.
enum ControlType : int
{
    SmartStringControl = 1, // a string that shows a variable through its picture
    StringControl = 2,
    ImageControl = 3,
    RegionControl = 4,
    LineControl = 5,
    BoxControl = 6,
    ProgressControl = 7,
    EntryControl = 8,
    ButtonControl = 9,
    PromptControl = 10,
    OptionControl = 11,
    CheckControl = 12,
    GroupControl = 13,
    ListControl = 14,
    ComboControl = 15,
    SpinControl = 16,
    TextControl = 17,
    MenuControl = 19,
    ItemControl = 20,
    RadioControl = 21,
    MenuBarControl = 22,
    SheetControl = 37,
    TabControl = 38,
    RichTextControl = 40,
    ToolbarControl = 128,
};

struct FontDefinition
{
    QString name;   // empty: the window's (or the runtime's) own
    int size = 0;   // points; 0: the window's own
    int color = -1; // 0x00BBGGRR; -1: none of its own
    int style = -1; // weight + 0x1000 italic + 0x2000 underline + 0x4000 strike-out; -1: own
    int charset = 0;
};

struct ControlDefinition
{
    int number = 0; // field order; menu and toolbar items negative
    QString label;  // "?PAS:COMPANY"; empty when the definition gives none
    int type = 0;   // the runtime's control type number
    int parent = 0; // containing control (option for a radio, sheet for a tab, tab for its controls, menu for an item)
    QString text;
    QString picture;   // "@s40", "@D2<50B", "@n3"; empty for none
    QString format;    // list and combo format string
    QString variable;  // name of the bound variable, queue or memo ("PAS:COMPANY", "BrowsePasswordQueue")
    QString dropQueue; // combo: the queue of its drop-down list
    int x = 0, y = 0, width = 0, height = 0; // dialog units; width/height 0 = default size
    bool defaultSize = false;                // the runtime sizes the control itself
    FontDefinition font;
    int color = -1;
    QString icon;                              // icon file name, "~name" or a standard icon name ("STD:COPY")
    QString tip;                               // tooltip
    QString spoken;                            // what a screen reader calls a control the window names nowhere
    QString message;                           // status-bar / menu message text
    QString value;                             // radio: its value text (blanks count); check box: true value
    QString falseValue;                        // check box: the false value
    int rangeLow = 0, rangeHigh = 0, step = 1; // spin and progress
    int dropRows = 0;                          // drop-down lists: rows shown
    QStringList alertKeys;                     // key names set in the definition ("Enter", "MouseLeft2")
    QString action; // standard action: "close", "cut", "copy", "paste", "tile", "cascade", "arrange", "printsetup"
    bool isDefault = false, flat = false, required = false, readOnly = false, hidden = false, disabled = false;
    bool transparent = false, password = false, centred = false, rightAligned = false, tree = false;
    bool secret = false;    // entry: a master password's, whose text never leaves it, masked or not
    bool inToolbar = false; // lies in a toolbar (the frame's toolbar is control -31)
    bool scrolls = false;   // image: shown at its own size, with scroll bars when larger than the control
};

struct WindowDefinition
{
    QString name; // the procedure's name, also the definition file's name
    WindowForm form = WindowForm::Plain;
    QString caption;
    QString icon;
    FontDefinition font;
    int x = 0, y = 0, width = 0, height = 0; // dialog units; x/y unset = the default place
    bool defaultPosition = true;
    bool centred = false, modal = false, resizable = false, maximizeBox = false, minimizeBox = false;
    bool closeBox = true, hasStatusBar = false;
    int color = -1;
    QString wallpaper;
    int timer = 0;                           // hundredths of a second; 0: none
    std::vector<ControlDefinition> controls; // in definition (field) order, menus and toolbar first
};
