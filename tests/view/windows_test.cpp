// Windows: MDI children in the frame, each on its own thread; the Window menu; close boxes; a window
// whose thread runs another window above it; message boxes answered by a click.

#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowdefinitions.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/viewwindow.h"
#include "viewfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <atomic>
#include <map>

namespace {

WindowDefinition definition(const char* json)
{
    return ParseWindowDefinition(QByteArray(json), QStringLiteral("test"));
}

const char* const frameJson = R"({"name": "frame", "form": "frame", "caption": "Frame", "size": [400, 260],
  "controls": [
    {"number": -1, "type": "menu", "text": "&Window", "controls": [
      {"number": -2, "type": "item", "text": "T&ile", "action": "tile"},
      {"number": -3, "type": "item", "text": "&Cascade", "action": "cascade"}]}
  ]})";

QByteArray childJson(const QString& caption)
{
    return QStringLiteral(R"({"name": "child", "form": "mdichild", "caption": "%1", "size": [120, 60],
      "controls": [{"number": 1, "type": "button", "text": "Press", "msg": "Presses %1", "at": [10, 10, 50, 14]}]})")
        .arg(caption)
        .toUtf8();
}

// A frame on thread 1 with two children, each started on its own thread.
class MdiProgram
{
public:
    std::map<QString, std::vector<SeenEvent>> events() const
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    int idOf(const QString& caption) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_ids.find(caption);
        return it == m_ids.end() ? 0 : it->second;
    }
    void run()
    {
        Window frame = BuildFrameWindow(definition(frameJson));
        OpenWindowObject(frame);
        remember("Frame", frame.id());
        for (const QString& caption : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
            StartThread([this, caption] { child(caption); });
        }
        loop(frame, "Frame");
        DisposeWindowObject(frame);
    }

private:
    void child(const QString& caption)
    {
        Window window = BuildChildWindow(ParseWindowDefinition(childJson(caption), QStringLiteral("test")));
        OpenWindowObject(window);
        remember(caption, window.id());
        loop(window, caption);
        DisposeWindowObject(window);
    }
    void loop(const Window& window, const QString& caption)
    {
        RunTestWindowLoop(
            window,
            [&](const SeenEvent& event) {
                std::lock_guard lock(m_mutex);
                m_events[caption].push_back(event);
            },
            [] {});
    }
    void remember(const QString& caption, int id)
    {
        std::lock_guard lock(m_mutex);
        m_ids[caption] = id;
    }

    mutable std::mutex m_mutex;
    std::map<QString, int> m_ids;
    std::map<QString, std::vector<SeenEvent>> m_events;
};

bool saw(const std::vector<SeenEvent>& events, int event, int control)
{
    return std::any_of(events.begin(), events.end(),
                       [&](const SeenEvent& e) { return e.event == event && e.control == control; });
}

} // namespace

