/*
 * Applies a loaded style to the controls of the calling thread's window by setting their
 * properties by number, with 0 standing for the window. paint either clears the styled backgrounds
 * when styling is off, or strips the NoCompanions flag from the kind and sets the window's
 * palette, wallpaper and colour. It then walks every control, styling each by its type, queuing
 * cool buttons and remembering the last toolbar met. The companions are created after the walk.
 * tabChanged recolours a sheet's previous and selected tabs each time the user switches.
 */
#include "appearance/stylepainter.h"

#include "appearance/controlwalk.h"
#include "appearance/coolbuttons.h"
#include "appearance/styleengine.h"
#include "platform/runtime/windowdefinition.h"

namespace {

// Palette size given to the window when COLORDEPTH is 2.
constexpr int PaletteColours = 256;

// Wallpaper name and mode of the window (control 0) or a toolbar: 1 centred, 2 tiled, else neither.
void setWallpaper(int control, const QString& name, BYTE mode)
{
    SetProperty(control, Prop::Wallpaper, name);
    // Both flags are cleared before one is set, so a mode left over from an earlier style never
    // stays on: mode 2 gives Tiled 1 and Centred 0, and mode 0 gives neither.
    SetProperty(control, Prop::WallpaperCentred, 0);
    SetProperty(control, Prop::Tiled, 0);
    if (mode == 1) {
        SetProperty(control, Prop::WallpaperCentred, 1);
    } else if (mode == 2) {
        SetProperty(control, Prop::Tiled, 1);
    }
}

bool isWizardSheet(int control)
{
    // Control 0 is the window, so asking about a top-level sheet's parent gives false.
    return control != 0 && flagProperty(control, Prop::Wizard);
}

// The tab a sheet shows: the one chosen, or its first tab while none has been chosen yet.
LONG selectedTab(int sheet)
{
    // For example, with ChoiceTab 0 and tabs 7 and 9 under sheet 5, the answer is 7, the first met
    // in walk order; a sheet with no tabs gives 0.
    const LONG chosen = numberProperty(sheet, Prop::ChoiceTab);
    if (chosen != 0) {
        return chosen;
    }
    LONG first = 0;
    forEachControl([&](int control) {
        if (first == 0 && numberProperty(control, Prop::Type) == TabControl &&
            numberProperty(control, Prop::Parent) == sheet) {
            first = control;
        }
    });
    return first;
}

} // namespace

void StylePainter::paint(LONG kind) const
{
    if (m_style.COLORDEPTH == 0) {
        paintUnstyled();
        return;
    }
    bool noCompanions = false;
    // For example, 131 turns on noCompanions and leaves kind 3 (Frame); exactly 128 is not above
    // the flag, stays 128 and fails the kind check below.
    if (kind > StyleEngine::NoCompanions) {
        noCompanions = true;
        kind -= StyleEngine::NoCompanions;
    }
    // An out-of-range kind paints nothing, not even the unstyled clean-up.
    if (!StyleEngine::isKind(kind)) {
        return;
    }
    if (m_style.COLORDEPTH == 2) {
        SetProperty(0, Prop::Palette, PaletteColours);
    }
    setWallpaper(0, m_style.WALLPAPER[kind].clipped(), m_style.WALLPAPERTYPE[kind]);
    // A colour of 0 sets nothing, and the Frame kind keeps its own colour.
    if (m_style.BACKGROUNDCOLOR[kind] != 0 && kind != StyleEngine::FrameKind) {
        SetProperty(0, Prop::Color, m_style.BACKGROUNDCOLOR[kind]);
    }
    CoolButtons coolButtons(m_style, kind, noCompanions);
    // Ends as the last toolbar the walk met, or 0 when there is none; the companions are created
    // against it.
    int toolbar = 0;
    forEachControl([&](int control) { paintControl(kind, control, toolbar, coolButtons); });
    // Companions are created only now, so that the walk never meets them.
    coolButtons.createCompanions(toolbar);
}

void StylePainter::paintUnstyled() const
{
    // Only what shows through everything else goes; an earlier style's other marks stay.
    SetProperty(0, Prop::Wallpaper, QString());
    SetProperty(0, Prop::Color, -1);
    forEachControl([](int control) {
        if (numberProperty(control, Prop::Type) == ToolbarControl) {
            SetProperty(control, Prop::Wallpaper, QString());
        }
    });
}

