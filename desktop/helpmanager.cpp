/*
 * Binds a help file and a help key to one window. Init first undoes any earlier binding, aliases
 * F1 to the help key, registers HelpKeyHandler for the alert-key event in the current target
 * window, and creates an empty topic list. Kill reverses these steps, and AliasUsers counts bound
 * managers so that F1's alias is dropped only with the last one. The show methods act only after a
 * successful Init with a non-blank file name. The handler shows the focused control's topic, else
 * the window's topic, else the contents.
 */
#include "desktop/helpmanager.h"

#include "platform/host/host.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/windowoperations.h"

#include <algorithm>

// Each successful Init overwrites this, so every manager's handler answers the key of the most
// recent Init.
int HelpManager::HelpKeyCode = 0;
// Init and Kill run as application code, under the runtime lock, so the count needs no lock of its own.
int HelpManager::AliasUsers = 0;

namespace {

QString withoutTrailingBlanks(const QString& text)
{
    return ClipView(text).toString();
}

// A linear search that returns the first entry for the control, or end() when there is none.
std::vector<HelpManager::HelpTopic>::iterator topicOf(std::vector<HelpManager::HelpTopic>& topics, int control)
{
    return std::find_if(topics.begin(), topics.end(),
                        [control](const HelpManager::HelpTopic& entry) { return entry.ICONTROL == control; });
}

} // namespace

HelpManager::~HelpManager()
{
    Kill();
}

BYTE HelpManager::Init(const QString& helpFile, int helpKey)
{
    Kill(); // bound again: the old binding goes first, so that it neither counts nor answers twice
    // The F1 check below returns with the flag still 0, so a refused Init leaves nothing to show
    // and nothing for Kill to undo.
    BINITDONE = 0;
    SZHELPFILE = withoutTrailingBlanks(helpFile);
    // This check runs before any aliasing, counting or registering, so a refusal changes no shared
    // state.
    if (helpKey == Key::F1) {
        StopWithMessage(QStringLiteral("HTML Help Cannot use the F1Key as it's Aliased KEY!"));
        return 0;
    }
    HelpKeyCode = helpKey;
    AliasKey(Key::F1, helpKey);
    // Each increment here is matched by exactly one decrement in Kill, because Kill acts only when
    // BINITDONE is set.
    ++AliasUsers;
    AddAlertKeys(helpKey);
    // The window is remembered because Kill must unregister in this window even if another one is
    // the target by then.
    m_window = TargetWindow();
    RegisterEventHandler(
        Event::AlertKey, [this] { return HelpKeyHandler(); }, this);
    // Each binding starts with no control topics.
    QHELPTOPICS = std::make_unique<std::vector<HelpTopic>>();
    BINITDONE = 1;
    return 1;
}

BYTE HelpManager::Kill()
{
    // Calling Kill on an unbound manager does nothing, so Kill followed by the destructor is
    // harmless.
    if (BINITDONE == 0) {
        return 1;
    }
    BINITDONE = 0;
    if (--AliasUsers <= 0) {
        // The count is clamped so it can never go negative.
        AliasUsers = 0;
        AliasKey(Key::F1, 0);
    }
    // The handler belongs to the window it was registered in, whichever window is the target now.
    const Window target = TargetWindow();
    SetTarget(m_window);
    UnregisterEventHandler(Event::AlertKey, this);
    // The caller's target is restored afterwards.
    SetTarget(target);
    m_window = Window();
    // Freeing the list is safe because every user of QHELPTOPICS first checks BINITDONE == 1.
    QHELPTOPICS.reset();
    return 1;
}

void HelpManager::SetTopic(const QString& topic)
{
    if (BINITDONE == 1) {
        PROCEDURETOPIC = withoutTrailingBlanks(topic);
    }
}

void HelpManager::AddControlTopic(const QString& topic, int control)
{
    if (BINITDONE != 1) {
        return;
    }
    auto found = topicOf(*QHELPTOPICS, control);
    if (found == QHELPTOPICS->end()) {
        // A control seen for the first time is added at the end; a control already listed keeps
        // its place and gets the new topic.
        found = QHELPTOPICS->insert(found, HelpTopic{control, {}});
    }
    found->SZTOPIC = withoutTrailingBlanks(topic);
}

int HelpManager::HelpKeyHandler()
{
    // F1 is accepted as well as the help key, because F1 is aliased to the help key.
    if (canShow() && (CurrentKeyCode() == HelpKeyCode || CurrentKeyCode() == Key::F1)) {
        ShowControlHelp(FocusedControl());
    }
    return 0;
}

BYTE HelpManager::ShowControlHelp(int control)
{
    if (!canShow()) {
        return 0;
    }
    const auto found = topicOf(*QHELPTOPICS, control);
    if (found != QHELPTOPICS->end()) {
        ShowTopic(found->SZTOPIC.text());
    } else if (!PROCEDURETOPIC.isBlank()) {
        ShowTopic(PROCEDURETOPIC.text());
    } else {
        ShowContents();
    }
    return 0;
}

void HelpManager::ShowTopic(const QString& topic)
{
    if (canShow()) {
        // The path joins the file and the topic, e.g. "help.chm" and "intro.htm " give
        // "help.chm::/intro.htm".
        const CString<512> path(SZHELPFILE.text() + QStringLiteral("::/") + withoutTrailingBlanks(topic));
        CurrentHost().showHelp(path.text(), HelpCommand::Topic);
    }
}

void HelpManager::ShowContents()
{
    if (canShow()) {
        CurrentHost().showHelp(SZHELPFILE.text(), HelpCommand::Contents);
    }
}

bool HelpManager::canShow() const
{
    // A bound manager with a blank help file name shows nothing.
    return BINITDONE == 1 && !SZHELPFILE.isBlank();
}
