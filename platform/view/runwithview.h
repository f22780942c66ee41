#pragma once
// The program with real windows: puts the view between the Qt application and the runtime, plugs the
// view's help window, notification icon and beep into the desktop host, and runs programMain through
// the runtime on its own threads while the caller's (GUI) thread shows and listens.

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class HelpWindow;
class QtView;
class SystemTrayIcon;

// One run of the program, started in a Qt application the caller made. The GUI thread must keep
// processing events until hasEnded(); the program asks the application to quit when it ends.
class ProgramWithView
{
public:
    explicit ProgramWithView(std::function<void()> programMain);
    ~ProgramWithView(); // waits for the program's end, then takes the view away
    ProgramWithView(const ProgramWithView&) = delete;
    ProgramWithView& operator=(const ProgramWithView&) = delete;

    bool hasEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }

private:
    std::unique_ptr<QtView> m_view;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<SystemTrayIcon> m_tray;
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_exitCode{0};
    std::thread m_program;
};

// Makes the Qt application, runs the program in it until it ends and answers its exit code.
int RunWithView(int argc, char** argv, std::function<void()> programMain);
