// The window controller: Run's sequence, how events reach its operations, button actions, the
// toolbar dispatcher and the resizer.

#include "platform/framework/errorreporter.h"
#include "platform/framework/requestcodes.h"
#include "platform/framework/toolbardispatcher.h"
#include "platform/framework/windowcontroller.h"
#include "platform/framework/windowresizer.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "runtime/runtimetesting.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

using namespace runtimetesting;

namespace {

// Logs which operation each event reached, as "operation control".
class LoggingController : public WindowController
{
public:
    LoggingController(Window window, QStringList& log) : WindowController(std::move(window)), m_log(log) {}

    // A value other than 0 is returned straight from Init without opening the window; the tests
    // then expect Run to skip the event loop.
    int initAnswer = 0;
    int fatalOn = 0; // the accepted control whose handler answers 3

    int Init() override
    {
        const int result = WindowController::Init();
        if (initAnswer != 0) {
            return initAnswer;
        }
        OpenWindow(window());
        return result;
    }
    int HandleAccepted() override
    {
        const int result = WindowController::HandleAccepted();
        m_log << QStringLiteral("accepted %1").arg(AcceptedControl());
        // Logs after the base handler has run, so the button actions and toolbar have already
        // acted by the time the line is logged.
        return AcceptedControl() == fatalOn ? ErrorLevel::Fatal : result;
    }
    int HandleSelected() override { return note("selected", WindowController::HandleSelected()); }
    int HandleFieldEvent() override { return note("field", WindowController::HandleFieldEvent()); }
    int HandleNewSelection() override { return note("newselection", WindowController::HandleNewSelection()); }
    int HandleNotify(int code, int thread, long long parameter) override
    {
        m_log << QStringLiteral("notify %1 %2").arg(code).arg(parameter);
        return WindowController::HandleNotify(code, thread, parameter);
    }
    int HandleCloseRequest() override { return note("close", WindowController::HandleCloseRequest()); }
    void OnOpened() override { m_log << QStringLiteral("opened"); }

private:
    // Passes the base handler's answer through unchanged, so logging never alters how the
    // controller proceeds.
    int note(const char* what, int result)
    {
        m_log << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(EventControl());
        return result;
    }
    QStringList& m_log;
};

WindowDefinition probeWindow()
{
    // The tests press these by caption, and the log shows them by number: entry 1, Go 2, OK 3,
    // Stop 4, Cancel 5.
    return window(
        "Probe", {entry(1, "?NAME", "@s20"), button(2, "Go"), button(3, "OK"), button(4, "Stop"), button(5, "Cancel")});
}

struct RunResult
{
    QStringList log;
    // Each field stays -1 until the run's thread sets it, so a run that never got that far fails
    // its check.
    int answer = -1;
    int secondShutdown = -1;
    int status = -1;
};

// Runs a controller on a started thread; setUp adjusts it first.
VirtualUser runProbe(RunResult& result, std::function<void(LoggingController&)> setUp = {})
{
    // result is captured by reference, so the caller must keep it alive until the user has
    // finished, which the tests check through exitCode.
    return VirtualUser::startThread([&result, setUp] {
        Window window = BuildWindow(probeWindow());
        LoggingController controller(window, result.log);
        // Puts the focus on the entry when the window opens, which the first test checks.
        controller.FIRSTFIELD = 1;
        if (setUp) {
            setUp(controller);
        }
        result.answer = controller.Run();
        result.status = WindowStatus(window);
        // A second Shutdown, after Run has already shut the controller down, answers
        // ErrorLevel::Notify in the first test.
        result.secondShutdown = controller.Shutdown();
        DisposeWindowObject(window);
    });
}

TEST(WindowController, OpeningSelectsTheFirstFieldAndEveryControlEventAlsoReachesTheFieldHandler)
{
    RunResult result;
    VirtualUser user = runProbe(result);
    VirtualWindow probe = user.window("Probe");
    EXPECT_EQ(probe.focused(), 1);
    probe.press("Go");
    probe.close();
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);

