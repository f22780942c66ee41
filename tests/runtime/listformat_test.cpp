/*
 * Tests ParseListFormat, which turns a list-box format string into ListColumn values: width,
 * alignment and indent, borders, header, picture, tip, icon, tree and queue field numbers. It also
 * tests ListFormatColumnTexts, which splits the same string into each column's own text. The cases
 * cover the program's own formats, field numbering, malformed input and whether the two functions
 * agree on the column count.
 */
#include "platform/runtime/listformat.h"
#include "runtimetesting.h"

#include <gtest/gtest.h>
#include <ostream>

// Readable failures: one column per line.
void PrintTo(const ListColumn& c, std::ostream* out)
{
    *out << c.width << c.alignment << '(' << c.indent << ')' << (c.rightBorder ? "|" : "") << (c.resizable ? "M" : "")
         << " header '" << c.header.toStdString() << "' " << c.headerAlignment << '(' << c.headerIndent << ')'
         << " picture '" << c.picture.toStdString() << "' tip '" << c.tip.toStdString() << "' field " << c.queueField
         << (c.icon ? " icon " : "") << c.iconField << (c.tree ? " tree " : "") << c.treeField;
}

namespace {

// "160L~Username~@s40@" parses equal to this helper's result, so the defaults of the remaining
// fields must describe a left-aligned, unindented column with no flags.
ListColumn column(int width, int field, const char* header, const char* picture)
{
    ListColumn c;
    c.width = width;
    c.queueField = field;
    c.header = QString::fromUtf8(header);
    c.picture = QString::fromUtf8(picture);
    return c;
}

TEST(ListFormat, TheProgramsFormats)
{
    ListColumn company = column(134, 1, "Company", "@s40");
    company.rightBorder = company.resizable = true;
    ListColumn product = column(132, 2, "Product", "@s40");
    product.rightBorder = product.resizable = true;
    ListColumn version = column(44, 3, "Version", "@s20");
    version.rightBorder = version.resizable = true;
    version.tip = "Version";
    // The trailing "#4#" sets this column's field explicitly, which matches the running count of 4
    // anyway.
    ListColumn date = column(44, 4, "Date", "@D2<50B");
    date.rightBorder = date.resizable = true;
    date.indent = 1; // the header keeps its own L(0)

    ListColumn directory = column(126, 1, "", "@s126");
    directory.indent = 2;
    directory.headerIndent = 2;
    directory.icon = directory.tree = true;
    directory.iconField = 2;
    directory.treeField = 3;

    // "4L(3)I" sets both indents to 3, and the icon takes field 2.
    ListColumn drive = column(4, 1, "", "@s1");
    drive.indent = drive.headerIndent = 3;
    drive.icon = true;
    drive.iconField = 2;

    const struct
    {
        const char* format;
        std::vector<ListColumn> columns;
    } cases[] = {
        {"134L|M~Company~@s40@132L|M~Product~@s40@44L|M~Version~@s20@Q'Version'44L(1)|M~Date~L(0)@D2<50B@#4#",
         {company, product, version, date}},
        {"160L~Username~@s40@", {column(160, 1, "Username", "@s40")}},
        {"160L~Password~@s40@", {column(160, 1, "Password", "@s40")}},
        {"126L(2)IT@s126@", {directory}},
        {"4L(3)I@s1@", {drive}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseListFormat(QString::fromUtf8(c.format)), c.columns) << c.format;
    }
}

TEST(ListFormat, QueueFieldsFollowIconsTreesAndExplicitNumbers)
{
    // An icon and a tree level take the fields after the column's own; "#n#" restarts the count.
    const auto columns = ParseListFormat("20LI@s5@20LT@s5@20L@s5@#7#20R(4)~H~C@n3@");
    ASSERT_EQ(columns.size(), 4U);
    EXPECT_EQ(columns[0].queueField, 1);
    EXPECT_EQ(columns[0].iconField, 2);
    EXPECT_EQ(columns[1].queueField, 3);
    EXPECT_EQ(columns[1].treeField, 4);
    // The third column would get field 5, but the "#7#" that follows it sets 7, and counting goes
    // on from there.
    EXPECT_EQ(columns[2].queueField, 7);
    EXPECT_EQ(columns[3].queueField, 8);
    EXPECT_EQ(columns[3].alignment, 'R');
    EXPECT_EQ(columns[3].indent, 4);
    // "~H~C" gives the header its own alignment with no indent, so its indent is 0 while the
    // column's is 4.
    EXPECT_EQ(columns[3].headerAlignment, 'C');
    EXPECT_EQ(columns[3].headerIndent, 0);
}

TEST(ListFormat, MalformedInputGivesWhatParsed)
{
    // The parser keeps every column it has started, with whatever it read before the input
    // stopped. An overflowing number in an indent does not stop parsing, and an overflowing width
    // still starts a new column with an empty header and picture.
    const struct
    {
        const char* format;
        std::size_t columns;
        const char* lastHeader;
        const char* lastPicture;
    } cases[] = {
        {"", 0, "", ""},
        {"!!", 0, "", ""},
        {"134L~Company", 1, "Company", ""},          // header never closed
        {"134L~Company~@s40", 1, "Company", "@s40"}, // picture never closed
        {"134L(", 1, "", ""},
        {"134L(99999999999999999999)@s4@", 1, "", "@s4"},
        {"12L#", 1, "", ""},
        {"12LQ'tip", 1, "", ""},
        {"12L~A~@s1@x?*[]", 1, "A", "@s1"}, // modifiers we do not know are ignored
        {"12L~A~@s1@99999999999999999999999C", 2, "", ""},
    };
    for (const auto& c : cases) {
        const auto columns = ParseListFormat(QString::fromUtf8(c.format));
        ASSERT_EQ(columns.size(), c.columns) << c.format;
        if (!columns.empty()) {
            EXPECT_EQ(columns.back().header, QString::fromUtf8(c.lastHeader)) << c.format;
            EXPECT_EQ(columns.back().picture, QString::fromUtf8(c.lastPicture)) << c.format;
        }
    }
}

} // namespace

TEST(ListFormat, EachColumnsOwnTextIsItsPartOfTheFormat)
{
    // Each text runs from a column's width to where the next width begins, including a trailing
    // "#4#". Stray characters before the first column and digits inside a header belong to no
    // column's text.
    const struct
    {
        const char* format;
        QStringList texts;
    } cases[] = {
        {"134L|M~Company~@s40@132L|M~Product~@s40@44L(1)|M~Date~L(0)@D2<50B@#4#",
         {"134L|M~Company~@s40@", "132L|M~Product~@s40@", "44L(1)|M~Date~L(0)@D2<50B@#4#"}},
        {"126L(2)IT@s126@", {"126L(2)IT@s126@"}},
        {"4L(3)I@s1@", {"4L(3)I@s1@"}},
        {"!!20L@s5@", {"20L@s5@"}},                         // stray characters before a column are no column's
        {"12L~Top 10~@s1@99C", {"12L~Top 10~@s1@", "99C"}}, // a header's digits start no column
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListFormatColumnTexts(QString::fromUtf8(c.format)), c.texts) << c.format;
        // The number of texts must equal the number of parsed columns for every case.
        EXPECT_EQ(ListFormatColumnTexts(QString::fromUtf8(c.format)).size(),
                  qsizetype(ParseListFormat(QString::fromUtf8(c.format)).size()))
            << c.format;
    }
}
