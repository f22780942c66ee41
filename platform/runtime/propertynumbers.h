#pragma once
// Property numbers. Every value is a text; numbers are decimal text. A property marked [i] takes an
// index. The numbers from 0x7F40 up are ours and clash with none of the fixed ones.

struct Prop
{
    static constexpr int Parent = 0x7A07;
    static constexpr int Flat = 0x7A14;
    static constexpr int Wallpaper = 0x7A15;
    static constexpr int Tiled = 0x7A16;
    static constexpr int WallpaperCentred = 0x7A17;
    static constexpr int InToolbar = 0x7A19;
    static constexpr int FontCharset = 0x7A3A;
    static constexpr int DefaultWidth = 0x7A40;
    static constexpr int DefaultHeight = 0x7A41;
    static constexpr int Buffer = 0x7A4C;
    static constexpr int ClientHeight = 0x7A50;
    static constexpr int Text = 0x7C00;
    static constexpr int Type = 0x7C01;
    static constexpr int Xpos = 0x7C02;
    static constexpr int Ypos = 0x7C03;
    static constexpr int Width = 0x7C04;
    static constexpr int Height = 0x7C05;
    static constexpr int Centred = 0x7C06;
    static constexpr int FontName = 0x7C10;
    static constexpr int FontSize = 0x7C11;
    static constexpr int FontColor = 0x7C12;
    static constexpr int FontStyle = 0x7C13;
    static constexpr int Pixels = 0x7C1E;
    static constexpr int MouseDownRow = 0x7C21;
    static constexpr int MouseDownField = 0x7C24;
    static constexpr int MouseUpField = 0x7C25;
    static constexpr int MouseDownZone = 0x7C27;
    static constexpr int Cursor = 0x7C5D;
    static constexpr int Default = 0x7C5E;
    static constexpr int Disable = 0x7C5F;
    static constexpr int Hide = 0x7C65;
    static constexpr int Icon = 0x7C68; // also the window's icon, and the program-wide one on the system target
    static constexpr int Imm = 0x7C6A;
    static constexpr int Modal = 0x7C72;
    static constexpr int ReadOnly = 0x7C7B;
    static constexpr int Required = 0x7C7C;
    static constexpr int Transparent = 0x7C88;
    static constexpr int Palette = 0x7C93;
    static constexpr int Handle = 0x7C96;
    static constexpr int Active = 0x7C97;
    static constexpr int AcceptAll = 0x7C9A;
    static constexpr int Wizard = 0x7CA9;
    static constexpr int ChoiceTab = 0x7CAA; // sheet: the number of the selected tab
    static constexpr int ClientHandle = 0x7CAB;
    static constexpr int MinWidth = 0x7CAD; // in the window's units, as set
    static constexpr int MinHeight = 0x7CAE;
    static constexpr int WndProc = 0x7CB4;
    static constexpr int ScreenText = 0x7CBA;
    static constexpr int InstanceHandle = 0x7CBE;
    static constexpr int Color = 0x7CFA;
    static constexpr int LineHeight = 0x7CFD;
    static constexpr int Alrt = 0x7D06;              // [i] alert-key slots 1-255
    static constexpr int NextField = 0x7D0B;         // [i] window: the control after index in field order
    static constexpr int ColumnFontName = 0x7D10;    // [i = column]
    static constexpr int ColumnFontSize = 0x7D11;    // [i]
    static constexpr int ColumnFontColor = 0x7D12;   // [i]
    static constexpr int ColumnFontStyle = 0x7D13;   // [i]
    static constexpr int ColumnFontCharset = 0x7D19; // [i]
    static constexpr int ColumnFormat = 0x7E03;      // [i]
    static constexpr int ColumnWidth = 0x7E04;       // [i]
    static constexpr int ColumnPresent = 0x7E0A;     // [i]
    static constexpr int ColumnStyle = 0x7E2D;       // [i]

    // Ours
    static constexpr int Timer = 0x7F40;          // window: period in hundredths of a second, 0 = none
    static constexpr int Password = 0x7F41;       // entry: 1 = the typed characters are masked
    static constexpr int Checked = 0x7F42;        // check box: 1 or 0
    static constexpr int IconList = 0x7F43;       // [i] list: icon name of icon number i
    static constexpr int Selected = 0x7F44;       // list, combo: the selected row (1-based, 0 none)
    static constexpr int Tip = 0x7F45;            // tooltip
    static constexpr int Message = 0x7F46;        // status-bar / menu message text
    static constexpr int StyleFontStyle = 0x7F47; // [i = style] list style: font style
    static constexpr int StyleFontColor = 0x7F48; // [i = style] list style: text colour
    static constexpr int Value = 0x7F49;          // radio: its value; check box: the true value
    static constexpr int FalseValue = 0x7F4A;     // check box: the false value
    static constexpr int RangeLow = 0x7F4B;       // spin, progress
    static constexpr int RangeHigh = 0x7F4C;
    static constexpr int Step = 0x7F4D;
    static constexpr int Picture = 0x7F4E;
    static constexpr int Format = 0x7F4F;    // list, combo: format string
    static constexpr int Label = 0x7F50;     // "?PAS:COMPANY", read only
    static constexpr int Maximized = 0x7F51; // window: 1 when maximised
    static constexpr int Iconized = 0x7F52;  // window: 1 when minimised
    static constexpr int ErrorText = 0x7F53; // entry: why its last input was refused (empty: none)
    static constexpr int Action = 0x7F54;    // standard action of a button or item ("close", "copy", ...)
    static constexpr int DropRows = 0x7F55;
    static constexpr int ShowsPicture = 0x7F56; // string: 1 when it shows a bound variable
    static constexpr int Shown = 0x7F57;        // window: 1 while open
    static constexpr int Resizable = 0x7F58;    // window attributes from the definition
    static constexpr int MaximizeBox = 0x7F59;
    static constexpr int MinimizeBox = 0x7F5A;
    static constexpr int CloseBox = 0x7F5B;
    static constexpr int StatusBar = 0x7F5C;
    static constexpr int DefaultPosition = 0x7F5D; // window: 1 = placed where the desktop puts it
    static constexpr int RightAligned = 0x7F5E;    // control; a centred control uses Centred (0x7C06)
    static constexpr int Tree = 0x7F5F;            // list: shows a tree
    static constexpr int MaxLength = 0x7F61;       // entry, text: the most characters its variable holds
    static constexpr int Secret = 0x7F62;          // entry: 1 = its text never goes to the clipboard or selection
    static constexpr int Scrolls = 0x7F6E;         // image: 1 = its own size, scroll bars when larger
    static constexpr int SpokenName = 0x7F6F;      // what a screen reader calls a control the window names nowhere
    static constexpr int LinkRegion = 0x7F70;      // string: the region over it that opens it as a link (0: none)
};
