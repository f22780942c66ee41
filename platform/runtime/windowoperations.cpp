/*
 * Runs the window life cycle (built, open, closing, closed, disposed) and the property operations
 * on the calling thread's target window, keeping the core's window table, thread records and event
 * queues in step under the core's model mutex. Building registers a model and a loop and makes the
 * new window the thread's target. Opening posts OpenWindow ahead of anything already queued and
 * tells the view which of the owner thread's windows now takes input. Closing a frame first asks
 * other threads' open windows to close down and waits for them, and disposing drops the window
 * from the core and clears its loop. Calls to core().notify here stay outside the blocks that lock
 * the model mutex.
 */
#include "platform/runtime/windowoperations.h"

#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimeclock.h"
#include "platform/runtime/runtimecore.h"
#include "platform/runtime/viewobserver.h"
#include "platform/runtime/windowloop.h"
#include "platform/runtime/windowmodel.h"

#include <algorithm>

namespace {

RuntimeCore& core()
{
    return RuntimeCore::instance();
}

Window buildWindow(const WindowDefinition& definition, WindowForm form)
{
    // Null when called off a runtime thread: the window then gets owner 0 and no thread keeps it
    // in its list.
    RuntimeThread* thread = RuntimeCore::currentThread();
    Window window;
    {
        std::lock_guard lock(core().modelMutex);
        // Taken under the lock, so windows built at once on different threads never share an id.
        const int id = core().nextWindowId++;
        auto model = std::make_shared<WindowModel>(id, thread ? thread->number() : 0, definition, form);
        window = Window(model, std::make_shared<WindowLoop>());
        core().windows[id] = window;
        if (thread) {
            thread->windows.push_back(id);
            // The new window becomes the target at once, so property calls made before it opens
            // act on it.
            thread->target = id;
            thread->opensWindow = true;
        }
    }
    // WindowModel's public members take the model mutex themselves, so these calls stay outside
    // the locked block above. Names for which KeyCodeFromName gives 0 are skipped.
    for (const ControlDefinition& control : definition.controls) {
        for (const QString& name : control.alertKeys) {
            if (const int key = KeyCodeFromName(name)) {
                window.model().setProperty(control.number, Prop::Alrt, QString::number(key));
            }
        }
    }
    const int id = window.id();
    core().notify([id](ViewObserver& o) { o.windowCreated(id); });
    return window;
}

// Tells the view which window of the thread takes input now that `changed` opened or closed.
void announceActivity(const Window& before, const Window& after)
{
    // Also covers both being null, as when a thread with no other window opens its first one and
    // nothing was active.
    if (before == after) {
        return;
    }
    if (before) {
        core().setProperty(before, 0, Prop::Active, QStringLiteral("0"));
        const int id = before.id();
        core().notify([id](ViewObserver& o) { o.windowActivityChanged(id, false); });
    }
    if (after) {
        core().setProperty(after, 0, Prop::Active, QStringLiteral("1"));
        const int id = after.id();
        core().notify([id](ViewObserver& o) { o.windowActivityChanged(id, true); });
    }
}

Window topOfOwner(const Window& window)
{
    std::lock_guard lock(core().modelMutex);
    // An owner thread no longer in the core gives a null window, which announceActivity treats as
    // no window.
    auto it = core().threads.find(window.model().ownerThread());
    return it == core().threads.end() ? Window() : core().topWindowLocked(*it->second);
}

// Asks every other open window of the program to close down, and waits until they have closed. A thread
// started but not yet running opens its window meanwhile: that window is closed down as it opens.
void closeOtherWindows(const Window& frame)
{
    {
        std::lock_guard lock(core().modelMutex);
        // While this is set, OpenWindowObject posts CloseDown to any window of another thread that
        // opens during the wait below, which is how a thread still starting gets its window
        // closed.
        core().closingFrameThread = frame.model().ownerThread();
        for (auto& [id, window] : core().windows) {
            WindowModel& model = window.model();
            // Windows of the frame's own thread lie under it and close with its procedure.
            if (model.ownerThread() != frame.model().ownerThread() && model.state() == WindowState::Open &&
                !model.isMessageBox()) {
                core().postLocked(model.ownerThread(), {EventRecord::Kind::Event, id, Event::CloseDown});
            }
        }
    }
    const int self = frame.model().ownerThread();
    // Done only when no other thread is still Starting and every open window of another thread
    // belongs to a thread that is gone or has Ended, since such a window can never close itself
    // and would hold the wait forever.
    core().waitUntil([self] {
        for (const auto& [number, thread] : core().threads) {
            if (number != self && thread->phase == RuntimeThread::Phase::Starting) {
                return false;
            }
        }
        for (auto& [id, window] : core().windows) {
            const auto owner = core().threads.find(window.model().ownerThread());
            const bool ownerGone = owner == core().threads.end() || owner->second->phase == RuntimeThread::Phase::Ended;
            if (window.model().ownerThread() != self && window.model().isOpen() && !ownerGone) {
                return false;
            }
        }
        return true;
    });
    std::lock_guard lock(core().modelMutex);
    // Cleared so that windows opened after the frame has closed are no longer closed down.
    core().closingFrameThread = 0;
}

void setAndNotify(const Window& window, int control, int property, const QString& value, int index)
{
    core().setProperty(window, control, property, value, index);
    // Only the window's own Timer property (control 0) restarts the loop's period; a control's
    // Timer leaves it alone.
    if (window && control == 0 && property == Prop::Timer) {
        window.loop().timerStart = RuntimeClock::nowMs(); // a new period counts from now
    }
}

// Applies f to every control whose number lies between first and last (or to first alone).
template <class F>
void forRange(int first, int last, F f)
{
    Window window = TargetWindow();
    if (!window) {
        return;
    }
    // last 0 selects first alone; otherwise the bounds may come either way round: forRange(5, 2)
    // covers controls 2 to 5, visited in field order.
    const int low = last == 0 ? first : std::min(first, last);
    const int high = last == 0 ? first : std::max(first, last);
    for (int control : window.model().controls()) {
        if (control >= low && control <= high) {
            f(window, control);
        }
    }
}

// A centred window of its own takes the middle of the screen when it opens, so that what the program
// reads and sets from then on (a new font keeping it centred) starts from where it shows; one the
// program placed before (at its saved place) stays there.
void centreOnScreen(WindowModel& model)
{
    // Frames and MDI children are never moved here.
    const bool ownWindow = model.form() != WindowForm::MdiChild && model.form() != WindowForm::Frame;
    if (!ownWindow || !model.flag(0, Prop::Centred) || model.isMessageBox() || model.isPopupMenu() ||
        model.placedBeforeOpening()) {
        return;
    }
    QRect area;
    {
        std::lock_guard lock(core().modelMutex);
        area = core().screenArea;
    }
    // With no screen known the window keeps the place it was built with.
    if (area.isEmpty()) {
        return;
    }
    // With area (0,0) 1920x1080 the centre is (959,539); a 400x300 window then gets its top-left
    // at (959-199, 539-149) = (760,390), stored in pixels.
    QRect place = model.geometry(0);
    place.moveCenter(area.center());
    model.setPixelPosition(0, place.x(), place.y());
}

} // namespace

