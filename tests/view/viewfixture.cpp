/*
 * Runs a runtime program with one window on a second thread while the test's GUI thread shows it.
 * start() spawns m_runner, whose program() builds and opens the window, publishes it under
 * m_mutex, and then loops in RunTestWindowLoop. That loop records each event and runs queued test
 * requests whenever a notification carrying requestCode arrives. postToProgram() queues closures
 * and counts their completion in m_requestsDone. waitFor() keeps pumping Qt events meanwhile so
 * the view stays current. TearDown() closes the window through a request, waits for the program to
 * end and joins the thread.
 */
#include "viewfixture.h"

#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/viewwindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <algorithm>

namespace {
// Marks the fixture's own notifications. Any other notification is recorded as an event like the
// rest.
constexpr int requestCode = 0x7777;
}

void RunTestWindowLoop(const Window& window, const std::function<void(const SeenEvent&)>& seen,
                       const std::function<void()>& serveRequests)
{
    // The loop ends when AcceptEvents() returns false, for example after TearDown's
    // CloseWindowObject().
    while (AcceptEvents()) {
        int code = 0, thread = 0;
        long long parameter = 0;
        if (ReadNotification(code, thread, parameter) && code == requestCode) {
            // Requests are run with this window as the target, which is how TearDown's request
            // finds it through TargetWindow().
            SetTarget(window);
            serveRequests();
            continue;
        }
        seen({CurrentEvent(), EventControl(), CurrentKeyCode(), CurrentKeyText()});
    }
}

void ViewFixture::start(const QString& json)
{
    SetAbortUnwinds(true); // a runtime fault fails the test instead of ending the test program
    m_view.install();
    // json is copied into the lambda because the thread outlives this call's reference parameter.
    m_runner = std::thread([this, json] {
        RunProgram([this, json] { program(json); });
        // m_finished is set only after RunProgram returns; TearDown waits on it before joining.
        std::lock_guard lock(m_mutex);
        m_finished = true;
    });
    // m_started is only set once m_window and m_thread are published, so the test may use them
    // after this wait.
    ASSERT_TRUE(waitFor([this] {
        std::lock_guard lock(m_mutex);
        return m_started;
    })) << "the program did not start";
    ASSERT_TRUE(waitFor([this] {
        ViewWindow* view = m_view.window(m_window.id());
        return view && view->topWidget()->isVisible();
    })) << "the window did not show";
}

void ViewFixture::program(const QString& json)
{
    Window window = BuildWindow(ParseWindowDefinition(json.toUtf8(), QStringLiteral("test")));
    OpenWindowObject(window);
    {
        std::lock_guard lock(m_mutex);
        m_window = window;
        m_thread = CurrentThreadNumber();
        m_started = true;
    }
    RunTestWindowLoop(
        window,
        [this](const SeenEvent& event) {
            {
                std::lock_guard lock(m_mutex);
                m_events.push_back(event);
            }
            if (m_reaction) {
                m_reaction(event);
            }
        },
        [this] {
            // The queue is swapped out under the lock, and the requests then run without holding
            // it. A request may take long or post further requests, which arrive with their own
            // notification and run on a later pass.
            std::vector<std::function<void()>> requests;
            {
                std::lock_guard lock(m_mutex);
                requests.swap(m_requests);
            }
            for (auto& request : requests) {
                request();
            }
            std::lock_guard lock(m_mutex);
            // Requests are counted only after they have run, so requestsDone(target) becomes true
            // only when f has finished.
            m_requestsDone += int(requests.size());
        });
    DisposeWindowObject(window);
}

int ViewFixture::postToProgram(std::function<void()> f)
{
    int target = 0;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(f));
        // The target counts the requests still queued. For example, with 4 done and 1 pending,
        // pushing f makes 2 queued, giving a target of 6.
        target = m_requestsDone + int(m_requests.size());
    }
    // The thread is notified after the lock is released.
    NotifyThread(requestCode, m_thread);
    return target;
}

bool ViewFixture::programEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

bool ViewFixture::requestsDone(int count) const
{
    std::lock_guard lock(m_mutex);
    return m_requestsDone >= count;
}

void ViewFixture::onProgramThread(std::function<void()> f)
{
    const int target = postToProgram(std::move(f));
    ASSERT_TRUE(waitFor([&] { return requestsDone(target); })) << "the program did not run the request";
    // Let the view take in what the request changed.
    waitFor([] { return false; }, 50);
}

void ViewFixture::TearDown()
{
    // The window is closed only while the program still runs; closing it ends the program's event
    // loop.
    if (m_runner.joinable() && !programEnded()) {
        onProgramThread([] {
            Window window = TargetWindow();
            CloseWindowObject(window);
        });
    }
    if (m_runner.joinable()) {
        EXPECT_TRUE(waitFor([this] { return programEnded(); })) << "the program did not end";
        m_runner.join();
    }
    m_view.uninstall();
    waitFor([] { return false; }, 20);
}

void ViewFixture::activate(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // The wait's result is ignored: on a timeout the test goes on with whatever window is active.
    waitFor([&] { return QApplication::activeWindow() == window; }, 2000);
}

bool ViewFixture::waitFor(const std::function<bool()>& ready, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    // ready() is checked before the deadline, so a condition that already holds returns true even
    // with no time left.
    while (!ready()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Each round processes GUI events for at most 10 ms before checking again.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

::testing::AssertionResult ViewFixture::waitForEvent(const SeenEvent& wanted)
{
    auto matches = [&](const SeenEvent& event) {
        // A key of zero or an empty text in the wanted event matches any key or text.
        return event.event == wanted.event && event.control == wanted.control &&
               (wanted.key == 0 || event.key == wanted.key) && (wanted.text.isEmpty() || event.text == wanted.text);
    };
    if (waitFor([&] {
            // events() copies the list under the lock on every poll.
            const std::vector<SeenEvent> seen = events();
            return std::any_of(seen.begin(), seen.end(), matches);
        })) {
        return ::testing::AssertionSuccess();
    }
    QString seen;
    for (const SeenEvent& event : events()) {
        // On failure, every recorded event is listed as event number in hex, control and key.
        seen += QStringLiteral(" (0x%1, %2, %3)").arg(event.event, 0, 16).arg(event.control).arg(event.key);
    }
    auto failure = ::testing::AssertionFailure()
                   << "no event 0x" << QString::number(wanted.event, 16).toStdString() << " for control "
                   << wanted.control << "; seen:" << seen.toStdString();
    return failure;
}

std::vector<SeenEvent> ViewFixture::events() const
{
    std::lock_guard lock(m_mutex);
    // A copy is returned so callers can read it without holding the lock.
    return m_events;
}

ViewWindow& ViewFixture::shown() const
{
    // This is only valid once start() has seen the window shown.
    return *m_view.window(m_window.id());
}

QWidget* ViewFixture::widget(int control) const
{
    return shown().controlWidget(control);
}

QString ViewFixture::property(int control, int property) const
{
    // The model is read directly from the test's thread.
    return m_window.model().property(control, property);
}
