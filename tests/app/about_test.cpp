// The About window, started from the frame's Help menu: its texts, the two links with their look, the
// hand cursor, launching mail and web, following the mouse on its timer, and OK.

#include "app/about.h"
#include "desktop/hyperlinkmanager.h"
#include "mainframetesting.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/runtimeclock.h"
#include "windows/about_ui.h"
#include "windows/main_ui.h"

namespace {

// The window is found by this caption, so open() and every test below depend on it matching the
// About window's title exactly.
const QString Caption = QStringLiteral("About Passwords");
const QString Mail = QStringLiteral("info@kelvoryworks.example");
const QString Web = QStringLiteral("www.kelvoryworks.example");
// A link's style while the mouse is off it; the hover test tells which link the mouse is on by
// comparing each link's style with this and HoverStyle.
const QString LinkStyle = QString::number(0x2190); // underlined
const QString HoverStyle = QString::number(0x190);

// The region control that lies over a link's text: mouse events and the cursor belong to it, while
// the font colour and style stay on the link control itself.
int overlay(int control)
{
    return control + HyperlinkManager::RegionOffset;
}

class AboutWindow : public MainFrameTest
{
protected:
    // Hooks the frame's About procedure to the real one and makes the runtime clock manual, so
    // that timer events arrive only when a test advances the clock.
    void SetUp() override
    {
        MainFrameTest::SetUp();
        AboutProcedure = ::About;
        RuntimeClock::setManual(true);
    }
    // The clock goes back to running on its own before the base fixture tears down, undoing SetUp
    // in reverse order.
    void TearDown() override
    {
        RuntimeClock::setManual(false);
        MainFrameTest::TearDown();
    }
    // Presses the Help menu's About item on the frame, then looks the new window up by its
    // caption.
    static VirtualWindow open(VirtualUser& user)
    {
        user.window(FrameCaption).press(Main_ui::HELPABOUT);
        return user.window(Caption);
    }
};

TEST_F(AboutWindow, ShowsItsTextsAndBothLinksInBlueUnderlinedUnderTheHand)
{
    VirtualUser user = startProgram();
    VirtualWindow about = open(user);
    EXPECT_EQ(about.text(About_ui::STRING1), "Kelvory Works'");
    EXPECT_EQ(about.text(About_ui::STRING2), "Passwords Program");
    EXPECT_EQ(about.text(About_ui::STRING3), "Version 2.0");
    EXPECT_EQ(about.text(About_ui::STRING5), "Contact: ");
    EXPECT_EQ(about.text(About_ui::STRING6), "Web Site:");
    // Both links must share the same colour, style and hand cursor; the link's number is streamed
    // into any failure message to show which link failed.
    for (const int link : {About_ui::EMAIL, About_ui::WEBSITE}) {
        EXPECT_EQ(about.property(link, Prop::FontColor), QString::number(0xFF0000)) << link;
        EXPECT_EQ(about.property(link, Prop::FontStyle), LinkStyle) << link;
        EXPECT_EQ(about.property(overlay(link), Prop::Cursor), "~hand2.cur") << link;
    }
    EXPECT_EQ(about.text(About_ui::EMAIL), Mail);
    EXPECT_EQ(about.text(About_ui::WEBSITE), Web);
    closeProgram(user);
}

TEST_F(AboutWindow, TheMailLinkOpensTheMailProgramAndTheWebLinkTheBrowser)
{
    VirtualUser user = startProgram();
    VirtualWindow about = open(user);
    // Event::Accepted is what the view sends for a left press and release over a region, so this
    // stands in for a click on each link.
    about.mouse(overlay(About_ui::EMAIL), Event::Accepted, 120, 180);
    about.mouse(overlay(About_ui::WEBSITE), Event::Accepted, 120, 200);
    // The mail address is launched with a mailto: prefix, while the web address is launched as
    // shown, with no scheme added, and in the order the links were clicked.
    EXPECT_EQ(host().openedTargets(), QStringList({"mailto:" + Mail, Web}));
    EXPECT_TRUE(about.isOpen());
    closeProgram(user);
}

TEST_F(AboutWindow, TheHoverEndsOnTheNextTimerEventOnceTheMouseHasLeft)
{
    VirtualUser user = startProgram();
    VirtualWindow about = open(user);
    about.mouse(overlay(About_ui::EMAIL), Event::MouseIn, 120, 180);
    ASSERT_EQ(about.property(About_ui::EMAIL, Prop::FontStyle), HoverStyle) << "the link under the mouse";
    EXPECT_EQ(about.property(About_ui::WEBSITE, Prop::FontStyle), LinkStyle);
    // A timer event carries no mouse position of its own: the mouse is taken as off the link.
    user.advanceClock(7);
    EXPECT_EQ(about.property(About_ui::EMAIL, Prop::FontStyle), HoverStyle) << "no timer event before 8 hundredths";
    user.advanceClock(1);
    EXPECT_EQ(about.property(About_ui::EMAIL, Prop::FontStyle), LinkStyle);
    closeProgram(user);
}

TEST_F(AboutWindow, OkClosesItAndNoPositionIsKept)
{
    VirtualUser user = startProgram();
    // The window is opened and OK is pressed on it in one chain, because the test needs nothing
    // else from the window.
    open(user).press(About_ui::OKBUTTON);
    EXPECT_FALSE(user.hasWindow(Caption));
    EXPECT_TRUE(host().openedTargets().isEmpty()) << "OK launches no link";
    closeProgram(user);
    // The ini helper answers "(missing)" for a key that was never written, so closing the About
    // window must save no position.
    EXPECT_EQ(ini("About", "XPos"), "(missing)");
}

} // namespace
