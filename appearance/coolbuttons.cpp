/*
 * Manages the image companions that sit behind cool buttons. While a window is painted, queue
 * records each button's place and hidden state, and createCompanions then builds an image control
 * 1000 numbers above each button. sync keeps the companions aligned with their buttons, and
 * takeEvent swaps their pictures between the plain and the selected face. The lit companion's
 * number lives in the caller's coolLitImage, and the last selected control in coolLastSelected. A
 * thread-local list keeps each window's lit face, so another window can put it out when it gains
 * the focus. Property calls act on the thread's current target window, which
 * putOutOtherWindowsFaces switches and then restores.
 */
#include "appearance/coolbuttons.h"

#include "appearance/controlwalk.h"
#include "appearance/styleengine.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowoperations.h"

#include <algorithm>

namespace {

// A reference to icon resource number 0: the button gets an icon without a picture of its own.
const QChar EmptyIconBytes[] = {QChar(0xFF), QChar(0x01), QChar(0x00), QChar(0x00)};
const QString EmptyIcon(EmptyIconBytes, 4);

// Only an image control is a companion: a control of another kind that happens to carry the number
// is never moved, hidden or given a picture.
bool isCompanion(int control)
{
    return numberProperty(control, Prop::Type) == ImageControl;
}

void setPicture(int companion, const FixedText<255>& picture)
{
    if (isCompanion(companion)) {
        SetProperty(companion, Prop::Text, picture.clipped());
    }
}

bool isButton(int control)
{
    // 0 stands for no control, so it is never a button, whatever type control 0 reports.
    return control != 0 && numberProperty(control, Prop::Type) == ButtonControl;
}

int findDefaultButton()
{
    int found = 0;
    // The walk visits every control even after a hit; the found == 0 test keeps the first default
    // button in field order.
    forEachControl([&](int control) {
        if (found == 0 && isButton(control) && flagProperty(control, Prop::Default)) {
            found = control;
        }
    });
    return found;
}

void lightDefaultButton(const StyleEngine& style, LONG kind, LONG& coolLitImage)
{
    const int button = findDefaultButton();
    // With no default button, nothing is lit and coolLitImage drops to 0.
    if (button == 0) {
        coolLitImage = 0;
        return;
    }
    // For example, default button 12 lights companion 1012.
    coolLitImage = button + CoolButtons::CompanionOffset;
    setPicture(coolLitImage, style.COOLBUTTONSELECTED[kind]);
}

// The lit face of each window of this thread. A window whose thread runs a window it called (the browse
// its form) takes no event until that one closes, its LoseFocus included: the called window, as it gains
// the focus, puts the caller's face out.
struct LitFace
{
    int window = 0;
    int companion = 0;
    FixedText<255> unlit;
};
thread_local std::vector<LitFace> litFaces;

void rememberLitFace(const StyleEngine& style, LONG kind, LONG coolLitImage)
{
    const int window = TargetWindow().id();
    // Each window has at most one entry, because its old one is erased before a new one is added;
    // a window with nothing lit keeps none.
    std::erase_if(litFaces, [&](const LitFace& face) { return face.window == window; });
    if (coolLitImage != 0) {
        litFaces.push_back({window, int(coolLitImage), style.COOLBUTTON[kind]});
    }
}

void putOutOtherWindowsFaces()
{
    // Pictures are set on the target window, so the target moves to each other window and is put
    // back to the current one afterwards. Without that last step, later calls would act on another
    // window.
    const Window current = TargetWindow();
    for (const LitFace& face : litFaces) {
        if (face.window == current.id()) {
            continue;
        }
        // A window that no longer exists is skipped, but its entry is still dropped below.
        if (const Window other = Window::withId(face.window)) {
            SetTarget(other);
            setPicture(face.companion, face.unlit);
        }
    }
    SetTarget(current);
    // Only the current window's entry survives, since every other window's face is now out.
    std::erase_if(litFaces, [&](const LitFace& face) { return face.window != current.id(); });
}

} // namespace

CoolButtons::CoolButtons(const StyleEngine& style, LONG kind, bool noCompanions)
    : m_style(style), m_kind(kind), m_noCompanions(noCompanions)
{}

