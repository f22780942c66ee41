/*
 * Links the target window's controls to program variables and queues in its loop, and moves values
 * between them. The Display functions write bound values to the view, and UpdateFromScreen reads
 * them back. Each function acts on TargetWindow and does nothing without one. ListShownInPart
 * marks the current runtime thread while a list is shown before all its rows exist.
 */
#include "platform/runtime/binding.h"

#include "platform/runtime/controlbindings.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/windowloop.h"
#include "platform/runtime/windowmodel.h"

#include <algorithm>

void BindVariable(int control, std::unique_ptr<VariableBinding> binding)
{
    Window window = TargetWindow();
    // For a control the model lacks, nothing is bound, and the binding passed in is destroyed on
    // return.
    if (window && window.model().hasControl(control)) {
        // A view lets the user type no more than the variable keeps.
        if (const int capacity = binding->capacity(); capacity > 0) {
            SetProperty(control, Prop::MaxLength, capacity);
        }
        // Any earlier binding of the control is replaced and destroyed.
        window.loop().bindings[control] = std::move(binding);
    }
}

void Unbind(int control)
{
    if (Window window = TargetWindow()) {
        // Both kinds of binding are dropped; an unknown control changes nothing.
        window.loop().bindings.erase(control);
        window.loop().queues.erase(control);
    }
}

void BindQueue(int control, QueueBase& queue)
{
    Window window = TargetWindow();
    if (window && window.model().hasControl(control)) {
        window.loop().queues[control] = &queue;
        // The control may be new under an old number: its rows are drawn afresh.
        window.loop().queuesShown.erase(control);
    }
}

void DisplayControls()
{
    if (Window window = TargetWindow()) {
        ControlBindings::showAll(window, true);
    }
}

void DisplayControls(int control)
{
    if (Window window = TargetWindow()) {
        ControlBindings::show(window, control, true);
    }
}

void DisplayControls(int first, int last)
{
    Window window = TargetWindow();
    if (!window) {
        return;
    }
    // A range runs in field order from first to last.
    const std::vector<int> order = window.model().controls();
    // With field order 10, 20, 30, DisplayControls(10, 30) shows all three. (30, 10), or a number
    // not in the window, shows nothing.
    auto from = std::find(order.begin(), order.end(), first);
    auto to = std::find(order.begin(), order.end(), last);
    if (from == order.end() || to == order.end() || to < from) {
        return;
    }
    // The range includes last itself.
    for (auto it = from; it <= to; ++it) {
        ControlBindings::show(window, *it, true);
    }
}

namespace {

void markListInPart(bool inPart)
{
    RuntimeThread* thread = RuntimeCore::currentThread();
    if (!thread) {
        return;
    }
    RuntimeCore& core = RuntimeCore::instance();
    // Both thread fields are set while core.modelMutex is held.
    std::lock_guard lock(core.modelMutex);
    thread->showsListInPart = inPart;
    // As input would: the view holds keys until the thread waits again and has told it so.
    thread->lastPosted = ++core.postSerial;
}

} // namespace

ListShownInPart::~ListShownInPart()
{
    if (m_inPart) {
        markListInPart(false);
    }
}

// Only the first call marks the thread; each call then shows the rows there so far.
void ListShownInPart::showSoFar()
{
    if (!m_inPart) {
        markListInPart(true);
        m_inPart = true;
    }
    DisplayControls(m_control);
}

void ListShownInPart::showWhole()
{
    // The list is shown before the mark is cleared. The destructor then does nothing, since
    // m_inPart is false.
    DisplayControls(m_control);
    if (m_inPart) {
        markListInPart(false);
        m_inPart = false;
    }
}

bool UpdateFromScreen()
{
    Window window = TargetWindow();
    if (!window) {
        // Having no target window counts as success.
        return true;
    }
    bool allRead = true;
    for (int control : window.model().controls()) {
        if (window.loop().bindings.count(control)) {
            // take is evaluated before allRead, so every bound control is read even after a
            // failure; the result is false if any failed.
            allRead = ControlBindings::take(window, control, nullptr) && allRead;
        }
    }
    return allRead;
}

bool UpdateFromScreen(int control)
{
    Window window = TargetWindow();
    // Without a window the answer is true; otherwise it is take's answer for that one control.
    return !window || ControlBindings::take(window, control, nullptr);
}
