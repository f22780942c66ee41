#include "desktop_user/xdisplay.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts a program whose end follows ours (it gets SIGTERM when the test program dies, crashes
// included), with its standard output on outFd when given.
pid_t spawn(std::vector<std::string> argv, int outFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (outFd >= 0) {
        dup2(outFd, 1);
    }
    std::vector<char*> args;
    for (auto& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

void stop(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

// Whether a window manager has announced itself on the display's root window.
bool windowManagerRunning(const QString& display)
{
    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    xprop.setProcessEnvironment(env);
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    return xprop.waitForFinished(5000) && xprop.exitCode() == 0 && xprop.readAllStandardOutput().contains("window id");
}

} // namespace

PrivateDisplay::PrivateDisplay()
{
    if (startServer()) {
        startWindowManager();
    }
}

PrivateDisplay::~PrivateDisplay()
{
    stop(m_windowManager);
    stop(m_server);
}

bool PrivateDisplay::startServer()
{
    int fds[2];
    if (pipe(fds) != 0) {
        m_failure = "no pipe for Xvfb";
        return false;
    }
    // Xvfb picks a free display itself and writes its number on the pipe once it accepts clients.
    m_server = spawn(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        m_failure = "Xvfb did not start (is the xvfb package installed?)";
        return false;
    }
    m_name = ':' + QString::fromStdString(number);
    return true;
}

bool PrivateDisplay::startWindowManager()
{
    setenv("DISPLAY", m_name.toLocal8Bit().constData(), 1);
    // openbox's own configuration and session are the test's: no user files, no autostart.
    m_windowManager = spawn({"openbox", "--sm-disable"});
    const QDeadlineTimer deadline(20000);
    while (!windowManagerRunning(m_name)) {
        if (deadline.hasExpired()) {
            m_failure = "the window manager (openbox) did not start on " + m_name;
            m_name.clear();
            return false;
        }
        QThread::msleep(20); // polling another process; nothing to wait on here
    }
    return true;
}
