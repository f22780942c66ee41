// The window procedure frame, through a test-only procedure built on it.

#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/windowprocedure.h"
#include "data/dictionary.h"
#include "data/glyphoraglobals.h"
#include "frametesting.h"
#include "platform/framework/requestcodes.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowdefinitions.h"

#include <QStringList>

namespace {

// The probe's frame values: a plain window over the Password table, with a resizer and a position
// kept in the profile under the procedure name FrameProbe.
const FrameValues probeValues = [] {
    FrameValues values;
    values.procedure = QStringLiteral("FrameProbe");
    values.builtAs = BuiltAs::Plain;
    values.tables = {FrameTable::Password};
    values.hasResizer = true;
    values.resizerStrategy = 2;
    values.keepsPosition = true;
    values.windowTopic = QStringLiteral("probe");
    return values;
}();

// A resizable 200 by 100 window with entry 1 and the buttons OK (2) and Cancel (3), each 20 units
// lower than the one before, at y 30, 50 and 70.
WindowDefinition probeDefinition()
{
    WindowDefinition d;
    d.name = QStringLiteral("FrameProbe");
    d.caption = QStringLiteral("Frame Probe");
    d.resizable = true;
    d.width = 200;
    d.height = 100;
    for (const auto& [number, type, text] :
         {std::tuple{1, int(EntryControl), ""}, std::tuple{2, int(ButtonControl), "OK"},
          std::tuple{3, int(ButtonControl), "Cancel"}}) {
        ControlDefinition c;
        c.number = number;
        c.type = type;
        c.text = QString::fromLatin1(text);
        c.x = 10;
        c.y = 10 + 20 * number;
        c.width = 60;
        c.height = 12;
        d.controls.push_back(c);
    }
    return d;
}

// What the probe saw, step by step, and what was left when it returned.
struct Seen
{
    QStringList steps;
    // -1 means setUpBeforeOpening never ran; otherwise this is REQUEST as the frame handed it
    // over.
    int request = -1;
    int thread = 0;
    // ThreadResponse as it was read after RunWindowProcedure returned.
    int response = -1;
    // The Password table's open count after return; 0 means the frame closed what it opened.
    int opensAfter = -1;
    QString procedureAfter;
    QString position; // "x y w h" once everything was set up
};

// Written by the probe on whichever thread runs it and read by the tests afterwards; SetUp resets
// both of these globals.
Seen seen;
// When set, setUpBeforeOpening answers ErrorLevel::Notify in place of the base result, so the
// frame stops before opening the window.
bool refuseInit = false;

class ProbeController : public FrameController
{
public:
    ProbeController(Window window, const FrameValues& values) : FrameController(std::move(window), values) {}

protected:
    // Records the request and the thread's name, request and response, binds OK and Cancel to
    // their responses, then lets the base class do its own set-up, which opens the tables.
    int setUpBeforeOpening() override
    {
        seen.request = REQUEST;
        note(QStringLiteral("before opening: name %1, thread request %2, response %3")
                 .arg(ThreadErrorStatus.procedure())
                 .arg(ThreadRequest)
                 .arg(ThreadResponse));
        AddButtonAction(2, Response::Completed);
        AddButtonAction(3, Response::Cancelled);
        // The base set-up runs even when init is refused; the refused test then finds the table
        // closed again.
        const int result = FrameController::setUpBeforeOpening();
        note(QStringLiteral("tables: opens %1, files opened %2").arg(RelatePassword->Me->openCount()).arg(FILESOPENED));
        return refuseInit ? ErrorLevel::Notify : result;
    }
    void setUpAfterOpening() override { note(QStringLiteral("after opening: status %1").arg(WindowStatus(window()))); }
    void setUpAfterFont() override { note(QStringLiteral("after font")); }
    void setUpAfterStyle() override { note(QStringLiteral("after style")); }
    // The last set-up step: any kept position and size have been applied by now, so the window's
    // x, y, width and height are captured here.
    void setUpAfterHelp() override
    {
        note(QStringLiteral("after help: %1").arg(ProcedureHelp ? "bound" : "none"));
        seen.position = QStringList{GetProperty(0, Prop::Xpos), GetProperty(0, Prop::Ypos), GetProperty(0, Prop::Width),
                                    GetProperty(0, Prop::Height)}
                            .join(u' ');
    }

private:
    void note(const QString& step) { seen.steps << step; }
};

// Runs the frame to completion on the current thread, then records the thread number, the
// response, the table's open count and the procedure name left in the error status.
void FrameProbe()
{
    RunWindowProcedure<ProbeController>(probeDefinition(), probeValues);
    seen.thread = CurrentThreadNumber();
    seen.response = ThreadResponse;
    seen.opensAfter = RelatePassword->Me->openCount();
    seen.procedureAfter = ThreadErrorStatus.procedure();
}

class ProcedureFrameTest : public FrameProgramTest
{
protected:
    void SetUp() override
    {
        FrameProgramTest::SetUp();
        seen = Seen();
        refuseInit = false;
    }
    // The probe called on the first thread with a request.
    VirtualUser callProbe(int request)
    {
        // The lambda runs on the program's first thread, so setting ThreadRequest first makes the
        // probe a called window with that request.
        return start([request] {
            ThreadRequest = BYTE(request);
            FrameProbe();
        });
    }
};

TEST_F(ProcedureFrameTest, InitRunsItsStepsInOrderAndShutdownUndoesThem)
{
    VirtualUser user = callProbe(Request::Change);
    user.window("Frame Probe").press("OK");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);

