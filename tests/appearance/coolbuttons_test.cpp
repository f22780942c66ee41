// Image companions of cool buttons: where they are created, that they follow their buttons, and
// which picture each shows as the focus moves.

#include "appearance/coolbuttons.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowmodel.h"
#include "styletesting.h"
#include "windows/checkpassword_ui.h"
#include "windows/main_ui.h"
#include "windows/mychoosestyle_ui.h"
#include "windows/updatepassword_ui.h"

#include <algorithm>

namespace {

// CoolButtons=1 turns on companions for every button, and the other two keys name the unlit and
// lit pictures, which the fixture finds under theme/ through unlit() and lit().
const QByteArray CoolKeys = "CoolButtons=1\nCoolButton=button.png\nCoolButtonSelected=lit.png\n";

// Repeats the keys under a "[Basic3 <kind>]" section for each of the four kinds, so whichever kind
// number ApplyStyle is given finds them.
QByteArray coolStyle(const QByteArray& keys = CoolKeys)
{
    QByteArray content;
    for (const char* kind : {"Browse", "Form", "Frame", "Window"}) {
        content += QByteArray("[Basic3 ") + kind + "]\n" + keys;
    }
    return content;
}

// A companion's control number is its button's plus a fixed offset; the toolbar test expects
// BUTTON4's companion to be 973.
int companionOf(int control)
{
    return control + CoolButtons::CompanionOffset;
}

bool exists(int control)
{
    return TargetWindow().model().hasControl(control);
}

// The control's index in the window's control order; a control not present gives order.size().
int position(int control)
{
    const std::vector<int> order = TargetWindow().model().controls();
    return int(std::find(order.begin(), order.end(), control) - order.begin());
}

class CoolButtonTest : public StyleTest
{
protected:
    QString unlit() const { return path("theme/button.png"); }
    QString lit() const { return path("theme/lit.png"); }

    // A companion must be an image control over a transparent button, come later in the control
    // order, share the button's place, size and Hide, and start unlit.
    void expectBehind(int button)
    {
        SCOPED_TRACE(button);
        const int companion = companionOf(button);
        ASSERT_TRUE(exists(companion));
        EXPECT_EQ(number(companion, Prop::Type), ImageControl);
        EXPECT_EQ(GetProperty(button, Prop::Transparent), "1");
        EXPECT_GT(position(companion), position(button));
        for (int property : {Prop::Xpos, Prop::Ypos, Prop::Width, Prop::Height, Prop::Hide}) {
            // std::hex prints the failing property number in hex in the failure message.
            EXPECT_EQ(number(companion, property), number(button, property)) << std::hex << property;
        }
        EXPECT_EQ(GetProperty(companion, Prop::Text), unlit());
    }
};

TEST_F(CoolButtonTest, EveryButtonGetsACompanionAtItsPlaceShowingTheUnlitPicture)
{
    const StyleEngine style = loadedStyle(coolStyle());
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        // PRINTRECORD is hidden before styling; it still gets a companion, and the companion's
        // Hide is compared by expectBehind.
        HideControls(PRINTRECORD);
        style.ApplyStyle(2);
        for (int button : {CALENDAR, COPYTO, PASTE, COPYPW, PASTEPW, OK, CANCEL, PRINTRECORD}) {
            expectBehind(button);
        }
        // A companion takes its button's parent: COPYTO's lies in TAB_1, while OK's has parent 0,
        // the window itself.
        EXPECT_EQ(number(companionOf(COPYTO), Prop::Parent), TAB_1);
        EXPECT_EQ(number(companionOf(OK), Prop::Parent), 0);
        EXPECT_EQ(GetProperty(COPYTO, Prop::Icon), "STD:COPY") << "an icon of its own stays";
        // OK has no icon of its own and is given one of exactly four characters; only its first
        // two are checked.
        const QString emptyIcon = GetProperty(OK, Prop::Icon);
        ASSERT_EQ(emptyIcon.size(), 4);
        EXPECT_EQ(emptyIcon.at(0).unicode(), 0xFF);
        EXPECT_EQ(emptyIcon.at(1).unicode(), 0x01);
    });
}