    // Pressing Go takes the focus from the entry, which is accepted on the way.
    EXPECT_EQ(result.log, QStringList({"opened", "selected 1", "field 1", "accepted 1", "field 1", "selected 2",
                                       "field 2", "accepted 2", "field 2", "close 0"}));
    EXPECT_EQ(result.answer, Response::Cancelled) << "a window closed without a response answers cancelled";
    EXPECT_EQ(result.status, 4) << "Shutdown closes the window";
    EXPECT_EQ(result.secondShutdown, ErrorLevel::Notify);
}

TEST(WindowController, AButtonActionClosesWithItsResponse)
{
    struct Case
    {
        const char* button;
        int response;
    };
    for (const Case c : {Case{"OK", Response::Completed}, Case{"Cancel", Response::Cancelled}}) {
        RunResult result;
        VirtualUser user = runProbe(result, [](LoggingController& controller) {
            // Only the buttons given actions here close the window; both cases check that Run then
            // answers the action's response.
            controller.AddButtonAction(3, Response::Completed);
            controller.AddButtonAction(5, Response::Cancelled);
        });
        user.window("Probe").press(c.button);
        ASSERT_EQ(user.exitCode(), ExitCode::Normal) << c.button;
        EXPECT_EQ(result.answer, c.response) << c.button;
    }
}

TEST(WindowController, AnOperationAnsweringFatalEndsTheLoopAndANonZeroInitSkipsIt)
{
    RunResult fatal;
    // Control 4 is Stop, so pressing it makes HandleAccepted answer ErrorLevel::Fatal.
    VirtualUser user = runProbe(fatal, [](LoggingController& controller) { controller.fatalOn = 4; });
    user.window("Probe").press("Stop");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(fatal.log.last(), "accepted 4");
    EXPECT_EQ(fatal.status, 4);

    RunResult refused;
    VirtualUser second = runProbe(refused, [](LoggingController& controller) {
        controller.initAnswer = ErrorLevel::Notify;
        // Set before Run, yet the answer is still Response::Cancelled.
        controller.RESPONSE = Response::Completed;
    });
    ASSERT_EQ(second.exitCode(), ExitCode::Normal);
    EXPECT_TRUE(refused.log.isEmpty());
    EXPECT_EQ(refused.status, 1) << "the window was never opened";
    EXPECT_EQ(refused.answer, Response::Cancelled) << "Init resets the response before it answers";
}

TEST(WindowController, ANotificationReachesTheNotifyHandler)
{
    RunResult result;
    int probeThread = 0;
    // Unlike startThread, this lambda is the program's first thread; the controller runs on a
    // second thread started from it.
    VirtualUser user = VirtualUser::start([&] {
        probeThread = StartThread([&] {
            Window window = BuildWindow(probeWindow());
            LoggingController controller(window, result.log);
            result.answer = controller.Run();
            DisposeWindowObject(window);
        });
        // Lets the new thread start before the notification is sent to it.
        YieldToOthers();
        NotifyThread(7, probeThread, 42);
        ShowMessage("running", "Main"); // the program ends with its first thread
    });
    user.window("Probe").close();
    user.answer("Main", "OK");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_TRUE(result.log.contains("notify 7 42")) << result.log.join(", ").toStdString();
}