TEST(ViewWindows, MdiChildrenOpenInTheFrameTakeInputForTheirOwnThreadsTileAndClose)
{
    SetAbortUnwinds(true);
    QtView view;
    view.install();
    MdiProgram program;
    std::atomic<bool> ended{false};
    std::thread runner([&] {
        RunProgram([&] { program.run(); });
        ended = true;
    });
    auto subWindows = [&] {
        ViewWindow* frame = view.frame();
        return frame ? frame->mdiArea()->subWindowList() : QList<QMdiSubWindow*>();
    };
    ASSERT_TRUE(ViewFixture::waitFor([&] {
        const auto subs = subWindows();
        // A child shows before its thread has noted its id.
        return subs.size() == 2 &&
               std::all_of(subs.begin(), subs.end(), [](QMdiSubWindow* s) { return s->isVisible(); }) &&
               program.idOf("Alpha") != 0 && program.idOf("Beta") != 0;
    })) << "the children did not open in the frame";
    ViewWindow* alpha = view.window(program.idOf("Alpha"));
    ViewWindow* beta = view.window(program.idOf("Beta"));
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(alpha->topWidget()->windowTitle(), "Alpha");

    // The active child has the desktop's focus: GainFocus and LoseFocus follow the activation.
    QMdiArea* area = view.frame()->mdiArea();
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(alpha->topWidget()));
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(beta->topWidget()));
    EXPECT_TRUE(ViewFixture::waitFor([&] {
        return saw(program.events()["Alpha"], Event::LoseFocus, 0) &&
               saw(program.events()["Beta"], Event::GainFocus, 0);
    }));

    // Activating a child and pressing its button reaches that child's thread alone.
    view.frame()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(beta->topWidget()));
    QTest::mouseClick(beta->controlWidget(1), Qt::LeftButton);
    EXPECT_TRUE(ViewFixture::waitFor([&] { return saw(program.events()["Beta"], Event::Accepted, 1); }));
    EXPECT_FALSE(saw(program.events()["Alpha"], Event::Accepted, 1));
    // The control's message shows in the frame's status bar.
    auto* main = qobject_cast<QMainWindow*>(view.frame()->topWidget());
    EXPECT_EQ(main->statusBar()->currentMessage(), "Presses Beta");

    // Tile from the Window menu: both children side by side, and the frame hears the item.
    view.frame()->menuAction(-2)->trigger();
    EXPECT_FALSE(alpha->topWidget()->geometry().intersects(beta->topWidget()->geometry()));
    EXPECT_TRUE(ViewFixture::waitFor([&] { return saw(program.events()["Frame"], Event::Accepted, -2); }));

    // The close box asks the child's thread, which closes it.
    alpha->topWidget()->close();
    EXPECT_TRUE(ViewFixture::waitFor([&] { return subWindows().size() == 1; }));
    EXPECT_TRUE(saw(program.events()["Alpha"], Event::CloseWindow, 0));

    // Closing the frame closes the other child and ends the program.
    view.frame()->topWidget()->close();
    EXPECT_TRUE(ViewFixture::waitFor([&] { return ended.load(); })) << "the program did not end";
    runner.join();
    EXPECT_TRUE(ViewFixture::waitFor([&] { return view.windowIds().empty(); }));
    view.uninstall();
}

namespace {

const char* const simpleForm = R"({"name": "simple", "form": "plain", "caption": "Simple", "size": [160, 60],
  "controls": [{"number": 1, "type": "button", "text": "Go", "at": [10, 10, 40, 14]}]})";

// What the program runs to open a window above the test's window until released.
std::function<void()> windowAboveUntil(std::atomic<bool>& release)
{
    return [&release] {
        Window above =
            BuildWindow(definition(R"({"name": "above", "form": "plain", "caption": "Above", "size": [80, 40]})"));
        OpenWindowObject(above);
        while (!release) {
            SleepHundredths(1);
        }
        DisposeWindowObject(above);
    };
}

} // namespace

TEST_F(ViewFixture, WindowTakesNoInputWhileItsThreadRunsAnotherWindowAbove)
{
    start(simpleForm);
    std::atomic<bool> release{false};
    const int done = postToProgram(windowAboveUntil(release));
    EXPECT_TRUE(waitFor([&] { return !shown().client()->isEnabled(); }));
    shown().topWidget()->close(); // the close box of an inactive window does nothing
    release = true;
    EXPECT_TRUE(waitFor([&] { return requestsDone(done) && shown().client()->isEnabled(); }));
    QTest::mouseClick(widget(1), Qt::LeftButton);
    EXPECT_TRUE(waitForEvent({Event::Accepted, 1}));
    for (const SeenEvent& event : events()) {
        EXPECT_NE(event.event, Event::CloseWindow);
    }
}

// The frame's menu bar is disabled while its thread runs a window above it; enabling it again must not
// enable the menus the program keeps disabled.
TEST_F(ViewFixture, AMenuTheProgramDisabledStaysDisabledWhenTheFrameTakesInputAgain)
{
    start(R"({"name": "frame", "form": "frame", "caption": "Frame", "size": [300, 160],
      "controls": [{"number": -10, "type": "menu", "text": "&View", "disabled": true, "controls": [
                     {"number": -11, "type": "item", "text": "View the file"}]},
                   {"number": -15, "type": "menu", "text": "&Window", "controls": [
                     {"number": -16, "type": "item", "text": "T&ile", "action": "tile"}]}]})");
    EXPECT_FALSE(shown().menuAction(-10)->isEnabled());
    std::atomic<bool> release{false};
    const int done = postToProgram(windowAboveUntil(release));
    EXPECT_TRUE(waitFor([&] { return !shown().menuAction(-15)->isEnabled(); }));
    release = true;
    EXPECT_TRUE(waitFor([&] { return requestsDone(done) && shown().menuAction(-15)->isEnabled(); }));
    EXPECT_FALSE(shown().menuAction(-10)->isEnabled());
    EXPECT_FALSE(shown().menuAction(-10)->menu()->isEnabled());
    onProgramThread([] { SetProperty(-10, Prop::Disable, QString()); });
    EXPECT_TRUE(waitFor([&] { return shown().menuAction(-10)->isEnabled(); }));
}

