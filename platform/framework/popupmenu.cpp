/*
 * Builds a modal window with one flat button per entry and opens it as the target. It then runs
 * the event loop until a button is accepted or the loop ends, disposes of the window and restores
 * the caller's target.
 */
#include "platform/framework/popupmenu.h"

#include "platform/framework/definitionbuilder.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"

namespace {

constexpr int EntryWidth = 60;
constexpr int EntryHeight = 13;

WindowDefinition menuDefinition(const QStringList& entries, const std::vector<bool>& enabled)
{
    WindowDefinition d;
    d.name = QStringLiteral("PopupMenu");
    d.modal = true;
    d.width = EntryWidth;
    // Entries stack from the top, 13 units each: three entries make a window 39 high, with the
    // third button at y 26.
    d.height = int(entries.size()) * EntryHeight;
    for (int i = 0; i < int(entries.size()); ++i) {
        ControlDefinition c =
            controlDefinition(i + 1, ButtonControl, entries[i], 0, i * EntryHeight, EntryWidth, EntryHeight);
        c.flat = true;
        // An entry beyond the end of enabled stays enabled, so a short or empty vector leaves the
        // remaining entries choosable.
        c.disabled = std::size_t(i) < enabled.size() && !enabled[std::size_t(i)];
        d.controls.push_back(c);
    }
    return d;
}

} // namespace

int PopupMenu::Ask(const QStringList& entries, const std::vector<bool>& enabled)
{
    if (entries.isEmpty()) {
        return 0;
    }
    // The caller's target is saved so that it can be given back after the menu window is disposed
    // of.
    const Window caller = TargetWindow();
    Window window = BuildWindow(menuDefinition(entries, enabled));
    window.model().markPopupMenu();
    OpenWindowObject(window);
    SetTarget(window);
    int chosen = 0;
    // Controls are numbered from 1, so the first accepted button leaves a nonzero number and ends
    // the loop. If AcceptEvents ends first, chosen stays 0.
    while (chosen == 0 && AcceptEvents()) {
        if (CurrentEvent() == Event::Accepted) {
            chosen = AcceptedControl();
        }
    }
    DisposeWindowObject(window);
    SetTarget(caller);
    return chosen;
}
