/*
 * AcceptEvents runs a window loop for the calling runtime thread. It picks the window, and a
 * window opened above the running loops starts a nested loop of its own. It then shows the bound
 * variables again and waits under the core's model mutex until the thread's queue holds a record
 * for that window or its timer falls due. It translates raw keys, accept requests and accept-all
 * steps into events, and lets registered handlers consume an event before the program sees it.
 * Some translations post follow-up records at the front of the owner's queue so that they are
 * taken next. The per-window state lives in the WindowLoop: the current record, a pending close,
 * the accept-all cursor and the handlers. The stack of running loops lives in
 * RuntimeThread::loops.
 */
#include "platform/runtime/eventloop.h"

#include "platform/runtime/controlbindings.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimeclock.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/sheettabs.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/viewobserver.h"
#include "platform/runtime/windowloop.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"

#include <algorithm>
#include <cmath>

namespace {

RuntimeCore& core()
{
    return RuntimeCore::instance();
}

// The window the thread's events concern: one opened above the running loops (its loop is about to
// start), else the innermost loop's window. A loop stays with its window after that window closed,
// until AcceptEvents has answered false.
Window loopWindowLocked(const RuntimeThread& thread)
{
    Window top = core().topWindowLocked(thread);
    const auto& loops = thread.loops;
    // With no loop running, or when the top window has no loop yet, the top window is served.
    // Otherwise the innermost loop's window is served, even when it has closed or when there is no
    // top window.
    if (loops.empty() || (top && std::find(loops.begin(), loops.end(), top.id()) == loops.end())) {
        return top;
    }
    return core().windowLocked(loops.back());
}

Window loopWindow()
{
    RuntimeThread* thread = RuntimeCore::currentThread();
    if (!thread) {
        return {};
    }
    // The *Locked helpers expect the caller to hold modelMutex, so it is taken here.
    std::lock_guard lock(core().modelMutex);
    return loopWindowLocked(*thread);
}

// The window the next AcceptEvents serves: a window opened above the running loops starts a loop of its own.
Window enterLoop(RuntimeThread& thread)
{
    std::lock_guard lock(core().modelMutex);
    Window window = loopWindowLocked(thread);
    // The id is pushed only when it is absent, so calling again for the same window does not stack
    // its loop twice; a new id marks a nested loop.
    if (window && std::find(thread.loops.begin(), thread.loops.end(), window.id()) == thread.loops.end()) {
        thread.loops.push_back(window.id());
    }
    return window;
}

// The loop of the window ends: AcceptEvents answers false once.
bool leaveLoop(RuntimeThread& thread, const Window& window)
{
    std::lock_guard lock(core().modelMutex);
    // Answers false so that AcceptEvents can end with return leaveLoop(...). std::erase removes
    // every entry holding that id.
    std::erase(thread.loops, window.id());
    return false;
}

// The thread's bottom open window: where records addressed to the thread (window 0) go.
int bottomWindowLocked(const RuntimeThread& thread)
{
    // The first open window in thread.windows counts as the bottom; 0 when none is open.
    for (int id : thread.windows) {
        Window window = core().windowLocked(id);
        if (window && window.model().isOpen()) {
            return id;
        }
    }
    return 0;
}

bool isForLocked(const EventRecord& record, const Window& window, const RuntimeThread& thread)
{
    return record.window == window.id() || (record.window == 0 && bottomWindowLocked(thread) == window.id());
}

bool hasRecordLocked(const RuntimeThread& thread, const Window& window)
{
    return std::any_of(thread.queue.begin(), thread.queue.end(),
                       [&](const EventRecord& r) { return isForLocked(r, window, thread); });
}

// A window loop's wait. When the thread has nothing to take, a view holding keys typed ahead for it may
// let them go once it has shown what the thread did before: it is told so once per new input.
class WaitingForEvents
{
public:
    WaitingForEvents(RuntimeThread& thread, const Window& window) : m_thread(thread)
    {
        // waitsForEvents is set even when a record is already pending. The idle notice is sent
        // only when nothing is queued for the window.
        std::uint64_t stamp = 0;
        {
            std::lock_guard lock(core().modelMutex);
            m_thread.waitsForEvents = true;
            if (hasRecordLocked(thread, window)) {
                return;
            }
            // A window it built is open and waits for input.
            m_thread.hasWaited = true;
            m_thread.opensWindow = false;
            // lastIdleTold catches up with lastPosted, so a second wait with nothing new posted
            // sends no further notice.
            if (thread.lastIdleTold == thread.lastPosted) {
                return;
            }
            stamp = thread.lastIdleTold = thread.lastPosted;
        }
        // The notice is sent outside the lock, with the stamp that was taken under it.
        const int number = thread.number();
        core().notify([number, stamp](ViewObserver& o) { o.threadIdle(number, stamp); });
    }
    ~WaitingForEvents()
    {
        std::lock_guard lock(core().modelMutex);
        // Cleared when the wait ends, so the flag is true only while waitUntil runs.
        m_thread.waitsForEvents = false;
    }
    WaitingForEvents(const WaitingForEvents&) = delete;
    WaitingForEvents& operator=(const WaitingForEvents&) = delete;

private:
    RuntimeThread& m_thread;
};

// The next record for the window, or its timer; nothing once the window has closed.
std::optional<EventRecord> nextRecord(const Window& window, RuntimeThread& thread)
{
    WindowLoop& loop = window.loop();
    for (;;) {
        // Read on every pass, so a timer changed during the wait applies to the next deadline. The
        // period is in hundredths of a second: a Timer of 50 gives a deadline 500 ms after
        // timerStart.
        const int period = NumberFromText(window.model().property(0, Prop::Timer));
        std::optional<std::int64_t> deadline;
        if (period > 0) {
            deadline = loop.timerStart + std::int64_t(period) * 10;
        }
        {
            // Scoped around the wait alone, so the flag is already down when the queue is read.
            WaitingForEvents waiting(thread, window);
            core().waitUntil([&] { return !window.model().isOpen() || hasRecordLocked(thread, window); }, deadline);
        }
        {
            std::lock_guard lock(core().modelMutex);
            if (core().aborting) {
                return std::nullopt; // only while unwinding: the loop ends instead of spinning
            }
            // Records for windows that are gone are dropped on the way.
            auto& queue = thread.queue;
            // Records for windows missing from core().windows are removed; records addressed to
            // window 0 are kept.
            queue.erase(
                std::remove_if(queue.begin(), queue.end(),
                               [](const EventRecord& r) { return r.window != 0 && !core().windows.count(r.window); }),
                queue.end());
            auto it = std::find_if(queue.begin(), queue.end(),
                                   [&](const EventRecord& r) { return isForLocked(r, window, thread); });
            if (it != queue.end()) {
                EventRecord record = *it;
                queue.erase(it);
                // A record addressed to window 0 is rewritten to this window's id, so the queries
                // report the window that took it.
                record.window = window.id();
                return record;
            }
        }
        // Checked after the queue, so a record queued before the window closed is still delivered.
        if (!window.model().isOpen()) {
            return std::nullopt;
        }
        // The timer fires only when nothing is queued for the window. The restart counts from now
        // rather than from the old deadline, so a late pass does not fire twice in a row.
        if (deadline && RuntimeClock::nowMs() >= *deadline) {
            loop.timerStart = RuntimeClock::nowMs();
            return EventRecord{EventRecord::Kind::Event, window.id(), Event::Timer};
        }
    }
}

// With atFront the record goes ahead of those already queued and is the next one taken.
void postToOwner(const Window& window, const EventRecord& record, bool atFront = false)
{
    std::lock_guard lock(core().modelMutex);
    core().postLocked(window.model().ownerThread(), record, atFront);
}

void setFocusAndTell(const Window& window, int control)
{
    window.model().setFocus(control);
    const int id = window.id();
    core().notify([id, control](ViewObserver& o) { o.focusChanged(id, control); });
}

bool hasAlertKey(const WindowModel& model, int control, int key)
{
    // Alert keys sit in indexed slots 1 to 255 of Prop::Alrt; empty slots are skipped.
    for (int slot = 1; slot <= 255; ++slot) {
        const QString value = model.property(control, Prop::Alrt, slot);
        if (!value.isEmpty() && NumberFromText(value) == key) {
            return true;
        }
    }
    return false;
}

int defaultButton(const WindowModel& model)
{
    // The first button in controls() order that is flagged as default and can take input; 0 when
    // there is none.
    for (int control : model.controls()) {
        if (model.controlType(control) == ButtonControl && model.flag(control, Prop::Default) &&
            model.canTakeInput(control)) {
            return control;
        }
    }
    return 0;
}

// Reads an editable control back into its variable; on failure the control keeps the focus and
// the record becomes a Rejected event.
bool takeOrReject(const Window& window, int control, EventRecord& out)
{
    QString error;
    if (ControlBindings::take(window, control, &error)) {
        core().setProperty(window, control, Prop::ErrorText, QString());
        return true;
    }
    // take() may fail without a message, so a generic one is used for the error text and the
    // observers.
    if (error.isEmpty()) {
        error = QStringLiteral("Invalid input");
    }
    core().setProperty(window, control, Prop::ErrorText, error);
    setFocusAndTell(window, control);
    const int id = window.id();
    core().notify([&](ViewObserver& o) { o.inputRefused(id, control, error); });
    // Whatever the record carried, it now reports Rejected for the control that refused its input.
    out.event = Event::Rejected;
    out.control = control;
    return false;
}

bool translateAccept(const Window& window, EventRecord& record)
{
    WindowModel& model = window.model();
    const int control = record.control;
    const int type = model.controlType(control);
    record.kind = EventRecord::Kind::Event;
    record.event = Event::Accepted;
    // Buttons and menu items are not read back. An Action of "close", case ignored, turns the
    // press into a CloseWindow of the window itself.
    if (type == ButtonControl || type == ItemControl) {
        if (model.property(control, Prop::Action).compare("close", Qt::CaseInsensitive) == 0) {
            record.event = Event::CloseWindow;
            record.control = 0;
        }
        return true;
    }
    if (type == RadioControl) {
        // The option holds the choice: its variable takes the radio's value.
        record.control = NumberFromText(model.property(control, Prop::Parent));
        core().setProperty(window, record.control, Prop::Selected, QString::number(control));
        // The result is not needed: on failure takeOrReject has already rewritten the record to
        // Rejected, and translateAccept always answers true.
        takeOrReject(window, record.control, record);
        return true;
    }
    // Types that take no input, lists among them, stay Accepted without being read.
    if (WindowModel::typeIsEditable(type) || type == CheckControl || type == OptionControl) {
        takeOrReject(window, control, record);
    }
    return true;
}

// Moves the focus on by Tab (forwards) or Shift+Tab.
void moveFocus(const Window& window, bool forwards)
{
    WindowModel& model = window.model();
    std::vector<int> order = model.controls();
    if (!forwards) {
        std::reverse(order.begin(), order.end());
    }
    auto at = std::find(order.begin(), order.end(), model.focus());
    // The search starts just past the focused control in the possibly reversed order and wraps
    // around. For example, with order 1,2,3 and focus 3, going forwards tries 1 first. When the
    // focus is not found, the search starts at the first control.
    const std::size_t start = at == order.end() ? 0 : std::size_t(at - order.begin()) + 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int candidate = order[(start + i) % order.size()];
        // A positive number excludes control 0, the window itself.
        if (candidate > 0 && model.canTakeInput(candidate)) {
            setFocusAndTell(window, candidate);
            // Posted at the front so the newly focused control's Selected event comes next.
            postToOwner(window, {EventRecord::Kind::Event, window.id(), Event::Selected, candidate}, true);
            return;
        }
    }
}

