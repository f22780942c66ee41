// What a person waits for, on the real program with its Qt view: each run is a new process started on a
// data file of 1,000, 10,000, 100,000 or 1,000,000 entries with real dates and notes.
// By default the program runs on X (a private Xvfb with the openbox window manager, as the real-window
// tests have it) and the timed keys and clicks come through the X server (XTest), as a person's do;
// with --platform offscreen it runs on Qt's offscreen platform with the input sent to the widgets.
// Figures, each the min and median of the runs, wall time with the program's CPU time beside it and
// the goal beside both. A paint counts once its pixels are on the screen: on X, once the X server has
// carried out the program's requests up to the paint's end (see xserverdrawn.h), not when the
// program has painted into its own buffer.
//   exec -> first rows shown  from exec until the browse's list is shown with rows in it
//   exec -> every row listed  from exec until the browse is shown with every entry in its list
//   keystroke / Backspace  from the key until the list shows the narrowed (or every) row
//   OK -> committed / listed  from OK in the add form until the form has gone (the program hid it)
//                        / the list is shown with the new entry
//   report -> preview    from Report > Print by Product (or by Company) until the preview shows page 1
//   backup               from Copy in the backup window until it shows how the copy went
//   peak RSS             the process's high-water mark after the add, after the first report, and at
//                        the end, in MB (1,000,000 bytes)
//   data file            the size of "passwrd.tps" as the program leaves it once it has opened it, in MB
// The CPU time is that of the program's own threads: the process's, less the bench's driver thread,
// which sleeps while the program works (the GUI thread marks what it waits for, see Watch).
// A seeded data file is kept beside the bench (seeded-v1/<entries>/), as seeding a million entries
// takes minutes; each run works on a copy of it.
// Usage: bench_program --help.

#include "app/programmain.h"
#include "app/programwithview.h"
#include "benchsupport.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "desktop_user/xdisplay.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/framework/tablefile.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/virtualuser.h"
#include "platform/view/runwithview.h"
#include "realinput.h"
#include "xserverdrawn.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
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
const QString PreviewCaption = QStringLiteral("Print Preview");
const QString ProgressCaption = QStringLiteral("Progress...");
const QString BackupCaption = QStringLiteral("Backup Passwords");

double nowMs()
{
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// CPU time, of the whole process by default: the machine may be busy with other work, so wall time
// alone misleads.
double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec now{};
    clock_gettime(clock, &now);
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

// Fills an empty file; a file that has its entries is only opened, as the program would open it.
void seed()
{
    const QString note = QStringLiteral("Support line 0800 123 456, account manager on leave until spring. "
                                        "Licence renewed yearly; keep the invoice with the key.");
    seedPasswordsIfEmpty(seedCount, [&note](int i) {
        const int word = i % int(std::size(Words));
        PAS.COMPANY = QStringLiteral("%1 %2").arg(QString::fromLatin1(Words[word])).arg(i);
        PAS.PRODUCT = QStringLiteral("Product %1").arg(i % 997);
        PAS.VERSION = QStringLiteral("%1.%2").arg(i % 9).arg(i % 13);
        PAS.USERNAME = QStringLiteral("user%1").arg(i % 50);
        PAS.DATE = 80000 + i % 4000; // days from 2020 on
        PAS.NOTES = QStringLiteral("Entry %1. %2").arg(i).arg(note);
    });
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
    user.setTimeout(std::chrono::minutes(30));
    const int code = user.exitCode();
    SetHost(nullptr);
    return code;
}

// ---- one run of the real program, driven from a thread of its own ----

void fail(const char* what)
{
    std::fprintf(stderr, "bench_program: %s\n", what);
    std::fflush(stderr);
    std::_Exit(3);
}

// A moment of the run: the wall clock and the CPU time the program's own threads had used by then.
struct Moment
{
    double wall = 0;
    double cpu = 0;
};

// The driver's own CPU time; asked on the driver's thread.
double driverCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// Now, on the driver's thread: the process's CPU time less the driver's own.
Moment now()
{
    return {nowMs(), cpuMs() - driverCpuMs()};
}

// What the driver waits for. The driver arms an expectation (a test of the events the GUI thread
// delivers) before it acts and then sleeps on a condition; the GUI thread's filter marks the moment
// the first event that passes the test was handled, with the process's CPU time then, and wakes the
// driver. So neither the driver nor the GUI thread polls while the program works.
class Watch : public QObject
{
public:
    // When an expectation is met: as its event arrives, or once what it painted is on the screen (the
    // paint has ended when the event loop turns again; then the X server is waited for).
    enum class At
    {
        Event,
        Screen
    };
    using Test = std::function<bool(QObject* watched, QEvent* event)>;

    // Any thread.
    int expect(At at, Test test)
    {
        std::lock_guard lock(m_mutex);
        const int id = ++m_lastId;
        m_expected[id] = {std::move(test), at, false, false, {}};
        ++m_unmatched;
        return id;
    }

    // On the GUI thread: the expectation is met now, for what no event shows (an object deleted).
    void mark(int id)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_expected.find(id);
        if (it != m_expected.end() && !it->second.matched) {
            it->second.matched = true;
            --m_unmatched;
            markLocked(it->second);
        }
    }

    // On the driver's thread: the moment the expectation was met; what names it in the failure
    // when it is not met in time.
    Moment wait(int id, const char* what, double timeoutMs = 120000)
    {
        std::unique_lock lock(m_mutex);
        Expectation& expected = m_expected.at(id);
        if (!m_marked.wait_for(lock, std::chrono::duration<double, std::milli>(timeoutMs),
                               [&] { return expected.marked; })) {
            fail(what);
        }
        const Moment met = expected.moment;
        m_expected.erase(id);
        lock.unlock();
        // The driver slept since the mark: its CPU time now is its CPU time then.
        return {met.wall, met.cpu - driverCpuMs()};
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_unmatched.load() == 0) {
            return false;
        }
        std::lock_guard lock(m_mutex);
        for (auto& [id, expected] : m_expected) {
            if (expected.matched || !expected.test(watched, event)) {
                continue;
            }
            expected.matched = true;
            --m_unmatched;
            if (expected.at == At::Event) {
                markLocked(expected);
            } else {
                QTimer::singleShot(0, this, [this, id = id] {
                    waitUntilTheXServerHasDrawn();
                    std::lock_guard later(m_mutex);
                    const auto it = m_expected.find(id);
                    if (it != m_expected.end()) {
                        markLocked(it->second);
                    }
                });
            }
        }
        return false;
    }

