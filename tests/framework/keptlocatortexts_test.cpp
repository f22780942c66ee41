// The rows a browse keeps for its locator, in upper case: each narrowing searches only the rows still
// shown, and a shorter text or a new row must never leave rows out.

#include "platform/framework/keptlocatortexts.h"

#include <gtest/gtest.h>

TEST(KeptLocatorTexts, NarrowingFollowsTheTextAsItGrowsShrinksAndChanges)
{
    KeptLocatorTexts texts;
    for (const char* company : {"Acme", "zenith", "ZEBRA", "", "Globex Zen"}) {
        texts.append(QString::fromUtf8(company));
    }
    using Rows = std::vector<int>;
    EXPECT_EQ(*texts.rowsContaining("z"), (Rows{1, 2, 4}));
    EXPECT_EQ(*texts.rowsContaining("ze"), (Rows{1, 2, 4}));
    EXPECT_EQ(*texts.rowsContaining("zen"), (Rows{1, 4}));
    EXPECT_EQ(*texts.rowsContaining("ze"), (Rows{1, 2, 4})) << "Backspace";
    EXPECT_EQ(*texts.rowsContaining("e"), (Rows{0, 1, 2, 4})) << "a text that does not extend the last";
    EXPECT_EQ(*texts.rowsContaining("ex"), (Rows{4}));

    texts.insert(0, u"extra");
    texts.insert(6, u"Last ex");
    EXPECT_EQ(texts.rowCount(), 7);
    EXPECT_EQ(*texts.rowsContaining("ex"), (Rows{0, 5, 6})) << "new rows count, the others moved down";
    EXPECT_EQ(*texts.rowsContaining("acme"), (Rows{1}));
    texts.append(u"Straße");
    texts.insert(0, u"Ærø");
    texts.append(u"Čapek Software");
    EXPECT_EQ(*texts.rowsContaining("strasse"), (Rows{8})) << "kept folded as any text is";
    EXPECT_EQ(*texts.rowsContaining("aero"), (Rows{0}));
    EXPECT_EQ(*texts.rowsContaining("cap"), (Rows{9}));
    texts.clear();
    EXPECT_TRUE(texts.rowsContaining("acme")->empty());
}

// Thousands of rows lie in blocks: rows added and removed anywhere, splitting and emptying blocks, are
// found where a plain list of the same texts has them.
TEST(KeptLocatorTexts, RowsAddedAndRemovedAcrossBlocksStayInTheirPlaces)
{
    KeptLocatorTexts texts;
    std::vector<QString> plain;
    auto add = [&](int row, const QString& text) {
        texts.insert(row, text);
        plain.insert(plain.begin() + std::min<std::size_t>(std::size_t(row), plain.size()), text.toLower());
    };
    for (int i = 0; i < 3000; ++i) {
        add(i, QStringLiteral("Row %1").arg(i));
    }
    // Many rows into one place split its block again and again; a stretch removed empties blocks.
    for (int i = 0; i < 2500; ++i) {
        add(1500, QStringLiteral("Wedge %1").arg(i));
    }
    add(0, QStringLiteral("First wedge"));
    add(int(plain.size()), QStringLiteral("Last wedge"));
    for (int i = 0; i < 1200; ++i) {
        texts.remove(100);
        plain.erase(plain.begin() + 100);
    }
    texts.remove(int(plain.size())); // past the end: nothing
    ASSERT_EQ(texts.rowCount(), int(plain.size()));
    for (const QString& search : {QStringLiteral("wedge"), QStringLiteral("row 29"), QStringLiteral("wedge 24")}) {
        std::vector<int> expected;
        for (int row = 0; row < int(plain.size()); ++row) {
            if (plain[std::size_t(row)].contains(search)) {
                expected.push_back(row);
            }
        }
        EXPECT_EQ(*texts.rowsContaining(search), expected) << search.toStdString();
    }
}
