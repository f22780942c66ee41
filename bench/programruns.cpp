// The bench's parent process: it seeds each size's data file once, starts one child process per run,
// reads the figures the child prints and tabulates them beside their goals.

#include "programruns.h"

#include "benchsupport.h"
#include "desktop_user/xdisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample
{
    double wall = 0;
    double cpu = 0;
};

using Samples = std::map<std::string, std::vector<Sample>>;

// A run's child that prints no figure for this long is stuck: its own waits give up well before.
constexpr int SilentChildMinutes = 15;

// The figures a child prints, "name wall cpu" a line, until it ends; false when it stayed silent too
// long (it is then killed).
bool readFigures(int fd, pid_t child, Samples& figures)
{
    std::string pending;
    char buffer[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, SilentChildMinutes * 60 * 1000);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            kill(child, SIGKILL);
            return false;
        }
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;
        }
        pending.append(buffer, std::size_t(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            char name[64];
            Sample sample;
            if (std::sscanf(pending.substr(0, end).c_str(), "%63s %lf %lf", name, &sample.wall, &sample.cpu) == 3) {
                figures[name].push_back(sample);
            }
        }
    }
}

Samples runChild(const std::string& self, const std::string& dir, int entries, const std::string& platform)
{
    int out[2];
    if (pipe(out) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    char execAt[64];
    std::snprintf(execAt, sizeof execAt, "%.3f", nowMs());
    const std::string count = std::to_string(entries);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        if (chdir(dir.c_str()) != 0) {
            std::_Exit(2);
        }
        execl(self.c_str(), self.c_str(), "--run", execAt, count.c_str(), "-platform", platform.c_str(), nullptr);
        std::_Exit(2);
    }
    close(out[1]);
    Samples figures;
    const bool spoke = readFigures(out[0], child, figures);
    close(out[0]);
    if (!spoke) {
        std::fprintf(stderr, "bench_program: a run at %d entries printed nothing for %d minutes; killed it\n", entries,
                     SilentChildMinutes);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (spoke && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        std::fprintf(stderr, "bench_program: a run at %d entries failed\n", entries);
    }
    return figures;
}

// Opens the data file in dir as the program does, filling it first when it is empty. False when that
// failed.
bool seedDirectory(const std::string& self, const std::string& dir, int entries)
{
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) {
            std::_Exit(2);
        }
        const std::string count = std::to_string(entries);
        execl(self.c_str(), self.c_str(), "--seed", count.c_str(), "-platform", "offscreen", nullptr);
        std::_Exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const QString DataFile = QStringLiteral("passwrd.tps");

// The data file of that many entries, seeded once and kept beside the bench, copied into dir; its size
// in bytes, 0 when it could not be had. The kept file is opened by this build's program first, so that
// a file of an older layout is converted there once, not in every run.
qint64 seededCopy(const std::string& self, int entries, const QString& dir)
{
    const QString kept =
        QFileInfo(QString::fromStdString(self)).absolutePath() + QStringLiteral("/seeded-v1/%1").arg(entries);
    QDir().mkpath(kept);
    if (!QFileInfo::exists(kept + u'/' + DataFile)) {
        std::fprintf(stderr, "bench_program: seeding %d entries into %s once\n", entries, qPrintable(kept));
    }
    if (!seedDirectory(self, kept.toStdString(), entries)) {
        return 0;
    }
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile::remove(dir + u'/' + DataFile + suffix);
        if (QFileInfo::exists(kept + u'/' + DataFile + suffix) &&
            !QFile::copy(kept + u'/' + DataFile + suffix, dir + u'/' + DataFile + suffix)) {
            return 0;
        }
    }
    return QFileInfo(kept + u'/' + DataFile).size();
}