TEST_F(ViewFixture, MessageBoxShowsItsTextAndButtonsAndIsAnsweredByAClick)
{
    start(simpleForm);
    std::atomic<int> answer{0};
    const int done = postToProgram([&answer] {
        answer = ShowMessage("Do you want to save the changes to this record?", "Save Record", MessageIcon::Question,
                             MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Cancel);
    });
    ViewWindow* box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        box = m_view.windowWithCaption("Save Record");
        return box && box->topWidget()->isVisible();
    })) << "no message box";
    EXPECT_FALSE(shown().client()->isEnabled()); // the owner waits for the answer
    const Qt::WindowFlags titleButtons = box->topWidget()->windowFlags();
    EXPECT_TRUE(titleButtons & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(titleButtons & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    auto* text = qobject_cast<QLabel*>(box->controlWidget(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Do you want to save the changes to this record?");
    std::map<QString, QPushButton*> buttons;
    for (int control : box->model().controls()) {
        if (auto* button = qobject_cast<QPushButton*>(box->controlWidget(control))) {
            buttons[button->text()] = button;
            EXPECT_TRUE(box->client()->rect().contains(button->geometry())) << button->text().toStdString();
        }
    }
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(buttons["Cancel"]->isDefault());
    QTest::mouseClick(buttons["&No"], Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return requestsDone(done); }));
    EXPECT_EQ(answer.load(), MessageButton::No);
    EXPECT_TRUE(
        waitFor([&] { return m_view.windowWithCaption("Save Record") == nullptr && shown().client()->isEnabled(); }));
}

// The toolbar's buttons lie on the frame's toolbar, not on its client area: the pointer over them, and
// a click, reach the program as over any other control.
TEST_F(ViewFixture, PointerOverAToolbarButtonAndAClickOnItReachTheProgram)
{
    start(R"({"name": "frame", "form": "frame", "caption": "Frame", "size": [300, 160],
      "controls": [{"number": -31, "type": "toolbar", "at": [0, 0, 200, 18], "controls": [
        {"number": -27, "type": "button", "text": "Backup", "at": [4, 2, 44, 14]},
        {"number": -30, "type": "button", "text": "Make PW", "at": [50, 2, 40, 14]}]}]})");
    for (int button : {-27, -30}) {
        QWidget* onToolbar = widget(button);
        ASSERT_NE(onToolbar, nullptr);
        ASSERT_TRUE(waitFor([&] { return onToolbar->isVisible(); }));
        QTest::mouseMove(onToolbar, QPoint(3, 3));
        QTest::mouseMove(onToolbar, onToolbar->rect().center());
        QTest::mouseClick(onToolbar, Qt::LeftButton, {}, onToolbar->rect().center());
        EXPECT_TRUE(waitForEvent({Event::Accepted, button}));
    }
    // The pointer's place is in the client area's pixels: the toolbar lies above it.
    const QPoint pointer = m_window.model().pointer();
    const QWidget* button = widget(-30);
    const QPoint expected = shown().client()->mapFromGlobal(button->mapToGlobal(button->rect().center()));
    EXPECT_EQ(pointer, expected);
}

