// Events, event loops on several threads, called windows and closing down.

#include "platform/runtime/binding.h"
#include "platform/runtime/clipboard.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimeclock.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "runtimetesting.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

using namespace runtimetesting;

namespace {

// A window procedure that logs the events its loop delivers, as "caption event control thread".
struct LoggedWindow
{
    WindowDefinition definition;
    // Called after each Accepted event is logged, and empty means nothing extra. A handler that
    // opens a window makes that window's loop nest inside this one.
    std::function<void()> onAccepted;
    // One list is shared by every window in a test, so all threads append to the same log.
    QStringList* log;

    // Builds and opens the window, logs each event until AcceptEvents reports the loop is over,
    // then disposes of the window. The thread number in each line shows which thread took the
    // event.
    void operator()() const
    {
        Window window = BuildWindow(definition);
        OpenWindowObject(window);
        while (AcceptEvents()) {
            *log << QStringLiteral("%1 %2 %3 %4")
                        .arg(definition.caption)
                        .arg(CurrentEvent(), 0, 16)
                        .arg(EventControl())
                        .arg(CurrentThreadNumber());
            if (CurrentEvent() == Event::Accepted && onAccepted) {
                onAccepted();
            }
        }
        DisposeWindowObject(window);
    }
};

// The log is written under the runtime lock by the program and read by the test while it is idle.
QStringList eventsOf(const QStringList& log, const QString& caption)
{
    // Keeps the lines that begin with the caption and a space, so one window's events stay in the
    // order they were logged.
    return log.filter(QRegularExpression("^" + caption + " "));
}

TEST(Events, EachWindowTakesItsEventsOnItsOwnThread)
{
    QStringList log;
    // The program body runs on thread 1, so the two windows get threads 2 and 3 in the order they
    // are started. The Main box keeps thread 1 waiting, and the program running, until the test
    // answers it.
    VirtualUser user = VirtualUser::start([&] {
        StartThread(LoggedWindow{window("A", {button(1, "Go")}), {}, &log});
        StartThread(LoggedWindow{window("B", {button(1, "Go")}), {}, &log});
        ShowMessage("running", "Main");
    });
    // B is pressed first, yet each window's lines still carry only its own events and its own
    // thread number.
    user.window("B").press("Go");
    user.window("A").press("Go");
    EXPECT_EQ(eventsOf(log, "A"), QStringList({"A 210 0 2", "A 101 1 2", "A 1 1 2"}));
    EXPECT_EQ(eventsOf(log, "B"), QStringList({"B 210 0 3", "B 101 1 3", "B 1 1 3"}));
    // Answering Main lets the body return, which ends the program with the normal exit code.
    user.answer("Main", "OK");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

TEST(Events, AModalBoxStopsItsOwnThreadsWindowsOnly)
{
    QStringList log;
    VirtualUser user = VirtualUser::start([&] {
        // A's Accepted handler opens a modal box on A's thread, and that call does not return
        // until the box is answered.
        StartThread(LoggedWindow{window("A", {button(1, "Ask")}), [] { ShowMessage("Sure?", "Question"); }, &log});
        StartThread(LoggedWindow{window("B", {button(1, "Go")}), {}, &log});
        ShowMessage("running", "Main");
    });
    user.window("A").press("Ask");
    VirtualWindow a = user.window("A");
    // While the box is up A takes no input, so pressing its button throws. B on thread 3 still
    // gets its Accepted event.
    EXPECT_FALSE(a.isActive());
    EXPECT_THROW(a.press("Ask"), VirtualUserError);
    user.window("B").press("Go");
    EXPECT_TRUE(eventsOf(log, "B").contains("B 1 1 3"));
    user.answer("Question", "OK");
    // Answering the box gives A back to the user.
    EXPECT_TRUE(a.isActive());
    user.answer("Main", "OK");
}

TEST(Events, ACalledWindowRunsOnItsCallersThreadAndAnswers)
{
    QStringList log;
    int response = 0;
    int calledOnThread = 0;
    // startThread runs the body on thread 2, which is why the called window reports that thread
    // too.
    VirtualUser user = VirtualUser::startThread([&] {
        LoggedWindow caller{window("Browse", {button(1, "Change")}), {}, &log};
        caller.onAccepted = [&] {
            // The called window's own loop nests inside the caller's handler.
            Window form = BuildWindow(window("Form", {button(1, "OK")}));
            OpenWindowObject(form);
            // The Form's loop takes events on the caller's thread until OK queues CloseWindow.
            // AcceptEvents then returns false and control goes back into the caller's handler.
            while (AcceptEvents()) {
                if (AcceptedControl() == 1) {
                    calledOnThread = CurrentThreadNumber();
                    response = 1;
                    QueueEvent(Event::CloseWindow);
                }
            }
            DisposeWindowObject(form);
            // This line is logged after the nested loop, so CurrentEvent must report the caller's
            // event again rather than the Form's last one.
            log << QStringLiteral("back in %1 with event %2").arg(CurrentThreadNumber()).arg(CurrentEvent());
        };
        caller();
    });
    user.window("Browse").press("Change");
    // While the Form's loop runs, Browse takes no input.
    EXPECT_FALSE(user.window("Browse").isActive());
    user.window("Form").press("OK");
    EXPECT_EQ(response, 1);
    EXPECT_EQ(calledOnThread, 2);
    EXPECT_TRUE(log.contains("back in 2 with event 1")); // the caller's Accepted is current again
    EXPECT_FALSE(user.hasWindow("Form"));
    EXPECT_TRUE(user.window("Browse").isActive());
}

WindowDefinition frameWindow()
{
    // Builds a menu item whose action string makes the frame close, copy or paste. The tests press
    // it by its text without the &.
    auto item = [](int number, const QString& text, const QString& action) {
        ControlDefinition c = control(number, ItemControl, text);
        c.action = action;
        return c;
    };
    // Menus and items carry negative numbers. This definition is built with BuildFrameWindow in
    // each test that uses it.
    return window("Frame",
                  {control(-1, MenuControl, "&File"), item(-5, "E&xit", "close"), control(-6, MenuControl, "&Edit"),
                   item(-8, "&Copy", "copy"), item(-9, "&Paste", "paste")},
                  WindowForm::Frame);
}

TEST(Events, ClosingTheFrameClosesEveryWindowOnItsOwnThreadFirst)
{
    QStringList log;
    VirtualUser user = VirtualUser::start([&] {
        Window frame = BuildFrameWindow(frameWindow());
        OpenWindowObject(frame);
        while (AcceptEvents()) {
            if (CurrentEvent() == Event::OpenWindow) {
                // The children start only once the frame's loop sees its OpenWindow event, so the
                // frame is open before they are.
                StartThread(LoggedWindow{window("Child", {}, WindowForm::MdiChild), {}, &log});
                StartThread(LoggedWindow{window("Backup", {}), {}, &log});
            }
        }
        log << "frame closed";
        DisposeWindowObject(frame);
    });
    ASSERT_TRUE(user.hasWindow("Child"));
    user.window("Frame").press("Exit");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    // Each started window logs 202 on its own thread: 2 for Child and 3 for Backup, which is not
    // an MDI child. Only then does the frame's loop end, so "frame closed" is the last line.
    EXPECT_TRUE(log.contains("Child 202 0 2"));
    EXPECT_TRUE(log.contains("Backup 202 0 3"));
    EXPECT_EQ(log.last(), "frame closed");
}

// An abnormal end while the frame is open ends every thread at once: nobody waits for the frame's
// children to close.
TEST(Events, AnAbortWithTheFrameOpenEndsTheProgramAtOnce)
{
    SetAbortUnwinds(true);
    QStringList log;
    VirtualUser user = VirtualUser::start([&] {
        Window frame = BuildFrameWindow(frameWindow());
        OpenWindowObject(frame);
        while (AcceptEvents()) {
            if (CurrentEvent() == Event::OpenWindow) {
                StartThread(LoggedWindow{window("Child", {}, WindowForm::MdiChild), {}, &log});
                // Thread 3 stops the program with a message, which comes up as the Stop box
                // answered below.
                StartThread([] { StopWithMessage("PUT passwrd Error: Access Denied"); });
            }
        }
        DisposeWindowObject(frame);
    });
    // Choosing Abort ends the whole program with the Aborted code, although Child's loop has not
    // ended.
    user.answer("Stop", "&Abort");
    EXPECT_EQ(user.exitCode(), ExitCode::Aborted);
}

// A window procedure whose handler closes its window at once (as a controller's Shutdown does).
void closingOnCloseDown(const QString& caption, QStringList& log, const std::function<void()>& onAccepted = {})
{
    // Opens an MDI child whose Change button, when onAccepted is set, opens a nested window of the
    // same kind.
    Window w = BuildWindow(window(caption, {button(1, "Change")}, WindowForm::MdiChild));
    OpenWindowObject(w);
    while (AcceptEvents()) {
        // CloseDown is answered by closing the window, after which AcceptEvents returns false and
        // the loop ends.
        if (CurrentEvent() == Event::CloseDown) {
            log << caption + " closes down";
            CloseWindowObject(w);
        } else if (CurrentEvent() == Event::Accepted && onAccepted) {
            onAccepted();
        }
    }
    log << caption + " loop ended";
    DisposeWindowObject(w);
}

TEST(Events, AClosedCalledWindowsLoopEndsWithoutTakingItsCallersEvents)
{
    QStringList log;
    VirtualUser user = VirtualUser::start([&] {
        Window frame = BuildFrameWindow(frameWindow());
        OpenWindowObject(frame);
        // Browse runs on thread 2, and its Change handler opens Form inside Browse's loop on that
        // same thread.
        StartThread([&] { closingOnCloseDown("Browse", log, [&] { closingOnCloseDown("Form", log); }); });
        while (AcceptEvents()) {
        }
        DisposeWindowObject(frame);
    });
    user.window("Browse").press("Change");
    ASSERT_TRUE(user.hasWindow("Form"));
    // Exit reaches the nested Form first, and its loop must end without taking the CloseDown meant
    // for Browse. Browse then closes down in its own turn, and the log shows both pairs in that
    // order.
    user.window("Frame").press("Exit");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(log, QStringList({"Form closes down", "Form loop ended", "Browse closes down", "Browse loop ended"}));
}

// The frame's Edit menu works on the focused control of the child the user worked in last, whatever
// thread owns it.
TEST(Events, TheFramesEditMenuReachesAChildOnAnotherThread)
{
    QStringList log;
    VirtualUser user = VirtualUser::start([&] {
        Window frame = BuildFrameWindow(frameWindow());
        OpenWindowObject(frame);
        // The Generator child and its two entries live on thread 2, while the frame and its Edit
        // menu are on thread 1.
        StartThread(LoggedWindow{
            window("Generator", {entry(1, "?PASSWORD", "@s20"), entry(2, "?COPY", "@s20")}, WindowForm::MdiChild),
            {},
            &log});
        while (AcceptEvents()) {
        }
        DisposeWindowObject(frame);
    });
    VirtualWindow generator = user.window("Generator");
    // Typing makes PASSWORD the focused control of the last child used, so Copy from the frame
    // puts its text on the clipboard.
    generator.type("PASSWORD", "x7#kP");
    user.window("Frame").press("Copy");
    EXPECT_EQ(GetClipboardContents(), "x7#kP");
    // Moving focus to COPY makes Paste write the clipboard text there.
    generator.focus("COPY");
    user.window("Frame").press("Paste");
    EXPECT_EQ(generator.text("COPY"), "x7#kP");
    user.window("Frame").press("Exit");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

TEST(Events, WindowStatesAndMouseInputArriveAsEvents)
{
    QStringList log;
    VirtualUser user = VirtualUser::startThread([&] {
        WindowDefinition definition = window("About", {control(1, RegionControl)});
        definition.font.name = "DejaVu Sans";
        definition.font.size = 10;
        Window w = BuildWindow(definition);
        OpenWindowObject(w);
        while (AcceptEvents()) {
            // Maximized and Iconized read back as an empty string when off and as 1 when on, as
            // the expected log shows.
            log << QStringLiteral("%1 %2 max=%3 min=%4 x=%5 y=%6")
                       .arg(CurrentEvent(), 0, 16)
                       .arg(EventControl())
                       .arg(GetProperty(0, Prop::Maximized))
                       .arg(GetProperty(0, Prop::Iconized))
                       .arg(EventMouseX())
                       .arg(EventMouseY());
        }
    });
    VirtualWindow about = user.window("About");
    // Drops the events logged while the window opened, so only those caused below are compared.
    log.clear();
    const double unitX = Window::withId(about.id()).model().unitX();
    const double unitY = Window::withId(about.id()).model().unitY();
    // The pointer is placed at 40 by 16 window units, converted to pixels, and EventMouseX and
    // EventMouseY give back 40 and 16.
    about.mouse(1, Event::MouseIn, qRound(40 * unitX), qRound(16 * unitY)); // pixels in, window units out
    // Maximize, iconize and restore each give one event with control 0 and a zero position. After
    // iconizing, the window still reports itself maximized, and restoring clears both properties.
    ASSERT_TRUE(UserInput::maximize(about.id()));
    ASSERT_TRUE(UserInput::iconize(about.id()));
    ASSERT_TRUE(UserInput::restore(about.id()));
    // The events are handled on thread 2, so the log is read only once the program is idle.
    user.waitIdle();
    EXPECT_EQ(log, QStringList({"b 1 max= min= x=40 y=16", "213 0 max=1 min= x=0 y=0", "214 0 max=1 min=1 x=0 y=0",
                                "215 0 max= min= x=0 y=0"}));
    about.close();
}

// A registered handler sees the event before the loop; an answer other than 0 consumes it.
TEST(Events, RegisteredHandlersSeeEventsFirst)
{
    QStringList log;
    int consume = 1;
    VirtualUser user = VirtualUser::startThread([&] {
        Window w = BuildWindow(window("Help", {entry(1, "?A", "@s5")}));
        OpenWindowObject(w);
        AddAlertKeys(Key::F12);
        // The address of owner identifies this registration, so unregistering with it removes just
        // this handler.
        const int owner = 0;
        RegisterEventHandler(
            Event::AlertKey,
            [&] {
                log << (CurrentKeyCode() == Key::F12 ? "handler" : "handler without the event's key");
                // consume is read each time the handler runs, so the test can change the answer
                // between key presses.
                return consume;
            },
            &owner);
        while (AcceptEvents()) {
            if (CurrentEvent() == Event::AlertKey) {
                log << "loop";
            }
            if (CurrentEvent() == Event::Accepted) {
                UnregisterEventHandler(Event::AlertKey, &owner);
            }
        }
    });
    VirtualWindow help = user.window("Help");
    // With consume at 1 the handler eats the AlertKey, and the loop never logs it.
    help.pressKey("F12");
    EXPECT_EQ(log, QStringList({"handler"}));
    consume = 0;
    // With 0 the handler still runs first, and then the loop gets the same event.
    help.pressKey("F12");
    EXPECT_EQ(log, QStringList({"handler", "handler", "loop"}));
    // Accepting the entry makes the loop unregister the handler. The next F12 reaches only the
    // loop, and the handler count stays at 2.
    help.press("A"); // the entry accepted: the handler goes
    help.pressKey("F12");
    EXPECT_EQ(log.last(), "loop");
    EXPECT_EQ(log.count("handler"), 2);
    help.close();
}

TEST(Events, ASecondCloseDownForAClosingWindowIsIgnored)
{
    QStringList log;
    VirtualUser user = VirtualUser::startThread([&] {
        Window w = BuildWindow(window("W", {}));
        OpenWindowObject(w);
        // Two CloseDowns are queued before the loop starts, and each one handled queues another.
        // The log holds the opening event and a single 202, so the extra CloseDowns never reach
        // the loop and the program still ends normally.
        QueueEvent(Event::CloseDown);
        QueueEvent(Event::CloseDown);
        while (AcceptEvents()) {
            log << QString::number(CurrentEvent(), 16);
            if (CurrentEvent() == Event::CloseDown) {
                QueueEvent(Event::CloseDown); // the session end posting once more
            }
        }
    });
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(log, QStringList({"210", "202"}));
}

TEST(Events, NotifyReachesTheTargetThreadWithSenderAndParameter)
{
    QString received;
    VirtualUser user = VirtualUser::start([&] {
        // StartThread returns the new thread's number, which is used below as the target of
        // NotifyThread.
        const int listener = StartThread([&] {
            Window w = BuildWindow(window("Listener", {}));
            OpenWindowObject(w);
            while (AcceptEvents()) {
                int code = 0, sender = 0;
                long long parameter = 0;
                // ReadNotification fills code, sender and parameter. Here the sender is 1, the
                // thread that called NotifyThread.
                if (ReadNotification(code, sender, parameter)) {
                    received = QStringLiteral("%1 from %2: %3").arg(code, 0, 16).arg(sender).arg(parameter);
                    QueueEvent(Event::CloseWindow);
                }
            }
        });
        // Sent before the listener has a window: it waits in the thread's queue until one opens.
        NotifyThread(0x205, listener, 77);
        // Thread 1 waits here, so the program keeps running until the listener has read the
        // notification and closed its window.
        WaitForThread(listener);
    });
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(received, "205 from 1: 77");
}

TEST(Events, TheTimerFiresByTheRuntimeClock)
{
    // With a manual clock, time passes only through advanceClock, so ticks can be counted exactly.
    RuntimeClock::setManual(true);
    int ticks = 0;
    VirtualUser user = VirtualUser::startThread([&] {
        WindowDefinition definition = window("Progress", {});
        // A timer of 10 fires once every 10 clock units, here at 10 and at 20.
        definition.timer = 10;
        Window w = BuildWindow(definition);
        OpenWindowObject(w);
        while (AcceptEvents()) {
            // The second tick closes the window, which ends the thread and with it the program.
            if (CurrentEvent() == Event::Timer && ++ticks == 2) {
                QueueEvent(Event::CloseWindow);
            }
        }
    });
    // Waiting for idle before the first check makes sure that opening the window gave no tick.
    user.waitIdle();
    EXPECT_EQ(ticks, 0);
    user.advanceClock(9);
    EXPECT_EQ(ticks, 0);
    user.advanceClock(1);
    EXPECT_EQ(ticks, 1);
    user.advanceClock(10);
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(ticks, 2);
}

// A timer's handler that tracks the pointer (a link's hover) must see where it is, not the corner.
TEST(Events, TimerEventsCarryTheLastPointerPositionOfTheirWindow)
{
    RuntimeClock::setManual(true);
    QStringList seen;
    VirtualUser user = VirtualUser::startThread([&] {
        WindowDefinition definition = window("About", {});
        definition.timer = 10;
        Window w = BuildWindow(definition);
        // With Pixels set to 1 before opening, the positions given to movePointer are expected
        // back unchanged.
        SetProperty(0, Prop::Pixels, 1);
        OpenWindowObject(w);
        while (AcceptEvents()) {
            if (CurrentEvent() == Event::Timer) {
                seen << QStringLiteral("%1,%2").arg(EventMouseX()).arg(EventMouseY());
            }
        }
    });
    VirtualWindow about = user.window("About");
    // The first tick comes before any pointer move and reports 0,0. Each later tick reports the
    // last position given.
    user.advanceClock(10);
    about.movePointer(30, 12);
    user.advanceClock(10);
    about.movePointer(31, 40);
    user.advanceClock(10);
    EXPECT_EQ(seen, QStringList({"0,0", "30,12", "31,40"}));
    // A window id that does not exist makes UserInput::pointer return false.
    EXPECT_FALSE(UserInput::pointer(about.id() + 1000, 1, 1)) << "no such window";
    about.close();
}

// The list's mouse properties tell a link's column under the pointer and the one clicked.
TEST(Events, MouseOverAListSetsItsRowColumnAndZone)
{
    QStringList log;
    VirtualUser user = VirtualUser::startThread([&] {
        ControlDefinition list = control(1, ListControl);
        list.format = "40L@s10@40L@s10@40L@s10@";
        Window w = BuildWindow(window("Links", {list, button(2, "OK")}));
        OpenWindowObject(w);
        while (AcceptEvents()) {
            log << QStringLiteral("%1 row=%2 column=%3 up=%4 zone=%5")
                       .arg(CurrentEvent(), 0, 16)
                       .arg(GetProperty(1, Prop::MouseDownRow))
                       .arg(GetProperty(1, Prop::MouseDownField))
                       .arg(GetProperty(1, Prop::MouseUpField))
                       .arg(GetProperty(1, Prop::MouseDownZone));
        }
    });
    VirtualWindow links = user.window("Links");
    log.clear();
    // Each call passes the row, column and zone the pointer is over. A down sets the row, field
    // and zone properties, and an up sets MouseUpField.
    links.mouse(1, Event::MouseDown, 50, 20, {2, 3, ListZone::Text});
    links.mouse(1, Event::MouseUp, 50, 20, {2, 3, ListZone::Text});
    // Event 0 only moves the pointer, so nothing is logged and the properties keep their values.
    links.mouse(1, 0, 10, 30, {3, 1, ListZone::Cell}); // only moved: no event
    // A down over the empty zone gives row 0, while MouseUpField keeps 3 from the earlier up. Text
    // reads back as zone 0 and Empty as 3.
    links.mouse(1, Event::MouseDown, 10, 90, {0, 1, ListZone::Empty});
    EXPECT_EQ(log, QStringList({"20 row=2 column=3 up= zone=0", "21 row=2 column=3 up=3 zone=0",
                                "20 row=0 column=1 up=3 zone=3"}));
    // Control 2 is a button, not a list, so list mouse input to it throws.
    EXPECT_THROW(links.mouse(2, Event::MouseUp, 0, 0, {1, 1, ListZone::Text}), VirtualUserError) << "no list";
    links.close();
}

// Keys: the alias table, alert keys, Enter pressing the default button, Esc closing.
TEST(Events, KeysBecomeTheEventsTheirWindowExpects)
{
    QStringList log;
    VirtualUser user = VirtualUser::startThread([&] {
        Window w = BuildWindow(window("Keys", {entry(1, "?LOC:NAME", "@s20"), button(2, "OK", true)}));
        OpenWindowObject(w);
        // F1 is made to act as F12, and F12 is an alert key, so pressing F1 gives an AlertKey
        // event carrying F12's code.
        AliasKey(Key::F1, Key::F12);
        AddAlertKeys(Key::F12);
        // Focus starts in the entry, so the keys below act on it.
        SelectControl(1);
        while (AcceptEvents()) {
            log << QStringLiteral("%1 %2 %3")
                       .arg(CurrentEvent(), 0, 16)
                       .arg(EventControl())
                       .arg(CurrentKeyCode(), 0, 16);
        }
    });
    VirtualWindow keys = user.window("Keys");
    log.clear();
    keys.pressKey("F1");
    EXPECT_EQ(log, QStringList({"f 1 7b"})); // AlertKey in the focused entry, as F12
    log.clear();
    // Enter first accepts the focused entry and then presses OK, the default button. Both events
    // carry the Enter key code d.
    keys.pressKey("Enter");
    EXPECT_EQ(log, QStringList({"1 1 d", "1 2 d"})); // the entry is accepted, then the default button
    log.clear();
    // Esc gives one event for the window, after which the loop ends and the thread exits normally.
    keys.pressKey("Esc");
    EXPECT_EQ(log, QStringList({"211 0 1b"}));
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

TEST(Events, FocusGoesToTheNextControlThatCanTakeIt)
{
    struct Case
    {
        int asked;
        int expected;
    };
    // A control that cannot take focus passes it to the next one that can. Past the last control,
    // the search starts again at the first.
    const Case cases[] = {
        {1, 3}, // a prompt
        {2, 3}, // a string
        {3, 3}, // an entry
        {4, 6}, // a disabled entry
        {5, 6}, // a missing control
        {7, 3}, // the last one cannot: round to the first that can
    };
    for (const Case& c : cases) {
        int focused = -1;
        int selected = -1;
        // Each case runs a fresh program, so focus starts from scratch.
        VirtualUser user = VirtualUser::startThread([&] {
            ControlDefinition disabled = entry(4, "?B", "@s5");
            disabled.disabled = true;
            Window w = BuildWindow(
                window("Focus", {control(1, PromptControl, "Name"), control(2, StringControl, "x"),
                                 entry(3, "?A", "@s5"), disabled, entry(6, "?C", "@s5"), control(7, ProgressControl)}));
            OpenWindowObject(w);
            // Called before the loop. The Selected event then reports where focus actually went.
            SelectControl(c.asked);
            while (AcceptEvents()) {
                if (CurrentEvent() == Event::Selected) {
                    selected = SelectedControl();
                    focused = FocusedControl();
                    QueueEvent(Event::CloseWindow);
                }
            }
        });
        EXPECT_EQ(user.exitCode(), ExitCode::Normal);
        EXPECT_EQ(focused, c.expected) << "asked " << c.asked;
        EXPECT_EQ(selected, c.expected) << "asked " << c.asked;
    }
}

TEST(Events, TheAcceptAllPassReadsEveryEntryThenCompletes)
{
    struct Loc
    {
        FixedText<10> NAME;
        LONG DAY = 0;
    } LOC;
    QStringList log;
    VirtualUser user = VirtualUser::startThread([&] {
        Window w = BuildWindow(
            window("Form", {entry(1, "?LOC:NAME", "@s10"), entry(2, "?LOC:DAY", "@D2"), button(3, "OK", true)}));
        // Bind ties each entry to its field, so an accepted entry writes the typed value into LOC.
        Bind(1, LOC.NAME);
        Bind(2, LOC.DAY);
        OpenWindowObject(w);
        while (AcceptEvents()) {
            switch (CurrentEvent()) {
            case Event::Accepted:
                if (AcceptedControl() == 3) {
                    // Pressing OK starts a pass that accepts each entry in turn with AcceptAll
                    // set. The pass ends with a Completed event once every entry has passed.
                    AcceptAllControls();
                } else {
                    log << QStringLiteral("accepted %1 all=%2")
                               .arg(AcceptedControl())
                               .arg(GetProperty(0, Prop::AcceptAll));
                }
                break;
            case Event::Rejected:
                log << QStringLiteral("rejected %1").arg(EventControl());
                break;
            case Event::Completed:
                log << QStringLiteral("completed all=%1").arg(GetProperty(0, Prop::AcceptAll));
                break;
            default:
                break;
            }
        }
    });
    VirtualWindow form = user.window("Form");
    form.type("LOC:NAME", "Acme");
    // 13/45/2024 is not a valid date, so the date entry refuses it.
    form.type("LOC:DAY", "13/45/2024");
    log.clear();
    form.press("OK");
    // Leaving the bad date for the button already refuses it once; the pass stops at it again.
    EXPECT_EQ(log, QStringList({"rejected 2", "accepted 1 all=1", "rejected 2"}));
    // Focus is left on the entry that failed.
    EXPECT_EQ(form.focused(), 2);
    // With a valid date, leaving the entry accepts it outside the pass, so AcceptAll is empty on
    // the first line. The pass then accepts both entries, and AcceptAll is cleared again by the
    // time Completed arrives.
    form.type("LOC:DAY", "1/2/2024");
    log.clear();
    form.press("OK");
    EXPECT_EQ(log, QStringList({"accepted 2 all=", "accepted 1 all=1", "accepted 2 all=1", "completed all="}));
    // The bound field holds the typed name.
    EXPECT_EQ(LOC.NAME, "Acme");
    form.close();
}

} // namespace
