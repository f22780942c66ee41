// A small window procedure on a started thread, driven from start to end by the virtual user.

#include "platform/runtime/binding.h"
#include "platform/runtime/clipboard.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/exitcodes.h"
#include "platform/runtime/messagebox.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/virtualuser.h"
#include "platform/runtime/windowoperations.h"
#include "runtimetesting.h"

#include <gtest/gtest.h>

using namespace runtimetesting;

namespace {

// Control numbers 1, 2 and 5 match the Bind calls in checkname. The virtual user finds controls by
// label without the '?' ("LOC:NAME") or by their text.
WindowDefinition nameCheckWindow()
{
    ControlDefinition hide = control(2, CheckControl, "Hide Name?", "?LOC:HIDE");
    ControlDefinition greeting = control(5, SmartStringControl, {}, "?LOC:GREETING");
    greeting.picture = "@s40";
    ControlDefinition copy = button(6, "Copy");
    copy.action = "copy";
    WindowDefinition definition = window("Check Name", {entry(1, "?LOC:NAME", "@s20"), hide, button(3, "OK", true),
                                                        button(4, "Cancel"), greeting, copy});
    // Putting the prompt first makes it come before entry 1 in control order.
    definition.controls.insert(definition.controls.begin(), control(10, PromptControl, "Enter Name"));
    return definition;
}

// The procedure: the name must be "Admin" (case counts, trailing blanks do not).
void checkname(int& response)
{
    struct
    {
        FixedText<20> NAME;
        BYTE HIDE = 0;
        FixedText<40> GREETING;
    } LOC;
    Window window = BuildWindow(nameCheckWindow());
    Bind(1, LOC.NAME);
    Bind(2, LOC.HIDE);
    Bind(5, LOC.GREETING);
    OpenWindowObject(window);
    // Starts as 2, so Cancel and the close box both leave it at 2; only an accepted name sets 1.
    response = 2;
    while (AcceptEvents()) {
        switch (CurrentEvent()) {
        case Event::OpenWindow:
            SelectControl(10); // the prompt cannot take the focus: the entry after it does
            break;
        case Event::Accepted:
            switch (AcceptedControl()) {
            case 2:
                // The entry's Password property follows the check box, so a tick shows as "1".
                SetProperty(1, Prop::Password, LOC.HIDE);
                break;
            case 3:
                UpdateFromScreen();
                if (LOC.NAME == "Admin") {
                    response = 1;
                    QueueEvent(Event::CloseWindow);
                } else {
                    // The box holds the procedure until it is answered, and the window is inactive
                    // meanwhile. The greeting is set only after the answer.
                    ShowMessage("Name Incorrect", "Name Error");
                    LOC.GREETING = "Try again";
                }
                break;
            case 4:
                QueueEvent(Event::CloseWindow);
                break;
            }
            break;
        }
    }
    DisposeWindowObject(window);
}

TEST(VirtualUserDemo, ChecksANameUntilItIsRight)
{
    int response = 0;
    VirtualUser user = VirtualUser::startThread([&] { checkname(response); });
    VirtualWindow check = user.window("Check Name");
    EXPECT_EQ(check.focused(), check.control("LOC:NAME"));

    // The tick is accepted as control 2, so the procedure changes the entry's Password property.
    check.tick("Hide Name?");
    EXPECT_EQ(check.property("LOC:NAME", Prop::Password), "1");

    // Lower-case "admin" fails, because case counts.
    check.type("LOC:NAME", "admin");
    check.press("OK");
    EXPECT_EQ(user.messageText("Name Error"), "Name Incorrect");
    EXPECT_FALSE(check.isActive());
    user.answer("Name Error", "OK");
    EXPECT_EQ(check.text("LOC:GREETING"), "Try again");
    EXPECT_EQ(check.text("LOC:NAME"), "admin"); // kept for another attempt

    check.focus("LOC:NAME");
    check.press("Copy");
    EXPECT_EQ(GetClipboardContents(), "admin");

    // The trailing blanks do not stop the match. Enter presses OK, because OK is the window's
    // default button.
    check.type("LOC:NAME", "Admin   ");
    check.pressKey("Enter");
    EXPECT_FALSE(check.isOpen());
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
    EXPECT_EQ(response, 1);
}

TEST(VirtualUserDemo, CancelAndTheCloseBoxGiveUp)
{
    // Both ways end with response 2 even though "Admin" was typed, because OK is never pressed.
    for (const QString& way : {QString("Cancel"), QString("close box")}) {
        int response = 0;
        VirtualUser user = VirtualUser::startThread([&] { checkname(response); });
        VirtualWindow check = user.window("Check Name");
        check.type("LOC:NAME", "Admin");
        if (way == "Cancel") {
            check.press("Cancel");
        } else {
            check.close();
        }
        EXPECT_EQ(user.exitCode(), ExitCode::Normal);
        EXPECT_EQ(response, 2) << way.toStdString();
    }
}

TEST(VirtualUserDemo, RefusesWhatNoUserCouldDo)
{
    int response = 0;
    VirtualUser user = VirtualUser::startThread([&] { checkname(response); });
    VirtualWindow check = user.window("Check Name");
    EXPECT_THROW(check.type("Enter Name", "x"), VirtualUserError); // a prompt
    EXPECT_THROW(check.press("Delete"), VirtualUserError);         // no such control
    EXPECT_THROW(user.window("Other"), VirtualUserError);
    EXPECT_THROW(user.answer("Check Name", "OK"), VirtualUserError); // no message box
    // Ends the procedure so the run can finish.
    check.press("Cancel");
}

// A program that is left running is ended when the virtual user goes.
TEST(VirtualUserDemo, EndsAProgramLeftRunning)
{
    int response = 0;
    {
        VirtualUser user = VirtualUser::startThread([&] { checkname(response); });
        user.window("Check Name");
    }
    VirtualUser next = VirtualUser::startThread([&] { checkname(response); });
    next.window("Check Name").press("Cancel");
    EXPECT_EQ(next.exitCode(), ExitCode::Normal);
}

} // namespace
