// Keys typed ahead wait for the window's thread: a key that changes what the next key does (a box that
// enables an entry) is handled, and shown, before the next key goes on; a thread busy for long does not
// keep the keyboard waiting.

#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/viewwindow.h"
#include "viewfixture.h"

#include <QApplication>
#include <QTest>
#include <atomic>

namespace {

const char* const protectForm = R"({"name": "protect", "form": "plain", "caption": "Protect", "size": [160, 70],
  "controls": [
    {"number": 1, "type": "check", "text": "&Protect", "at": [4, 4, 80, 10]},
    {"number": 2, "type": "entry", "disabled": true, "at": [4, 20, 100, 12]},
    {"number": 3, "type": "button", "text": "&OK", "at": [4, 40, 40, 14]}
  ]})";

} // namespace

class TypeAheadTest : public ViewFixture
{
protected:
    // Ticking the box enables the entry once wait() lets the thread go on.
    void startWithSlowBox(std::function<void()> wait)
    {
        reactToEvents([wait](const SeenEvent& event) {
            if (event.event == Event::Accepted && event.control == 1) {
                wait();
                EnableControls(2);
            }
        });
        start(protectForm);
        activate(shown().topWidget());
        widget(1)->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&] { return widget(1)->hasFocus(); }));
    }
};

TEST_F(TypeAheadTest, TabRightAfterSpaceReachesTheEntryTheBoxEnables)
{
    startWithSlowBox([] { SleepHundredths(10); });
    QTest::keyClick(widget(1), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A shortcut typed ahead fires in its turn.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(waitFor([&] { return m_window.model().focus() == 2; }))
        << "the Tab passed over the entry the box enables";
    EXPECT_TRUE(widget(2)->hasFocus());
    EXPECT_TRUE(waitForEvent({Event::Accepted, 3}));
}

TEST_F(TypeAheadTest, AThreadBusyForLongDoesNotKeepTheKeyboardWaiting)
{
    std::atomic<bool> goOn = false;
    startWithSlowBox([&goOn] {
        while (!goOn) {
            SleepHundredths(1);
        }
    });
    QTest::keyClick(widget(1), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return widget(3)->hasFocus(); })) << "the Tab waits for a thread that is still busy";
    goOn = true;
    EXPECT_TRUE(waitFor([&] { return m_window.model().canTakeInput(2); }));
}