// The box a modal window raises lies above it and takes the user's click (a box that the modal window
// blocked froze the program); when it goes, the modal window is the user's again, the focus where it was.
TEST_F(ViewFixture, AMessageBoxRaisedByAModalWindowTakesTheClickAndGivesTheWindowBackItsFocus)
{
    start(R"({"name": "check", "form": "plain", "caption": "Check", "size": [160, 60], "modal": true,
      "controls": [{"number": 1, "type": "entry", "picture": "@s20", "at": [10, 10, 80, 12]},
                   {"number": 2, "type": "button", "text": "OK", "at": [100, 10, 40, 14]}]})");
    shown().topWidget()->activateWindow();
    QTest::mouseClick(widget(1), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return widget(1)->hasFocus(); }));
    std::atomic<int> answer{0};
    const int done = postToProgram([&answer] { answer = ShowMessage("Password Incorrect", "Password Error"); });
    ViewWindow* box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        box = m_view.windowWithCaption("Password Error");
        return box && box->topWidget()->isVisible();
    })) << "no message box";
    QWindow* boxWindow = box->topWidget()->windowHandle();
    ASSERT_NE(boxWindow, nullptr);
    EXPECT_EQ(boxWindow->transientParent(), shown().topWidget()->windowHandle());
    ASSERT_TRUE(waitFor([&] { return box->topWidget()->isActiveWindow(); }));
    // Through the window system, where a window blocked by a modal one drops the click.
    auto* ok = qobject_cast<QPushButton*>(box->controlWidget(2));
    ASSERT_NE(ok, nullptr);
    const QPoint at = ok->mapTo(box->topWidget(), ok->rect().center());
    QTest::mousePress(boxWindow, Qt::LeftButton, {}, at);
    QTest::mouseRelease(boxWindow, Qt::LeftButton, {}, at);
    EXPECT_TRUE(waitFor([&] { return requestsDone(done); })) << "the box took no click";
    EXPECT_EQ(answer.load(), MessageButton::Ok);
    EXPECT_TRUE(waitFor([&] { return shown().client()->isEnabled() && shown().topWidget()->isActiveWindow(); }));
    EXPECT_TRUE(waitFor([&] { return widget(1)->hasFocus(); })) << "the entry lost the focus";
}

namespace {

// A popup menu window with three entries, the second disabled, as a list's right-click menu; answers the
// chosen entry, 0 for none.
int askPopupMenu()
{
    const Window caller = TargetWindow();
    WindowDefinition d;
    d.name = QStringLiteral("PopupMenu");
    d.modal = true;
    int number = 1;
    for (const char* text : {"&Insert", "&Change", "&Delete"}) {
        ControlDefinition c;
        c.number = number++;
        c.type = ButtonControl;
        c.text = QString::fromLatin1(text);
        c.disabled = c.number == 2;
        d.controls.push_back(c);
    }
    Window menu = BuildWindow(d);
    menu.model().markPopupMenu();
    OpenWindowObject(menu);
    int chosen = 0;
    while (chosen == 0 && AcceptEvents()) {
        if (CurrentEvent() == Event::Accepted) {
            chosen = AcceptedControl();
        }
    }
    DisposeWindowObject(menu);
    SetTarget(caller);
    return chosen;
}

} // namespace

// The list's right-click menu is a popup menu at the pointer, not a window of its own; the window under
// it keeps its look.
TEST_F(ViewFixture, APopupMenuWindowShowsAsAMenuAtThePointerAndEscChoosesNothing)
{
    start(simpleForm);
    QCursor::setPos(shown().client()->mapToGlobal(QPoint(30, 20)));
    for (const bool choose : {true, false}) {
        std::atomic<int> chosen{-1};
        const int done = postToProgram([&chosen] { chosen = askPopupMenu(); });
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        })) << "no popup menu";
        EXPECT_TRUE(shown().client()->isEnabled()) << "the window under the menu greyed";
        const QList<QAction*> entries = menu->actions();
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[0]->text(), "&Insert");
        EXPECT_FALSE(entries[1]->isEnabled());
        EXPECT_LE((menu->geometry().topLeft() - QCursor::pos()).manhattanLength(), 2);
        if (choose) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entries[2]).center());
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        ASSERT_TRUE(waitFor([&] { return requestsDone(done); }));
        EXPECT_EQ(chosen.load(), choose ? 3 : 0);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(ViewFixture, MaximisingAndMinimisingGoBothWays)
{
    start(simpleForm);
    QWidget* top = shown().topWidget();
    top->showMaximized();
    EXPECT_TRUE(waitForEvent({Event::Maximize, 0}));
    EXPECT_TRUE(waitFor([&] { return property(0, Prop::Maximized) == "1"; }));
    top->showNormal();
    EXPECT_TRUE(waitForEvent({Event::Restore, 0}));
    // The program iconises its window through the model.
    onProgramThread([] { SetProperty(0, Prop::Iconized, 1); });
    EXPECT_TRUE(waitFor([&] { return top->windowState() & Qt::WindowMinimized; }));
}

namespace {

// A busy desktop: its reports of a window's state wait until it is released.
class BusyDesktop : public QObject
{
public:
    explicit BusyDesktop(QWindow* window) : m_window(window) { qApp->installEventFilter(this); }
    ~BusyDesktop() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == m_window && event->type() == QEvent::WindowStateChange;
    }

private:
    QWindow* m_window;
};

} // namespace