void StylePainter::paintControl(LONG kind, int control, int& toolbar, CoolButtons& coolButtons) const
{
    const bool inToolbar = flagProperty(control, Prop::InToolbar);
    // Controls inside a toolbar are styled only for the Frame kind and are skipped entirely for
    // every other kind.
    if (inToolbar && kind != StyleEngine::FrameKind) {
        return;
    }
    switch (numberProperty(control, Prop::Type)) {
    case ToolbarControl:
        toolbar = control;
        setWallpaper(control, m_style.TOOLBARBACKGROUND.clipped(), m_style.TOOLBARBACKGROUNDTYPE);
        break;
    case ButtonControl:
        SetProperty(control, Prop::Flat, m_style.FLATBUTTONS[kind]);
        SetProperty(control, Prop::Cursor, m_style.BUTTONCURSOR[kind].clipped());
        // A cool button is queued for a companion and is never made transparent here; for other
        // buttons, transparency follows FLATBUTTONS unless companions are off.
        if (m_style.COOLBUTTONS[kind] != 0) {
            coolButtons.queue(control);
        } else if (!coolButtons.noCompanions()) {
            SetProperty(control, Prop::Transparent, m_style.FLATBUTTONS[kind] != 0 ? 1 : 0);
        }
        setFontColor(control, inToolbar, m_style.BUTTONFONTCOLOR[kind]);
        break;
    case SheetControl:
    case TabControl:
        paintSheetOrTab(kind, control);
        break;
    case EntryControl:
    case TextControl:
    case SpinControl:
    case ComboControl:
        paintEntry(kind, control);
        break;
    case ListControl:
        if (m_style.LISTCOLOR[kind] != 0) {
            SetProperty(control, Prop::Color, m_style.LISTCOLOR[kind]);
        }
        break;
    case CheckControl:
    case RadioControl:
        // A check or radio box with an icon is handled like a cool button, with the button font
        // colour; without an icon it becomes transparent only when XP is 0 and takes the text
        // colour for its place.
        if (!GetProperty(control, Prop::Icon).isEmpty()) {
            coolButtons.queue(control);
            setFontColor(control, inToolbar, m_style.BUTTONFONTCOLOR[kind]);
        } else {
            SetProperty(control, Prop::Transparent, m_style.XP == 0 ? 1 : 0);
            setFontColor(control, inToolbar, textFontColor(kind, FindTabAncestor(control)));
        }
        break;
    case SmartStringControl:
    case StringControl:
    case PromptControl:
        paintText(kind, control, inToolbar);
        break;
    case GroupControl:
    case OptionControl:
        paintGroup(kind, control);
        break;
    default:
        break;
    }
}

void StylePainter::paintEntry(LONG kind, int control) const
{
    // Order of precedence: read-only, then required, then plain, each applied only when its colour
    // is non-zero. A read-only, required entry whose READONLYCOLOR is 0 therefore gets
    // REQUIREDENTRYCOLOR.
    if (flagProperty(control, Prop::ReadOnly) && m_style.READONLYCOLOR[kind] != 0) {
        SetProperty(control, Prop::Color, m_style.READONLYCOLOR[kind]);
    } else if (flagProperty(control, Prop::Required) && m_style.REQUIREDENTRYCOLOR[kind] != 0) {
        SetProperty(control, Prop::Color, m_style.REQUIREDENTRYCOLOR[kind]);
    } else if (m_style.ENTRYCOLOR[kind] != 0) {
        SetProperty(control, Prop::Color, m_style.ENTRYCOLOR[kind]);
    }
}

void StylePainter::paintSheetOrTab(LONG kind, int control) const
{
    // A transparent sheet loses its colour. Otherwise a wizard sheet, and any tab whose parent is
    // one, takes the active colour, and every other sheet or tab takes the inactive one.
    if (m_style.TRANSPARENTSHEET[kind] != 0) {
        SetProperty(control, Prop::Transparent, 1);
        SetProperty(control, Prop::Color, -1);
    } else if (m_style.INACTIVETABCOLOR[kind] != 0) {
        const bool wizard = isWizardSheet(control) || isWizardSheet(numberProperty(control, Prop::Parent));
        SetProperty(control, Prop::Color, wizard ? m_style.ACTIVETABCOLOR[kind] : m_style.INACTIVETABCOLOR[kind]);
    }
    // The inactive font colour is applied in both branches, transparent or not.
    if (m_style.INACTIVETABFONTCOLOR[kind] != 0) {
        SetProperty(control, Prop::FontColor, m_style.INACTIVETABFONTCOLOR[kind]);
    }
}