// Ctrl+Tab and its kin choose another tab of the sheet: an edited control is accepted first, as Tab
// accepts it; the sheet reports its new selection and the focus goes to the new tab's first control.
bool switchTab(const Window& window, EventRecord& record, int step)
{
    WindowModel& model = window.model();
    const int sheet = SheetTabs::sheetFor(model, record.control);
    const int tab = sheet != 0 ? SheetTabs::neighbourTab(model, sheet, step) : 0;
    // With no sheet, no neighbouring tab, or the tab already chosen, the key is not consumed, and
    // the loop moves on to the next record.
    if (tab == 0 || tab == SheetTabs::chosenTab(model, sheet)) {
        return false;
    }
    const int focused = record.control;
    // An edited control is accepted first; if its input is refused, the Rejected record is
    // returned and the tab stays as it is.
    if (focused != 0 && WindowModel::typeIsEditable(model.controlType(focused))) {
        record.kind = EventRecord::Kind::Accept;
        translateAccept(window, record);
        if (record.event == Event::Rejected) {
            return true;
        }
    } else {
        // With nothing to accept, the key record itself becomes the sheet's NewSelection.
        record.event = Event::NewSelection;
        record.control = sheet;
    }
    core().setProperty(window, sheet, Prop::ChoiceTab, QString::number(tab));
    const int first = SheetTabs::firstInputOn(model, tab);
    // At the front in reverse: the sheet's new selection comes before the control's Selected.
    if (first != 0) {
        setFocusAndTell(window, first);
        postToOwner(window, {EventRecord::Kind::Event, window.id(), Event::Selected, first}, true);
    }
    if (record.event != Event::NewSelection) {
        postToOwner(window, {EventRecord::Kind::Event, window.id(), Event::NewSelection, sheet}, true);
    }
    return true;
}

