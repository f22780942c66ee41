// What a person waits for, on the real program with its Qt view (offscreen platform): each run is a
// new process started on a data file of 1,000, 10,000 or 100,000 entries with real dates and notes.
// Figures, each the min and median of the runs, wall time with the process's CPU time beside it and
// the goal beside both:
//   exec -> usable       from exec until the browse has painted its rows
//   keystroke / Backspace  from the key until the list has painted the narrowed (or every) row
//   OK -> committed / listed  from OK in the add form until the form has gone / the list is painted
//   peak RSS             the process's high-water mark after all of that
// Usage: bench_program [--runs N] [--sizes 1000,10000,100000]

#include "app/programmain.h"
#include "app/reports.h"
#include "appearance/stylingstart.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/framework/tablefile.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/runtimehooks.h"
#include "platform/runtime/virtualuser.h"
#include "platform/view/runwithview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const Words[] = {"Acme",   "Globex",   "Initech", "Umbrella", "Hooli",     "Vandelay",
                             "Stark",  "Wayne",    "Wonka",   "Tyrell",   "Cyberdyne", "Soylent",
                             "Oscorp", "Aperture", "Massive", "Dynamic",  "Quartz",    "Zenith"};
const QString BrowseCaption = QStringLiteral("Browse the Password File");

double nowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// The process's CPU time, every thread: the machine may be busy with other work, so wall time alone
// misleads.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long peakRssKb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    long kb = 0;
    char line[256];
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) {
            break;
        }
    }
    if (status) {
        std::fclose(status);
    }
    return kb;
}

// ---- the seed: a data file of count entries, written through the program's own file code ----

int seedCount = 0;

void seed()
{
    RelatePassword->Open();
    if (AccessPassword->UseFile(FileUsage::OpenNow) == 0) {
        TableFile& file = *AccessPassword->FILE;
        file.beginTransaction();
        const QString note = QStringLiteral("Support line 0800 123 456, account manager on leave until spring. "
                                            "Licence renewed yearly; keep the invoice with the key.");
        for (int i = 0; i < seedCount; ++i) {
            AccessPassword->PrimeRecord();
            const int word = i % int(std::size(Words));
            PAS.COMPANY = QStringLiteral("%1 %2").arg(QString::fromLatin1(Words[word])).arg(i);
            PAS.PRODUCT = QStringLiteral("Product %1").arg(i % 997);
            PAS.VERSION = QStringLiteral("%1.%2").arg(i % 9).arg(i % 13);
            PAS.USERNAME = QStringLiteral("user%1").arg(i % 50);
            PAS.DATE = 80000 + i % 4000; // days from 2020 on
            PAS.NOTES = QStringLiteral("Entry %1. %2").arg(i).arg(note);
            file.AddRecord();
        }
        file.commit();
    }
    RelatePassword->Close();
}

int runSeed(int argc, char** argv, int count)
{
    QGuiApplication application(argc, argv);
    RecordingHost host;
    SetHost(&host);
    RegisterProgramHooks();
    RegisterBrowsePasswordHooks();
    seedCount = count;
    MainProcedure = seed;
    VirtualUser user = VirtualUser::start(ProgramMain);
    user.setTimeout(std::chrono::minutes(10));
    const int code = user.exitCode();
    SetHost(nullptr);
    return code;
}

// ---- one run of the real program, driven from a thread of its own ----

// Runs f on the GUI thread and waits for it.
void onGui(const std::function<void()>& f)
{
    QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

QAbstractItemView* browseList()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(widget);
        if (sub && sub->windowTitle() == BrowseCaption && sub->isVisible()) {
            return sub->findChild<QAbstractItemView*>();
        }
    }
    return nullptr;
}