TEST_F(CoolButtonTest, PaintingAgainReusesTheCompanionsAtTheButtonsNewPlace)
{
    const StyleEngine style = loadedStyle(coolStyle());
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        style.ApplyStyle(2);
        // Counted after the first apply; a second apply must not add companions.
        const std::size_t count = TargetWindow().model().controls().size();
        // The companion is lit and the button moved before repainting; expectBehind then requires
        // the new place and the unlit picture, so repainting resets both.
        SetProperty(companionOf(OK), Prop::Text, lit());
        SetControlPosition(OK, 10, 20, 30, 40);
        style.ApplyStyle(2);
        EXPECT_EQ(TargetWindow().model().controls().size(), count);
        expectBehind(OK);
    });
}

TEST_F(CoolButtonTest, AToolbarButtonsCompanionLiesInTheToolbar)
{
    const StyleEngine style = loadedStyle(coolStyle());
    using namespace Main_ui;
    onWindow("Main", [&] {
        style.ApplyStyle(3);
        expectBehind(BUTTON4);
        EXPECT_EQ(companionOf(BUTTON4), 973);
        EXPECT_EQ(number(companionOf(BUTTON4), Prop::Parent), TOOLBAR);
    });
}

TEST_F(CoolButtonTest, AModalWindowGetsTransparentButtonsWithoutCompanions)
{
    const StyleEngine style = loadedStyle(coolStyle());
    using namespace checkpassword_ui;
    onWindow("checkpassword", [&] {
        // Kind 4 on a modal window still makes the button transparent and gives it a
        // four-character icon, but adds no companion.
        style.ApplyStyle(4);
        EXPECT_EQ(GetProperty(OKBUTTON, Prop::Transparent), "1");
        EXPECT_EQ(GetProperty(OKBUTTON, Prop::Icon).size(), 4);
        EXPECT_FALSE(exists(companionOf(OKBUTTON)));
    });
}

TEST_F(CoolButtonTest, WithoutCoolButtonsOnlyCheckBoxesAndRadiosWithAnIconGetCompanions)
{
    // The style lacks CoolButtons=1 and CoolButtonSelected, so plain buttons get no companion.
    const StyleEngine style = loadedStyle(coolStyle("CoolButton=button.png\n"));
    {
        using namespace UpdatePassword_ui;
        onWindow("UpdatePassword", [&] {
            // Only because the check box is given an icon does it get a companion; OK next to it
            // gets none.
            SetProperty(PAS_NOPRINT, Prop::Icon, "Keys2.ico");
            style.ApplyStyle(2);
            expectBehind(PAS_NOPRINT);
            EXPECT_FALSE(exists(companionOf(OK)));
        });
    }
    using namespace mychoosestyle_ui;
    onWindow("mychoosestyle", [&] {
        SetProperty(MYSTYLE_RADIO1, Prop::Icon, "Keys2.ico");
        style.ApplyStyle(4);
        expectBehind(MYSTYLE_RADIO1);
        // The radio's companion has parent 0, unlike the radio itself.
        EXPECT_EQ(number(companionOf(MYSTYLE_RADIO1), Prop::Parent), 0) << "beside the option group, not in it";
        // MYSTYLE_RADIO2 has no icon, so it gets no companion.
        EXPECT_FALSE(exists(companionOf(MYSTYLE_RADIO2)));
    });
}

TEST_F(CoolButtonTest, CompanionsFollowTheirButtonsWhileStylingIsOn)
{
    StyleEngine style = loadedStyle(coolStyle());
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        style.ApplyStyle(2);
        // The button is hidden and moved after styling; SyncCoolButtons must copy both to the
        // companion, which expectBehind and the Hide check confirm.
        HideControls(CANCEL);
        SetControlPosition(CANCEL, 11, 12, 13, 14);
        style.SyncCoolButtons();
        expectBehind(CANCEL);
        EXPECT_EQ(GetProperty(companionOf(CANCEL), Prop::Hide), "1");

        // With COLORDEPTH at 0, syncing does nothing: the button moves to x 50 while its companion
        // stays at 11.
        style.COLORDEPTH = 0;
        SetControlPosition(CANCEL, 50, 60, 13, 14);
        style.SyncCoolButtons();
        EXPECT_EQ(number(companionOf(CANCEL), Prop::Xpos), 11);
    });
}