Window BuildFrameWindow(const WindowDefinition& definition)
{
    return buildWindow(definition, WindowForm::Frame);
}

Window BuildChildWindow(const WindowDefinition& definition)
{
    return buildWindow(definition, WindowForm::MdiChild);
}

Window BuildWindow(const WindowDefinition& definition)
{
    return buildWindow(definition, definition.form);
}

void SetScreenArea(const QRect& area)
{
    std::lock_guard lock(core().modelMutex);
    core().screenArea = area;
}

void OpenWindowObject(Window& window)
{
    // Only a Built window opens: a second call, or one on a closed window, does nothing.
    if (!window || window.model().state() != WindowState::Built) {
        return;
    }
    // Read before this window becomes Open, so it is the window that lay on top before; it is kept
    // as raisedBy and loses input below.
    const Window before = topOfOwner(window);
    window.model().setRaisedBy(before ? before.id() : 0);
    centreOnScreen(window.model());
    window.model().setState(WindowState::Open);
    // The timer period counts from opening, not from building.
    window.loop().timerStart = RuntimeClock::nowMs();
    {
        std::lock_guard lock(core().modelMutex);
        core().activeWindow = window.id();
        if (RuntimeThread* thread = RuntimeCore::currentThread()) {
            thread->target = window.id();
        }
        // OpenWindow comes first, before anything posted to the thread while the window was being built.
        core().postLocked(window.model().ownerThread(), {EventRecord::Kind::Event, window.id(), Event::OpenWindow},
                          true);
        // Once EndSession has run, a message box closes down as soon as it opens.
        if (core().sessionEnding && window.model().isMessageBox()) {
            core().postLocked(window.model().ownerThread(), {EventRecord::Kind::Event, window.id(), Event::CloseDown});
        }
        const int closingFrame = core().closingFrameThread;
        // A window opening on another thread while a frame closes is closed down with the rest;
        // the frame's own thread and message boxes are spared.
        if (closingFrame != 0 && closingFrame != window.model().ownerThread() && !window.model().isMessageBox()) {
            core().postLocked(window.model().ownerThread(), {EventRecord::Kind::Event, window.id(), Event::CloseDown});
        }
    }
    const int id = window.id();
    core().notify([id](ViewObserver& o) { o.windowOpened(id); });
    announceActivity(before, window);
}

