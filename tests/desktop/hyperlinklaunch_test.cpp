// Launching a link: mail or not, the mail encoding and length limit, the error box per shell
// result, and the text helpers.

#include "desktop/hyperlinktext.h"
#include "tests/desktop/hyperlinkfixture.h"

namespace {

using namespace links;

void setUpMailLink(HyperlinkManager& links)
{
    links.AddLink(EMAIL, {}, blue, blue, 0x2190, 0x190);
}

// Launches each target as a click would, and answers what the desktop's opener was given.
QStringList launched(RecordingHost& host, const QStringList& targets, LONG maxLength = 0, BYTE encode = 0)
{
    // Only the targets opened during this call are returned, counted from what the host held
    // before.
    const int before = int(host.openedTargets().size());
    // The manager is never bound to a window, and RunURL is called directly with URLTORUN set as a
    // click would set it.
    HyperlinkManager manager;
    manager.ENCODEEMAILS = encode;
    // HYPEREMAIL is 100 characters long, and the cut applied to mail commands below is 100 shorter
    // because of it.
    manager.HYPEREMAIL = QString(100, u'm');
    for (const QString& target : targets) {
        manager.URLTORUN = target;
        manager.RunURL({}, maxLength);
    }
    return host.openedTargets().mid(before);
}

TEST_F(HyperlinkTest, MailTargetsGetTheMailPrefixOthersGoUnchanged)
{
    // Traced from the cases: a mail-like text with no scheme gets mailto:, and an http or https
    // target keeps its @ unchanged. An ftp target with @ still gets the prefix, and a text holding
    // mailto: anywhere, in any case, goes unchanged. Texts without @ go unchanged, and a blank
    // target opens nothing, leaving 7 results for 8 inputs.
    EXPECT_EQ(launched(host, {"info@kelvory.example", "HTTP://user@kelvory.example", "https://kelvory.example/@news",
                              "ftp://user@kelvory.example", "x MailTo:info@kelvory.example", "www.kelvory.example",
                              "docs/readme.txt", "   "}),
              QStringList({"mailto:info@kelvory.example", "HTTP://user@kelvory.example",
                           "https://kelvory.example/@news", "mailto:ftp://user@kelvory.example",
                           "x MailTo:info@kelvory.example", "www.kelvory.example", "docs/readme.txt"}));
}

TEST_F(HyperlinkTest, MailCommandIsCutOnlyOnOldSystemsWhenAskedToChoose)
{
    // 577 plus the 16-character part from the @ on is 593, and mailto: brings it to 600.
    const QString mail = QString(577, u'a') + QStringLiteral("@kelvory.example"); // 600 with "mailto:"
    const QString web = QStringLiteral("www.kelvory.example/") + QString(700, u'p');
    struct Case
    {
        SystemVersion version;
        LONG maxLength;
        qsizetype mailLength;
    };
    // Only maxLength -1 on the versions {1,4,10} and {2,4,0} cuts to 420. Version {1,4,90},
    // version {2,5,0} or maxLength 0 leave all 600 characters.
    const Case cases[] = {
        {{1, 4, 10, 0, {}}, -1, 420}, // Windows 98 family: 520 less the mail program's 100
        {{2, 4, 0, 0, {}}, -1, 420},  // NT 4
        {{1, 4, 90, 0, {}}, -1, 600}, {{2, 5, 0, 0, {}}, -1, 600}, {{2, 4, 0, 0, {}}, 0, 600},
    };
    for (const Case& c : cases) {
        host.setSystemVersion(c.version);
        const QStringList opened = launched(host, {mail, web}, c.maxLength);
        ASSERT_EQ(opened.size(), 2);
        EXPECT_EQ(opened[0].size(), c.mailLength) << c.version.platformId << "." << c.version.minor;
        EXPECT_TRUE(opened[0].startsWith("mailto:aaa"));
        EXPECT_EQ(opened[1], web) << "a web target is never cut";
    }
}

TEST_F(HyperlinkTest, EncodedMailIsNeverCutInsideAnEscape)
{
    host.setSystemVersion({2, 4, 0, 0, {}});
    // "mailto:" + 411 characters puts the cut at 420, inside the "%20" that follows.
    const QString mail = QString(402, u'a') + QStringLiteral("@kelv.exa b");
    // Encoding turns the blank into %20, and the cut at 420 would fall inside it. The command
    // therefore ends before the %, keeping the 411 characters ahead of the blank.
    const QStringList opened = launched(host, {mail}, -1, 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QStringLiteral("mailto:") + mail.left(411));
    // In mailto:a%20b the escape spans characters 9 to 11, so a limit of 9 or 10 drops it whole
    // and 11 keeps it whole.
    EXPECT_EQ(cutMailCommand(QStringLiteral("mailto:a%20b"), 10), "mailto:a");
    EXPECT_EQ(cutMailCommand(QStringLiteral("mailto:a%20b"), 9), "mailto:a");
    EXPECT_EQ(cutMailCommand(QStringLiteral("mailto:a%20b"), 11), "mailto:a%20");
}

TEST(HyperlinkText, MailEncoding)
{
    struct Case
    {
        QString target;
        QString expected;
    };
    // As traced, spaces become %20 in a subject only when it is the last field, and always in the
    // body. A valid escape is kept while a bare % becomes %25, and an & inside the body becomes
    // %26. The fifth case's ; < > and ? are escaped while its &CC=f stays. Surrounding quotes go,
    // a non-ASCII letter stays and a tab becomes %09.
    const Case cases[] = {
        {"a@b.example?subject=Hi there&body=See you soon", "a@b.example?subject=Hi there&body=See%20you%20soon"},
        {"a@b.example?subject=Hi there", "a@b.example?subject=Hi%20there"},
        {"a@b.example?Subject=%41%G1", "a@b.example?Subject=%41%25G1"},
        {"a@b.example?body=x & y", "a@b.example?body=x%20%26%20y"},
        {"a@b.example;c<d>e?x&CC=f", "a@b.example%3Bc%3Cd%3Ee%3Fx&CC=f"},
        {"\"a@b.example\"", "a@b.example"},
        {QStringLiteral("ä@b.example\t"), QStringLiteral("ä@b.example%09")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeMailTarget(c.target), c.expected) << c.target.toStdString();
    }
    // hexOfCode gives two upper-case digits, padded with 0.
    EXPECT_EQ(hexOfCode(' '), "20");
    EXPECT_EQ(hexOfCode(';'), "3B");
    EXPECT_EQ(hexOfCode(0), "00");
}

TEST_F(HyperlinkTest, QuotedMailLosesItsQuotesOnlyWhenEncoded)
{
    // Without encoding, the quotes reach the opener inside the mailto: command.
    EXPECT_EQ(launched(host, {"\"a@b.example\""}, 0, 0), QStringList({"mailto:\"a@b.example\""}));
    EXPECT_EQ(launched(host, {"\"a@b.example\""}, 0, 1), QStringList({"mailto:a@b.example"}));
}

TEST_F(HyperlinkTest, FailedLaunchShowsTheShellErrorBox)
{
    struct Case
    {
        int result;
        QString text;
    };
    const Case cases[] = {
        {2, "(2) The specified file was not found. File:|mailto:info@kelvory.example"},
        {11,
         "(11) The .exe file is invalid (non-Win32® .exe or error in .exe image). File:|mailto:info@kelvory.example"},
        {31, "(31) There is no application associated with the given file name extension. File:|"
             "mailto:info@kelvory.example"},
        {4, "(4) Unknown ShellExecute Error occured. File:|mailto:info@kelvory.example"},
        {0, "(0) The Operating system is out of memory/resources. File:|mailto:info@kelvory.example"},
    };
    for (const Case& c : cases) {
        // setOpenResult makes the host's opener report this result, so each launch in the case
        // fails with it.
        host.setOpenResult(c.result);
        HyperlinkManager manager;
        VirtualUser user = start(manager, {}, setUpMailLink);
        // The box caption carries the result number. A result without a text of its own, such as
        // 4, gets the unknown-error text.
        user.window(caption).mouse(overlay(EMAIL), Event::Accepted, 20, 15);
        const QString boxCaption = QStringLiteral("Shell Execute Error:%1").arg(c.result);
        // The box shows "|" as a line break before the command line.
        EXPECT_EQ(user.messageText(boxCaption).toStdString(), QString(c.text).replace('|', '\n').toStdString());
        // The box must be answered before the program can go on and the window can be closed.
        user.answer(boxCaption, QStringLiteral("OK"));
        finish(user);
    }
}

TEST(HyperlinkText, TextBetween)
{
    HyperlinkManager manager;
    // Gives the text between the first and second delimiter. Two adjacent delimiters or a missing
    // one give an empty text.
    EXPECT_EQ(manager.TextBetween("a,b,c", ","), "b");
    EXPECT_EQ(manager.TextBetween("a,,b", ","), "");
    EXPECT_EQ(manager.TextBetween("abc", ","), "");
    EXPECT_EQ(manager.TextBetween("x::y::z", "::"), ":y") << "the rest of the first delimiter is kept";
}

} // namespace