// The window opened normal and its program maximised it at once; a busy desktop then still reports the
// normal state it opened in. That is not the user restoring it: it stays maximised, and the program hears
// nothing of it.
TEST_F(ViewFixture, TheDesktopsLateReportOfTheOpeningStateLeavesTheProgramsMaximisedWindowMaximised)
{
    start(simpleForm);
    QWidget* top = shown().topWidget();
    QWindow* window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    {
        const BusyDesktop busy(window);
        onProgramThread([] { SetProperty(0, Prop::Maximized, 1); });
        ASSERT_TRUE(waitFor([&] { return top->windowState() & Qt::WindowMaximized; }));
    }
    // The desktop's report as the window receives it: its state first, then the event.
    window->setWindowStates(Qt::WindowNoState);
    QWindowStateChangeEvent late(Qt::WindowMaximized);
    QCoreApplication::sendEvent(window, &late);
    EXPECT_TRUE(waitFor([&] { return shown().topWidget()->windowState() & Qt::WindowMaximized; }));
    EXPECT_TRUE(waitFor([&] { return window->windowStates() & Qt::WindowMaximized; }));
    // The user's own minimising is heard; a restore before it never was.
    top->showMinimized();
    ASSERT_TRUE(waitForEvent({Event::Iconize, 0}));
    for (const SeenEvent& seen : events()) {
        EXPECT_NE(seen.event, int(Event::Restore)) << "the desktop's late report was taken as the user's";
    }
    EXPECT_EQ(property(0, Prop::Maximized), "1");
}

namespace {

const char* const alignedForm = R"({"name": "aligned", "form": "plain", "caption": "Aligned", "size": [160, 60],
  "controls": [
    {"number": 1, "type": "string", "text": "Centre", "centred": true, "at": [4, 4, 150, 10]},
    {"number": 2, "type": "string", "text": "Right", "right": true, "at": [4, 16, 150, 10]},
    {"number": 3, "type": "string", "text": "Left", "at": [4, 28, 150, 10]}]})";

} // namespace

// A window built from a definition of its own still aligns its strings: the model holds the alignment.
TEST_F(ViewFixture, StringsAlignAsTheModelSaysAndAWindowThatIsNotResizableKeepsItsSize)
{
    start(alignedForm);
    auto alignment = [&](int control) {
        return qobject_cast<QLabel*>(widget(control))->alignment() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(1), Qt::AlignHCenter);
    EXPECT_EQ(alignment(2), Qt::AlignRight);
    EXPECT_EQ(alignment(3), Qt::AlignLeft);
    onProgramThread([] { SetProperty(3, Prop::RightAligned, 1); });
    EXPECT_TRUE(waitFor([&] { return alignment(3) == Qt::AlignRight; }));

    QWidget* client = shown().client();
    EXPECT_FALSE(client->windowFlags() & Qt::WindowMaximizeButtonHint) << "the definition gives no maximise box";
    EXPECT_EQ(client->minimumSize(), shown().modelClientSize());
    EXPECT_EQ(client->maximumSize(), shown().modelClientSize());
    // The program may still size it.
    onProgramThread([] { SetProperty(0, Prop::Width, 200); });
    EXPECT_TRUE(waitFor([&] { return client->maximumSize() == shown().modelClientSize(); }));
    EXPECT_EQ(client->width(), shown().modelClientSize().width());
}

TEST_F(ViewFixture, AResizableWindowGrowsAndTheDesktopsFocusArrivesAsGainAndLoseFocus)
{
    start(
        R"({"name": "grows", "form": "plain", "caption": "Grows", "size": [160, 60], "resizable": true, "maximizeBox": true,
      "controls": [{"number": 1, "type": "button", "text": "Go", "at": [10, 10, 40, 14]}]})");
    EXPECT_EQ(shown().client()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(shown().topWidget()->windowFlags() & Qt::WindowMaximizeButtonHint);

    shown().topWidget()->activateWindow();
    EXPECT_TRUE(waitForEvent({Event::GainFocus, 0}));
    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    EXPECT_TRUE(waitForEvent({Event::LoseFocus, 0}));
    int gains = 0;
    for (const SeenEvent& event : events()) {
        gains += event.event == Event::GainFocus ? 1 : 0;
    }
    EXPECT_EQ(gains, 1) << "one GainFocus per change";
}