bool translateKey(const Window& window, EventRecord& record)
{
    WindowModel& model = window.model();
    // The alias is applied before anything else, so alert keys, tab keys and the reported key all
    // use the aliased code.
    const int key = KeyAliasOf(record.key);
    const int focused = model.focus();
    record.kind = EventRecord::Kind::Event;
    record.key = key;
    record.control = focused;
    // An alert key of the focused control or of the window wins over all built-in key handling.
    if (hasAlertKey(model, focused, key) || hasAlertKey(model, 0, key)) {
        record.event = Event::AlertKey;
        return true;
    }
    if (const int step = SheetTabs::stepOfKey(key); step != 0) {
        return switchTab(window, record, step);
    }
    const bool editing = focused != 0 && WindowModel::typeIsEditable(model.controlType(focused));
    switch (key) {
    case Key::Enter: {
        const int button = defaultButton(model);
        // On a focused button, Enter presses that button. In an edited control it accepts the
        // entry and then queues a press of the default button. Otherwise it presses the default
        // button, or is ignored when there is none.
        if (focused != 0 && model.controlType(focused) == ButtonControl) {
            record.kind = EventRecord::Kind::Accept;
            return translateAccept(window, record);
        }
        if (editing) {
            record.kind = EventRecord::Kind::Accept;
            translateAccept(window, record);
            if (record.event == Event::Rejected) {
                return true;
            }
            if (button) {
                // A press of the default button is posted at the front, so it follows the edited
                // control's Accepted. It carries the key so the event reports Enter.
                postToOwner(window, {EventRecord::Kind::Accept, window.id(), 0, button, key}, true);
            }
            return true;
        }
        if (button) {
            record.control = button;
            record.kind = EventRecord::Kind::Accept;
            return translateAccept(window, record);
        }
        return false;
    }
    case Key::Esc:
        // Esc closes a window, but not the application frame, which its keys reach when no child has them.
        if (model.form() == WindowForm::Frame) {
            return false;
        }
        record.event = Event::CloseWindow;
        record.control = 0;
        return true;
    case Key::Tab:
    case Key::Tab | Key::Shift:
        // An edited control is accepted and reported as Accepted before the focus moves. moveFocus
        // also queues the Selected event of the new control.
        if (editing) {
            record.kind = EventRecord::Kind::Accept;
            translateAccept(window, record);
            if (record.event == Event::Rejected) {
                return true;
            }
            moveFocus(window, key == Key::Tab);
            return true;
        }
        // Not in an edited control, the Tab key yields no event of its own; only the Selected
        // queued by moveFocus follows.
        moveFocus(window, key == Key::Tab);
        return false;
    case Key::Home:
    case Key::End: {
        // A list moves its selection to its first or last row.
        if (focused == 0 || !WindowModel::typeIsList(model.controlType(focused))) {
            return false;
        }
        // Rows are 1-based: Home selects row 1 and End selects the row count, so 40 rows give 40.
        // An empty list ignores the key.
        const int count = model.rowCount(focused);
        if (count == 0) {
            return false;
        }
        core().setProperty(window, focused, Prop::Selected, QString::number(key == Key::Home ? 1 : count));
        record.event = Event::NewSelection;
        return true;
    }
    default:
        return false;
    }
}

