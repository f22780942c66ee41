/*
 * Turns what a user does to the windows into changes of the window model and events queued for the
 * thread that owns each window. Most calls first get a Target from activeWindow or activeControl.
 * These check, under the model mutex, that the window is open and is the top window of a live
 * owner thread, and they record it as the runtime's active window unless it is a frame; calls
 * about size and place use openWindow and skip the thread check. A call then changes screen
 * properties through RuntimeCore::setProperty, moves focus with moveFocusTo, and queues
 * EventRecords with post. Cut, copy and paste act on the recorded active window, and the closing
 * queries read per-thread state under the mutex.
 */
#include "platform/runtime/userinput.h"

#include "platform/runtime/clipboard.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/singlelinetext.h"
#include "platform/runtime/viewobserver.h"
#include "platform/runtime/windowmodel.h"

namespace {

RuntimeCore& core()
{
    return RuntimeCore::instance();
}

// A window paired with the outcome of finding it: the window is empty whenever result is a
// refusal.
struct Target
{
    Window window;
    InputResult result;
};

// The window, when it exists, is open and is the innermost window of its thread.
Target activeWindow(int id)
{
    Window window;
    bool active = false;
    {
        // The lookup, the owner thread's state and the active-window record are all read and
        // written under one hold of the mutex, so they agree with each other.
        std::lock_guard lock(core().modelMutex);
        window = core().windowLocked(id);
        if (!window || !window.model().isOpen()) {
            return {{}, InputResult::refused(QStringLiteral("window %1 is not open").arg(id))};
        }
        auto owner = core().threads.find(window.model().ownerThread());
        // Active only when the owner thread is known, has not ended, and has this window as its
        // top window; a window under a called window or a message box fails here.
        active = owner != core().threads.end() && owner->second->phase != RuntimeThread::Phase::Ended &&
                 core().topWindowLocked(*owner->second) == window;
        // A frame is never recorded, so cut, copy and paste keep acting on the last other window
        // that passed this check.
        if (active && window.model().form() != WindowForm::Frame) {
            core().activeWindow = id;
        }
    }
    if (!active) {
        return {{}, InputResult::refused(QStringLiteral("window \"%1\" is not active").arg(window.model().caption()))};
    }
    return {window, {}};
}

// The window, when it exists and is open, whether it takes input or not: where a window lies and how
// large it is are facts of the screen, kept even while a window above it has the thread.
Target openWindow(int id)
{
    // Unlike activeWindow, this neither checks the owner thread nor records the active window.
    Window window = Window::withId(id);
    if (!window || !window.model().isOpen()) {
        return {{}, InputResult::refused(QStringLiteral("window %1 is not open").arg(id))};
    }
    return {window, {}};
}

Target activeControl(int id, int control)
{
    Target target = activeWindow(id);
    // Checked only once the window has passed; the refusal tells a missing control apart from one
    // that takes no input.
    if (target.result && !target.window.model().canTakeInput(control)) {
        const WindowModel& model = target.window.model();
        const bool exists = model.hasControl(control);
        target.result = InputResult::refused(exists ? QStringLiteral("control %1 takes no input").arg(control)
                                                    : QStringLiteral("no control %1").arg(control));
        // Cleared to keep Target's rule that a refusal carries no window.
        target.window = {};
    }
    return target;
}

void post(const Window& window, EventRecord record)
{
    // The window id is filled in here for every caller, and the record goes to the queue of the
    // window's owner thread, not the caller's.
    record.window = window.id();
    std::lock_guard lock(core().modelMutex);
    core().postLocked(window.model().ownerThread(), record);
}

// The focus moves as a click or Tab moves it: an edited control it leaves is accepted first.
void moveFocusTo(const Window& window, int control)
{
    WindowModel& model = window.model();
    const int old = model.focus();
    // Refocusing the control that already has the focus queues nothing, so Selected is not
    // repeated.
    if (old == control) {
        return;
    }
    // Focus 0 means none. The Accept for an edited control being left is queued before Selected
    // for the new one, so its owner thread handles the old value first.
    if (old != 0 && WindowModel::typeIsEditable(model.controlType(old))) {
        post(window, {EventRecord::Kind::Accept, 0, 0, old});
    }
    model.setFocus(control);
    const int id = window.id();
    core().notify([id, control](ViewObserver& o) { o.focusChanged(id, control); });
    post(window, {EventRecord::Kind::Event, 0, Event::Selected, control});
}

// Menu and toolbar items take no focus: they must exist and be neither hidden nor disabled, nor their menus.
InputResult checkItem(const WindowModel& model, int control)
{
    if (!model.hasControl(control)) {
        return InputResult::refused(QStringLiteral("no control %1").arg(control));
    }
    // Walks up through Parent from the item itself: the item or any ancestor that is disabled or
    // hidden refuses it. For item 12 under menu 5 whose parent is 0, it checks 12, then 5, then
    // stops.
    for (int c = control; c != 0; c = NumberFromText(model.property(c, Prop::Parent))) {
        if (model.flag(c, Prop::Disable) || model.flag(c, Prop::Hide)) {
            return InputResult::refused(QStringLiteral("control %1 is disabled or hidden").arg(control));
        }
        // A control that is its own parent ends the walk, so the loop cannot spin forever.
        if (NumberFromText(model.property(c, Prop::Parent)) == c) {
            break;
        }
    }
    return {};
}

// Cut, Copy and Paste act on the focused control of the window the user last worked in.
void editAction(const QString& action)
{
    Window window;
    {
        std::lock_guard lock(core().modelMutex);
        // Reads the window the last activeWindow check recorded; an id with no window leaves
        // nothing to do.
        window = core().windowLocked(core().activeWindow);
    }
    if (!window) {
        return;
    }
    const int focused = window.model().focus();
    if (focused == 0) {
        return;
    }
    // Paste writes only into an editable control that is not read-only, and a single-line control
    // gets the text through SingleLineText.
    if (action == QLatin1String("paste")) {
        const int type = window.model().controlType(focused);
        if (WindowModel::typeIsEditable(type) && !window.model().flag(focused, Prop::ReadOnly)) {
            const QString pasted = GetClipboardContents();
            core().setProperty(window, focused, Prop::ScreenText,
                               IsSingleLineControlType(type) ? SingleLineText(pasted) : pasted);
        }
        return;
    }
    // A secret entry's text never goes to the clipboard, not even by cutting it.
    if (window.model().flag(focused, Prop::Secret)) {
        return;
    }
    // Copy and cut take the screen text of any control type; only a cut on an editable control
    // also clears that text.
    SetClipboardText(window.model().property(focused, Prop::ScreenText));
    if (action == QLatin1String("cut") && WindowModel::typeIsEditable(window.model().controlType(focused))) {
        core().setProperty(window, focused, Prop::ScreenText, QString());
    }
}

// Shared by close, maximise and restore, each of which needs the window to be active.
InputResult postWindowEvent(int id, int event)
{
    Target target = activeWindow(id);
    if (target.result) {
        post(target.window, {EventRecord::Kind::Event, 0, event});
    }
    return target.result;
}

} // namespace