TEST_F(CoolButtonTest, TheFocusedButtonOrElseTheDefaultOneShowsTheLitPicture)
{
    const StyleEngine style = loadedStyle(coolStyle());
    using namespace mychoosestyle_ui;
    struct Step
    {
        int event;
        int control;
        QString ok, cancel; // pictures of the two companions afterwards
        // The companion expected to be lit after the step, or 0 when none is.
        LONG litImage;
    };
    const QString u = unlit(), l = lit();
    // GainFocus lights OK as the default button, and selecting Cancel moves the light to Cancel.
    // Selecting a radio returns it to the default, OK. LoseFocus puts out both and leaves litImage
    // 0, and Accepted on OK keeps OK lit.
    const Step steps[] = {
        {Event::GainFocus, 0, l, u, companionOf(OKBUTTON)},
        {Event::Selected, CANCELBUTTON, u, l, companionOf(CANCELBUTTON)},
        {Event::Selected, OKBUTTON, l, u, companionOf(OKBUTTON)},
        {Event::Selected, CANCELBUTTON, u, l, companionOf(CANCELBUTTON)},
        {Event::Selected, MYSTYLE_RADIO1, l, u, companionOf(OKBUTTON)},
        {Event::Selected, MYSTYLE_RADIO2, l, u, companionOf(OKBUTTON)},
        {Event::Selected, CANCELBUTTON, u, l, companionOf(CANCELBUTTON)},
        {Event::LoseFocus, 0, u, u, 0},
        {Event::GainFocus, 0, l, u, companionOf(OKBUTTON)},
        {Event::Accepted, OKBUTTON, l, u, companionOf(OKBUTTON)},
    };
    onWindow("mychoosestyle", [&] {
        style.ApplyStyle(4);
        LONG litImage = 0;
        LONG lastSelected = 0;
        int index = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << "step " << ++index);
            // The control is passed only for Selected events, others get 0. litImage and
            // lastSelected are state the caller keeps between calls, as an event loop would.
            CoolButtons::takeEvent(style, 4, step.event, step.event == Event::Selected ? step.control : 0, litImage,
                                   lastSelected);
            EXPECT_EQ(GetProperty(companionOf(OKBUTTON), Prop::Text), step.ok);
            EXPECT_EQ(GetProperty(companionOf(CANCELBUTTON), Prop::Text), step.cancel);
            EXPECT_EQ(litImage, step.litImage);
        }
        // The last Selected step chose CANCELBUTTON; Accepted passes control 0, so it does not
        // change lastSelected.
        EXPECT_EQ(lastSelected, CANCELBUTTON);
    });
}

TEST_F(CoolButtonTest, WithoutADefaultButtonLeavingAButtonLightsNothing)
{
    const StyleEngine style = loadedStyle(coolStyle());
    using namespace UpdatePassword_ui;
    onWindow("UpdatePassword", [&] {
        style.ApplyStyle(2);
        LONG litImage = 0;
        LONG lastSelected = 0;
        // Selecting OK lights its companion; selecting a field then puts it out, and with no
        // default button nothing takes the light.
        CoolButtons::takeEvent(style, 2, Event::Selected, OK, litImage, lastSelected);
        EXPECT_EQ(GetProperty(companionOf(OK), Prop::Text), lit());
        CoolButtons::takeEvent(style, 2, Event::Selected, PAS_COMPANY, litImage, lastSelected);
        EXPECT_EQ(GetProperty(companionOf(OK), Prop::Text), unlit());
        EXPECT_EQ(litImage, 0);
        // lastSelected follows any selected control, not only buttons.
        EXPECT_EQ(lastSelected, PAS_COMPANY);
    });
}