// Paints of the browse list: when each ended and how many rows the list held.
class PaintLog : public QObject
{
public:
    struct Paint
    {
        double at;
        int rows;
    };

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
            const int rows = view && view->model() ? view->model()->rowCount() : -1;
            // The paint is done when the event loop turns again.
            QTimer::singleShot(0, this, [this, rows] {
                std::lock_guard lock(m_mutex);
                m_paints.push_back({nowMs(), rows});
            });
        }
        return false;
    }

    // The first paint after `after` that passes `rows`; its time, or a negative number on timeout.
    double waitFor(double after, const std::function<bool(int)>& rows, double timeoutMs = 120000)
    {
        const double deadline = nowMs() + timeoutMs;
        while (nowMs() < deadline) {
            {
                std::lock_guard lock(m_mutex);
                for (const Paint& paint : m_paints) {
                    if (paint.at >= after && rows(paint.rows)) {
                        return paint.at;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return -1;
    }

private:
    std::mutex m_mutex;
    std::vector<Paint> m_paints;
};

// Waits until the condition holds, asked on the GUI thread.
bool waitGui(const std::function<bool()>& condition, double timeoutMs = 120000)
{
    const double deadline = nowMs() + timeoutMs;
    while (nowMs() < deadline) {
        bool met = false;
        onGui([&] { met = condition(); });
        if (met) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void report(const char* figure, double wallMs, double cpu)
{
    std::printf("%s %.3f %.3f\n", figure, wallMs, cpu);
    std::fflush(stdout);
}

void fail(const char* what)
{
    std::fprintf(stderr, "bench_program: %s\n", what);
    std::fflush(stderr);
    std::_Exit(3);
}

void drive(double execAt, int entries)
{
    PaintLog* paints = nullptr;
    QAbstractItemView* list = nullptr;
    // The browse appears and paints every entry.
    if (!waitGui([&] { return (list = browseList()) != nullptr; })) {
        fail("no browse window");
    }
    onGui([&] {
        paints = new PaintLog;
        paints->moveToThread(qApp->thread());
        list->viewport()->installEventFilter(paints);
        list->viewport()->update();
    });
    const double usable = paints->waitFor(0, [entries](int rows) { return rows == entries; });
    if (usable < 0) {
        fail("the browse never listed every entry");
    }
    report("usable", usable - execAt, cpuMs());

    onGui([&] {
        list->setFocus();
        list->activateWindow();
    });
    for (int i = 0; i < 5; ++i) {
        double cpu = cpuMs();
        double start = nowMs();
        onGui([&] { QTest::keyClick(list, Qt::Key_Z); });
        double painted = paints->waitFor(start, [entries](int rows) { return rows > 0 && rows < entries; });
        if (painted < 0) {
            fail("the locator never narrowed the list");
        }
        report("keystroke", painted - start, cpuMs() - cpu);
        cpu = cpuMs();
        start = nowMs();
        onGui([&] { QTest::keyClick(list, Qt::Key_Backspace); });
        painted = paints->waitFor(start, [entries](int rows) { return rows == entries; });
        if (painted < 0) {
            fail("Backspace never listed every entry again");
        }
        report("backspace", painted - start, cpuMs() - cpu);
    }

    // Add: Insert in the list opens the form; a company typed, then OK.
    QWidget* form = nullptr;
    onGui([&] { QTest::keyClick(list, Qt::Key_Insert); });
    auto findForm = [&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* sub = qobject_cast<QMdiSubWindow*>(widget);
            if (sub && sub->isVisible() && sub->windowTitle() != BrowseCaption &&
                sub->findChild<QLineEdit*>() != nullptr) {
                for (auto* button : sub->findChildren<QPushButton*>()) {
                    if (button->text().remove(u'&') == QLatin1String("OK") && button->isEnabled()) {
                        form = sub;
                        return true;
                    }
                }
            }
        }
        return false;
    };
    if (!waitGui(findForm)) {
        fail("the add form never opened");
    }
    QPushButton* ok = nullptr;
    onGui([&] {
        QLineEdit* company = form->findChild<QLineEdit*>();
        for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) {
                company = edit;
                break;
            }
        }
        company->setFocus();
        QTest::keyClicks(company, QStringLiteral("Aardvark Bench"));
        for (auto* button : form->findChildren<QPushButton*>()) {
            if (button->text().remove(u'&') == QLatin1String("OK")) {
                ok = button;
            }
        }
    });
    // The typed text reaches the program's thread before OK does, as it would for a person.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double cpu = cpuMs();
    const double start = nowMs();
    QPointer<QWidget> formAlive = form;
    onGui([&] { QTest::mouseClick(ok, Qt::LeftButton); });
    if (!waitGui(
            [&] {
                const QWidget* shown = formAlive;
                return !shown || !shown->isVisible();
            },
            60000)) {
        fail("the add form never closed");
    }
    report("committed", nowMs() - start, cpuMs() - cpu);
    const double listed = paints->waitFor(start, [entries](int rows) { return rows == entries + 1; });
    if (listed < 0) {
        fail("the new entry was never listed");
    }
    report("listed", listed - start, cpuMs() - cpu);
    std::printf("rss %ld 0\n", peakRssKb());
    std::fflush(stdout);
    std::_Exit(0); // the figures are out: no need to wait for an orderly end
}

int runProgram(int argc, char** argv, double execAt, int entries)
{
    RegisterProgramHooks();
    RegisterBrowsePasswordHooks();
    RegisterReports();
    RuntimeHooks::add(RuntimeHooks::ModuleInit, StyleModuleInit);
    StartStylingEngine = StartStyling;
    std::thread driver(drive, execAt, entries);
    driver.detach();
    return RunWithView(argc, argv, ProgramMain);
}

// ---- the parent: seeds, runs and tabulates ----

struct Sample
{
    double wall = 0;
    double cpu = 0;
};

std::map<std::string, std::vector<Sample>> runChild(const std::string& self, const std::string& dir, int entries)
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
        execl(self.c_str(), self.c_str(), "--run", execAt, count.c_str(), "-platform", "offscreen", nullptr);
        std::_Exit(2);
    }
    close(out[1]);
    FILE* in = fdopen(out[0], "r");
    std::map<std::string, std::vector<Sample>> figures;
    char name[64];
    Sample sample;
    while (std::fscanf(in, "%63s %lf %lf", name, &sample.wall, &sample.cpu) == 3) {
        figures[name].push_back(sample);
    }
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_program: a run at %d entries failed\n", entries);
    }
    return figures;
}

