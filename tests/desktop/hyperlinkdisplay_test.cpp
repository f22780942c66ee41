// How links are registered and shown: colours, styles, the overlay region, list styles, the entry's
// alert key, inactive links and disabled or hidden controls.

#include "tests/desktop/hyperlinkfixture.h"

namespace {

using namespace links;

QString text(long long value)
{
    // Number properties read back as decimal text, so expected values are formatted the same way.
    return QString::number(value);
}

TEST_F(HyperlinkTest, StringLinkShowsItsColourAndStyleUnderAHandCursorRegion)
{
    HyperlinkManager manager;
    VirtualUser user = start(manager, {}, [](HyperlinkManager& links) {
        // The target is blank, and the same colour serves for normal and hover, with 0x2190 as the
        // normal style and 0x190 as the hover style.
        links.AddLink(EMAIL, {}, blue, blue, 0x2190, 0x190);
        links.RefreshItem(0);
    });
    VirtualWindow window = user.window(caption);
    EXPECT_EQ(window.property(EMAIL, Prop::FontColor), text(blue));
    EXPECT_EQ(window.property(EMAIL, Prop::FontStyle), text(0x2190));
    // The overlay region sits at the control's number plus RegionOffset. It takes the hand cursor
    // and 1 in Imm, and the loop below checks that it covers the string exactly.
    EXPECT_EQ(window.property(overlay(EMAIL), Prop::Type), text(RegionControl));
    EXPECT_EQ(window.property(overlay(EMAIL), Prop::Cursor), hand);
    EXPECT_EQ(window.property(overlay(EMAIL), Prop::Imm), "1");
    for (int prop : {Prop::Xpos, Prop::Ypos, Prop::Width, Prop::Height}) {
        EXPECT_EQ(window.property(overlay(EMAIL), prop), window.property(EMAIL, prop)) << prop;
    }
    finish(user);
    ASSERT_EQ(manager.ITEMQ->QueueCount(), 1);
    manager.ITEMQ->GetQueueEntry(1);
    // Without a target the link takes the text it shows.
    EXPECT_EQ(manager.ITEMQ->buffer().URL.clipped(), "info@kelvory.example");
}

TEST_F(HyperlinkTest, ListLinksNumberTheirStylesAndShowThemInTheirColumns)
{
    struct Case
    {
        const char* what;
        std::optional<QString> column;
        std::optional<LONG> normal;
        std::optional<LONG> bright;
        std::optional<LONG> style;
        LONG expectedStyle;
        BYTE expectedHand;
    };
    // Each case runs alone, so the link's list style starts at 2. A negative style is stored as
    // its absolute value with HANDCURSOR set (-6 gives 6). Style 1 becomes 2 only when there is a
    // colour, and a colour of -1 is treated as no colour, leaving style 0.
    const std::vector<Case> cases = {
        {"a colour alone", "3", blue, {}, {}, 2, 0},
        {"a negative style asks for the hand", "3", blue, {}, -6, 6, 1},
        {"style 1 with a colour", "3", blue, {}, 1, 2, 0},
        {"style 1 without a colour", "3", {}, {}, 1, 0, 0},
        {"colour -1 counts as none", "3", -1, -1, {}, 0, 0},
    };
    std::vector<LinkItem> added;
    for (const Case& c : cases) {
        HyperlinkManager manager;
        VirtualUser user = start(
            manager, {}, [&c](HyperlinkManager& links) { links.AddItem(LIST, c.column, c.normal, c.bright, c.style); });
        finish(user);
        ASSERT_EQ(manager.ITEMQ->QueueCount(), 1) << c.what;
        manager.ITEMQ->GetQueueEntry(1);
        // The column text "3" is stored as the number 3 in COLUMN in every case.
        EXPECT_EQ(manager.ITEMQ->buffer().COLUMN, 3) << c.what;
        EXPECT_EQ(manager.ITEMQ->buffer().STYLE, c.expectedStyle) << c.what;
        EXPECT_EQ(manager.ITEMQ->buffer().HANDCURSOR, c.expectedHand) << c.what;
    }

    // Two linked columns of one list, the second with a hover colour.
    HyperlinkManager manager;
    // The first list link gets style 2 and the second style 4, and each style's hover partner is
    // the next number. That is why style 5 carries red while style 3, whose link has no hover
    // colour, stays empty.
    VirtualUser user = start(manager, {}, [](HyperlinkManager& links) {
        links.AddItem(LIST, QStringLiteral("3"), blue);
        links.AddItem(LIST, QStringLiteral("5"), blue, red);
    });
    VirtualWindow window = user.window(caption);
    EXPECT_EQ(window.property(LIST, Prop::ColumnStyle, 3), "2");
    EXPECT_EQ(window.property(LIST, Prop::ColumnStyle, 5), "4");
    EXPECT_EQ(window.property(LIST, Prop::StyleFontColor, 2), text(blue));
    EXPECT_EQ(window.property(LIST, Prop::StyleFontStyle, 2), text(0x2000));
    EXPECT_EQ(window.property(LIST, Prop::StyleFontColor, 3), "") << "no hover style without a hover colour";
    EXPECT_EQ(window.property(LIST, Prop::StyleFontColor, 5), text(red));
    EXPECT_EQ(window.property(LIST, Prop::StyleFontStyle, 5), text(0x2000));
    finish(user);
}

TEST_F(HyperlinkTest, StyleArgumentGivesUnderlineAndLaunchingEvent)
{
    struct Case
    {
        LONG style;
        BYTE underline;
        LONG useEvent;
        QString shownStyle; // once shown enabled: the link's own NORMALSTYLE, 0
    };
    // As traced, styles 3 and 31 set UNDERLINE and 2 does not, while 3 and 2 give USEEVENT 1 and
    // 31 gives 15. In all three, the font style 400 set before registration is replaced by 0 once
    // shown.
    for (const Case& c : {Case{3, 1, 1, "0"}, Case{2, 0, 1, "0"}, Case{31, 1, 15, "0"}}) {
        HyperlinkManager manager;
        VirtualUser user = start(manager, {}, [&](HyperlinkManager& links) {
            SetProperty(WEBSITE, Prop::FontStyle, 400);
            links.AddItem(WEBSITE, QStringLiteral("www.kelvory.example"), blue, red, c.style);
        });
        EXPECT_EQ(user.window(caption).property(WEBSITE, Prop::FontStyle), c.shownStyle);
        finish(user);
        manager.ITEMQ->GetQueueEntry(1);
        EXPECT_EQ(manager.ITEMQ->buffer().UNDERLINE, c.underline) << c.style;
        EXPECT_EQ(manager.ITEMQ->buffer().USEEVENT, c.useEvent) << c.style;
    }
}

TEST_F(HyperlinkTest, EntryWithStandardActionGetsTheKeyOnceAndLosesItWhenInactive)
{
    HyperlinkManager manager;
    VirtualUser user = start(manager, {}, [](HyperlinkManager& links) {
        SetProperty(ENTRY, Prop::FontColor, black);
        // The sixth argument 1 is the entry's standard action. With it, the entry takes alert key
        // 1 and USEEVENT 15.
        links.AddItem(ENTRY, {}, blue, {}, 1, 1);
        links.RefreshItem(ENTRY);
        links.RefreshItem(0);
    });
    VirtualWindow window = user.window(caption);
    EXPECT_EQ(window.property(ENTRY, Prop::Alrt, 1), "1");
    // Alrt slot 2 stays empty after two more refreshes, so the key is added only at registration
    // and not on each refresh.
    EXPECT_EQ(window.property(ENTRY, Prop::Alrt, 2), "") << "refreshes must not add the key again";
    EXPECT_EQ(window.property(ENTRY, Prop::Cursor), hand);
    EXPECT_EQ(window.property(ENTRY, Prop::FontColor), text(blue));
    EXPECT_EQ(NumberFromText(window.property(ENTRY, Prop::FontStyle)) & 0x2000, 0x2000);
    finish(user);
    manager.ITEMQ->GetQueueEntry(1);
    EXPECT_EQ(manager.ITEMQ->buffer().USEEVENT, 15);

    HyperlinkManager inactive;
    VirtualUser second = start(inactive, {}, [](HyperlinkManager& links) {
        SetProperty(ENTRY, Prop::FontColor, black);
        links.AddItem(ENTRY, {}, blue, {}, 1, 1);
        // SetActive answers 1 because ENTRY has a link. Made inactive before any refresh, the
        // entry drops the key and the hand cursor and goes back to black, the colour read when it
        // was registered.
        EXPECT_EQ(links.SetActive(ENTRY, 0), 1);
        links.RefreshItem(ENTRY);
    });
    VirtualWindow shown = second.window(caption);
    EXPECT_EQ(shown.property(ENTRY, Prop::Alrt, 1), "");
    EXPECT_EQ(shown.property(ENTRY, Prop::Cursor), "");
    EXPECT_EQ(shown.property(ENTRY, Prop::FontColor), text(black)) << "the colour it had when registered";
    EXPECT_EQ(NumberFromText(shown.property(ENTRY, Prop::FontStyle)) & 0x2000, 0);
    finish(second);
}

TEST_F(HyperlinkTest, InactiveDisabledAndHiddenStringLinks)
{
    HyperlinkManager manager;
    VirtualUser user = start(manager, {}, [](HyperlinkManager& links) {
        // Control 0 is the window itself, and its colour is what the inactive EMAIL falls back to.
        SetProperty(0, Prop::FontColor, 0x123456);
        SetProperty(GROUP, Prop::FontColor, 0x654321);
        links.AddLink(EMAIL, {}, blue, blue, 0x2190, 0x190);
        links.AddLink(WEBSITE, {}, blue, blue, 0x2190, 0x190);
        links.AddLink(INSIDE, {}, blue, blue, 0x2190, 0x190);
        links.AddLink(PROMPT, {}, blue, blue, 0x2190, 0x190);
        EXPECT_EQ(links.SetActive(EMAIL, 0), 1);
        // SetActive answers 0 for a control with no link, here the list.
        EXPECT_EQ(links.SetActive(LIST, 0), 0) << "no link";
        SetProperty(WEBSITE, Prop::Disable, 1);
        SetProperty(WEBSITE, Prop::FontColor, red);
        HideControls(WEBSITE);
        // The website is disabled, recoloured, hidden and moved before the refresh, so the refresh
        // is what carries the hiding and the new place over to its region.
        SetControlPosition(WEBSITE, 50, 150, 60, 12);
        // Disabling GROUP affects INSIDE, its child, which then shows the group's colour.
        SetProperty(GROUP, Prop::Disable, 1);
        links.RefreshItem(0);
    });
    VirtualWindow window = user.window(caption);
    // Inactive: the window's look, no cursor, a disabled region.
    EXPECT_EQ(window.property(EMAIL, Prop::FontColor), text(0x123456));
    EXPECT_EQ(window.property(overlay(EMAIL), Prop::Cursor), "");
    EXPECT_FALSE(window.enabled(overlay(EMAIL)));
    // Disabled: its own colour stays, the region follows its place and hiding.
    EXPECT_EQ(window.property(WEBSITE, Prop::FontColor), text(red));
    EXPECT_EQ(window.property(overlay(WEBSITE), Prop::Xpos), "50");
    EXPECT_EQ(window.property(overlay(WEBSITE), Prop::Ypos), "150");
    EXPECT_TRUE(window.hidden(overlay(WEBSITE)));
    // In a disabled group: the group's colour.
    EXPECT_EQ(window.property(INSIDE, Prop::FontColor), text(0x654321));
    // A prompt is shown through a region like a string.
    EXPECT_EQ(window.property(overlay(PROMPT), Prop::Cursor), hand);
    EXPECT_EQ(window.property(PROMPT, Prop::FontColor), text(blue));
    finish(user);
}

TEST_F(HyperlinkTest, RegistrationBeforeInitIsIgnored)
{
    HyperlinkManager manager;
    // Without Init there is no ITEMQ, so each of these calls does nothing, SetActive answers 0 and
    // the queue pointer stays null.
    manager.AddLink(EMAIL);
    manager.AddItem(LIST, QStringLiteral("1"), blue);
    manager.SetURL(EMAIL, QStringLiteral("www.elsewhere.example"));
    manager.RefreshItem(0);
    manager.TakeEvent();
    EXPECT_EQ(manager.SetActive(EMAIL, 0), 0);
    EXPECT_EQ(manager.ITEMQ, nullptr);
}

TEST(HyperlinkText, FormatLink)
{
    struct Case
    {
        QString url;
        LONG style;
        QString expected;
    };
    const Case cases[] = {
        {"info@kelvory.example", 0, "<a href=\"mailto:info@kelvory.example\">"},
        {"<a href=\"x\">  ", 0, "<a href=\"x\">"},
        {"\"www.kelvory.example\"", 0, "<a href=http://\"www.kelvory.example\">"},
        {"http://kelvory.example", 1, "\"http://kelvory.example\""},
        {"mailto:info@kelvory.example", 1, "\"mailto:info@kelvory.example\""},
        {"kelvory.example", 2, "http://kelvory.example"},
    };
    HyperlinkManager manager;
    for (const Case& c : cases) {
        EXPECT_EQ(manager.FormatLink(c.url, QString(), c.style), c.expected) << c.url.toStdString();
    }
    // A 2000-character input comes back 1023 characters long.
    EXPECT_EQ(manager.FormatLink(QString(2000, u'a'), QString(), 2).size(), 1023);
}

} // namespace