    // Before opening, the name already reads FrameProbe while ThreadRequest and ThreadResponse
    // read 0, because the request was moved into REQUEST. The table is opened once, then the
    // after-opening, font, style and help steps follow in that order.
    EXPECT_EQ(seen.steps, QStringList({"before opening: name FrameProbe, thread request 0, response 0",
                                       "tables: opens 1, files opened 1", "after opening: status 2", "after font",
                                       "after style", "after help: bound"}));
    EXPECT_EQ(seen.request, Request::Change) << "the request is taken over, then consumed";
    EXPECT_EQ(seen.opensAfter, 0);
    EXPECT_EQ(seen.procedureAfter, "");
    EXPECT_NE(ini("FrameProbe", "XPos"), "(missing)") << "an opened window saves its position";
}

TEST_F(ProcedureFrameTest, ACalledWindowRunsOnItsCallersThreadAndAnswersInThreadResponse)
{
    struct Case
    {
        const char* action;
        int response;
    };
    // The close box answers Cancelled just as the Cancel button does; OK answers Completed.
    for (const Case c : {Case{"OK", Response::Completed}, Case{"Cancel", Response::Cancelled},
                         Case{"close box", Response::Cancelled}}) {
        seen = Seen();
        VirtualUser user = callProbe(Request::None);
        VirtualWindow probe = user.window("Frame Probe");
        if (QLatin1String(c.action) == QLatin1String("close box")) {
            probe.close();
        } else {
            probe.press(c.action);
        }
        ASSERT_EQ(user.exitCode(), ExitCode::Normal) << c.action;
        // 1 is the first thread, the one that called the probe.
        EXPECT_EQ(seen.thread, 1) << c.action;
        EXPECT_EQ(seen.response, c.response) << c.action;
    }
}

TEST_F(ProcedureFrameTest, AStartedWindowRunsOnAThreadOfItsOwn)
{
    VirtualUser user = start([] {
        // StartThread runs the probe on a new thread, while the first thread waits in a message
        // box because the program ends with it.
        StartThread(FrameProbe, 25000);
        ShowMessage("running", "Main"); // the program ends with its first thread
    });
    user.window("Frame Probe").press("OK");
    user.answer("Main", "OK");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_GT(seen.thread, 1);
    // A started thread has no request, so REQUEST holds None.
    EXPECT_EQ(seen.request, Request::None) << "a new thread has no request";
    EXPECT_EQ(seen.response, Response::Completed);
}

TEST_F(ProcedureFrameTest, InitAnsweringFiveSkipsTheLoopAndLeavesNothingOpenOrSaved)
{
    refuseInit = true;
    // With init refused no window opens, so the program ends without any user action.
    VirtualUser user = callProbe(Request::Insert);
    ASSERT_EQ(user.exitCode(), ExitCode::Normal) << "no window waited for the user";
    // Only the two notes made in setUpBeforeOpening are recorded; none of the later set-up steps
    // ran.
    EXPECT_EQ(seen.steps.size(), 2) << seen.steps.join(", ").toStdString();
    EXPECT_EQ(seen.opensAfter, 0);
    EXPECT_EQ(seen.procedureAfter, "");
    EXPECT_EQ(seen.response, Response::Cancelled);
    EXPECT_EQ(ini("FrameProbe", "XPos"), "(missing)") << "a window that never opened keeps no position";
}

TEST_F(ProcedureFrameTest, AKeptPositionAndSizeComeBack)
{
    writeIni("FrameProbe", "XPos", "33");
    writeIni("FrameProbe", "YPos", "44");
    writeIni("FrameProbe", "Width", "300");
    writeIni("FrameProbe", "Height", "150");
    VirtualUser user = callProbe(Request::None);
    user.window("Frame Probe").press("Cancel");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
    // Kept values that make sense come back unchanged.
    EXPECT_EQ(seen.position, "33 44 300 150");
}