void seedDirectory(const std::string& self, const std::string& dir, int entries)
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

const Figure Figures[] = {
    {"usable", "exec -> browse usable (ms)", "<= 400 (<= 300 at 1,000)"},
    {"keystroke", "locator keystroke -> rows painted (ms)", "<= 16"},
    {"backspace", "Backspace -> every row painted (ms)", "<= 16"},
    {"committed", "OK -> entry committed, form gone (ms)", "<= 20"},
    {"listed", "OK -> list painted with the new entry (ms)", "<= 50"},
    {"rss", "peak resident memory (MB)", "<= 150"},
};

int runParent(const std::string& self, int runs, const std::vector<int>& sizes)
{
    std::printf("%-44s %9s  %-24s %-24s %s\n", "figure", "entries", "wall min / median", "cpu min / median", "goal");
    for (const int entries : sizes) {
        QTemporaryDir dir;
        dir.setAutoRemove(true);
        const std::string path = dir.path().toStdString();
        seedDirectory(self, path, entries);
        std::map<std::string, std::vector<Sample>> all;
        for (int run = 0; run < runs; ++run) {
            // Each run adds one entry for the next to list.
            for (auto& [name, samples] : runChild(self, path, entries + run)) {
                auto& kept = all[name];
                kept.insert(kept.end(), samples.begin(), samples.end());
            }
        }
        for (const Figure& figure : Figures) {
            std::vector<double> wall, cpu;
            for (const Sample& sample : all[figure.key]) {
                const bool rss = std::string(figure.key) == "rss";
                wall.push_back(rss ? sample.wall / 1024 : sample.wall);
                cpu.push_back(sample.cpu);
            }
            char wallText[64], cpuText[64];
            std::snprintf(wallText, sizeof wallText, "%.1f / %.1f", minOf(wall), medianOf(wall));
            std::snprintf(cpuText, sizeof cpuText, "%.1f / %.1f", minOf(cpu), medianOf(cpu));
            std::printf("%-44s %9d  %-24s %-24s %s\n", figure.label, entries, wallText,
                        std::string(figure.key) == "rss" ? "-" : cpuText, figure.goal);
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = argv[0][0] == '/' ? argv[0] : QDir::currentPath().toStdString() + "/" + argv[0];
    if (argc >= 3 && std::string(argv[1]) == "--seed") {
        return runSeed(argc, argv, std::atoi(argv[2]));
    }
    if (argc >= 4 && std::string(argv[1]) == "--run") {
        // The desktop's own settings stay untouched: the run's directory is its home.
        const QByteArray home = QDir::currentPath().toUtf8();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        return runProgram(argc, argv, std::atof(argv[2]), std::atoi(argv[3]));
    }
    int runs = 3;
    std::vector<int> sizes{1000, 10000, 100000};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (std::string(argv[i]) == "--sizes") {
            sizes.clear();
            for (const QString& size : QString::fromUtf8(argv[i + 1]).split(u',')) {
                sizes.push_back(size.toInt());
            }
        }
    }
    return runParent(self, runs, sizes);
}
