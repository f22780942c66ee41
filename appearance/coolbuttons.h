#pragma once
// Cool buttons: transparent buttons (and check boxes and radios that show an icon) backed by an image
// control of their own, their companion, whose number is the button's plus 1000. One object collects
// the buttons while a window is painted and creates their companions at the end; the static
// operations follow the buttons around and swap the companions' pictures as the focus moves.

#include "platform/runtime/numbers.h"

#include <vector>

class StyleEngine;

class CoolButtons
{
public:
    static constexpr int CompanionOffset = 1000;

    CoolButtons(const StyleEngine& style, LONG kind, bool noCompanions);

    bool noCompanions() const { return m_noCompanions; }
    // Makes the control transparent, gives it the empty icon when it has none and remembers it.
    void queue(int control);
    // Creates (or, when they exist from an earlier painting, reuses) the companions of the queued
    // controls; none in a modal window. toolbar: the window's toolbar, parent of toolbar buttons'.
    void createCompanions(int toolbar);

    // Gives every companion its button's place and hidden state.
    static void sync();
    // For one event of the window: GainFocus, LoseFocus or Selected (of the control selected).
    static void takeEvent(const StyleEngine& style, LONG kind, int event, int selected, LONG& coolLitImage,
                          LONG& coolLastSelected);

private:
    struct Entry
    {
        LONG FIELD = 0;
        LONG PARENT = 0;
        LONG XPOS = 0, YPOS = 0, WIDTH = 0, HEIGHT = 0;
        bool HIDE = false;
    };

    const StyleEngine& m_style;
    const LONG m_kind;
    const bool m_noCompanions;
    std::vector<Entry> m_queue;
};