private:
    struct Expectation
    {
        Test test;
        At at = At::Event;
        bool matched = false;
        bool marked = false;
        Moment moment; // the process's CPU time, the driver's included
    };

    void markLocked(Expectation& expected)
    {
        expected.moment = {nowMs(), cpuMs()};
        expected.marked = true;
        m_marked.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_marked;
    std::map<int, Expectation> m_expected;
    std::atomic<int> m_unmatched{0};
    int m_lastId = 0;
};

// Runs f on the GUI thread and waits for it; a GUI thread that does not take it within minutes (it is
// stuck, or the program has ended under the driver) fails the run rather than hanging it.
void onGui(const std::function<void()>& f)
{
    struct Call
    {
        std::mutex mutex;
        std::condition_variable done;
        bool ran = false;
    };
    auto call = std::make_shared<Call>();
    QMetaObject::invokeMethod(
        qApp,
        [call, &f] {
            f();
            std::lock_guard lock(call->mutex);
            call->ran = true;
            call->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(call->mutex);
    if (!call->done.wait_for(lock, std::chrono::minutes(10), [&] { return call->ran; })) {
        fail("the GUI thread took nothing from the driver for 10 minutes");
    }
}

// Waits until the condition holds, asked on the GUI thread: only between the figures, where the
// asking costs nothing that is counted.
// Whether it held within the time.
bool heldWithin(const std::function<bool()>& condition, double timeoutMs)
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

void waitGui(const std::function<bool()>& condition, const char* what, double timeoutMs = 120000)
{
    if (!heldWithin(condition, timeoutMs)) {
        fail(what);
    }
}

// ---- what a person sees, asked on the GUI thread ----

bool isWindowOf(const QWidget* widget)
{
    return widget->isWindow() || qobject_cast<const QMdiSubWindow*>(widget) != nullptr;
}

// Whether the widget lies in the window with that caption (a frame's child or a window of its own).
bool inWindow(const QWidget* widget, const QString& caption)
{
    for (; widget; widget = widget->parentWidget()) {
        if (isWindowOf(widget) && widget->windowTitle() == caption) {
            return true;
        }
    }
    return false;
}

QWidget* shownWindow(const QString& caption)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (isWindowOf(widget) && widget->isVisible() && widget->windowTitle() == caption) {
            return widget;
        }
    }
    return nullptr;
}

QString withoutMnemonic(QString text)
{
    return text.remove(u'&');
}

