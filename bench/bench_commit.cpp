// What OK waits for when it saves one entry: the commit of one record to a data file of 10,000
// entries, at a person's pace (a pause of up to 300 ms between saves, left out of the time), so
// that whatever the driver does after a commit, off the committing thread, runs now and then
// beside the next one.

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/datatable.h"
#include "tests/filedriver/passwordschema.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int RecordCount = 10000;
const QString Password = QStringLiteral("zefo");

void fill(Record& record, int i)
{
    record.clear();
    record.setText("COMPANY", QStringLiteral("Company %1").arg(i));
    record.setText("PRODUCT", QStringLiteral("Product %1").arg(i % 1013));
    record.setText("USERNAME", QStringLiteral("user%1").arg(i % 211));
    record.setText("NOTES", QString(120 + i % 200, QChar(u'a' + i % 26)));
}

void BM_OkCommitsOneEntry(benchmark::State& state)
{
    QTemporaryDir dir;
    DataFile file;
    if (!file.open(dir.filePath("passwrd.tps"), Password, {passwordTable()})) {
        state.SkipWithError("cannot open the data file");
        return;
    }
    DataTable table(file, passwordTable());
    file.beginTransaction();
    for (int i = 0; i < RecordCount; ++i) {
        fill(table.buffer(), i);
        table.AddRecord();
    }
    file.commit();
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pause(0, 300);
    int i = RecordCount;
    std::vector<double> times; // ms
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        fill(table.buffer(), ++i);
        const auto start = std::chrono::steady_clock::now();
        if (!table.AddRecord()) {
            state.SkipWithError("the add failed");
            return;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        times.push_back(took.count() * 1000);
    }
    // The slowest commits too: a checkpoint on the committing thread shows there, not in the mean.
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["max_ms"] = times.back();
}

} // namespace

BENCHMARK(BM_OkCommitsOneEntry)->Iterations(300)->Repetitions(2)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
