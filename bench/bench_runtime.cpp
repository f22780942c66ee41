// The runtime's costs: an event from post to handling, user input crossing threads, and property access.

#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowoperations.h"

#include <QGuiApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

// Twenty controls numbered 1 to 20, odd ones entries and even ones buttons, so control 2 is a
// button and control 7 an entry.
WindowDefinition benchWindow()
{
    WindowDefinition definition;
    definition.name = definition.caption = QStringLiteral("Bench");
    for (int number = 1; number <= 20; ++number) {
        ControlDefinition c;
        c.number = number;
        c.type = number % 2 ? EntryControl : ButtonControl;
        c.text = QStringLiteral("Control %1").arg(number);
        definition.controls.push_back(c);
    }
    return definition;
}

// Runs body on thread 1 with an open window whose OpenWindow event is already handled.
void withOpenWindow(const std::function<void(Window&)>& body)
{
    RunProgram([&] {
        Window window = BuildWindow(benchWindow());
        OpenWindowObject(window);
        AcceptEvents();
        body(window);
        DisposeWindowObject(window);
    });
}

void BM_EventRoundTripOnOneThread(benchmark::State& state)
{
    withOpenWindow([&](Window&) {
        for (auto _ : state) {
            // Each iteration queues an Accepted event for button 2 and handles it on the same
            // thread; DoNotOptimize keeps the CurrentEvent read from being dropped.
            QueueEvent(Event::Accepted, 2);
            AcceptEvents();
            benchmark::DoNotOptimize(CurrentEvent());
        }
    });
}
BENCHMARK(BM_EventRoundTripOnOneThread);

// A button pressed from outside (as the view does) until the window's thread has handled it.
void BM_InputRoundTripAcrossThreads(benchmark::State& state)
{
    std::atomic<int> handled{0};
    // Zero until the program's thread publishes the window's id.
    std::atomic<int> window{0};
    std::thread program([&] {
        RunProgram([&] {
            Window w = BuildWindow(benchWindow());
            OpenWindowObject(w);
            window = w.id();
            while (AcceptEvents()) {
                // Counts each Accepted event; the driver waits for this count to rise after every
                // input.
                if (CurrentEvent() == Event::Accepted) {
                    ++handled;
                }
            }
        });
    });
    // Spins until the id is published and the window takes input, so the first accept is not sent
    // too early.
    while (window == 0 || !UserInput::isActive(window)) {
        std::this_thread::yield();
    }
    for (auto _ : state) {
        // One round trip per iteration: the count is read before the press, then a yield loop runs
        // until it has grown.
        const int before = handled;
        UserInput::accept(window, 2);
        while (handled == before) {
            std::this_thread::yield();
        }
    }
    UserInput::closeWindow(window);
    program.join();
}
// Real time is used because the work runs on the program's thread while this one only yields, so
// its own CPU time would not show the cost.
BENCHMARK(BM_InputRoundTripAcrossThreads)->UseRealTime();

void BM_PropertyRead(benchmark::State& state)
{
    withOpenWindow([&](Window&) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(GetProperty(7, Prop::Text));
        }
    });
}
BENCHMARK(BM_PropertyRead);

void BM_PropertyWrite(benchmark::State& state)
{
    withOpenWindow([&](Window&) {
        const QString values[] = {QStringLiteral("one"), QStringLiteral("two")};
        int i = 0;
        for (auto _ : state) {
            // ++i & 1 alternates the values, "two" then "one", so every write changes the text.
            SetProperty(7, Prop::Text, values[++i & 1]);
        }
    });
}
BENCHMARK(BM_PropertyWrite);

void BM_PositionReadInWindowUnits(benchmark::State& state)
{
    withOpenWindow([&](Window&) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(GetProperty(7, Prop::Xpos));
        }
    });
}
BENCHMARK(BM_PositionReadInWindowUnits);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform; the QGuiApplication is made before any
    // benchmark runs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