template <class Button>
Button* enabledButton(const QWidget* window, const QString& text)
{
    for (Button* button : window->findChildren<Button*>()) {
        if (withoutMnemonic(button->text()) == text && button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

// A menu item a person could choose now: it and the menu it lies in enabled.
QAction* menuItem(const QString& text)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu || !menu->isEnabled() || !menu->menuAction()->isEnabled()) {
            continue;
        }
        for (QAction* action : menu->actions()) {
            if (withoutMnemonic(action->text()) == text && action->isEnabled() && action->isVisible()) {
                return action;
            }
        }
    }
    return nullptr;
}

QAbstractItemView* browseList()
{
    QWidget* browse = shownWindow(BrowseCaption);
    return browse ? browse->findChild<QAbstractItemView*>() : nullptr;
}

// A paint of the list that shows rows that pass.
Watch::Test listPainted(QPointer<QAbstractItemView> list, std::function<bool(int)> rows)
{
    return [list, rows = std::move(rows)](QObject* watched, QEvent* event) {
        return event->type() == QEvent::Paint && list && watched == list->viewport() && list->model() &&
               rows(list->model()->rowCount());
    };
}

// ---- the input: through the X server on X, else straight to the widgets ----

std::unique_ptr<RealInput> realInput; // null on the offscreen platform

// A key to the widget with the keyboard focus (xName: the key's X name).
void pressKey(QWidget* focused, Qt::Key key, const char* xName)
{
    if (realInput) {
        realInput->key(xName);
        return;
    }
    onGui([&] { QTest::keyClick(focused, key); });
}

// A click in the middle of the widget, or of the part of it given.
void clickOn(QWidget* widget, QRect part = {})
{
    QPoint global;
    onGui([&] {
        const QPoint local = (part.isNull() ? widget->rect() : part).center();
        if (!realInput) {
            QTest::mouseClick(widget, Qt::LeftButton, {}, local);
        }
        global = widget->mapToGlobal(local);
    });
    if (realInput) {
        realInput->click(global.x(), global.y());
    }
}

// ---- the figures ----

void report(const char* figure, Moment start, Moment end)
{
    std::printf("%s %.3f %.3f\n", figure, end.wall - start.wall, end.cpu - start.cpu);
    std::fflush(stdout);
}

void reportPeakMemory(const char* figure)
{
    std::printf("%s %ld 0\n", figure, peakRssKb());
    std::fflush(stdout);
}

Watch* watch = nullptr;
// The run: when its process was started, and the entries its data file holds.
double runStartedAt = 0;
int runEntries = 0;

// The list gets the keyboard focus as a person gives it: a click on its first row.
void focusList(QAbstractItemView* list)
{
    if (!realInput) {
        onGui([&] {
            list->setFocus();
            list->activateWindow();
        });
        return;
    }
    waitGui([&] { return list->isActiveWindow(); }, "the browse's window never became active");
    QRect firstRow;
    onGui([&] { firstRow = list->visualRect(list->model()->index(0, 0)); });
    clickOn(list->viewport(), firstRow);
    waitGui([&] { return list->hasFocus(); }, "a click on the list never gave it the focus");
}

void timeLocator(QAbstractItemView* list)
{
    focusList(list);
    const int all = runEntries;
    for (int i = 0; i < 5; ++i) {
        const int narrowed =
            watch->expect(Watch::At::Screen, listPainted(list, [all](int rows) { return rows > 0 && rows < all; }));
        Moment start = now();
        pressKey(list, Qt::Key_Z, "z");
        report("keystroke", start, watch->wait(narrowed, "the locator never narrowed the list"));

        const int widened =
            watch->expect(Watch::At::Screen, listPainted(list, [all](int rows) { return rows == all; }));
        start = now();
        pressKey(list, Qt::Key_Backspace, "BackSpace");
        report("backspace", start, watch->wait(widened, "Backspace never listed every entry again"));
    }
}

// Insert in the list opens the form; a company typed, then OK.
void timeAdd(QAbstractItemView* list)
{
    QWidget* form = nullptr;
    pressKey(list, Qt::Key_Insert, "Insert");
    waitGui(
        [&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* sub = qobject_cast<QMdiSubWindow*>(widget);
                if (sub && sub->isVisible() && sub->windowTitle() != BrowseCaption &&
                    sub->findChild<QLineEdit*>() != nullptr && enabledButton<QPushButton>(sub, QStringLiteral("OK"))) {
                    form = sub;
                    return true;
                }
            }
            return false;
        },
        "the add form never opened");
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
        ok = enabledButton<QPushButton>(form, QStringLiteral("OK"));
    });
    // The typed text reaches the program's thread before OK does, as it would for a person.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int gone = watch->expect(Watch::At::Event, [form](QObject* watched, QEvent* event) {
        return watched == form && event->type() == QEvent::Hide;
    });
    const int all = runEntries;
    const int listed = watch->expect(Watch::At::Screen, listPainted(list, [all](int rows) { return rows == all + 1; }));
    onGui([&] { QObject::connect(form, &QObject::destroyed, watch, [gone] { watch->mark(gone); }); });
    const Moment start = now();
    clickOn(ok);
    report("committed", start, watch->wait(gone, "the add form never closed", 60000));
    report("listed", start, watch->wait(listed, "the new entry was never listed"));
}

