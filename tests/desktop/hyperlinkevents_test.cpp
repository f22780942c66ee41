// Links reacting to the window's events: hover through the overlay region, launching by click,
// accept-all, the entry's two clicks, list cells, and following the mouse on the tracking event.

#include "platform/runtime/eventnumbers.h"
#include "tests/desktop/hyperlinkfixture.h"

#include <atomic>

namespace {

using namespace links;

void setUpAboutLinks(HyperlinkManager& links)
{
    // EMAIL and WEBSITE get blank targets and so launch their own text. PROMPT is given a target
    // of its own, and BUTTON is registered with no colours at all.
    links.AddLink(EMAIL, {}, blue, blue, 0x2190, 0x190);
    links.AddLink(WEBSITE, {}, blue, blue, 0x2190, 0x190);
    links.AddLink(PROMPT, QStringLiteral("www.prompt.example"));
    links.AddItem(BUTTON);
    links.RefreshItem(0);
}

TEST_F(HyperlinkTest, HoverSwitchesTheLookAndAClickOpensMailOrWeb)
{
    HyperlinkManager manager;
    VirtualUser user = start(manager, {}, setUpAboutLinks);
    VirtualWindow window = user.window(caption);

    // Hover is driven by the overlay region's events, not the string's. MouseIn switches only
    // EMAIL to its hover style 0x190, and MouseOut puts back 0x2190.
    window.mouse(overlay(EMAIL), Event::MouseIn, 80, 15);
    EXPECT_EQ(window.property(EMAIL, Prop::FontStyle), QString::number(0x190));
    EXPECT_EQ(window.property(WEBSITE, Prop::FontStyle), QString::number(0x2190));
    window.mouse(overlay(EMAIL), Event::MouseOut, 200, 15);
    EXPECT_EQ(window.property(EMAIL, Prop::FontStyle), QString::number(0x2190));

    // An Accepted event on a region launches its link at once. The opened targets come back in
    // click order, the mail text with the mailto: prefix and the web text unchanged.
    window.mouse(overlay(EMAIL), Event::Accepted, 80, 15);
    window.mouse(overlay(WEBSITE), Event::Accepted, 80, 30);
    window.mouse(overlay(PROMPT), Event::Accepted, 80, 30);
    window.press(BUTTON); // a button's blank target is its text
    EXPECT_EQ(host.openedTargets(), QStringList({"mailto:info@kelvory.example", "www.kelvory.example",
                                                 "www.prompt.example", "docs/readme.txt"}));
    finish(user);
}

TEST_F(HyperlinkTest, SetURLAndSetActiveChangeWhatAClickOpens)
{
    HyperlinkManager manager;
    VirtualUser user = start(manager, {}, [](HyperlinkManager& links) {
        setUpAboutLinks(links);
        // SetURL replaces the website's target, and the inactive EMAIL launches nothing on
        // Accepted, so only one target is opened.
        links.SetURL(WEBSITE, QStringLiteral("www.elsewhere.example"));
        links.SetActive(EMAIL, 0);
        links.RefreshItem(EMAIL);
    });
    VirtualWindow window = user.window(caption);
    window.mouse(overlay(EMAIL), Event::MouseIn, 80, 15);
    window.mouse(overlay(EMAIL), Event::Accepted, 80, 15);
    window.mouse(overlay(WEBSITE), Event::Accepted, 80, 30);
    EXPECT_EQ(host.openedTargets(), QStringList({"www.elsewhere.example"}));
    EXPECT_NE(window.property(EMAIL, Prop::FontColor), QString::number(blue)) << "an inactive link has no hover";
    finish(user);
}

TEST_F(HyperlinkTest, EntryLinkOpensWhatIsTypedButNotDuringTheAcceptAllPass)
{
    HyperlinkManager manager;
    VirtualUser user = start(manager, {}, [](HyperlinkManager& links) {
        links.AddItem(ENTRY);
        // AcceptAllControls in setup accepts the entry while it is still empty. That pass must
        // launch nothing, which the first check confirms.
        AcceptAllControls();
    });
    VirtualWindow window = user.window(caption);
    EXPECT_TRUE(host.openedTargets().isEmpty());
    // The launch uses the text typed into the entry and accepted by Enter.
    window.type(ENTRY, QStringLiteral("www.typed.example"));
    window.pressKey(QStringLiteral("Enter"));
    EXPECT_EQ(host.openedTargets(), QStringList({"www.typed.example"}));
    finish(user);
}

TEST_F(HyperlinkTest, EntryWithTheLeftButtonAsActionNeedsTheFocusFirst)
{
    struct Case
    {
        LONG stdAction;
        int launchesOnFirstPress;
    };
    // With standard action 1, the first AlertKey press only moves the focus from BUTTON to the
    // entry and the second press launches. With 2, each press launches and the focus stays on
    // BUTTON.
    for (const Case& c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.stdAction);
        RecordingHost caseHost;
        // Each case records into its own host so its counts start at 0. The fixture's host is put
        // back after the loop so the destructor restores the right one.
        SetHost(&caseHost);
        HyperlinkManager manager;
        VirtualUser user = start(manager, {}, [&c](HyperlinkManager& links) {
            links.AddItem(ENTRY, {}, blue, {}, {}, c.stdAction);
            SetProperty(ENTRY, Prop::ScreenText, QStringLiteral("www.typed.example"));
            SelectControl(BUTTON);
        });
        VirtualWindow window = user.window(caption);
        window.mouse(ENTRY, Event::Accepted, 20, 45);
        EXPECT_EQ(caseHost.openedTargets().size(), 0) << "Accepted does not launch an alert-key link";
        window.mouse(ENTRY, Event::AlertKey, 20, 45);
        EXPECT_EQ(caseHost.openedTargets().size(), c.launchesOnFirstPress);
        EXPECT_EQ(window.focused(), c.stdAction == 1 ? ENTRY : BUTTON);
        window.mouse(ENTRY, Event::AlertKey, 20, 45);
        EXPECT_EQ(caseHost.openedTargets().size(), c.launchesOnFirstPress + 1);
        EXPECT_EQ(caseHost.openedTargets().value(0), "www.typed.example");
        finish(user);
    }
    SetHost(&host);
}