bool UserInput::isActive(int window)
{
    // This has activeWindow's side effect too: an active window that is not a frame becomes the
    // recorded active window.
    return bool(activeWindow(window).result);
}

InputResult UserInput::type(int window, int control, const QString& text)
{
    Target target = activeControl(window, control);
    if (!target.result) {
        return target.result;
    }
    WindowModel& model = target.window.model();
    // Beyond activeControl's checks, the control must be editable and not read-only. Focus moves
    // before the text changes, so any Accept for the control being left is queued first, and the
    // typed text itself queues no event.
    if (!WindowModel::typeIsEditable(model.controlType(control)) || model.flag(control, Prop::ReadOnly)) {
        return InputResult::refused(QStringLiteral("control %1 cannot be typed into").arg(control));
    }
    moveFocusTo(target.window, control);
    core().setProperty(target.window, control, Prop::ScreenText,
                       IsSingleLineControlType(model.controlType(control)) ? SingleLineText(text) : text);
    return {};
}

InputResult UserInput::accept(int window, int control)
{
    Target target = activeWindow(window);
    if (!target.result) {
        return target.result;
    }
    WindowModel& model = target.window.model();
    const int type = model.controlType(control);
    // Menu and toolbar items and regions (a click on one) take no focus.
    const bool item = type == ItemControl || type == RegionControl || control < 0;
    // Items go through checkItem's walk up their ancestors; any other control needs canTakeInput.
    if (InputResult check =
            item ? checkItem(model, control)
                 : (model.canTakeInput(control)
                        ? InputResult{}
                        : InputResult::refused(QStringLiteral("control %1 takes no input").arg(control)));
        !check) {
        return check;
    }
    // An Action of cut, copy or paste, in any letter case, runs at once and queues no Accept.
    // Because activeWindow has just recorded this window unless it is a frame, a frame's edit
    // items act on the last other window recorded.
    const QString action = model.property(control, Prop::Action).toLower();
    if (action == QLatin1String("cut") || action == QLatin1String("copy") || action == QLatin1String("paste")) {
        editAction(action);
        return {};
    }
    if (!item) {
        moveFocusTo(target.window, control);
    }
    post(target.window, {EventRecord::Kind::Accept, 0, 0, control});
    return {};
}