// Chooses a menu item as a person does: its menu's title in the menu bar, then the item. Answers when
// the item was chosen.
Moment chooseMenuItem(const QString& item)
{
    QAction* chosen = nullptr;
    waitGui([&] { return (chosen = menuItem(item)) != nullptr; }, "the menus never offered the item");
    if (!realInput) {
        const Moment start = now();
        onGui([&] { chosen->trigger(); });
        return start;
    }
    QMenuBar* bar = nullptr;
    QAction* title = nullptr;
    QMenu* menu = nullptr;
    onGui([&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* menus = qobject_cast<QMenuBar*>(widget);
            for (QAction* action : menus && menus->isVisible() ? menus->actions() : QList<QAction*>()) {
                if (action->menu() && action->menu()->actions().contains(chosen)) {
                    bar = menus;
                    title = action;
                    menu = action->menu();
                }
            }
        }
    });
    if (!bar) {
        fail("the item lies in no menu of a menu bar");
    }
    QRect titlePlace;
    onGui([&] { titlePlace = bar->actionGeometry(title); });
    clickOn(bar, titlePlace);
    waitGui([&] { return menu->isVisible(); }, "the menu never opened");
    QRect itemPlace;
    onGui([&] { itemPlace = menu->actionGeometry(chosen); });
    const Moment start = now();
    clickOn(menu, itemPlace);
    return start;
}

// A report chosen from the Report menu, until its preview has painted the picture of page 1; then
// the preview's Close.
void timeReport(const char* figure, const QString& item)
{
    const int shown = watch->expect(Watch::At::Screen, [](QObject* watched, QEvent* event) {
        const auto* page = event->type() == QEvent::Paint ? qobject_cast<QLabel*>(watched) : nullptr;
        return page && !page->pixmap().isNull() && inWindow(page, PreviewCaption);
    });
    const Moment start = chooseMenuItem(item);
    report(figure, start, watch->wait(shown, "the preview never showed its first page", 600000));

    // The window manager may still maximise or move the preview after it is active, and a click at
    // Close's place before that misses it: while the preview stays up, Close is clicked again where
    // it is then.
    for (int clicks = 1;; ++clicks) {
        QPushButton* close = nullptr;
        waitGui(
            [&] {
                QWidget* preview = shownWindow(PreviewCaption);
                return preview && preview->isActiveWindow() &&
                       (close = enabledButton<QPushButton>(preview, QStringLiteral("Close"))) != nullptr;
            },
            "the preview offered no Close");
        clickOn(close);
        if (heldWithin([] { return !shownWindow(PreviewCaption); }, 10000)) {
            break;
        }
        if (clicks == 3) {
            fail("three clicks on the preview's Close never closed it");
        }
    }
    waitGui([] { return !shownWindow(ProgressCaption); }, "the report never ended after its preview closed", 600000);
}

// The toolbar's Backup, a folder typed, then Copy: until the window has painted the copy's result.
void timeBackup()
{
    const QString folder = QDir::currentPath() + QStringLiteral("/backup/");
    const QString copy = folder + QStringLiteral("passwrd.tps");
    // Every run copies afresh, and what it leaves shows that it did.
    QDir().mkpath(folder);
    QFile::remove(copy);

    QToolButton* backup = nullptr;
    waitGui(
        [&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* button = qobject_cast<QToolButton*>(widget);
                if (button && button->text() == QLatin1String("Backup") && button->isVisible() && button->isEnabled()) {
                    backup = button;
                    return true;
                }
            }
            return false;
        },
        "the toolbar offered no Backup");
    clickOn(backup);
    QWidget* window = nullptr;
    QPushButton* start = nullptr;
    waitGui(
        [&] {
            window = shownWindow(BackupCaption);
            return window && window->isActiveWindow() &&
                   (start = enabledButton<QPushButton>(window, QStringLiteral("Copy"))) != nullptr;
        },
        "the backup window never opened");
    QSet<QString> shownBefore;
    QPointer<QLineEdit> directory;
    onGui([&] {
        directory = window->findChild<QLineEdit*>();
        if (!directory) {
            return;
        }
        directory->setFocus();
        directory->selectAll();
        QTest::keyClicks(directory, folder);
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            shownBefore.insert(label->text());
        }
    });
    // Keys typed while the window's thread is busy reach the entry once it is idle, as a person's do.
    waitGui(
        [&] {
            const QLineEdit* entry = directory;
            return entry && entry->text() == folder;
        },
        "the backup folder could not be typed");
    // The typed folder reaches the program's thread before Copy does, as it would for a person.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int told = watch->expect(Watch::At::Screen, [shownBefore](QObject* watched, QEvent* event) {
        const auto* label = event->type() == QEvent::Paint ? qobject_cast<QLabel*>(watched) : nullptr;
        return label && !label->text().isEmpty() && !shownBefore.contains(label->text()) &&
               inWindow(label, BackupCaption);
    });
    const Moment started = now();
    clickOn(start);
    report("backup", started, watch->wait(told, "the backup window never told how the copy went", 600000));

    QString result;
    onGui([&] {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!shownBefore.contains(label->text())) {
                result = label->text();
            }
        }
    });
    if (result != QLatin1String("Copy completed Successfully") || !QFileInfo(copy).isFile()) {
        fail(qPrintable(QStringLiteral("the backup failed: ") + result));
    }
}

