/*
 * Builds an ordered character set from bit flags, then maps a text value to a percentage by
 * reading its first two characters as digits in a number base equal to the set's size.
 */
#include "platform/framework/textstep.h"

#include <algorithm>

void TextStep::Init(int charset, int tableMode)
{
    m_tableMode = tableMode;
    m_characters.clear();
    // The sets are appended in ascending character code order (punctuation, digits, upper case,
    // lower case), so the index order is the sort order.
    if (charset & 8) {
        m_characters += QStringLiteral(" !\"#$%&'()*+,-./");
    }
    if (charset & 1) {
        m_characters += QStringLiteral("0123456789");
    }
    if (charset & 4) {
        m_characters += QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    if (charset & 2) {
        m_characters += QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    }
}

int TextStep::GetPercentile(const QVariant& value) const
{
    const int count = int(m_characters.size());
    if (count == 0) {
        return 0;
    }
    const QString text = value.toString();
    // Two characters place a value closely enough for a progress bar.
    double position = 0;
    double scale = 1;
    // With charset 5 (36 characters), "MA" gives 22/36 + 10/1296, about 0.619, so 61.
    for (int i = 0; i < 2 && i < text.size(); ++i) {
        scale /= count;
        int index = int(m_characters.indexOf(text.at(i)));
        // With charset 5, 'm' has 36 characters below it and lands at index 35; a character below
        // the whole set gets -1, raised to 0.
        if (index < 0) {
            // A character outside the set sorts with its nearest neighbour below.
            index = int(std::count_if(m_characters.cbegin(), m_characters.cend(),
                                      [&](QChar c) { return c < text.at(i); })) -
                    1;
            index = std::max(index, 0);
        }
        position += index * scale;
    }
    return std::clamp(int(position * 100), 0, 100);
}