// The browse takes no event while its form runs on its thread: the form, as it gains the focus, puts out
// the browse's lit face.
TEST_F(CoolButtonTest, AWindowCalledOnTheSameThreadPutsOutTheCallersLitFace)
{
    const StyleEngine style = loadedStyle(coolStyle());
    onWindow("mychoosestyle", [&] {
        style.ApplyStyle(4);
        LONG callerLit = 0;
        LONG callerLast = 0;
        CoolButtons::takeEvent(style, 4, Event::GainFocus, 0, callerLit, callerLast);
        const int callersFace = companionOf(mychoosestyle_ui::OKBUTTON);
        ASSERT_EQ(GetProperty(callersFace, Prop::Text), lit());
        // Saved so that the test can return to this window after the called one is disposed.
        const Window caller = TargetWindow();

        // The called window is opened on the same thread and becomes the target, as the check
        // below confirms.
        Window called = BuildWindow(WindowDefinitionNamed("UpdatePassword"));
        OpenWindowObject(called);
        style.ApplyStyle(2);
        LONG calledLit = 0;
        LONG calledLast = 0;
        // The called window's GainFocus is what puts out the caller's lit face, seen once the
        // caller is the target again.
        CoolButtons::takeEvent(style, 2, Event::GainFocus, 0, calledLit, calledLast);
        CoolButtons::takeEvent(style, 2, Event::Selected, UpdatePassword_ui::OK, calledLit, calledLast);
        EXPECT_EQ(GetProperty(companionOf(UpdatePassword_ui::OK), Prop::Text), lit());
        EXPECT_EQ(TargetWindow(), called);
        DisposeWindowObject(called);

        // GetProperty reads the target window, so the caller must be the target again before its
        // face is read.
        SetTarget(caller);
        EXPECT_EQ(GetProperty(callersFace, Prop::Text), unlit());
        // Its own LoseFocus and GainFocus, when it runs again, light its default button again.
        CoolButtons::takeEvent(style, 4, Event::LoseFocus, 0, callerLit, callerLast);
        CoolButtons::takeEvent(style, 4, Event::GainFocus, 0, callerLit, callerLast);
        EXPECT_EQ(GetProperty(callersFace, Prop::Text), lit());
    });
}

TEST_F(CoolButtonTest, NoPictureChangesWithoutALitPictureOrForAnUnknownKind)
{
    StyleEngine style = loadedStyle(coolStyle());
    using namespace mychoosestyle_ui;
    onWindow("mychoosestyle", [&] {
        style.ApplyStyle(4);
        LONG litImage = 0;
        LONG lastSelected = 0;
        // Kind 17 has no style section, so this GainFocus changes nothing.
        CoolButtons::takeEvent(style, 17, Event::GainFocus, 0, litImage, lastSelected);
        // With no lit picture for kind 4, Selected changes neither picture nor state, leaving
        // lastSelected at 0.
        style.COOLBUTTONSELECTED[4] = "";
        CoolButtons::takeEvent(style, 4, Event::Selected, CANCELBUTTON, litImage, lastSelected);
        EXPECT_EQ(GetProperty(companionOf(OKBUTTON), Prop::Text), unlit());
        EXPECT_EQ(GetProperty(companionOf(CANCELBUTTON), Prop::Text), unlit());
        EXPECT_EQ(litImage, 0);
        EXPECT_EQ(lastSelected, 0);
    });
}

TEST_F(CoolButtonTest, AWindowsEventLoopSwapsThePicturesAsTheUserMovesTheFocus)
{
    const StyleEngine style = loadedStyle(coolStyle());
    using namespace mychoosestyle_ui;
    // The window runs its own event loop on a separate thread, and every event goes to
    // TakeCoolButtonEvent with state local to that loop.
    VirtualUser user = VirtualUser::startThread([&] {
        Window window = BuildWindow(WindowDefinitionNamed("mychoosestyle"));
        OpenWindowObject(window);
        style.ApplyStyle(4);
        LONG litImage = 0;
        LONG lastSelected = 0;
        while (AcceptEvents()) {
            style.TakeCoolButtonEvent(4, litImage, lastSelected);
        }
        DisposeWindowObject(window);
    });
    VirtualWindow window = user.window("Select Theme");
    window.focus(CANCELBUTTON);
    EXPECT_EQ(window.property(companionOf(CANCELBUTTON), Prop::Text), lit());
    // Focus on a radio moves the light from Cancel back to OK, the default.
    window.focus(MYSTYLE_RADIO3);
    EXPECT_EQ(window.property(companionOf(CANCELBUTTON), Prop::Text), unlit());
    EXPECT_EQ(window.property(companionOf(OKBUTTON), Prop::Text), lit());
    window.close();
    // Closing ends the AcceptEvents loop, so the thread disposes the window and exits normally.
    EXPECT_EQ(user.exitCode(), ExitCode::Normal);
}

} // namespace