void drive(int shown, int usable)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !(realInput = RealInput::open())) {
        fail("no XTest on the display");
    }
    report("shown", {runStartedAt, 0}, watch->wait(shown, "the browse never showed a row"));
    report("usable", {runStartedAt, 0}, watch->wait(usable, "the browse never listed every entry"));
    QAbstractItemView* list = nullptr;
    waitGui([&] { return (list = browseList()) != nullptr; }, "no browse window");
    timeLocator(list);
    timeAdd(list);
    reportPeakMemory("rss");
    timeReport("report", QStringLiteral("Print by Product"));
    reportPeakMemory("rss_report");
    timeReport("company", QStringLiteral("Print by Company"));
    timeBackup();
    reportPeakMemory("rss_end");
    std::_Exit(0); // the figures are out: no need to wait for an orderly end
}

// A paint of the browse's list whose rows pass.
Watch::Test browsePainted(std::function<bool(int)> rows)
{
    return [rows = std::move(rows)](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        const auto* view = qobject_cast<const QAbstractItemView*>(watched->parent());
        return view && view->viewport() == watched && view->model() && rows(view->model()->rowCount()) &&
               inWindow(view, BrowseCaption);
    };
}

// As the application starts, on its thread: the watch, and the driver, who first waits for the browse
// to paint its first rows, then every entry.
void startDriver()
{
    watch = new Watch;
    qApp->installEventFilter(watch);
    const int all = runEntries;
    const int shown = watch->expect(Watch::At::Screen, browsePainted([](int rows) { return rows > 0; }));
    const int usable = watch->expect(Watch::At::Screen, browsePainted([all](int rows) { return rows == all; }));
    std::thread(drive, shown, usable).detach();
}

int runProgram(int argc, char** argv, double startedAt, int count)
{
    // Joined as main() joins it: the reports' page pictures and printer too.
    JoinProgramToView(argc, argv);
    runStartedAt = startedAt;
    runEntries = count;
    qAddPreRoutine(startDriver);
    RunWithView(argc, argv, ProgramMain);
    // The driver ends the process once it has its figures: a program that ended first left it waiting.
    fail("the program ended before the bench had its figures");
    return 3;
}

// ---- the parent: seeds, runs and tabulates ----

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

} // namespace

const char* const Usage =
    "Usage: bench_program [--runs N] [--sizes 1000,10000,100000,1000000] [--platform x|offscreen]\n"
    "Times the program as a person waits for it, each run a new process on a seeded data file\n"
    "of that many entries (7 runs at each size by default; X is a private Xvfb).\n";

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
    int runs = 7;
    std::vector<int> sizes{1000, 10000, 100000, 1000000};
    std::string platform = "xcb";
    for (int i = 1; i < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (i + 1 >= argc || (option != "--runs" && option != "--sizes" && option != "--platform")) {
            std::fprintf(stderr, "bench_program: %s %s\n%s", option.c_str(),
                         i + 1 >= argc ? "needs a value" : "is no option", Usage);
            return 2;
        }
        if (option == "--runs") {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (option == "--sizes") {
            sizes.clear();
            for (const QString& size : QString::fromUtf8(argv[i + 1]).split(u',')) {
                sizes.push_back(size.toInt());
            }
        } else if (option == "--platform") {
            platform = std::string(argv[i + 1]) == "offscreen" ? "offscreen" : "xcb";
        }
    }
    return runParent(self, runs, sizes, platform);
}