void CloseWindowObject(Window& window)
{
    // isOpen also holds while Closing, so a call during a frame's wait still passes this check.
    if (!window || !window.model().isOpen()) {
        return;
    }
    // Set before the wait, so the frame's own state reads Closing while other windows close.
    window.model().setState(WindowState::Closing);
    if (window.model().form() == WindowForm::Frame) {
        closeOtherWindows(window);
    }
    // Read while this window is still Closing and again after it is Closed, so input moves from it
    // to whatever then lies on top of its thread.
    const Window before = topOfOwner(window);
    window.model().setState(WindowState::Closed);
    {
        std::lock_guard lock(core().modelMutex);
        // Wakes the core's waiters so that a frame closing on another thread re-checks whether
        // this window has closed.
        core().wakeAllLocked();
    }
    const int id = window.id();
    core().notify([id](ViewObserver& o) { o.windowClosed(id); });
    announceActivity(before, topOfOwner(window));
}

void DisposeWindowObject(Window& window)
{
    if (!window || window.model().state() == WindowState::Disposed) {
        return;
    }
    // Does nothing for a window that is only Built or already Closed, so any window can be
    // disposed.
    CloseWindowObject(window);
    window.model().setState(WindowState::Disposed);
    {
        std::lock_guard lock(core().modelMutex);
        core().windows.erase(window.id());
        auto owner = core().threads.find(window.model().ownerThread());
        if (owner != core().threads.end()) {
            auto& ids = owner->second->windows;
            ids.erase(std::remove(ids.begin(), ids.end(), window.id()), ids.end());
            std::erase(owner->second->loops, window.id());
            if (owner->second->target == window.id()) {
                // The target falls back to the latest window left in the thread's list, or 0 when
                // none is left.
                owner->second->target = ids.empty() ? 0 : ids.back();
            }
        }
        core().wakeAllLocked();
    }
    window.loop().bindings.clear();
    window.loop().queues.clear();
    const int id = window.id();
    core().notify([id](ViewObserver& o) { o.windowDestroyed(id); });
}

