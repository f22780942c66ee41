#pragma once
// The styling engine: one style set of a style file, read into memory, and the operations that give
// the calling thread's window the look of its kind. There is one engine, GlobalStyle, shared by every
// thread. Only the first thread writes it (at start-up and from the frame's Styles menu); every
// thread reads it while painting or handling events. Application code runs under the runtime lock, so
// the two never overlap.
//
// COLORDEPTH 0 means styling is off; it is 0 until the program has started the engine.

#include "appearance/perkind.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

#include <QString>

class StyleEngine
{
public:
    // Added to a kind by a caller that wants no image companions for its buttons.
    static constexpr LONG NoCompanions = 128;
    static constexpr LONG FrameKind = 3;

    static bool isKind(LONG kind) { return PerKind<LONG>::isKind(kind); }
    // " Browse", " Form", " Frame", ... " Toolbox"; empty outside 1 to 16.
    static QString SectionSuffix(LONG kind);
    // The cursor rule: "~" in front unless the name starts with "~", a blank or "!".
    static QString CursorName(const QString& value);

    // The image rule: names starting with "~", "\", "/" or ".", or with a drive letter, stay as they
    // are; every other name, a blank one included, gets GRAPHICSPATH in front.
    QString ImageName(const QString& value) const;
    // "Basic" followed by COLORDEPTH.
    QString BasicSetName() const;

    // Measures the display (1: at most 4 bits per pixel, 2: at most 8, 3: more) unless the profile's
    // "Velmora" "ColorDepth" gives a positive depth; "/DebugVelmora" shows what was measured.
    void DetectColorDepth();
    // Reads every kind's section of the set from ININAME; a missing file, section or key gives the
    // key's default. Refreshes XP from the manifest first.
    void LoadStyle(const QString& setName);
    // Looks for the program's manifest and writes it when create is 1 and it is missing; sets XP.
    void CheckManifest(BYTE create);

    // Paints the calling thread's window with the style of the kind (1 to 16, NoCompanions added
    // optionally) and gives its cool buttons their image companions.
    void ApplyStyle(LONG kind) const;
    // Colours the sheet's selected tab and the previous one; answers the selected tab.
    LONG TabChanged(LONG kind, LONG previousTab, LONG sheet) const;
    // Moves and hides the image companions with their buttons.
    void SyncCoolButtons() const;
    // Swaps the companions' pictures as the focus moves; for the current event.
    void TakeCoolButtonEvent(LONG kind, LONG& coolLitImage, LONG& coolLastSelected) const;

    LONG COLORDEPTH = 0;
    FixedText<255> GRAPHICSPATH;
    FixedText<255> ININAME;
    FixedText<25> SETNAME;
    PerKind<FixedText<255>> WALLPAPER;
    PerKind<BYTE> WALLPAPERTYPE;
    PerKind<LONG> BACKGROUNDCOLOR;
    PerKind<LONG> ACTIVETABCOLOR;
    PerKind<LONG> INACTIVETABCOLOR;
    PerKind<LONG> ENTRYCOLOR;
    PerKind<LONG> REQUIREDENTRYCOLOR;
    PerKind<LONG> READONLYCOLOR;
    PerKind<LONG> LISTCOLOR;
    PerKind<BYTE> FLATBUTTONS;
    PerKind<FixedText<255>> BUTTONCURSOR;
    PerKind<BYTE> COOLBUTTONS;
    PerKind<FixedText<255>> COOLBUTTON;
    PerKind<FixedText<255>> COOLBUTTONSELECTED;
    FixedText<255> TOOLBARBACKGROUND;
    BYTE TOOLBARBACKGROUNDTYPE = 0;
    BYTE TOOLBARBEVELED = 0; // kept from the style file; nothing uses it
    LONG TOOLBARFONTCOLOR = 0;
    PerKind<BYTE> TRANSPARENTSHEET;
    PerKind<LONG> ACTIVETABFONTCOLOR;
    PerKind<LONG> INACTIVETABFONTCOLOR;
    PerKind<LONG> BUTTONFONTCOLOR;
    PerKind<LONG> TEXTFONTCOLOR;
    PerKind<LONG> ONTABFONTCOLOR;
    BYTE XP = 0; // the application manifest is there

private:
    void loadKind(LONG kind, const QString& section);
};

extern StyleEngine GlobalStyle;

// The entry points every window procedure calls, on GlobalStyle.
void ApplyStyle(LONG kind);
LONG TabChanged(LONG kind, LONG previousTab, LONG sheet);
void SyncCoolButtons();
void TakeCoolButtonEvent(LONG kind, LONG& coolLitImage, LONG& coolLastSelected);
