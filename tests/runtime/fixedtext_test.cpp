/*
 * Checks the fixed-width text types. FixedText<N> always holds exactly N characters: it pads with
 * blanks and cuts by characters, not bytes. CString<N> holds at most N-1 characters and adds no
 * padding. The tests cover assignment, conversion between widths and between the two types,
 * clipping, blank checks, three-way comparison that ignores trailing blanks, and the
 * FromText/ToText pair used to bind these values to controls.
 */
#include "platform/runtime/fixedtext.h"

#include <gtest/gtest.h>

namespace {

TEST(FixedText, AssignmentPadsAndCutsByCharacters)
{
    struct Case
    {
        QString assigned;
        QString held;
    };
    // Every held value is five characters wide. Short input is padded with blanks on the right and
    // long input is cut; leading blanks stay. In "abcd😀" the emoji is two UTF-16 units and only
    // one slot is left, so the whole pair is dropped and a blank fills slot five. In "abc😀x" the
    // pair fits in slots four and five, so only the "x" is cut.
    const Case cases[] = {
        {"abc", "abc  "},
        {"abcdefg", "abcde"},
        {"", "     "},
        {"  ab", "  ab "},
        {QString::fromUtf8("äöüßé12"), QString::fromUtf8("äöüßé")}, // characters, not UTF-8 bytes
        {QString::fromUtf8("abcd😀"), "abcd "},                      // a surrogate pair is never split
        {QString::fromUtf8("abc😀x"), QString::fromUtf8("abc😀")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assigned.toStdString());
        FixedText<5> text;
        text = c.assigned;
        EXPECT_EQ(text.text().toStdString(), c.held.toStdString());
        // size() counts UTF-16 units, so even the result that holds a surrogate pair must measure
        // exactly five.
        EXPECT_EQ(text.text().size(), 5);
    }
}

TEST(FixedText, AssignmentBetweenWidthsAndFromUtf8Literals)
{
    const FixedText<10> wide = "abcdefgh";
    // Narrowing from width ten to three keeps the first three characters. The later widening to
    // six pads the one-character "é" with five blanks.
    FixedText<3> narrow = wide;
    EXPECT_EQ(narrow.text().toStdString(), "abc");
    narrow = "é";
    EXPECT_EQ(narrow.text(), QString::fromUtf8("é  "));
    const FixedText<6> widened = narrow;
    EXPECT_EQ(widened.text(), QString::fromUtf8("é     "));
    // CString<4> keeps at most three characters, "wxy", so copying it into a three-wide FixedText
    // needs neither padding nor cutting.
    CString<4> cString = "wxyz";
    narrow = cString;
    EXPECT_EQ(narrow.text().toStdString(), "wxy");
}

TEST(FixedText, ClippedBlankAndClear)
{
    // The eight-wide text is stored as "  a b" plus three blanks. clipped() removes only the
    // trailing blanks, so the leading blanks and the inner blank stay.
    FixedText<8> text = "  a b ";
    EXPECT_EQ(text.clipped().toStdString(), "  a b");
    EXPECT_FALSE(text.isBlank());
    text.clear();
    EXPECT_TRUE(text.isBlank());
    EXPECT_EQ(text.text().toStdString(), "        ");
    EXPECT_TRUE(FixedText<4>("    ").isBlank());
    // A memo's padding runs long, with blanks inside the text too.
    const QString inner = QStringLiteral("x") + QString(100, u' ') + QStringLiteral("y");
    // The inner text is 102 characters long, so padding 4899 asks for 5001 and one trailing blank
    // is cut. clipped() must still return exactly the inner text, for short paddings and long ones
    // alike.
    for (int padding : {0, 1, 63, 64, 65, 128, 4899}) {
        FixedText<5000> memo = inner + QString(padding, u' ');
        EXPECT_EQ(memo.clipped(), inner) << padding;
    }
    // A default-constructed FixedText is all blanks, even at 5000 wide.
    EXPECT_TRUE(FixedText<5000>().isBlank());
}

TEST(FixedText, ComparisonsIgnoreTrailingBlanksOnly)
{
    struct Case
    {
        const char* left;
        const char* right;
        std::strong_ordering order;
    };
    // Trailing blanks are ignored on both sides. Leading blanks, inner blanks, letter case and
    // accents still decide the order, and a shorter text sorts before a longer one it begins.
    const Case cases[] = {
        {"abc", "abc   ", std::strong_ordering::equal}, {"", "   ", std::strong_ordering::equal},
        {"abc", " abc", std::strong_ordering::greater}, // leading blanks count
        {"ABC", "abc", std::strong_ordering::less},     // case counts; upper case first
        {"ab", "abc", std::strong_ordering::less},      {"abd", "abc", std::strong_ordering::greater},
        {"ab c", "ab", std::strong_ordering::greater},  {"é", "e", std::strong_ordering::greater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " | " + c.right);
        const FixedText<10> left = c.left;
        const FixedText<20> right = c.right;
        const QString rightText = QString::fromUtf8(c.right);
        // Each case is compared against a FixedText of another width, a QString and a plain char
        // pointer, and every operator form must agree with the one expected order.
        EXPECT_TRUE((left <=> right) == c.order);
        EXPECT_TRUE((left <=> rightText) == c.order);
        EXPECT_TRUE((left <=> c.right) == c.order);
        EXPECT_TRUE((rightText <=> left) == (0 <=> (left <=> rightText))); // reversed operands
        EXPECT_EQ(left == c.right, c.order == 0);
        EXPECT_EQ(c.right != left, c.order != 0);
        EXPECT_EQ(left < right, c.order < 0);
        EXPECT_EQ(left >= c.right, c.order >= 0);
    }
}

TEST(FixedText, ComparesWithCStrings)
{
    // "yes" padded to six and "yes  " in a CString compare equal because trailing blanks on either
    // side are ignored. "no" sorts before "yes".
    const FixedText<6> fixed = "yes";
    const CString<10> cString = "yes  ";
    EXPECT_TRUE(fixed == cString);
    EXPECT_TRUE(cString == fixed);
    EXPECT_TRUE(CString<10>("no") < fixed);
}

TEST(CString, HoldsAtMostOneCharacterLessThanItsSizeWithoutPadding)
{
    // CString<4> has capacity 3, so "abcdef" is cut to "abc".
    CString<4> text = "abcdef";
    EXPECT_EQ(text.text().toStdString(), "abc");
    text = "a";
    EXPECT_EQ(text.text().toStdString(), "a");
    // Blanks assigned to a CString stay in its text, since nothing pads or trims it. Comparison
    // and clipped() still ignore those trailing blanks.
    text = "a  ";
    EXPECT_EQ(text.text().toStdString(), "a  ");
    EXPECT_TRUE(text == "a");
    EXPECT_EQ(text.clipped().toStdString(), "a");
    text = FixedText<10>("xyz1234");
    EXPECT_EQ(text.text().toStdString(), "xyz");
    // Clearing a CString leaves it empty, not filled with blanks, and an empty CString counts as
    // blank.
    text.clear();
    EXPECT_TRUE(text.isBlank());
    EXPECT_TRUE(text.text().isEmpty());
    EXPECT_EQ(CString<40>::capacity(), 39);
}

TEST(FixedText, BindsToControlsThroughText)
{
    FixedText<5> fixed;
    // FromText cuts to the width, and ToText gives back the padded text. A CString<5> keeps only
    // four characters.
    FromText(fixed, "abcdefgh");
    EXPECT_EQ(ToText(fixed).toStdString(), "abcde");
    FromText(fixed, "ab");
    EXPECT_EQ(ToText(fixed).toStdString(), "ab   ");
    CString<5> cString;
    FromText(cString, "abcdefgh");
    EXPECT_EQ(ToText(cString).toStdString(), "abcd");
}

} // namespace