void EndSession()
{
    {
        std::lock_guard lock(core().modelMutex);
        // Set under the same lock as the posts, so a message box opening afterwards sees it in
        // OpenWindowObject.
        core().sessionEnding = true;
        for (auto& [id, window] : core().windows) {
            if (window.model().isMessageBox() && window.model().state() == WindowState::Open) {
                core().postLocked(window.model().ownerThread(), {EventRecord::Kind::Event, id, Event::CloseDown});
            }
        }
    }
    core().notify([](ViewObserver& o) { o.sessionEnding(); });
}

void CloseDownCalledWindows(int thread)
{
    std::lock_guard lock(core().modelMutex);
    auto owner = core().threads.find(thread);
    if (owner == core().threads.end()) {
        return;
    }
    const std::vector<int>& ids = owner->second->windows;
    // The first open window in the thread's list stays; each later open one gets CloseDown. With
    // ids [3,7,9] and 3 closed, 7 stays and 9 is asked.
    bool first = true;
    for (int id : ids) {
        Window window = core().windowLocked(id);
        if (!window || window.model().state() != WindowState::Open) {
            continue;
        }
        if (!first) {
            core().postLocked(thread, {EventRecord::Kind::Event, id, Event::CloseDown});
        }
        first = false;
    }
}

int WindowStatus(const Window& window)
{
    // A null window and a disposed one both report 0.
    if (!window) {
        return 0;
    }
    switch (window.model().state()) {
    case WindowState::Built:
        return 1;
    case WindowState::Open:
        return 2;
    case WindowState::Closing:
        return 3;
    case WindowState::Closed:
        return 4;
    case WindowState::Disposed:
        return 0;
    }
    return 0;
}

void SetTarget(const Window& window)
{
    if (RuntimeThread* thread = RuntimeCore::currentThread()) {
        std::lock_guard lock(core().modelMutex);
        thread->target = window.id();
    }
}

Window TargetWindow()
{
    RuntimeThread* thread = RuntimeCore::currentThread();
    if (!thread) {
        return {};
    }
    std::lock_guard lock(core().modelMutex);
    return core().windowLocked(thread->target);
}

QString GetProperty(int control, int property, int index)
{
    Window window = TargetWindow();
    return window ? window.model().property(control, property, index) : QString();
}

void SetProperty(int control, int property, const QString& value)
{
    setAndNotify(TargetWindow(), control, property, value, 0);
}

void SetProperty(int control, int property, int index, const QString& value)
{
    setAndNotify(TargetWindow(), control, property, value, index);
}

void SetProperty(int control, int property, long long value)
{
    setAndNotify(TargetWindow(), control, property, QString::number(value), 0);
}

QString GetSystemProperty(int property)
{
    // The instance handle always reads "1"; a value set for it is stored but never read back.
    if (property == Prop::InstanceHandle) {
        return QStringLiteral("1");
    }
    std::lock_guard lock(core().modelMutex);
    auto it = core().systemProperties.find(property);
    return it == core().systemProperties.end() ? QString() : it->second;
}

void SetSystemProperty(int property, const QString& value)
{
    std::lock_guard lock(core().modelMutex);
    core().systemProperties[property] = value;
}

int CreateControl(int number, int type, int parent, int position)
{
    Window window = TargetWindow();
    // Both 0 and -1 reach the model as 0, which places the control at the end of field order.
    if (!window || !window.model().createControl(number, type, parent, position > 0 ? position : 0)) {
        return 0;
    }
    const int id = window.id();
    core().notify([id, number](ViewObserver& o) { o.controlCreated(id, number); });
    return number;
}

void RemoveControl(int control)
{
    Window window = TargetWindow();
    if (window && window.model().removeControl(control)) {
        // Bindings and queues kept for the removed control number are dropped with it.
        window.loop().bindings.erase(control);
        window.loop().queues.erase(control);
        const int id = window.id();
        core().notify([id, control](ViewObserver& o) { o.controlRemoved(id, control); });
    }
}

