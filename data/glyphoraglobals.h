#pragma once
// The default font every window takes, shared by every thread. A font value of -1 (for the name:
// blank) leaves the window's own.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

struct GlyphoraGlobals
{
    // Bit value 4 of FLAGS: section "Glyphora" of the settings file has been read.
    static constexpr LONG SectionRead = 4;
    // The sizes a default font may have. The windows are laid out in units of their font, so a size
    // far beyond any screen (5000 points) would make windows millions of pixels wide and fitting their
    // texts take an age; within these, a window is still a window and its texts are read.
    static constexpr LONG SmallestFontSize = 6;
    static constexpr LONG LargestFontSize = 72;

    // The values as read from the settings file, each brought to what it can mean: a size within
    // the range above, a size of none (0 or below) or a colour, style or character set that is not
    // one leaves the window's own (the character set: the ANSI set, 0).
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