InputResult UserInput::pressKey(int window, int key, const QString& text)
{
    Target target = activeWindow(window);
    if (target.result) {
        // The key goes to whichever control has the focus when it is posted, or 0 when none has
        // it.
        EventRecord record{EventRecord::Kind::Key, 0, 0, target.window.model().focus(), key};
        record.keyText = text;
        post(target.window, record);
    }
    return target.result;
}

InputResult UserInput::focus(int window, int control)
{
    Target target = activeControl(window, control);
    if (target.result) {
        moveFocusTo(target.window, control);
    }
    return target.result;
}

InputResult UserInput::selectRow(int window, int control, int row)
{
    Target target = activeControl(window, control);
    if (!target.result) {
        return target.result;
    }
    WindowModel& model = target.window.model();
    const std::shared_ptr<const ListRows> rows = model.listRows(control);
    // Rows count from 1, so a list of 3 rows takes rows 1 to 3; a control without rows refuses
    // every row.
    if (!rows || row < 1 || row > rows->rowCount()) {
        return InputResult::refused(QStringLiteral("list %1 has no row %2").arg(control).arg(row));
    }
    moveFocusTo(target.window, control);
    core().setProperty(target.window, control, Prop::Selected, QString::number(row));
    // A combo takes column 0 of the chosen row as its text, so row 2 reads cell(1, 0), and is then
    // accepted; any other list queues NewSelection.
    if (model.controlType(control) == ComboControl) {
        core().setProperty(target.window, control, Prop::ScreenText, rows->cell(row - 1, 0));
        post(target.window, {EventRecord::Kind::Accept, 0, 0, control});
    } else {
        post(target.window, {EventRecord::Kind::Event, 0, Event::NewSelection, control});
    }
    return {};
}

InputResult UserInput::selectTab(int window, int tab)
{
    Target target = activeWindow(window);
    if (!target.result) {
        return target.result;
    }
    WindowModel& model = target.window.model();
    // Tabs skip activeControl: being a tab that is neither disabled nor hidden is enough, and the
    // focus does not move.
    if (model.controlType(tab) != TabControl || model.flag(tab, Prop::Disable) || model.flag(tab, Prop::Hide)) {
        return InputResult::refused(QStringLiteral("control %1 is no tab that takes input").arg(tab));
    }
    // The tab's parent is its sheet. The sheet records the tab in ChoiceTab and receives the
    // NewSelection event.
    const int sheet = NumberFromText(model.property(tab, Prop::Parent));
    core().setProperty(target.window, sheet, Prop::ChoiceTab, QString::number(tab));
    post(target.window, {EventRecord::Kind::Event, 0, Event::NewSelection, sheet});
    return {};
}

InputResult UserInput::selectRadio(int window, int radio)
{
    Target target = activeControl(window, radio);
    if (!target.result) {
        return target.result;
    }
    if (target.window.model().controlType(radio) != RadioControl) {
        return InputResult::refused(QStringLiteral("control %1 is no radio").arg(radio));
    }
    moveFocusTo(target.window, radio);
    // The parent option control holds the selection as the number of the chosen radio, while the
    // Accept goes to the radio itself.
    const int option = NumberFromText(target.window.model().property(radio, Prop::Parent));
    core().setProperty(target.window, option, Prop::Selected, QString::number(radio));
    post(target.window, {EventRecord::Kind::Accept, 0, 0, radio});
    return {};
}

InputResult UserInput::tick(int window, int checkBox, bool on)
{
    Target target = activeControl(window, checkBox);
    if (!target.result) {
        return target.result;
    }
    if (target.window.model().controlType(checkBox) != CheckControl) {
        return InputResult::refused(QStringLiteral("control %1 is no check box").arg(checkBox));
    }
    moveFocusTo(target.window, checkBox);
    // Checked is stored as the text 1 or 0.
    core().setProperty(target.window, checkBox, Prop::Checked, on ? QStringLiteral("1") : QStringLiteral("0"));
    post(target.window, {EventRecord::Kind::Accept, 0, 0, checkBox});
    return {};
}

InputResult UserInput::closeWindow(int window)
{
    return postWindowEvent(window, Event::CloseWindow);
}

InputResult UserInput::windowFocus(int window, bool gained)
{
    // Like openWindow, this needs only an open window and no thread check, so an inactive window
    // still hears of it.
    Window target = Window::withId(window);
    if (!target || !target.model().isOpen()) {
        return InputResult::refused(QStringLiteral("window %1 is not open").arg(window));
    }
    post(target, {EventRecord::Kind::Event, 0, gained ? Event::GainFocus : Event::LoseFocus});
    return {};
}

