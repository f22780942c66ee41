#pragma once
// What the benchmarks that run the program share: the process's CPU time beside the wall clock, the
// entries they read, and a main() that runs them headless in a temporary working directory.

#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "platform/host/recordinghost.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <functional>

using BenchClock = std::chrono::steady_clock;

// The process's CPU time: the machine may be busy with other work, so wall time alone misleads.
inline double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The steady clock in milliseconds: the same in a parent and the children it starts on this machine.
inline double nowMs()
{
    return std::chrono::duration<double, std::milli>(BenchClock::now().time_since_epoch()).count();
}

inline double secondsSince(BenchClock::rep start)
{
    return std::chrono::duration<double>(BenchClock::now() - BenchClock::time_point(BenchClock::duration(start)))
        .count();
}

// Stores count entries in one transaction when the Password table is empty; fill(i) sets PAS for
// entry i after the record was primed.
inline void seedPasswordsIfEmpty(int count, const std::function<void(int)>& fill)
{
    RelatePassword->Open();
    if (AccessPassword->UseFile(FileUsage::OpenNow) == 0 && AccessPassword->FILE->SetFileStart() &&
        AccessPassword->Next() != 0) {
        TableFile& file = *AccessPassword->FILE;
        file.beginTransaction();
        for (int i = 0; i < count; ++i) {
            AccessPassword->PrimeRecord();
            fill(i);
            file.AddRecord();
        }
        file.commit();
    }
    RelatePassword->Close();
}

// The benchmarks, offscreen, in a working directory of their own; the desktop's settings untouched.
inline int runBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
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
