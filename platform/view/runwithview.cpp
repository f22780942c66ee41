/*
 * Sets up one run. The constructor installs the view, plugs the help window, tray icon and beep
 * into the host when it is a desktop host, then starts the program thread. The destructor waits
 * for that thread before unplugging them and uninstalling the view.
 */
#include "platform/view/runwithview.h"

#include "platform/host/desktophost.h"
#include "platform/host/host.h"
#include "platform/runtime/threads.h"
#include "platform/view/helpwindow.h"
#include "platform/view/qtview.h"
#include "platform/view/systemtrayicon.h"

#include <QApplication>

namespace {

DesktopHost* desktopHost()
{
    // Null when the current host is not a desktop host; every use checks.
    return dynamic_cast<DesktopHost*>(&CurrentHost());
}

} // namespace

ProgramWithView::ProgramWithView(std::function<void()> programMain)
    : m_view(std::make_unique<QtView>()), m_help(std::make_unique<HelpWindow>())
{
    QApplication::setQuitOnLastWindowClosed(false); // the program decides when it ends
    m_view->install();

    DesktopHost* desktop = desktopHost();
    // Tray clicks reach the host's notify only when there is a desktop host.
    m_tray = std::make_unique<SystemTrayIcon>([desktop](int code) {
        if (desktop) {
            desktop->notify(code);
        }
    });
    if (desktop) {
        desktop->setHelpViewer(m_help.get());
        desktop->setNotificationArea(m_tray.get());
        // Queued to the application object, so the beep sounds on the GUI thread whichever thread
        // asked. The sound number is ignored.
        desktop->setBeeper([](int) {
            QMetaObject::invokeMethod(
                qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
        });
    }

    // The runtime runs the program on threads of its own; the GUI thread only shows and listens.
    m_program = std::thread([this, programMain = std::move(programMain)]() mutable {
        m_exitCode = RunProgram(std::move(programMain));
        // Set after the exit code, so once hasEnded() is true, exitCode() holds the program's
        // answer. The queued quit is what makes exec return.
        m_ended = true;
        QMetaObject::invokeMethod(
            qApp, [] { QApplication::quit(); }, Qt::QueuedConnection);
    });
}

ProgramWithView::~ProgramWithView()
{
    // Joined first, so the program's threads are done with the host's viewer, tray and beeper
    // before they are taken away.
    m_program.join();
    if (DesktopHost* desktop = desktopHost()) {
        desktop->setHelpViewer(nullptr);
        desktop->setNotificationArea(nullptr);
        desktop->setBeeper({});
    }
    m_view->uninstall();
}

int RunWithView(int argc, char** argv, std::function<void()> programMain)
{
    QApplication application(argc, argv);
    ProgramWithView program(std::move(programMain));
    QApplication::exec();
    return program.exitCode();
}
