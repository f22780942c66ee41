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
