// A report over 10,000 entries, headless: from the report's thread start until its preview shows the
// first page (the picture of page 1 drawn as the view would draw it).

#include "app/printbycompany.h"
#include "app/programmain.h"
#include "app/reports.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "platform/framework/previewwindow.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/virtualuser.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int EntryCount = 10000;
const QString Preview = QStringLiteral("Print Preview");
const char* const Words[] = {"Acme", "Globex", "Initech", "Umbrella", "Hooli", "Vandelay", "Stark", "Wayne"};

std::atomic<Clock::rep> reportStarted{0};
std::atomic<double> reportStartedCpu{0};

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Companies share their first letters, as real lists do; every seventh entry is not for printing.
void seedIfEmpty()
{
    RelatePassword->Open();
    if (AccessPassword->UseFile(FileUsage::OpenNow) == 0 && AccessPassword->FILE->SetFileStart() &&
        AccessPassword->Next() != 0) {
        TableFile& file = *AccessPassword->FILE;
        file.beginTransaction();
        for (int i = 0; i < EntryCount; ++i) {
            AccessPassword->PrimeRecord();
            PAS.COMPANY = QStringLiteral("%1 %2").arg(QString::fromLatin1(Words[i % int(std::size(Words))])).arg(i);
            PAS.PRODUCT = QStringLiteral("Product %1").arg(i % 997);
            PAS.VERSION = QStringLiteral("%1.%2").arg(i % 9).arg(i % 13);
            PAS.USERNAME = QStringLiteral("user%1").arg(i % 50);
            PAS.PASSWORDREG = QStringLiteral("PW-%1").arg(i * 7919 % 100003);
            PAS.CONTACT = QStringLiteral("support%1@example.com").arg(i % 89);
            PAS.DATE = 80000 + i % 3650;
            PAS.NOTES = QStringLiteral("renew before the end of the year, licence %1").arg(i);
            PAS.NOPRINT = i % 7 == 0 ? 1 : 0;
            file.AddRecord();
        }
        file.commit();
    }
    RelatePassword->Close();
}

void seedAndReport()
{
    seedIfEmpty();
    reportStarted = Clock::now().time_since_epoch().count();
    reportStartedCpu = processCpuSeconds();
    WaitForThread(StartThread(printbycompany, 25000));
}

double secondsSince(Clock::rep start)
{
    return std::chrono::duration<double>(Clock::now() - Clock::time_point(Clock::duration(start))).count();
}

void BM_ReportToFirstPreviewPage(benchmark::State& state)
{
    RuntimeHooks::clear();
    RegisterProgramHooks();
    RegisterReports();
    MainProcedure = seedAndReport;
    double cpu = 0;
    for (auto _ : state) {
        VirtualUser user = VirtualUser::start(ProgramMain);
        user.setTimeout(std::chrono::minutes(10));
        // The preview's window appears, then its first picture is drawn.
        QImage first;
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
        state.SetIterationTime(secondsSince(reportStarted));
        cpu += processCpuSeconds() - reportStartedCpu;
        user.window(Preview).close();
        user.exitCode();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
    RuntimeHooks::clear();
}
BENCHMARK(BM_ReportToFirstPreviewPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The desktop's own settings stay untouched.
    RecordingHost host;
    SetHost(&host);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir::setCurrent(previous);
    SetHost(nullptr);
    return 0;
}
