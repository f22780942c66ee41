#pragma once
// A user without a screen, for tests: runs a program headless and acts on its windows through the
// same input the view uses. Only one program runs at a time.

#include "platform/runtime/virtualwindow.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class VirtualUser
{
public:
    // Generous: a sanitized build on a busy machine derives the master password's verifier slowly.
    static constexpr std::chrono::milliseconds defaultTimeout{30000};

    // The whole program: programMain runs as thread 1, with every hook.
    static VirtualUser start(std::function<void()> programMain);
    // A single procedure on a started thread; the program ends when that thread ends.
    static VirtualUser startThread(std::function<void()> procedure);

    VirtualUser(VirtualUser&&) noexcept;
    VirtualUser& operator=(VirtualUser&&) = delete;
    // A program still running is ended abnormally, so that no thread outlives the test.
    ~VirtualUser();

    // Waits until every thread waits with nothing to do, or the program has ended; throws, naming the
    // busy threads, after the timeout.
    void waitIdle() const;
    // The open window with this caption (the innermost when several have it); throws when none.
    VirtualWindow window(const QString& caption) const;
    bool hasWindow(const QString& caption) const;
    QStringList captions() const; // of the open windows, oldest first
    // Answers the open message box with this caption by the button with this text ("OK", "&Abort").
    void answer(const QString& caption, const QString& buttonText) const;
    QString messageText(const QString& caption) const;
    // Moves the runtime's (manual) clock on, so that timers fire.
    void advanceClock(int hundredths) const;

    bool finished() const;
    int exitCode(); // waits for the program's end

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    struct Run;
    VirtualUser(std::shared_ptr<Run> run);
    std::shared_ptr<Run> m_run;
    std::chrono::milliseconds m_timeout = defaultTimeout;
};
