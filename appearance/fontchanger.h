#pragma once
// Gives the thread's target window the program's default font without losing its designed layout.
// Positions are measured in units of the window's font, so the layout is recorded in those units
// before the font changes and written back after it: the design scales with the new font. The client
// area then gets its recorded height back and the window keeps its corner (or its centre).

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class FontChanger
{
public:
    static constexpr int MaxColumns = 100;

    struct Font
    {
        FixedText<31> NAME;
        LONG SIZE = 0;
        LONG COLOUR = 0;
        LONG STYLE = 0;
        LONG CHARSET = 0;
    };

    // One recorded control; CTRL 0 is the window. Positions are in the window's own units.
    struct ControlLayout
    {
        LONG CTRL = 0;
        LONG XPOS = 0, YPOS = 0, WIDTH = 0, HEIGHT = 0;
        LONG LINEHEIGHT = 0;                     // lists and combos
        LONG MINWIDTH = 0, MINHEIGHT = 0;        // the window
        std::array<LONG, MaxColumns> COLWIDTH{}; // lists and combos: columns 1 to 100
        LONG NUMCOLS = 0;
    };

    virtual ~FontChanger() = default;

    virtual void EmptyTextHook(const QString&) {}
    // -1 for size, colour, style or charset, a blank name, or keepName 1 keep the window's own value.
    // listsOnly 1 puts back only the rows and columns of lists and combos.
    virtual void SetWindowFont(const QString& name, LONG size, LONG colour, LONG style, LONG charset, BYTE keepName,
                               BYTE listsOnly);
    virtual void ToggleMeasure();
    virtual void CaptureLayout();
    virtual void ApplyFont();
    virtual void RestoreLayout(BYTE listsOnly);

    Font OLDFONT;
    Font NEWFONT;
    std::unique_ptr<std::vector<ControlLayout>> CTRLQ; // only while SetWindowFont runs
    LONG CLIENTH = 0;                                  // window units
    LONG WXPOS = 0, WYPOS = 0, WW = 0, WH = 0;         // pixels

private:
    void SubstituteFont(Font& font) const;
    void place(const ControlLayout& entry) const;
    void restoreListFigures(const ControlLayout& entry) const;
    void restoreClientHeight() const;
    void restorePosition() const;
};
