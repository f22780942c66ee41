// Writes one PNG per window definition, each window built and opened without application code, so
// that a person can look at every window's layout.
//
// Usage: view_screenshots [output folder] [theme folder name] [default font size]
// With a theme, each window gets the default font size and the theme's full-colour style for its kind,
// as the window procedures give them; the picture of the frame shows its toolbar.
//
// The windows are built on the runtime's own thread, as the program builds them; this thread shows
// them and takes the pictures.

#include "appearance/fontchanger.h"
#include "appearance/styleengine.h"
#include "platform/host/resourcefolder.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/qtview.h"
#include "platform/view/viewwindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

namespace {

struct Exchange
{
    std::atomic<int> shown{0};      // the window waiting for its picture
    std::atomic<bool> taken{false}; // its picture was taken
    std::atomic<bool> done{false};
};

struct Look
{
    QString theme; // empty: no styling, the definitions' own fonts
    LONG fontSize = 0;
};

// The frame first, so that the MDI children open in it as they do in the program.
QStringList windowNames()
{
    QStringList names = WindowDefinitionNames();
    if (names.removeAll(QStringLiteral("Main")) > 0) {
        names.prepend(QStringLiteral("Main"));
    }
    return names;
}

// The window kind each window procedure styles its window with; 0 for the directory picker, which
// keeps its own look.
LONG kindOf(const QString& name)
{
    static const std::map<QString, LONG> kinds = {
        {"BrowsePassword", 1}, {"UpdatePassword", 2}, {"setpass", 2},        {"About", 2},
        {"Main", 3},           {"checkpassword", 4},  {"backup", 4},         {"makepw", 4},
        {"mychoosestyle", 4},  {"changefont", 4},     {"ReportProgress", 8},
    };
    const auto it = kinds.find(name);
    return it == kinds.end() ? 0 : it->second;
}

void loadTheme(const QString& theme)
{
    const QString folder = programResourceFolder() + QStringLiteral("/styles/") + theme;
    GlobalStyle.ININAME = folder + u'/' + theme + QStringLiteral(".ini");
    GlobalStyle.GRAPHICSPATH = folder + u'/';
    GlobalStyle.COLORDEPTH = 3;
    GlobalStyle.LoadStyle(GlobalStyle.BasicSetName());
}

// What the window procedures do after opening: the default font, then the style of their kind.
void giveLook(const Window& window, const QString& name, const Look& look)
{
    const LONG kind = kindOf(name);
    if (look.theme.isEmpty() || kind == 0) {
        return;
    }
    FontChanger fonts;
    fonts.SetWindowFont(QString(), look.fontSize, -1, -1, -1, 1, 0);
    ApplyStyle(kind);
    for (int control : window.model().controls()) {
        if (window.model().controlType(control) == SheetControl) {
            TabChanged(kind, 0, control);
        }
    }
    SyncCoolButtons();
}

void openEachWindow(const QStringList& names, const Look& look, Exchange& exchange)
{
    if (!look.theme.isEmpty()) {
        loadTheme(look.theme);
    }
    Window frame;
    for (const QString& name : names) {
        Window window = BuildWindow(WindowDefinitionNamed(name));
        OpenWindowObject(window);
        giveLook(window, name, look);
        exchange.taken = false;
        exchange.shown = window.id();
        while (!exchange.taken) {
            SleepHundredths(2);
        }
        if (name == QLatin1String("Main")) {
            frame = window;
        } else {
            DisposeWindowObject(window);
        }
    }
    DisposeWindowObject(frame);
}

bool takePicture(const QtView& view, int id, const QString& file)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        ViewWindow* window = view.window(id);
        if (window && window->topWidget() && window->topWidget()->isVisible()) {
            // The window may still take its size after the font change: wait until it holds still.
            QSize size;
            for (int still = 0; still < 10 && !deadline.hasExpired();) {
                QApplication::processEvents(QEventLoop::AllEvents, 10);
                QThread::msleep(5);
                still = window->topWidget()->size() == size ? still + 1 : 0;
                size = window->topWidget()->size();
            }
            return window->topWidget()->grab().save(file);
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots");
    Look look;
    if (argc > 3) {
        look.theme = QString::fromLocal8Bit(argv[2]);
        look.fontSize = NumberFromText(QString::fromLocal8Bit(argv[3]));
    }
    QDir().mkpath(folder);
    QtView view;
    view.install();

    const QStringList names = windowNames();
    Exchange exchange;
    std::thread program([&] {
        RunProgram([&] { openEachWindow(names, look, exchange); });
        exchange.done = true;
    });
    int failures = 0;
    for (const QString& name : names) {
        QDeadlineTimer deadline(10000);
        int id = 0;
        while (!deadline.hasExpired() && !exchange.done && (id = exchange.shown.exchange(0)) == 0) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (id != 0 && takePicture(view, id, file)) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "%s: no picture taken\n", qPrintable(name));
            ++failures;
        }
        exchange.taken = true;
    }
    while (!exchange.done) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    program.join();
    view.uninstall();
    return failures == 0 ? 0 : 1;
}