double minOf(std::vector<double> values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double medianOf(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Figure
{
    const char* key;
    const char* label;
    const char* goal;
};

bool isMemory(const std::string& key)
{
    return key.starts_with("rss") || key == "file";
}

const Figure Figures[] = {
    {"shown", "exec -> first rows shown (ms)", "<= 300 (<= 1,000 at 1,000,000)"},
    {"usable", "exec -> every row listed (ms)", "-"},
    {"keystroke", "locator keystroke -> rows shown (ms)", "<= 8"},
    {"backspace", "Backspace -> every row shown (ms)", "<= 8"},
    {"committed", "OK -> entry committed, form gone (ms)", "<= 20"},
    {"listed", "OK -> list shown with the new entry (ms)", "<= 20, flat in N"},
    {"report", "Print by Product -> first preview page (ms)", "<= 300, flat in N"},
    {"company", "Print by Company -> first preview page (ms)", "<= 300, flat in N"},
    {"backup", "Copy -> backup made, result shown (ms)", "-"},
    {"rss", "peak resident memory, with the list (MB)", "<= 100 (<= 500 at 1,000,000)"},
    {"rss_report", "peak resident memory, after one report (MB)", "<= 150 (<= 500 at 1,000,000)"},
    {"rss_end", "peak resident memory, at the end (MB)", "-"},
    {"file", "data file (MB)", "<= 20 (at 100,000)"},
};

// The figures that have goals, at each size: the median of the runs.
const Figure Summary[] = {
    {"listed", "OK -> the new entry listed (ms)", "<= 20, flat in N"},
    {"keystroke", "locator keystroke -> rows shown (ms)", "<= 8"},
    {"backspace", "Backspace -> all rows repainted (ms)", "<= 8"},
    {"report", "Print by Product -> first page shown (ms)", "<= 300, flat in N"},
    {"rss_report", "peak memory after one report (MB)", "<= 150 (<= 500 at 1,000,000)"},
    {"rss", "peak memory with the list (MB)", "<= 100 (<= 500 at 1,000,000)"},
    {"file", "data file (MB)", "<= 20 (at 100,000)"},
    {"shown", "start -> first rows shown (ms)", "<= 300 (<= 1,000 at 1,000,000)"},
    {"usable", "start -> every row listed (ms)", "-"},
};

// Memory is kept in KiB as the kernel counts it and shown in MB.
std::vector<double> wallOf(const std::vector<Sample>& samples, const std::string& key)
{
    std::vector<double> wall;
    for (const Sample& sample : samples) {
        wall.push_back(isMemory(key) ? sample.wall * 1024 / 1e6 : sample.wall);
    }
    return wall;
}

void printSummary(const std::vector<int>& sizes, std::map<int, Samples>& bySize)
{
    std::printf("\nmedian of the runs (min)\n%-44s", "at entries");
    for (const int entries : sizes) {
        std::printf(" %18d", entries);
    }
    std::printf("  goal\n");
    for (const Figure& figure : Summary) {
        std::printf("%-44s", figure.label);
        for (const int entries : sizes) {
            const std::vector<double> wall = wallOf(bySize[entries][figure.key], figure.key);
            char text[64] = "-";
            if (!wall.empty()) {
                std::snprintf(text, sizeof text, "%.1f (%.1f)", medianOf(wall), minOf(wall));
            }
            std::printf(" %18s", text);
        }
        std::printf("  %s\n", figure.goal);
    }
    std::fflush(stdout);
}

} // namespace

int runParent(const std::string& self, int runs, const std::vector<int>& sizes, const std::string& platform)
{
    std::unique_ptr<PrivateDisplay> display;
    if (platform == "xcb") {
        display = std::make_unique<PrivateDisplay>();
        if (display->name().isEmpty()) {
            std::fprintf(stderr, "bench_program: no X display: %s\n", qPrintable(display->failure()));
            return 1;
        }
        // No session bus: the program would have the bus library start one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/password-bench-bus");
        qunsetenv("QT_SCALE_FACTOR");
    }
    std::printf("%d runs each on %s\n", runs, platform == "xcb" ? "X (Xvfb, openbox)" : "the offscreen platform");
    std::printf("%-44s %9s  %-24s %-24s %s\n", "figure", "entries", "wall min / median", "cpu min / median", "goal");
    std::map<int, Samples> bySize;
    for (const int entries : sizes) {
        QTemporaryDir dir;
        dir.setAutoRemove(true);
        const qint64 fileSize = seededCopy(self, entries, dir.path());
        if (fileSize == 0) {
            std::fprintf(stderr, "bench_program: no data file of %d entries\n", entries);
            continue;
        }
        Samples& all = bySize[entries];
        all["file"].push_back({double(fileSize) / 1024, 0});
        for (int run = 0; run < runs; ++run) {
            // Each run adds one entry for the next to list.
            for (auto& [name, samples] : runChild(self, dir.path().toStdString(), entries + run, platform)) {
                auto& kept = all[name];
                kept.insert(kept.end(), samples.begin(), samples.end());
            }
        }
        for (const Figure& figure : Figures) {
            const bool memory = isMemory(figure.key);
            const std::vector<double> wall = wallOf(all[figure.key], figure.key);
            std::vector<double> cpu;
            for (const Sample& sample : all[figure.key]) {
                cpu.push_back(sample.cpu);
            }
            char wallText[64], cpuText[64];
            std::snprintf(wallText, sizeof wallText, "%.1f / %.1f", minOf(wall), medianOf(wall));
            std::snprintf(cpuText, sizeof cpuText, "%.1f / %.1f", minOf(cpu), medianOf(cpu));
            std::printf("%-44s %9d  %-24s %-24s %s\n", figure.label, entries, wallText, memory ? "-" : cpuText,
                        figure.goal);
        }
        std::fflush(stdout);
    }
    printSummary(sizes, bySize);
    return 0;
}
