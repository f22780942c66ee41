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
    EXPECT_EQ(*texts.rowsContaining("Z"), (Rows{1, 2, 4}));
    EXPECT_EQ(*texts.rowsContaining("ZE"), (Rows{1, 2, 4}));
    EXPECT_EQ(*texts.rowsContaining("ZEN"), (Rows{1, 4}));
    EXPECT_EQ(*texts.rowsContaining("ZE"), (Rows{1, 2, 4})) << "Backspace";
    EXPECT_EQ(*texts.rowsContaining("E"), (Rows{0, 1, 2, 4})) << "a text that does not extend the last";
    EXPECT_EQ(*texts.rowsContaining("EX"), (Rows{4}));

    texts.insert(0, u"extra");
    texts.insert(6, u"Last ex");
    EXPECT_EQ(texts.rowCount(), 7);
    EXPECT_EQ(*texts.rowsContaining("EX"), (Rows{0, 5, 6})) << "new rows count, the others moved down";
    EXPECT_EQ(*texts.rowsContaining("ACME"), (Rows{1}));
    texts.append(u"Straße");
    texts.insert(0, u"Ærø");
    EXPECT_EQ(*texts.rowsContaining("STRASSE"), (Rows{8})) << "kept in upper case as any text is";
    EXPECT_EQ(*texts.rowsContaining("ÆRØ"), (Rows{0}));
    texts.clear();
    EXPECT_TRUE(texts.rowsContaining("ACME")->empty());
}
