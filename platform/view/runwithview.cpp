#include "platform/view/runwithview.h"

#include "platform/host/desktophost.h"
#include "platform/host/host.h"
#include "platform/runtime/threads.h"
#include "platform/view/helpwindow.h"
#include "platform/view/qtview.h"
#include "platform/view/systemtrayicon.h"

#include <QApplication>
#include <atomic>
#include <thread>

int RunWithView(int argc, char** argv, std::function<void()> programMain)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // the program decides when it ends
    QtView view;
    view.install();

    HelpWindow help;
    auto* desktop = dynamic_cast<DesktopHost*>(&CurrentHost());
    SystemTrayIcon tray([desktop](int code) {
        if (desktop) {
            desktop->notify(code);
        }
    });
    if (desktop) {
        desktop->setHelpViewer(&help);
        desktop->setNotificationArea(&tray);
        desktop->setBeeper([](int) {
            QMetaObject::invokeMethod(
                qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
        });
    }

    // The runtime runs the program on threads of its own; this thread only shows and listens.
    std::atomic<int> exitCode{0};
    std::thread program([&] {
        exitCode = RunProgram(std::move(programMain));
        QMetaObject::invokeMethod(
            qApp, [] { QApplication::quit(); }, Qt::QueuedConnection);
    });
    QApplication::exec();
    program.join();

    if (desktop) {
        desktop->setHelpViewer(nullptr);
        desktop->setNotificationArea(nullptr);
        desktop->setBeeper({});
    }
    view.uninstall();
    return exitCode;
}