// One step of the accept-all pass: the next editable control is read back, or the pass completes.
bool translateAcceptAll(const Window& window, EventRecord& record)
{
    WindowModel& model = window.model();
    WindowLoop& loop = window.loop();
    record.kind = EventRecord::Kind::Event;
    const std::vector<int> order = model.controls();
    auto finish = [&] {
        loop.acceptAllRunning = false;
        core().setProperty(window, 0, Prop::AcceptAll, QString());
    };
    // Each step reads one control at index acceptAllNext of controls() and posts another AcceptAll
    // record at the front. The pass therefore reports one Accepted per AcceptEvents return until
    // it ends.
    while (loop.acceptAllRunning && std::size_t(loop.acceptAllNext) < order.size()) {
        const int control = order[std::size_t(loop.acceptAllNext++)];
        const int type = model.controlType(control);
        const bool takes = WindowModel::typeIsEditable(type) || type == CheckControl || type == OptionControl;
        // Skips the window itself, types that take no input, and controls that cannot take input
        // now.
        if (control <= 0 || !takes || !model.canTakeInput(control)) {
            continue;
        }
        // A refusal ends the whole pass: the record reports Rejected for that control, and
        // Prop::AcceptAll is cleared.
        if (!takeOrReject(window, control, record)) {
            finish();
            return true;
        }
        record.event = Event::Accepted;
        record.control = control;
        postToOwner(window, {EventRecord::Kind::AcceptAll, window.id()}, true);
        return true;
    }
    // Reached when every control has been read or the pass was stopped; the pass ends with
    // Completed.
    finish();
    record.event = Event::Completed;
    record.control = 0;
    return true;
}