TEST(WindowController, TheToolbarDispatcherServesItsItemsBeforeTheController)
{
    RunResult result;
    int served = 0;
    VirtualUser user = VirtualUser::startThread([&] {
        WindowDefinition definition = probeWindow();
        // Two item controls go in front of the probe's controls; only -40 gets a target, so -41
        // goes on to the controller's HandleAccepted.
        ControlDefinition item = control(-40, ItemControl, "Run");
        definition.controls.insert(definition.controls.begin(), item);
        ControlDefinition other = control(-41, ItemControl, "Other");
        definition.controls.insert(definition.controls.begin(), other);
        Window window = BuildWindow(definition);
        LoggingController controller(window, result.log);
        ToolbarDispatcher toolbar;
        toolbar.AddTarget(-40, [&] {
            ++served;
            return 1;
        });
        controller.AddToolbar(&toolbar);
        controller.Run();
        DisposeWindowObject(window);
    });
    VirtualWindow probe = user.window("Probe");
    probe.press("Run");
    probe.press("Other");
    probe.close();
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(served, 1);
    EXPECT_FALSE(result.log.contains("accepted -40"));
    EXPECT_TRUE(result.log.contains("accepted -41"));
}

// A resizable window (200 x 100) with an entry at (10, 10, 50, 10) and a list at (10, 30, 100, 50).
struct ResizeProbe
{
    int windowId = 0;
    int width = 0, height = 0;
    QList<int> entryBox, listBox; // x, y, width, height in window units

    // A designed box laid out at the window's size.
    QList<int> scaled(QList<int> box, bool keepHeight) const
    {
        // Rounds value * now / design; at a width of 400, an x of 10 becomes 20 and a width of 50
        // becomes 100.
        const auto scale = [](int value, int now, int design) {
            return int(std::lround(double(value) * now / design));
        };
        return {scale(box[0], width, 200), scale(box[1], height, 100), scale(box[2], width, 200),
                keepHeight ? box[3] : scale(box[3], height, 100)};
    }
};

// Reads a control's x, y, width and height from the window model, in the order scaled expects.
QList<int> box(const WindowModel& model, int control)
{
    QList<int> values;
    for (int property : {Prop::Xpos, Prop::Ypos, Prop::Width, Prop::Height}) {
        values << model.property(control, property).toInt();
    }
    return values;
}

// Resizes the window to the percentages of its designed size and measures the layout. asItOpens: the
// desktop sizes the window while the program still sets it up, before the resizer reads its layout.
ResizeProbe resizeAndMeasure(int strategy, int minimumSize, int widthPercent, int heightPercent, bool asItOpens = false)
{
    ResizeProbe probe;
    QStringList log;
    VirtualUser user = VirtualUser::startThread([&] {
        WindowDefinition definition = window("Sized", {entry(1, "?NAME", "@s20"), control(2, ListControl)});
        definition.resizable = true;
        const auto place = [&](std::size_t index, int x, int y, int width, int height) {
            ControlDefinition& c = definition.controls[index];
            c.x = x;
            c.y = y;
            c.width = width;
            c.height = height;
        };
        place(0, 10, 10, 50, 10);
        place(1, 10, 30, 100, 50);
        Window window = BuildWindow(definition);
        probe.windowId = window.id();
        LoggingController controller(window, log);
        WindowResizer resizer;
        // Init opens the window before the resizer is set up, which leaves room for the desktop's
        // resize in between when asItOpens is set.
        controller.Init();
        if (asItOpens) {
            // The designed 200 x 100 is multiplied by the model's unitX and unitY before the
            // percentage is applied.
            EXPECT_TRUE(UserInput::resize(window.id(), int(200 * window.model().unitX()) * widthPercent / 100,
                                          int(100 * window.model().unitY()) * heightPercent / 100));
        }
        resizer.Init(strategy, minimumSize);
        resizer.SetStrategies();
        controller.SetResizer(&resizer);
        // Returns when the test closes the window; the boxes are measured after that, before
        // Shutdown.
        controller.RunEventLoop();
        probe.entryBox = box(window.model(), 1);
        probe.listBox = box(window.model(), 2);
        probe.width = window.model().property(0, Prop::Width).toInt();
        probe.height = window.model().property(0, Prop::Height).toInt();
        controller.Shutdown();
        DisposeWindowObject(window);
    });
    // Called before probe.windowId is read, the id the thread stores as it builds the window.
    user.window("Sized");
    Window window = Window::withId(probe.windowId);
    const int width = int(200 * window.model().unitX());
    const int height = int(100 * window.model().unitY());
    if (!asItOpens) {
        EXPECT_TRUE(UserInput::resize(probe.windowId, width * widthPercent / 100, height * heightPercent / 100));
    }
    user.waitIdle();
    user.window("Sized").close();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    return probe;
}