TEST_F(HyperlinkTest, ListCellLaunchesOnlyWhenReleasedInItsColumn)
{
    RecordingLinks manager;
    // Atomic because the program's thread reads it in beforeEvent while the test thread writes it.
    std::atomic<int> upColumn = 2;
    // beforeEvent sets MouseUpField before every event, so the release column is the one the test
    // chose.
    VirtualUser user = start(
        manager, {}, [](HyperlinkManager& links) { links.AddItem(LIST, QStringLiteral("2"), blue); },
        [&upColumn] { SetProperty(LIST, Prop::MouseUpField, upColumn.load()); });
    VirtualWindow window = user.window(caption);
    window.mouse(LIST, Event::Accepted, 30, 60);
    upColumn = 3;
    // Released in column 3, which has no link, this click opens nothing. The first click opens the
    // cell target that RecordingLinks builds from column 2.
    window.mouse(LIST, Event::Accepted, 90, 60);
    EXPECT_EQ(host.openedTargets(), QStringList({"www.cell2.example"}));
    finish(user);
}

TEST_F(HyperlinkTest, TrackingEndsTheHoverOnceTheMouseIsOutsideTheEdges)
{
    struct Case
    {
        std::optional<LONG> trackEvent;
        int right, below; // pixels beyond the right and bottom edges
        bool hoverEnds;
    };
    // The hover ends only when the mouse is 1 or more past the right edge, or 1 or more below the
    // bottom edge even while left of the right edge. Exactly on the corner, it stays.
    const Case cases[] = {
        {Event::Timer, 0, 0, false}, // the corner still counts as inside
        {Event::Timer, 1, 0, true},
        {Event::Timer, -5, 1, true},
        {{}, 50, 50, false}, // no tracking event: nothing is tracked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.right).arg(c.below).toStdString());
        HyperlinkManager manager;
        VirtualUser user = start(manager, c.trackEvent, setUpAboutLinks);
        VirtualWindow window = user.window(caption);
        // Reads the region's place and size in pixels, since the fixture switches the window to
        // pixels.
        const auto at = [&](int prop) { return window.property(overlay(EMAIL), prop).toInt(); };
        // A move into the region starts the hover, which is checked before the tracking event is
        // sent.
        window.mouse(overlay(EMAIL), Event::MouseMove, at(Prop::Xpos) + 1, at(Prop::Ypos) + 1);
        ASSERT_EQ(window.property(EMAIL, Prop::FontStyle), QString::number(0x190));
        // The tracking event goes to the window, control 0, with the mouse placed relative to the
        // region's bottom-right corner.
        window.mouse(0, Event::Timer, at(Prop::Xpos) + at(Prop::Width) + c.right,
                     at(Prop::Ypos) + at(Prop::Height) + c.below);
        EXPECT_EQ(window.property(EMAIL, Prop::FontStyle), QString::number(c.hoverEnds ? 0x2190 : 0x190));
        finish(user);
    }
}