InputResult UserInput::resize(int window, int widthPixels, int heightPixels, bool normalState)
{
    Target target = openWindow(window);
    if (target.result) {
        target.window.model().setPixelSize(0, widthPixels, heightPixels, normalState);
        post(target.window, {EventRecord::Kind::Event, 0, Event::Sized});
    }
    return target.result;
}

InputResult UserInput::move(int window, int xPixels, int yPixels)
{
    Target target = openWindow(window);
    if (target.result) {
        // No event is queued; only the stored position changes.
        target.window.model().setPixelPosition(0, xPixels, yPixels);
    }
    return target.result;
}

InputResult UserInput::maximize(int window)
{
    return postWindowEvent(window, Event::Maximize);
}

// A window may be minimised while a window above it has its thread: the thread hears of it when it
// comes back to this window's loop.
InputResult UserInput::iconize(int window)
{
    Target target = openWindow(window);
    if (target.result) {
        post(target.window, {EventRecord::Kind::Event, 0, Event::Iconize});
    }
    return target.result;
}

InputResult UserInput::restore(int window)
{
    return postWindowEvent(window, Event::Restore);
}

InputResult UserInput::mouse(int window, int control, int event, int x, int y)
{
    Target target = activeWindow(window);
    if (!target.result) {
        return target.result;
    }
    // Control 0 stands for the window itself and needs no lookup.
    if (control != 0 && !target.window.model().hasControl(control)) {
        return InputResult::refused(QStringLiteral("no control %1").arg(control));
    }
    EventRecord record{EventRecord::Kind::Event, 0, event, control};
    record.mouseX = x;
    record.mouseY = y;
    // Marks the record as carrying its own place, so the place set by pointer() is not used for
    // it.
    record.positioned = true;
    post(target.window, record);
    return {};
}

InputResult UserInput::mouse(int window, int list, int event, int x, int y, const ListPoint& at)
{
    Target target = activeWindow(window);
    if (!target.result) {
        return target.result;
    }
    if (!WindowModel::typeIsList(target.window.model().controlType(list))) {
        return InputResult::refused(QStringLiteral("control %1 is no list").arg(list));
    }
    // The list's mouse properties are set even for event 0, with the zone stored as its enum
    // number.
    core().setProperty(target.window, list, Prop::MouseDownRow, QString::number(at.row));
    core().setProperty(target.window, list, Prop::MouseDownField, QString::number(at.column));
    core().setProperty(target.window, list, Prop::MouseDownZone, QString::number(int(at.zone)));
    if (event == Event::MouseUp) {
        core().setProperty(target.window, list, Prop::MouseUpField, QString::number(at.column));
    }
    // A nonzero event then goes through the plain overload, which checks the window again and
    // queues the event.
    return event == 0 ? InputResult() : mouse(window, list, event, x, y);
}

InputResult UserInput::pointer(int window, int x, int y)
{
    Window target = Window::withId(window);
    if (!target || !target.model().isOpen()) {
        return InputResult::refused(QStringLiteral("window %1 is not open").arg(window));
    }
    // Only the stored pointer changes; no event is queued.
    target.model().setPointer(x, y);
    return {};
}

std::vector<UserInput::Awaited> UserInput::pendingInput()
{
    std::vector<Awaited> awaited;
    std::lock_guard lock(core().modelMutex);
    for (const auto& [number, thread] : core().threads) {
        if (thread->phase != RuntimeThread::Phase::Ended) {
            // Ended threads are left out, and every stamp is read under the same hold of the
            // mutex.
            awaited.push_back({number, core().pendingInputLocked(number)});
        }
    }
    return awaited;
}

bool UserInput::opensWindow()
{
    std::lock_guard lock(core().modelMutex);
    for (const auto& [number, thread] : core().threads) {
        // A thread is answering when something was posted after it last told idle: lastPosted 7
        // against lastIdleTold 5 answers, while 7 against 7 does not.
        const bool answering = thread->lastPosted > thread->lastIdleTold;
        if (thread->phase != RuntimeThread::Phase::Ended && answering && (!thread->hasWaited || thread->opensWindow)) {
            return true;
        }
    }
    return false;
}

bool UserInput::showsListInPart(int thread)
{
    std::lock_guard lock(core().modelMutex);
    const auto it = core().threads.find(thread);
    // An unknown thread answers false.
    return it != core().threads.end() && it->second->showsListInPart;
}
