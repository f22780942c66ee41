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
#include "paintwatch.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/framework/tablefile.h"
#include "platform/host/recordinghost.h"
#include "platform/runtime/virtualuser.h"
#include "platform/view/runwithview.h"
#include "programruns.h"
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

// Now, on the driver's thread: the process's CPU time less the driver's own.
Moment now()
{
    return {nowMs(), cpuMs() - driverCpuMs()};
}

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
