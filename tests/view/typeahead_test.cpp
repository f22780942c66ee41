// Keys typed ahead wait for the window's thread: a key that changes what the next key does (a box that
// enables an entry) is handled, and shown, before the next key goes on; a thread busy for long does not
// keep the keyboard waiting, unless it is reading a list it shows in part.

#include "platform/runtime/binding.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/queue.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowmodel.h"
#include "platform/runtime/windowoperations.h"
#include "platform/view/typeahead.h"
#include "platform/view/viewwindow.h"
#include "viewfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <tuple>

namespace {

const char* const protectForm = R"({"name": "protect", "form": "plain", "caption": "Protect", "size": [160, 70],
  "controls": [
    {"number": 1, "type": "check", "text": "&Protect", "at": [4, 4, 80, 10]},
    {"number": 2, "type": "entry", "disabled": true, "at": [4, 20, 100, 12]},
    {"number": 3, "type": "button", "text": "&OK", "at": [4, 40, 40, 14]}
  ]})";

const char* const printForm = R"({"name": "print", "form": "plain", "caption": "Print", "size": [160, 50],
  "controls": [
    {"number": 1, "type": "entry", "at": [4, 4, 100, 12]},
    {"number": 2, "type": "button", "text": "Print", "at": [4, 24, 40, 14]}
  ]})";

const char* const listForm = R"({"name": "names", "form": "plain", "caption": "Names", "size": [160, 120],
  "controls": [{"number": 1, "type": "list", "format": "60L@s20@", "at": [4, 4, 150, 100]}]})";

struct NameRecord
{
    QString NAME;
    static constexpr auto queueFields = std::tuple{&NameRecord::NAME};
};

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

    void TearDown() override
    {
        m_goOn = true; // a story that failed early leaves no thread waiting for it
        ViewFixture::TearDown();
    }

    // Bound to the window's list, and waited on by its thread: they outlive the window, which closes after
    // the test.
    Queue<NameRecord> m_names;
    std::atomic<bool> m_goOn = false;
};

TEST_F(TypeAheadTest, TabRightAfterSpaceReachesTheEntryTheBoxEnables)
{
    startWithSlowBox([] { SleepHundredths(10); });
    QTest::keyClick(widget(1), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A shortcut typed ahead fires in its turn.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(waitForEvent({Event::Selected, 2})) << "the Tab passed over the entry the box enables";
    // The button's letter clicks it at once (which gives it the focus), after the Tab.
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

TEST_F(TypeAheadTest, AKeyTypedWhileAListIsReadActsOnTheWholeList)
{
    Queue<NameRecord>& names = m_names;
    std::atomic<bool>& goOn = m_goOn;
    start(listForm);
    auto add = [&names](int count) {
        for (int i = 0; i < count; ++i) {
            names.buffer().NAME = QStringLiteral("Name %1").arg(names.QueueCount() + 1);
            names.AppendQueueEntry();
        }
    };
    postToProgram([&] {
        BindQueue(1, names);
        ListShownInPart reading(1);
        add(3);
        reading.showSoFar();
        while (!goOn) {
            SleepHundredths(1);
        }
        add(97);
        reading.showWhole();
        // As a browse does once read: End goes on from there.
        SetProperty(1, Prop::Selected, QStringLiteral("1"));
    });
    auto* list = widgetAs<QAbstractItemView>(1);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->model()->rowCount() == 3; })) << "the rows read first were not shown";
    activate(shown().topWidget());
    list->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return list->hasFocus(); }));

    QTest::keyClick(list, Qt::Key_End);
    EXPECT_GT(TypeAhead::heldKeys(), 0) << "End went to a list read in part";
    // Past the limit that lets keys go to a thread that is merely busy.
    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(waitFor([&] { return held.hasExpired(2 * TypeAhead::holdLimitMs); }));
    EXPECT_GT(TypeAhead::heldKeys(), 0) << "End went to a list read in part";
    EXPECT_EQ(list->model()->rowCount(), 3);

    goOn = true;
    EXPECT_TRUE(waitFor([&] { return property(1, Prop::Selected) == QLatin1String("100"); }))
        << "End highlighted row " << property(1, Prop::Selected).toStdString() << ", not the whole list's last";
    EXPECT_EQ(list->model()->rowCount(), 100);
    EXPECT_EQ(list->currentIndex().row(), 99);
}

TEST_F(TypeAheadTest, AClickComesAfterTheKeysTypedBeforeIt)
{
    std::atomic<bool>& goOn = m_goOn;
    start(printForm);
    activate(shown().topWidget());
    auto* entry = widgetAs<QLineEdit>(1);
    ASSERT_NE(entry, nullptr);
    entry->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return entry->hasFocus(); }));
    postToProgram([&goOn] {
        while (!goOn) {
            SleepHundredths(1);
        }
    });
    QTest::keyClicks(entry, QStringLiteral("listing.pdf"));
    ASSERT_GT(TypeAhead::heldKeys(), 0) << "the keys went to a window whose thread is busy";
    // As the desktop clicks: through the window, at the button.
    QWidget* top = shown().topWidget();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget(2)->mapTo(top, widget(2)->rect().center()));
    EXPECT_EQ(entry->text(), QStringLiteral("listing.pdf")) << "the click overtook the keys typed before it";
    EXPECT_EQ(TypeAhead::heldKeys(), 0);
    goOn = true;
    EXPECT_TRUE(waitForEvent({Event::Accepted, 2}));
    EXPECT_EQ(property(1, Prop::ScreenText), QStringLiteral("listing.pdf"));
}