bool translate(const Window& window, EventRecord& record)
{
    WindowModel& model = window.model();
    switch (record.kind) {
    case EventRecord::Kind::Accept:
        return translateAccept(window, record);
    case EventRecord::Kind::Key:
        return translateKey(window, record);
    case EventRecord::Kind::AcceptAll:
        return translateAcceptAll(window, record);
    case EventRecord::Kind::Event:
        break;
    }
    switch (record.event) {
    case Event::CloseDown:
        // A CloseDown is dropped while a close is pending or the window is not open, so the
        // program does not get a second one.
        return !window.loop().closePending && model.state() == WindowState::Open;
    case Event::Maximize:
        // Maximize clears Iconized, Iconize sets only Iconized, and Restore clears both.
        core().setProperty(window, 0, Prop::Maximized, "1");
        core().setProperty(window, 0, Prop::Iconized, QString());
        return true;
    case Event::Iconize:
        core().setProperty(window, 0, Prop::Iconized, "1");
        return true;
    case Event::Restore:
        core().setProperty(window, 0, Prop::Maximized, QString());
        core().setProperty(window, 0, Prop::Iconized, QString());
        return true;
    default:
        return true;
    }
}

// Registered handlers see the event first; one that answers non-zero consumes it.
bool consumedByHandler(const Window& window, int event)
{
    // The handlers are copied, so a handler that registers or unregisters handlers during its call
    // does not invalidate this loop.
    const std::vector<WindowLoop::Handler> handlers = window.loop().handlers;
    for (const WindowLoop::Handler& handler : handlers) {
        // Only handlers for this event with a callable set are asked; the first non-zero answer
        // stops the search.
        if (handler.event == event && handler.handler && handler.handler() != 0) {
            return true;
        }
    }
    return false;
}

