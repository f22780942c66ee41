/*
 * Tests TextKey::folded, which lower-cases text, drops accent marks from Latin and Greek letters,
 * and writes some letters out as two, and TextKey::sortKey, whose keys ignore case, group accented
 * letters with their base letter, and still tell the two apart.
 */
#include "platform/filedriver/textkey.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(TextKey, FoldsCaseAndTheAccentsOfLatinAndGreekLetters)
{
    const struct
    {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Zoom Video", "zoom video"},
        {"äpfel GmbH", "apfel gmbh"},
        {"Čapek Software", "capek software"},
        {"ÉCLAIR", "eclair"},
        {"Straße", "strasse"},
        {"Ærø Łódź", "aero lodz"},
        {"Ωμέγα", "ωμεγα"},
        {"Йогурт", "йогурт"}, // й is a letter of its own, not и with a mark
        {"日本 Corp", "日本 corp"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Text without Latin or Greek letters, and the empty text, must come back unchanged apart
        // from case.
        EXPECT_EQ(TextKey::folded(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
    }
}

TEST(TextKey, SortKeysPutAccentedLettersWithTheirBaseLetterYetKeepThemApart)
{
    QStringList companies{"Zoom", "äpfel GmbH", "Apfel", "Apfel GmbH", "Čapek Software", "Cap", "äpfel", "Dora"};
    // The base letters of the whole text decide first, and an accent only breaks a tie. So "äpfel"
    // sorts before "Apfel GmbH" because "apfel" is shorter than "apfel gmbh", while "Apfel" still
    // comes before "äpfel".
    std::stable_sort(companies.begin(), companies.end(),
                     [](const QString& a, const QString& b) { return TextKey::sortKey(a) < TextKey::sortKey(b); });
    EXPECT_EQ(companies,
              QStringList({"Apfel", "äpfel", "Apfel GmbH", "äpfel GmbH", "Cap", "Čapek Software", "Dora", "Zoom"}));
    EXPECT_EQ(TextKey::sortKey(u"Apfel"), TextKey::sortKey(u"APFEL")) << "case does not count";
    EXPECT_NE(TextKey::sortKey(u"Äpfel"), TextKey::sortKey(u"Apfel")) << "accents tell keys apart";
    // Case is ignored on accented letters too.
    EXPECT_EQ(TextKey::sortKey(u"Äpfel"), TextKey::sortKey(u"äPFEL"));
}

} // namespace
