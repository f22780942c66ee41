#pragma once
// The default font every window takes, shared by every thread. A font value of -1 (for the name:
// blank) leaves the window's own.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

struct GlyphoraGlobals
{
    // Bit value 4 of FLAGS: section "Glyphora" of the settings file has been read.
    static constexpr LONG SectionRead = 4;
    // The sizes the font chooser offers.
    static constexpr LONG SmallestFontSize = 8;
    static constexpr LONG LargestFontSize = 12;

    // The values as read from the settings file, each brought to what it can mean: a size within
    // the chooser's range, a colour, style or character set that is not one leaves the window's own
    // (the character set: the ANSI set, 0).
    void keepMeaningful();

    FixedText<31> FONTNAME;
    LONG FONTSIZE = 0;
    LONG FONTCOLOR = 0;
    LONG FONTSTYLE = 0;
    LONG FONTCHARSET = 0;
    LONG FLAGS = 0;
    FixedText<255> SAVENAME;
};

extern GlyphoraGlobals GLYPHORA;