void CoolButtons::queue(int control)
{
    // With noCompanions set, the control is left as it is: it is neither made transparent nor
    // queued.
    if (m_noCompanions) {
        return;
    }
    SetProperty(control, Prop::Transparent, 1);
    // A control that already has an icon keeps it.
    if (GetProperty(control, Prop::Icon).isEmpty()) {
        SetProperty(control, Prop::Icon, EmptyIcon);
    }
    Entry entry;
    entry.FIELD = control;
    entry.PARENT = numberProperty(control, Prop::Parent);
    if (numberProperty(control, Prop::Type) == RadioControl) {
        // A radio's companion lies beside its option group, not inside it.
        entry.PARENT = numberProperty(entry.PARENT, Prop::Parent);
    }
    // Place and hidden state are read at painting time; sync brings them up to date later.
    entry.XPOS = numberProperty(control, Prop::Xpos);
    entry.YPOS = numberProperty(control, Prop::Ypos);
    entry.WIDTH = numberProperty(control, Prop::Width);
    entry.HEIGHT = numberProperty(control, Prop::Height);
    entry.HIDE = flagProperty(control, Prop::Hide);
    m_queue.push_back(entry);
}

void CoolButtons::createCompanions(int toolbar)
{
    // In a modal window no companion is made, but the queue is still emptied.
    const bool modal = flagProperty(0, Prop::Modal);
    for (const Entry& entry : m_queue) {
        if (modal || m_noCompanions) {
            continue;
        }
        const int companion = entry.FIELD + CompanionOffset;
        // Toolbar buttons go into the toolbar passed in; any other goes under the parent recorded
        // by queue, which for a radio is its group's parent.
        const int parent = flagProperty(entry.FIELD, Prop::InToolbar) ? toolbar : entry.PARENT;
        // A number in use is the companion of an earlier painting, which is reused.
        CreateControl(companion, ImageControl, parent, -1);
        // When the number is held by a control that is not an image, this button gets no
        // companion.
        if (!isCompanion(companion)) {
            continue;
        }
        SetControlPosition(companion, entry.XPOS, entry.YPOS, entry.WIDTH, entry.HEIGHT);
        setFlagProperty(companion, Prop::Hide, entry.HIDE);
        setPicture(companion, m_style.COOLBUTTON[m_kind]);
    }
    m_queue.clear();
}

void CoolButtons::sync()
{
    forEachControl([](int control) {
        const LONG type = numberProperty(control, Prop::Type);
        const int companion = control + CompanionOffset;
        // Only buttons, radios and check boxes with an image control at their number plus 1000 are
        // followed.
        if ((type != ButtonControl && type != RadioControl && type != CheckControl) || !isCompanion(companion)) {
            return;
        }
        SetControlPosition(companion, numberProperty(control, Prop::Xpos), numberProperty(control, Prop::Ypos),
                           numberProperty(control, Prop::Width), numberProperty(control, Prop::Height));
        const bool hidden = flagProperty(control, Prop::Hide);
        // The hidden state is written only when it differs from the companion's.
        if (hidden != flagProperty(companion, Prop::Hide)) {
            setFlagProperty(companion, Prop::Hide, hidden);
        }
    });
}

void CoolButtons::takeEvent(const StyleEngine& style, LONG kind, int event, int selected, LONG& coolLitImage,
                            LONG& coolLastSelected)
{
    // An unknown kind, or a style with no selected face, turns all switching off, and both
    // counters stay unchanged.
    if (!StyleEngine::isKind(kind) || style.COOLBUTTONSELECTED[kind].isBlank()) {
        return;
    }
    switch (event) {
    case Event::GainFocus:
        // Other windows' lit faces go out first; then this window's default button lights.
        putOutOtherWindowsFaces();
        lightDefaultButton(style, kind, coolLitImage);
        break;
    case Event::LoseFocus:
        if (coolLitImage != 0) {
            setPicture(coolLitImage, style.COOLBUTTON[kind]);
        }
        coolLitImage = 0;
        break;
    case Event::Selected:
        // Selecting a button lights it and puts out whichever companion was lit. For example, with
        // 12 lit and 15 selected, 1012 goes plain and 1015 lights.
        if (isButton(selected)) {
            if (coolLitImage != 0) {
                setPicture(coolLitImage, style.COOLBUTTON[kind]);
            }
            coolLitImage = selected + CompanionOffset;
            setPicture(coolLitImage, style.COOLBUTTONSELECTED[kind]);
        } else if (isButton(coolLastSelected)) {
            setPicture(coolLastSelected + CompanionOffset, style.COOLBUTTON[kind]);
            lightDefaultButton(style, kind, coolLitImage);
        }
        // Stored on every Selected event, whether or not the control is a button.
        coolLastSelected = selected;
        break;
    default:
        // Any other event returns without touching the lit-face list.
        return;
    }
    // Each handled event records this window's lit companion, or drops the window's entry when
    // nothing is lit.
    rememberLitFace(style, kind, coolLitImage);
}