const EventRecord& currentRecord()
{
    // Without a loop window, the queries answer from a default-constructed record.
    static const EventRecord none;
    Window window = loopWindow();
    return window ? window.loop().current : none;
}

} // namespace

bool AcceptEvents()
{
    RuntimeThread* thread = RuntimeCore::currentThread();
    Window window = thread ? enterLoop(*thread) : Window();
    // There is no runtime thread or no window to serve.
    if (!window) {
        return false;
    }
    WindowLoop& loop = window.loop();
    // Cleared so that, until the next event is returned, the queries see no event.
    loop.current = {};
    // The previous call returned CloseWindow or CloseDown and CancelClose was not called, so the
    // window closes now. The loop then ends with false.
    if (loop.closePending) {
        loop.closePending = false;
        CloseWindowObject(window);
    }
    if (!window.model().isOpen()) {
        return leaveLoop(*thread, window);
    }
    for (;;) {
        // Not forced: only variables that changed since they were last shown are written, so text
        // being typed is kept.
        ControlBindings::showAll(window, false);
        std::optional<EventRecord> record = nextRecord(window, *thread);
        if (!record) {
            return leaveLoop(*thread, window);
        }
        // Records that yield no event, such as keys with no meaning or a dropped CloseDown, are
        // skipped without returning.
        if (!translate(window, *record)) {
            continue;
        }
        // A record without its own position takes the pointer's last known place, in pixels.
        if (!record->positioned) {
            const QPoint pointer = window.model().pointer();
            record->mouseX = pointer.x();
            record->mouseY = pointer.y();
        }
        if (record->event != Event::OpenWindow) {
            // A window whose loop takes events past its opening takes input, though it may never wait for
            // it (a long print queues its next slice itself, behind Cancel).
            std::lock_guard lock(core().modelMutex);
            thread->opensWindow = false;
        }
        // Handlers read the event as the loop would.
        loop.current = *record;
        if (consumedByHandler(window, record->event)) {
            loop.current = {};
            continue;
        }
        // The window becomes the target of the window operations the program calls next.
        SetTarget(window);
        if (record->event == Event::CloseWindow || record->event == Event::CloseDown) {
            loop.closePending = true;
        }
        {
            std::lock_guard lock(core().modelMutex);
            // Notified under the model mutex after the event is taken.
            core().stateChanged.notify_all();
        }
        return true;
    }
}

void CancelClose()
{
    if (Window window = loopWindow()) {
        // Clearing the flag keeps the window open at the next AcceptEvents.
        window.loop().closePending = false;
    }
}

int CurrentEvent()
{
    return currentRecord().event;
}

int EventControl()
{
    // Window events report no control.
    return Event::isWindowEvent(currentRecord().event) ? 0 : currentRecord().control;
}

int AcceptedControl()
{
    return currentRecord().event == Event::Accepted ? currentRecord().control : 0;
}

int SelectedControl()
{
    return currentRecord().event == Event::Selected ? currentRecord().control : 0;
}

int FocusedControl()
{
    Window window = loopWindow();
    return window ? window.model().focus() : 0;
}

int CurrentKeyCode()
{
    return currentRecord().key;
}

QString CurrentKeyText()
{
    return currentRecord().keyText;
}

int EventMouseX()
{
    Window window = loopWindow();
    // Positions are kept in pixels and divided by the window's unit, then rounded. For example,
    // mouseX 45 with unitX 2 gives 22.5, which lround makes 23.
    return window ? int(std::lround(currentRecord().mouseX / window.model().unitX())) : 0;
}

