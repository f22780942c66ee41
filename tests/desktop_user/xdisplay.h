#pragma once
// A private X display for one test program: Xvfb with a window manager (openbox), so that stacking,
// activation and the pointer behave as on a person's desktop. Both end with the test program.

#include <QString>
#include <sys/types.h>

class PrivateDisplay
{
public:
    // Starts Xvfb on a free display and the window manager on it; empty name() when it failed.
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    QString name() const { return m_name; } // ":N"
    QString failure() const { return m_failure; }

private:
    bool startServer();
    bool startWindowManager();

    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    QString m_name;
    QString m_failure;
};
