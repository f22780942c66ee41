#include "platform/framework/keptlocatortexts.h"

#include <algorithm>

void KeptLocatorTexts::clear()
{
    QString().swap(m_texts);
    std::vector<std::uint32_t>().swap(m_ends);
    m_narrowings.clear();
}

void KeptLocatorTexts::reserve(int rows, qsizetype characters)
{
    m_ends.reserve(std::size_t(rows));
    m_texts.reserve(characters);
}

void KeptLocatorTexts::insert(int row, QStringView upperText)
{
    row = std::clamp(row, 0, rowCount());
    const std::uint32_t at = row == 0 ? 0 : m_ends[std::size_t(row - 1)];
    const auto length = std::uint32_t(upperText.size());
    m_texts.insert(at, upperText);
    const auto place = m_ends.insert(m_ends.begin() + row, at + length);
    std::for_each(place + 1, m_ends.end(), [length](std::uint32_t& end) { end += length; });
    m_narrowings.clear();
}

QStringView KeptLocatorTexts::text(int row) const
{
    const std::uint32_t start = row == 0 ? 0 : m_ends[std::size_t(row - 1)];
    return QStringView(m_texts).sliced(start, m_ends[std::size_t(row)] - start);
}

const std::vector<int>& KeptLocatorTexts::rowsContaining(const QString& upperText)
{
    while (!m_narrowings.empty() && !upperText.startsWith(m_narrowings.back().text)) {
        m_narrowings.pop_back();
    }
    if (!m_narrowings.empty() && m_narrowings.back().text == upperText) {
        return m_narrowings.back().rows;
    }
    // A text that contains the longer one contains the shorter: only the rows still shown can match.
    std::vector<int> rows;
    if (m_narrowings.empty()) {
        for (int row = 0; row < rowCount(); ++row) {
            if (text(row).contains(upperText)) {
                rows.push_back(row);
            }
        }
    } else {
        for (const int row : m_narrowings.back().rows) {
            if (text(row).contains(upperText)) {
                rows.push_back(row);
            }
        }
    }
    m_narrowings.push_back({upperText, std::move(rows)});
    return m_narrowings.back().rows;
}