TEST(WindowResizer, KeepsTheLayoutAtTheWindowsSize)
{
    const QList<int> entryDesign{10, 10, 50, 10};
    const QList<int> listDesign{10, 30, 100, 50};

    // Doubling both sides gives 400 x 200, and under ScaleAll every box scales with it, heights
    // included.
    const ResizeProbe scaleAll = resizeAndMeasure(WindowResizer::ScaleAll, 0, 200, 200);
    EXPECT_NEAR(scaleAll.width, 400, 1);
    EXPECT_NEAR(scaleAll.height, 200, 1);
    EXPECT_EQ(scaleAll.entryBox, scaleAll.scaled(entryDesign, false));
    EXPECT_EQ(scaleAll.listBox, scaleAll.scaled(listDesign, false));

    const ResizeProbe lines = resizeAndMeasure(WindowResizer::KeepLineHeights, 0, 200, 200);
    EXPECT_EQ(lines.entryBox, lines.scaled(entryDesign, true)) << "an entry keeps its height";
    EXPECT_EQ(lines.listBox, lines.scaled(listDesign, false)) << "a list grows";

    // At 60 % the window is 120 wide; the list still scales, and the entry keeps its height.
    const ResizeProbe smaller = resizeAndMeasure(WindowResizer::KeepLineHeights, 0, 60, 60);
    EXPECT_NEAR(smaller.width, 120, 1) << "without the minimum-size flag a window shrinks";
    EXPECT_EQ(smaller.listBox, smaller.scaled(listDesign, false));

    // ... down to where the entry, keeping its height, still ends a unit above the list: 11 / 20 of it.
    const ResizeProbe least = resizeAndMeasure(WindowResizer::KeepLineHeights, 0, 30, 30);
    // Asked for 30 %, the window stops at 110 x 55; by scaled's rounding at 55 %, the entry's y of
    // 10 becomes 6 and keeps height 10, ending at 16, while the list's y of 30 becomes 17.
    EXPECT_EQ(least.width, 110);
    EXPECT_EQ(least.height, 55);
    EXPECT_LT(least.entryBox[1] + least.entryBox[3], least.listBox[1]) << "the entry stays above the list";
}

// The desktop may size a window (to fit the frame, say) before the program has read its layout: the
// layout still follows the size the window has, not the one it opened with.
TEST(WindowResizer, ASizeTheDesktopGaveAsTheWindowOpenedIsLaidOutToo)
{
    // One size smaller and one larger than the design: 60 % gives a width of 120, 150 % a width of
    // 300.
    for (const int percent : {60, 150}) {
        const ResizeProbe probe = resizeAndMeasure(WindowResizer::ScaleAll, 0, percent, percent, true);
        EXPECT_NEAR(probe.width, 2 * percent, 1);
        EXPECT_EQ(probe.listBox, probe.scaled({10, 30, 100, 50}, false)) << "at " << percent << " %";
    }
}

TEST(WindowResizer, TheMinimumSizeFlagKeepsTheDesignedSize)
{
    // With the minimum-size flag set, half the width is refused and the designed 200 comes back,
    // while the 150 % height is kept.
    const ResizeProbe probe = resizeAndMeasure(WindowResizer::KeepLineHeights, 1, 50, 150);
    EXPECT_EQ(probe.width, 200) << "too narrow: the designed width comes back";
    EXPECT_NEAR(probe.height, 150, 1) << "the greater height stays";
    EXPECT_EQ(probe.listBox, probe.scaled({10, 30, 100, 50}, false));
}

} // namespace
