// The rows a browse keeps for its locator: each narrowing searches only the rows still shown, and a
// shorter text or a new row must never leave rows out.

#include "platform/framework/keptlocatortexts.h"

#include <gtest/gtest.h>

TEST(KeptLocatorTexts, NarrowingFollowsTheTextAsItGrowsShrinksAndChanges)
{
    KeptLocatorTexts texts;
    for (const char* company : {"ACME", "ZENITH", "ZEBRA", "", "GLOBEX ZEN"}) {
        texts.append(QString::fromUtf8(company));
    }
    using Rows = std::vector<int>;
    EXPECT_EQ(texts.rowsContaining("Z"), (Rows{1, 2, 4}));
    EXPECT_EQ(texts.rowsContaining("ZE"), (Rows{1, 2, 4}));
    EXPECT_EQ(texts.rowsContaining("ZEN"), (Rows{1, 4}));
    EXPECT_EQ(texts.rowsContaining("ZE"), (Rows{1, 2, 4})) << "Backspace";
    EXPECT_EQ(texts.rowsContaining("E"), (Rows{0, 1, 2, 4})) << "a text that does not extend the last";
    EXPECT_EQ(texts.rowsContaining("EX"), (Rows{4}));

    texts.insert(0, u"EXTRA");
    texts.insert(6, u"LAST EX");
    EXPECT_EQ(texts.rowCount(), 7);
    EXPECT_EQ(texts.rowsContaining("EX"), (Rows{0, 5, 6})) << "new rows count, the others moved down";
    EXPECT_EQ(texts.rowsContaining("ACME"), (Rows{1}));
    texts.clear();
    EXPECT_TRUE(texts.rowsContaining("ACME").empty());
}