int EventMouseY()
{
    Window window = loopWindow();
    return window ? int(std::lround(currentRecord().mouseY / window.model().unitY())) : 0;
}

void QueueEvent(int event, int control)
{
    Window window = loopWindow();
    if (!window) {
        return;
    }
    // The same guard that translate applies, so a CloseDown is not even queued while a close is
    // under way.
    if (event == Event::CloseDown && (window.loop().closePending || window.model().state() != WindowState::Open)) {
        return; // already closing
    }
    // Posted at the back, behind the records already queued.
    postToOwner(window, {EventRecord::Kind::Event, window.id(), event, control});
}

void QueueKeystroke(int key)
{
    if (Window window = loopWindow()) {
        postToOwner(window, {EventRecord::Kind::Key, window.id(), 0, window.model().focus(), key});
    }
}

void NotifyThread(int code, int thread, long long parameter)
{
    EventRecord record{EventRecord::Kind::Event, 0, Event::Notify};
    record.notifyCode = code;
    // The record names the sending thread. It is addressed to window 0, so the receiver's bottom
    // open window takes it.
    record.notifyThread = CurrentThreadNumber();
    record.notifyParameter = parameter;
    std::lock_guard lock(core().modelMutex);
    core().postLocked(thread, record);
}

bool ReadNotification(int& code, int& thread, long long& parameter)
{
    const EventRecord& record = currentRecord();
    if (record.event != Event::Notify) {
        return false;
    }
    code = record.notifyCode;
    thread = record.notifyThread;
    parameter = record.notifyParameter;
    return true;
}

void AddAlertKeys(int key)
{
    SetProperty(0, Prop::Alrt, QString::number(key));
}

void AddAlertKeys(int first, int last)
{
    // Inclusive range; first greater than last adds nothing.
    for (int key = first; key <= last; ++key) {
        AddAlertKeys(key);
    }
}

void RemoveAlertKeys()
{
    // Only slots that hold a key are written, on the target window.
    for (int slot = 1; slot <= 255; ++slot) {
        if (!GetProperty(0, Prop::Alrt, slot).isEmpty()) {
            SetProperty(0, Prop::Alrt, slot, QString());
        }
    }
}

void AliasKey(int key, int alias)
{
    std::lock_guard lock(core().modelMutex);
    // An alias of 0 removes the key's alias.
    if (alias == 0) {
        core().keyAliases.erase(key);
    } else {
        core().keyAliases[key] = alias;
    }
}

int KeyAliasOf(int key)
{
    std::lock_guard lock(core().modelMutex);
    auto it = core().keyAliases.find(key);
    // A key without an alias maps to itself.
    return it == core().keyAliases.end() ? key : it->second;
}

void RegisterEventHandler(int event, std::function<int()> handler, const void* object)
{
    // Handlers belong to the target window; with no target the call does nothing. object
    // identifies the handler for UnregisterEventHandler.
    if (Window window = TargetWindow()) {
        window.loop().handlers.push_back({event, object, std::move(handler)});
    }
}

void UnregisterEventHandler(int event, const void* object)
{
    if (Window window = TargetWindow()) {
        auto& handlers = window.loop().handlers;
        // Removes every handler registered for this event with this object.
        handlers.erase(
            std::remove_if(handlers.begin(), handlers.end(),
                           [&](const WindowLoop::Handler& h) { return h.event == event && h.object == object; }),
            handlers.end());
    }
}

void AcceptAllControls()
{
    Window window = TargetWindow();
    if (!window) {
        return;
    }
    // The cursor restarts at the first control. The first AcceptAll record goes to the back, so
    // records already queued are taken before the pass begins.
    window.loop().acceptAllRunning = true;
    window.loop().acceptAllNext = 0;
    core().setProperty(window, 0, Prop::AcceptAll, "1");
    postToOwner(window, {EventRecord::Kind::AcceptAll, window.id()});
}
