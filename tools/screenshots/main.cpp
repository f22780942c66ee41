// Writes one PNG per window definition, each window built and opened without application code, so
// that a person can look at every window's layout. Usage: view_screenshots [output folder]
//
// The windows are built on the runtime's own thread, as the program builds them; this thread shows
// them and takes the pictures.

#include "platform/runtime/threads.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/qtview.h"
#include "platform/view/viewwindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

struct Exchange
{
    std::atomic<int> shown{0};      // the window waiting for its picture
    std::atomic<bool> taken{false}; // its picture was taken
    std::atomic<bool> done{false};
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

void openEachWindow(const QStringList& names, Exchange& exchange)
{
    Window frame;
    for (const QString& name : names) {
        Window window = BuildWindow(WindowDefinitionNamed(name));
        OpenWindowObject(window);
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
            for (int i = 0; i < 10; ++i) {
                QApplication::processEvents(QEventLoop::AllEvents, 10);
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
    QDir().mkpath(folder);
    QtView view;
    view.install();

    const QStringList names = windowNames();
    Exchange exchange;
    std::thread program([&] {
        RunProgram([&] { openEachWindow(names, exchange); });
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