void SetControlPosition(int control, int x, int y, int width, int height)
{
    // Four separate sets, each going through the core on its own, unlike SetWindowPlace.
    SetProperty(control, Prop::Xpos, x);
    SetProperty(control, Prop::Ypos, y);
    SetProperty(control, Prop::Width, width);
    SetProperty(control, Prop::Height, height);
}

void SetWindowPlace(int x, int y, int width, int height)
{
    Window window = TargetWindow();
    if (!window) {
        return;
    }
    bool changed = false;
    for (const auto& [property, value] : {std::pair{Prop::Xpos, x}, std::pair{Prop::Ypos, y},
                                          std::pair{Prop::Width, width}, std::pair{Prop::Height, height}}) {
        // setProperty comes first in the expression so every one of the four values is stored;
        // written the other way round, || would skip the rest after the first change.
        changed = window.model().setProperty(0, property, QString::number(value)) || changed;
    }
    // Sets made straight on the model skip the core, so the view hears of the new place once,
    // through windowPlaced.
    if (changed) {
        const int id = window.id();
        core().notify([id](ViewObserver& o) { o.windowPlaced(id); });
    }
}

void GetControlFont(int control, QString& name, int& size, int& color, int& style, int& charset)
{
    auto numberOr = [](const QString& text, int otherwise) {
        // An unset property reads empty and takes the default: color and style -1, size and
        // charset 0.
        return text.isEmpty() ? otherwise : NumberFromText(text);
    };
    name = GetProperty(control, Prop::FontName);
    size = numberOr(GetProperty(control, Prop::FontSize), 0);
    color = numberOr(GetProperty(control, Prop::FontColor), -1);
    style = numberOr(GetProperty(control, Prop::FontStyle), -1);
    charset = numberOr(GetProperty(control, Prop::FontCharset), 0);
}

void SetControlFont(int control, const QString& name, int size, int color, int style, int charset)
{
    SetProperty(control, Prop::FontName, name);
    SetProperty(control, Prop::FontSize, size);
    SetProperty(control, Prop::FontColor, color);
    SetProperty(control, Prop::FontStyle, style);
    // Only the low byte of charset is kept: 0x1CC is stored as 204 (0xCC).
    SetProperty(control, Prop::FontCharset, charset & 0xFF);
}

void SelectControl(int control, int row)
{
    Window window = TargetWindow();
    if (!window) {
        return;
    }
    // Focus may land on a different control: one that cannot take it passes it to the next in
    // field order that can.
    const int target = window.model().focusTarget(control);
    if (target == 0) {
        return;
    }
    // The row is selected on the control that takes the focus, and only when that one is a list.
    if (row > 0 && WindowModel::typeIsList(window.model().controlType(target))) {
        setAndNotify(window, target, Prop::Selected, QString::number(row), 0);
    }
    window.model().setFocus(target);
    const int id = window.id();
    core().notify([id, target](ViewObserver& o) { o.focusChanged(id, target); });
    std::lock_guard lock(core().modelMutex);
    // The Selected event names the control that took the focus, not the one asked for.
    core().postLocked(window.model().ownerThread(), {EventRecord::Kind::Event, id, Event::Selected, target});
}

void EnableControls(int first, int last)
{
    // An empty Disable value enables the control; "1" disables it.
    forRange(first, last, [](const Window& w, int c) { setAndNotify(w, c, Prop::Disable, QString(), 0); });
}

void DisableControls(int first, int last)
{
    forRange(first, last, [](const Window& w, int c) { setAndNotify(w, c, Prop::Disable, "1", 0); });
}

void HideControls(int first, int last)
{
    forRange(first, last, [](const Window& w, int c) { setAndNotify(w, c, Prop::Hide, "1", 0); });
}

void UnhideControls(int first, int last)
{
    forRange(first, last, [](const Window& w, int c) { setAndNotify(w, c, Prop::Hide, QString(), 0); });
}

int ListChoice(int control)
{
    return NumberFromText(GetProperty(control, Prop::Selected));
}