void StylePainter::paintText(LONG kind, int control, bool inToolbar) const
{
    // A string with a colour of its own keeps its whole look.
    if (numberProperty(control, Prop::Color) >= 0) {
        return;
    }
    // Decides between ONTABFONTCOLOR and TEXTFONTCOLOR.
    const bool onTab = FindTabAncestor(control);
    SetProperty(control, Prop::Transparent, 1);
    setFontColor(control, inToolbar, textFontColor(kind, onTab));
}

void StylePainter::paintGroup(LONG kind, int control) const
{
    const bool onTab = FindTabAncestor(control);
    const LONG colour = onTab ? m_style.ACTIVETABCOLOR[kind] : m_style.BACKGROUNDCOLOR[kind];
    const LONG fontColour = textFontColor(kind, onTab);
    // -1 means leave the control's colour alone; BACKGROUNDCOLOR defaults to the light grey, so
    // ungrouped areas usually get a colour.
    if (colour != -1) {
        SetProperty(control, Prop::Color, colour);
    }
    if (fontColour != -1) {
        SetProperty(control, Prop::FontColor, fontColour);
    }
}

void StylePainter::setFontColor(int control, bool inToolbar, LONG colour) const
{
    // Toolbar controls answer only to the toolbar's font colour, which 0 leaves alone.
    if (inToolbar) {
        if (m_style.TOOLBARFONTCOLOR != 0) {
            SetProperty(control, Prop::FontColor, m_style.TOOLBARFONTCOLOR);
        }
    } else if (colour != -1) {
        SetProperty(control, Prop::FontColor, colour);
    }
}

LONG StylePainter::textFontColor(LONG kind, bool onTab) const
{
    return onTab ? m_style.ONTABFONTCOLOR[kind] : m_style.TEXTFONTCOLOR[kind];
}

bool StylePainter::FindTabAncestor(int control)
{
    // The walk starts at the parent, so a tab does not count as its own ancestor. For example,
    // string 12 with parent group 8, whose parent is tab 4, gives true.
    int current = numberProperty(control, Prop::Parent);
    while (current != 0) {
        const int parent = numberProperty(current, Prop::Parent);
        if (numberProperty(current, Prop::Type) == TabControl || parent == current) {
            return true;
        }
        current = parent;
    }
    return false;
}

LONG StylePainter::tabChanged(LONG kind, LONG previousTab, LONG sheet) const
{
    // The selected tab is found first so that it is returned even when no colouring happens.
    const LONG selected = selectedTab(sheet);
    // Colouring needs a positive INACTIVETABCOLOR and a non-transparent sheet; otherwise the tabs
    // keep whatever paint gave them.
    if (m_style.COLORDEPTH == 0 || !StyleEngine::isKind(kind) || m_style.TRANSPARENTSHEET[kind] != 0 ||
        m_style.INACTIVETABCOLOR[kind] <= 0) {
        return selected;
    }
    // A previousTab of 0 or less means there is no earlier tab to set back to the inactive look.
    if (previousTab > 0) {
        SetProperty(previousTab, Prop::Color,
                    isWizardSheet(sheet) ? m_style.ACTIVETABCOLOR[kind] : m_style.INACTIVETABCOLOR[kind]);
        SetProperty(previousTab, Prop::FontColor, m_style.INACTIVETABFONTCOLOR[kind]);
    }
    // With ACTIVETABCOLOR 0, or no tab to select, the selected tab keeps the look it already has.
    if (m_style.ACTIVETABCOLOR[kind] == 0 || selected == 0) {
        return selected;
    }
    SetProperty(selected, Prop::Color, m_style.ACTIVETABCOLOR[kind]);
    SetProperty(selected, Prop::FontColor, m_style.ACTIVETABFONTCOLOR[kind]);
    return selected;
}