TEST_F(HyperlinkTest, TrackingFollowsTheRowAndShowsTheHandOverALinkedColumn)
{
    RecordingLinks manager;
    std::atomic<int> column = 3;
    std::atomic<int> row = 3;
    VirtualUser user = start(
        manager, Event::Timer,
        [](HyperlinkManager& links) {
            links.AddItem(LIST, QStringLiteral("1"), {}, {}, -1);    // no style: a hand but no tracking
            links.AddItem(LIST, QStringLiteral("3"), blue, red, -2); // style 2, hand cursor
        },
        [&] {
            // Each tracking event takes the column and row from these mouse-down fields, not from
            // the x and y given.
            SetProperty(LIST, Prop::MouseDownField, column.load());
            SetProperty(LIST, Prop::MouseDownRow, row.load());
            SetProperty(LIST, Prop::MouseDownZone, 0);
        });
    VirtualWindow window = user.window(caption);
    const int x = window.property(LIST, Prop::Xpos).toInt();
    window.mouse(0, Event::Timer, x + 50, 70);
    EXPECT_EQ(window.property(LIST, Prop::Cursor), hand);
    row = 5;
    window.mouse(0, Event::Timer, x + 50, 80);
    column = 1;
    window.mouse(0, Event::Timer, x + 10, 80);
    EXPECT_EQ(window.property(LIST, Prop::Cursor), hand) << "column 1 asks for the hand too";
    column = 2;
    window.mouse(0, Event::Timer, x + 30, 80);
    // Column 2 has no link, so the cursor is cleared.
    EXPECT_EQ(window.property(LIST, Prop::Cursor), "");
    column = 3;
    window.mouse(0, Event::Timer, x + 50, 80);
    window.mouse(0, Event::Timer, x, 80); // the list's left edge is off its links
    finish(user);
    // Each change leaves the old row with the normal style 2 and gives the new row style 3, one
    // above it. Once the mouse has left the column the row is 0, so coming back reports row 0
    // first. Column 2, having no link, adds no call.
    const std::vector<ItemLeftCall> expected = {
        {LIST, 3, 0, 2}, {LIST, 3, 3, 3}, // into the column at row 3
        {LIST, 3, 3, 2}, {LIST, 3, 5, 3}, // row 3 to row 5
        {LIST, 3, 5, 2},                  // out to column 1
        {LIST, 3, 0, 2}, {LIST, 3, 5, 3}, // back in
        {LIST, 3, 5, 2},                  // the left edge
    };
    EXPECT_EQ(manager.itemLeft, expected);
}

TEST_F(HyperlinkTest, DebugListSwitchWritesTheColumnOfEachListEvent)
{
    // /TVDebugList makes each list event write a debug line naming the up field.
    SetCommandLine(QStringList{QStringLiteral("password"), QStringLiteral("/TVDebugList")});
    RecordingLinks manager;
    VirtualUser user = start(
        manager, {}, [](HyperlinkManager& links) { links.AddItem(LIST, QStringLiteral("2"), blue); },
        [] { SetProperty(LIST, Prop::MouseUpField, 4); });
    user.window(caption).mouse(LIST, Event::Accepted, 30, 60);
    finish(user);
    // Column 4 has no link, so the line reports that no entry was found and nothing is opened.
    EXPECT_TRUE(host.debugLines().contains("Tovrel: UpField: 4 error: entry not found\n"))
        << host.debugLines().join("").toStdString();
    EXPECT_TRUE(host.openedTargets().isEmpty());
}

} // namespace
