// Message boxes and the clipboard.

#include "platform/runtime/clipboard.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/viewobserver.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowoperations.h"
#include "runtimetesting.h"

#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(MessageBox, AnswersTheButtonPressedAndShowsItsTextAndDefault)
{
    int answer = 0;
    VirtualUser user = VirtualUser::start([&] {
        // The buttons are bit flags joined with |; the last argument picks the default button.
        answer =
            ShowMessage("Do you want to save the changes to this record?|Really?", "Save Record", MessageIcon::Question,
                        MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Cancel);
    });
    VirtualWindow box = user.window("Save Record");
    // Control 1 holds the message text, and the '|' in the text is shown as a line break.
    EXPECT_EQ(box.text(1), "Do you want to save the changes to this record?\nReally?");
    // The icon reads back as the decimal text of its MessageIcon value.
    EXPECT_EQ(box.property(0, Prop::Icon), QString::number(MessageIcon::Question));
    // Only the default button reads "1" for Prop::Default. The '&' in "&Yes" marks that button's
    // underlined letter.
    EXPECT_EQ(box.property("Cancel", Prop::Default), "1");
    EXPECT_EQ(box.property("&Yes", Prop::Default), "");
    // ShowMessage returns the flag of the button the user pressed.
    user.answer("Save Record", "No");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(answer, MessageButton::No);
}

TEST(MessageBox, KeysAnswerAsTheyWouldOnAScreen)
{
    struct Case
    {
        int buttons;
        int defaultButton;
        QString key;
        int expected;
    };
    // Enter takes the default button, or the only button when there is one. Esc takes Cancel when
    // the box has it, and Ok on an Ok-only box.
    const Case cases[] = {
        {MessageButton::Ok, 0, "Enter", MessageButton::Ok},
        {MessageButton::Ok, 0, "Esc", MessageButton::Ok},
        {MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::No, "Enter", MessageButton::No},
        {MessageButton::Yes | MessageButton::No | MessageButton::Cancel, 0, "Esc", MessageButton::Cancel},
        // A button's underlined letter, alone, with Shift or with Alt.
        {MessageButton::Yes | MessageButton::No, 0, "Y", MessageButton::Yes},
        {MessageButton::Yes | MessageButton::No, MessageButton::Yes, "N", MessageButton::No},
        {MessageButton::Yes | MessageButton::No, 0, "Shift+N", MessageButton::No},
        {MessageButton::Yes | MessageButton::No, 0, "Alt+Y", MessageButton::Yes},
        {MessageButton::Abort | MessageButton::Ignore, 0, "I", MessageButton::Ignore},
    };
    for (const Case& c : cases) {
        int answer = 0;
        // A default of 0 gives the box no default button.
        VirtualUser user = VirtualUser::start([&] { answer = ShowMessage("?", "Box", 0, c.buttons, c.defaultButton); });
        user.window("Box").pressKey(c.key);
        EXPECT_EQ(user.exitCode(), ExitCode::Normal);
        EXPECT_EQ(answer, c.expected) << c.key.toStdString();
    }
}

TEST(MessageBox, EscapeAndALetterOfNoButtonLeaveAYesNoBoxOpen)
{
    // The text is also a button's text: the button is what a user presses.
    VirtualUser user =
        VirtualUser::start([] { ShowMessage("Yes", "Confirm Delete", 0, MessageButton::Yes | MessageButton::No); });
    user.window("Confirm Delete").pressKey("Esc");
    user.window("Confirm Delete").pressKey("X");
    // Ctrl with an underlined letter does not count as that button's key.
    user.window("Confirm Delete").pressKey("Ctrl+Y");
    EXPECT_TRUE(user.hasWindow("Confirm Delete"));
    user.answer("Confirm Delete", "Yes");
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

// At the session's end nobody is left to answer: every box, on any thread, open already or opened
// afterwards, takes its cancelling button, so that no change is confirmed on the person's behalf.
TEST(MessageBox, AtTheSessionsEndEveryBoxTakesItsCancellingButton)
{
    struct Case
    {
        int buttons;
        int defaultButton;
        int expected;
    };
    // The expected button is Cancel when present, else No, else Ignore. A lone Ok or Retry answers
    // with itself. The default button given plays no part, as the Yes defaults show.
    const std::vector<Case> cases = {
        {MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Yes, MessageButton::Cancel},
        {MessageButton::Yes | MessageButton::No, MessageButton::Yes, MessageButton::No},
        {MessageButton::Abort | MessageButton::Ignore, MessageButton::Abort, MessageButton::Ignore},
        {MessageButton::Abort | MessageButton::Retry | MessageButton::Ignore, 0, MessageButton::Ignore},
        {MessageButton::Retry | MessageButton::Cancel, 0, MessageButton::Cancel},
        {MessageButton::Ok, 0, MessageButton::Ok},
        {MessageButton::Retry, 0, MessageButton::Retry},
    };
    // The values are atomics because each is written by its own thread and read by the test's
    // thread.
    std::vector<std::atomic<int>> open(cases.size());
    std::vector<std::atomic<int>> later(cases.size());
    VirtualUser user = VirtualUser::start([&] {
        std::vector<int> threads;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            // i is captured by value because the loop moves on while the threads still run.
            threads.push_back(StartThread([&, i] {
                const Case& c = cases[i];
                open[i] = ShowMessage("?", QStringLiteral("Box %1").arg(i), 0, c.buttons, c.defaultButton);
                // The second box opens only after the first one returns, so with EndSession
                // pending it opens after the end has begun.
                later[i] = ShowMessage("?", QStringLiteral("Later %1").arg(i), 0, c.buttons, c.defaultButton);
            }));
        }
        // The main procedure waits for every thread, so the program ends only after each
        // ShowMessage has returned.
        for (int thread : threads) {
            WaitForThread(thread);
        }
    });
    // The assert on the last box makes sure boxes are up before EndSession, so some are already
    // open when the end begins.
    user.waitIdle();
    ASSERT_TRUE(user.hasWindow(QStringLiteral("Box %1").arg(cases.size() - 1)));
    EndSession();
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(open[i].load(), cases[i].expected) << "box " << i;
        EXPECT_EQ(later[i].load(), cases[i].expected) << "box " << i << " opened after the end began";
    }
}

class ClipboardWatch : public ViewObserver
{
public:
    // Each change the runtime reports is appended in order, so seen records the sequence of
    // changes.
    void clipboardChanged(const QString& text) override { seen << text; }
    QStringList seen;
};

TEST(Clipboard, DropsTrailingBlanksAndAnEmptyTextOnlyEmptiesIt)
{
    ClipboardWatch watch;
    AddViewObserver(&watch);
    QStringList contents;
    RunProgram([&] {
        // Trailing blanks are dropped and leading blanks kept, giving "  secret".
        SetClipboardText("  secret   ");
        contents << GetClipboardContents();
        // Text of blanks only trims to empty, which empties the clipboard.
        SetClipboardText("   ");
        contents << GetClipboardContents();
        // A change from the desktop updates the contents but reaches no observer, so seen holds
        // only the first two texts.
        SetClipboardFromDesktop("from the desktop");
        contents << GetClipboardContents();
    });
    // The observer is removed after RunProgram returns, before watch goes out of scope.
    RemoveViewObserver(&watch);
    EXPECT_EQ(contents, QStringList({"  secret", "", "from the desktop"}));
    EXPECT_EQ(watch.seen, QStringList({"  secret", ""}));
}

} // namespace
