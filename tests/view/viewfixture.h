#pragma once
// A runtime program with one window on its own thread, shown by a QtView on the test's (GUI) thread.
// The program records every event its window receives and runs, between events, what the test asks
// of it (model changes must come from the window's own thread, as application code makes them).

#include "platform/runtime/window.h"
#include "platform/view/qtview.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ViewWindow;

struct SeenEvent
{
    int event = 0;
    int control = 0;
    int key = 0;
    QString text = {}; // the characters the key typed
    bool operator==(const SeenEvent&) const = default;
};

class ViewFixture : public ::testing::Test
{
public:
    // Processes the GUI's events until ready() or a generous timeout (a sanitized build on a busy
    // machine is slow); false on the timeout.
    static bool waitFor(const std::function<bool()>& ready, int milliseconds = 30000);
    // Makes the window the active one, as the desktop does when a person clicks it.
    static void activate(QWidget* window);

protected:
    void TearDown() override;

    // Starts the program: it builds the window from this JSON definition, opens it and loops.
    void start(const QString& json);
    // f runs on the program's thread after each event it receives, as a window procedure's handling.
    void reactToEvents(std::function<void(const SeenEvent&)> f) { m_reaction = std::move(f); }
    // Runs f on the program's thread, with the window as its target, and waits until it has run.
    void onProgramThread(std::function<void()> f);
    // The same without waiting (f may wait for the user); answers how many requests will have run then.
    int postToProgram(std::function<void()> f);
    bool requestsDone(int count) const;
    bool programEnded() const;
    ::testing::AssertionResult waitForEvent(const SeenEvent& wanted);
    std::vector<SeenEvent> events() const;

    ViewWindow& shown() const;
    QWidget* widget(int control) const;
    template <class T>
    T* widgetAs(int control) const
    {
        return qobject_cast<T*>(widget(control));
    }
    QString property(int control, int property) const;

    QtView m_view;
    Window m_window;
    int m_thread = 0;

private:
    void program(const QString& json);

    std::function<void(const SeenEvent&)> m_reaction; // set before start
    std::thread m_runner;
    mutable std::mutex m_mutex;
    std::vector<SeenEvent> m_events;
    std::vector<std::function<void()>> m_requests;
    int m_requestsDone = 0;
    bool m_started = false;
    bool m_finished = false;
};

// The event loop of a window with the test's requests served between events.
void RunTestWindowLoop(const Window& window, const std::function<void(const SeenEvent&)>& seen,
                       const std::function<void()>& serveRequests);
