#pragma once
// The styling engine's entry points that every window procedure calls. The engine itself is not
// built yet; it fills these in. Until then styling is off, which is the engine's own state while no
// style is loaded: nothing is painted, and TabChanged answers the sheet's selected tab as it does
// with styling off.

#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

// Paints the calling thread's window with the style of its kind.
inline void ApplyStyle(LONG /*kind*/) {}

// Colours the sheet's selected tab; answers that tab, which the caller keeps as the previous tab.
inline LONG TabChanged(LONG /*kind*/, LONG /*previousTab*/, LONG sheet)
{
    return NumberFromText(GetProperty(sheet, Prop::ChoiceTab));
}

// Moves the image companions of the window's cool buttons with their buttons.
inline void SyncCoolButtons() {}

// Swaps the cool buttons' pictures as the focus moves; called for every event.
inline void TakeCoolButtonEvent(LONG /*kind*/, LONG& /*litImage*/, LONG& /*lastSelected*/) {}
