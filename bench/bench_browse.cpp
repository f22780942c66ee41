// The record browse over 100,000 entries, headless: from the browse's thread start until every row
// is listed, and one locator keystroke until the narrowed list is shown.

#include "app/browsepassword.h"
#include "app/programmain.h"
#include "bench/benchsupport.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/virtualuser.h"
#include "windows/browsepassword_ui.h"

#include <atomic>

namespace {

using Clock = BenchClock;

// Both how many entries are seeded and how many rows the browse must list; the check in
// BM_BrowseListsEveryEntry fails the run on any other count.
constexpr int EntryCount = 100000;
const QString Caption = QStringLiteral("Browse the Password File");
// Entry i takes Words[i % 18]: entry 20 gets "Initech 20", "Product 20", version "2.7" and
// "user20".
const char* const Words[] = {"Acme",   "Globex",   "Initech", "Umbrella", "Hooli",     "Vandelay",
                             "Stark",  "Wayne",    "Wonka",   "Tyrell",   "Cyberdyne", "Soylent",
                             "Oscorp", "Aperture", "Massive", "Dynamic",  "Quartz",    "Zenith"};

// The moment and process CPU time at which the browse thread starts; written in seedAndBrowse and
// read by the benchmark loop once the program is idle.
std::atomic<Clock::rep> browseStarted{0};
std::atomic<double> browseStartedCpu{0};

void seedIfEmpty()
{
    seedPasswordsIfEmpty(EntryCount, [](int i) {
        const int word = i % int(std::size(Words));
        PAS.COMPANY = QStringLiteral("%1 %2").arg(QString::fromLatin1(Words[word])).arg(i);
        PAS.PRODUCT = QStringLiteral("Product %1").arg(i % 997);
        PAS.VERSION = QStringLiteral("%1.%2").arg(i % 9).arg(i % 13);
        PAS.USERNAME = QStringLiteral("user%1").arg(i % 50);
    });
}

void seedAndBrowse()
{
    seedIfEmpty();
    // These are taken after seeding, so the time spent filling the file stays out of the figure.
    browseStarted = Clock::now().time_since_epoch().count();
    browseStartedCpu = processCpuSeconds();
    // Waiting here keeps the main procedure running until the browse thread ends, which happens
    // when the loop closes the window.
    WaitForThread(StartThread(BrowsePassword));
}

class BrowseRun
{
public:
    BrowseRun()
    {
        // Hooks left over from an earlier run are dropped before this run's hooks are registered.
        RuntimeHooks::clear();
        RegisterProgramHooks();
        RegisterBrowsePasswordHooks();
        MainProcedure = seedAndBrowse;
    }
    ~BrowseRun() { RuntimeHooks::clear(); }
};

void BM_BrowseListsEveryEntry(benchmark::State& state)
{
    BrowseRun run;
    double cpu = 0;
    for (auto _ : state) {
        VirtualUser user = VirtualUser::start(ProgramMain);
        user.setTimeout(std::chrono::minutes(10));
        user.waitIdle();
        // The time is counted from the browse's thread start, not from start(), so program start
        // and seeding are left out.
        state.SetIterationTime(secondsSince(browseStarted));
        cpu += processCpuSeconds() - browseStartedCpu;
        VirtualWindow browse = user.window(Caption);
        if (browse.rows(BrowsePassword_ui::BROWSE_1).size() != std::size_t(EntryCount)) {
            state.SkipWithError("not every entry listed");
        }
        // Closing the browse ends its thread and so the main procedure, which is why exitCode can
        // return.
        browse.close();
        user.exitCode();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
}
BENCHMARK(BM_BrowseListsEveryEntry)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A first letter that keeps about one entry in eighteen, then Backspace back to all.
void BM_LocatorKeystroke(benchmark::State& state)
{
    BrowseRun run;
    VirtualUser user = VirtualUser::start(ProgramMain);
    user.setTimeout(std::chrono::minutes(10));
    user.waitIdle();
    VirtualWindow browse = user.window(Caption);
    browse.focus(BrowsePassword_ui::BROWSE_1);
    double cpu = 0;
    for (auto _ : state) {
        const Clock::rep start = Clock::now().time_since_epoch().count();
        const double startCpu = processCpuSeconds();
        browse.pressKey(state.range(0) == 0 ? "Z" : "Backspace");
        state.SetIterationTime(secondsSince(start));
        cpu += processCpuSeconds() - startCpu;
        state.PauseTiming();
        browse.pressKey(state.range(0) == 0 ? "Backspace" : "Z");
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
    browse.close();
    user.exitCode();
}
BENCHMARK(BM_LocatorKeystroke)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
