// A report over 10,000 entries, headless: from the report's thread start until its preview shows the
// first page (the picture of page 1 drawn as the view would draw it).

#include "app/printbycompany.h"
#include "app/programmain.h"
#include "app/reports.h"
#include "bench/benchsupport.h"
#include "platform/framework/previewwindow.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/virtualuser.h"

#include <atomic>
#include <thread>

namespace {

using Clock = BenchClock;

// Entries are seeded only when the Password table is empty; a table that already holds entries
// keeps them.
constexpr int EntryCount = 10000;
const QString Preview = QStringLiteral("Print Preview");
// Entry i takes word i % 8 and its own number, so entry 9 is "Globex 9" and entry 17 is "Globex
// 17".
const char* const Words[] = {"Acme", "Globex", "Initech", "Umbrella", "Hooli", "Vandelay", "Stark", "Wayne"};

// These are atomics, so the stamp written in seedAndReport and read in the benchmark loop needs no
// lock; the clock is kept as its tick count.
std::atomic<Clock::rep> reportStarted{0};
std::atomic<double> reportStartedCpu{0};

// Companies share their first letters, as real lists do; every seventh entry is not for printing.
void seedIfEmpty()
{
    seedPasswordsIfEmpty(EntryCount, [](int i) {
        PAS.COMPANY = QStringLiteral("%1 %2").arg(QString::fromLatin1(Words[i % int(std::size(Words))])).arg(i);
        PAS.PRODUCT = QStringLiteral("Product %1").arg(i % 997);
        PAS.VERSION = QStringLiteral("%1.%2").arg(i % 9).arg(i % 13);
        PAS.USERNAME = QStringLiteral("user%1").arg(i % 50);
        // A scrambled number under 100003: entry 2 gives 15838, and 9999 * 7919 still fits an int.
        PAS.PASSWORDREG = QStringLiteral("PW-%1").arg(i * 7919 % 100003);
        PAS.CONTACT = QStringLiteral("support%1@example.com").arg(i % 89);
        PAS.DATE = 80000 + i % 3650;
        PAS.NOTES = QStringLiteral("renew before the end of the year, licence %1").arg(i);
        // These are the multiples of 7 from 0, so 1,429 of the 10,000 entries are marked not for
        // printing.
        PAS.NOPRINT = i % 7 == 0 ? 1 : 0;
    });
}

void seedAndReport()
{
    seedIfEmpty();
    // The stamp is taken after seeding, so the time to fill the table is not counted in the
    // iteration.
    reportStarted = Clock::now().time_since_epoch().count();
    reportStartedCpu = processCpuSeconds();
    WaitForThread(StartThread(printbycompany, 25000));
}

void BM_ReportToFirstPreviewPage(benchmark::State& state)
{
    RuntimeHooks::clear();
    RegisterProgramHooks();
    RegisterReports();
    // Hooks and reports are registered and the main procedure is set before any VirtualUser starts
    // ProgramMain.
    MainProcedure = seedAndReport;
    double cpu = 0;
    for (auto _ : state) {
        VirtualUser user = VirtualUser::start(ProgramMain);
        user.setTimeout(std::chrono::minutes(10));
        // The preview's window appears, then its first picture is drawn.
        QImage first;
        // Polls every 200 microseconds; an empty PageImage name or a null image leaves first null,
        // and the loop goes on.
        while (first.isNull()) {
            if (user.hasWindow(Preview)) {
                VirtualWindow preview = user.window(Preview);
                const QString name = preview.property(PreviewWindow::PageImage, Prop::Text);
                first = name.isEmpty() ? QImage() : PreviewWindow::pageImage(name);
            }
            if (first.isNull()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        // Manual time runs from the stamp in seedAndReport, so program start-up before it is not
        // counted.
        state.SetIterationTime(secondsSince(reportStarted));
        cpu += processCpuSeconds() - reportStartedCpu;
        user.window(Preview).close();
        user.exitCode();
    }
    // CPU per iteration in ms: 1.5 CPU seconds over 5 iterations gives 300.
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
    RuntimeHooks::clear();
}
BENCHMARK(BM_ReportToFirstPreviewPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
