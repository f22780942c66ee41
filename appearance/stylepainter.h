#pragma once
// Paints the calling thread's window from an engine's loaded style: the window's wallpaper, palette
// and colour, then every control by its type. Also keeps a sheet's tabs coloured as the user moves
// between them. Reads the engine only.

#include "platform/runtime/numbers.h"

class StyleEngine;
class CoolButtons;

class StylePainter
{
public:
    explicit StylePainter(const StyleEngine& style) : m_style(style) {}

    void paint(LONG kind) const;
    LONG tabChanged(LONG kind, LONG previousTab, LONG sheet) const;

    // True when the control lies on a tab: one of its ancestors is a tab (or names itself its parent).
    static bool FindTabAncestor(int control);

private:
    void paintUnstyled() const;
    void paintControl(LONG kind, int control, int& toolbar, CoolButtons& coolButtons) const;
    void paintEntry(LONG kind, int control) const;
    void paintSheetOrTab(LONG kind, int control) const;
    void paintText(LONG kind, int control, bool inToolbar) const;
    void paintGroup(LONG kind, int control) const;
    // Gives the control the font colour (-1: none), or the toolbar's when it lies in the toolbar.
    void setFontColor(int control, bool inToolbar, LONG colour) const;
    // The font colour of text on a tab or elsewhere.
    LONG textFontColor(LONG kind, bool onTab) const;

    const StyleEngine& m_style;
};