TEST_F(ProcedureFrameTest, AKeptPlaceOrSizeThatMeansNothingIsBounded)
{
    VirtualUser designed = callProbe(Request::None);
    designed.window("Frame Probe").press("Cancel");
    // Drops x and y and keeps the designed width and height, taken from a run with no kept values,
    // for the cases below whose kept size is rejected.
    const QStringList designedSize = seen.position.split(u' ').mid(2);
    struct Case
    {
        const char* x;
        const char* y;
        const char* width;
        const char* height;
        QString shown;
    };
    // x beyond range becomes 32767 and y goes no lower than -32767; where width and height are
    // both out of range the designed size is shown; an unreadable y reads as 0.
    for (const Case& c :
         {Case{"2147483647", "-2147483648", "2147483647", "-5", "32767 -32767 " + designedSize.join(u' ')},
          Case{"99999999", "-3", "0", "40000", "32767 -3 " + designedSize.join(u' ')},
          Case{"12", "junk", "300", "150", "12 0 300 150"}}) {
        SCOPED_TRACE(c.shown.toStdString());
        writeIni("FrameProbe", "XPos", c.x);
        writeIni("FrameProbe", "YPos", c.y);
        writeIni("FrameProbe", "Width", c.width);
        writeIni("FrameProbe", "Height", c.height);
        VirtualUser user = callProbe(Request::None);
        user.window("Frame Probe").press("Cancel");
        ASSERT_EQ(user.exitCode(), ExitCode::Normal);
        EXPECT_EQ(seen.position, c.shown);
    }
}

TEST_F(ProcedureFrameTest, ADefaultFontThatMeansNothingIsBounded)
{
    struct Case
    {
        const char* size;
        const char* colour;
        const char* style;
        const char* charset;
        const char* read; // size colour style charset as the globals hold them
    };
    // Size is held to 6..72 (5000 gives 72, 2 gives 6) and 0 or less becomes -1; colours outside
    // -1..16777215 become -1, charsets outside 0..255 become 0, and some styles, such as 5097,
    // become -1 while 28672 stays.
    for (const Case& c :
         {Case{"5000", "-7", "99999", "256", "72 -1 -1 0"}, Case{"2147483647", "16777216", "-2", "-1", "72 -1 -1 0"},
          Case{"0", "255", "700", "2", "-1 255 700 2"}, Case{"-1", "-1", "28672", "255", "-1 -1 28672 255"},
          Case{"-40", "0", "400", "0", "-1 0 400 0"}, Case{"2", "0", "400", "0", "6 0 400 0"},
          Case{"16", "0", "400", "0", "16 0 400 0"}, Case{"72", "0", "400", "0", "72 0 400 0"},
          Case{"11", "16777215", "5097", "0", "11 16777215 -1 0"}}) {
        SCOPED_TRACE(c.read);
        writeIni("Glyphora", "FontSize", c.size);
        writeIni("Glyphora", "FontColor", c.colour);
        writeIni("Glyphora", "FontStyle", c.style);
        writeIni("Glyphora", "FontCharset", c.charset);
        QString read;
        // FrameProbe runs first, so the globals are read after the frame has loaded the default
        // font for this run.
        VirtualUser user = start([&] {
            FrameProbe();
            read = QStringLiteral("%1 %2 %3 %4")
                       .arg(GLYPHORA.FONTSIZE)
                       .arg(GLYPHORA.FONTCOLOR)
                       .arg(GLYPHORA.FONTSTYLE)
                       .arg(GLYPHORA.FONTCHARSET);
        });
        user.window("Frame Probe").press("OK");
        ASSERT_EQ(user.exitCode(), ExitCode::Normal);
        EXPECT_EQ(read, c.read);
    }
}

TEST_F(ProcedureFrameTest, OnlyTheFirstWindowOfARunReadsTheDefaultFont)
{
    writeIni("Glyphora", "FontName", "Tahoma");
    writeIni("Glyphora", "FontSize", "12");
    QStringList fonts;
    // Both windows run on the first thread and the profile's font name changes between them, yet
    // the second window still shows the first name, because only the first window of a run reads
    // the default font.
    VirtualUser user = start([&] {
        FrameProbe();
        fonts << QStringLiteral("%1 %2 %3").arg(GLYPHORA.FONTNAME.clipped()).arg(GLYPHORA.FONTSIZE).arg(GLYPHORA.FLAGS);
        WriteIniString("Glyphora", "FontName", "Arial", ".\\password.INI");
        FrameProbe();
        fonts << QStringLiteral("%1 %2").arg(GLYPHORA.FONTNAME.clipped()).arg(GLYPHORA.FONTSIZE);
    });
    user.window("Frame Probe").press("OK");
    user.window("Frame Probe").press("OK");
    ASSERT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(fonts, QStringList({"Tahoma 12 7", "Tahoma 12"}));
}

TEST(FrameValues, EveryWindowProcedureHasItsDefinition)
{
    // Each procedure in frames::all() other than the reports must have a window definition that
    // WindowDefinitionNamed finds without throwing.
    for (const FrameValues* values : frames::all()) {
        if (values->builtAs == BuiltAs::Report) {
            continue; // the reports share the progress window
        }
        EXPECT_NO_THROW(WindowDefinitionNamed(values->procedure)) << values->procedure.toStdString();
    }
}

} // namespace
