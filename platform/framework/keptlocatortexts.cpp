#include "platform/framework/keptlocatortexts.h"

#include "platform/filedriver/textkey.h"

#include <algorithm>

void KeptLocatorTexts::clear()
{
    QString().swap(m_texts);
    std::vector<std::uint32_t>().swap(m_ends);
    m_narrowings.clear();
}

namespace {

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Folded as the no-case keys compare (TextKey::folded); most texts are ASCII, and need no copy made
// for it.
void appendFolded(QString& texts, QStringView text)
{
    if (!isAscii(text)) {
        texts.append(TextKey::folded(text));
        return;
    }
    const qsizetype start = texts.size();
    texts.append(text);
    for (QChar* c = texts.data() + start; c != texts.data() + texts.size(); ++c) {
        if (c->unicode() >= u'A' && c->unicode() <= u'Z') {
            *c = QChar(c->unicode() + (u'a' - u'A'));
        }
    }
}

} // namespace

void KeptLocatorTexts::append(QStringView text)
{
    appendFolded(m_texts, text);
    m_ends.push_back(std::uint32_t(m_texts.size()));
    m_narrowings.clear();
}

void KeptLocatorTexts::insert(int row, QStringView text)
{
    row = std::clamp(row, 0, rowCount());
    if (row == rowCount()) {
        append(text);
        return;
    }
    const std::uint32_t at = row == 0 ? 0 : m_ends[std::size_t(row - 1)];
    QString foldedText;
    appendFolded(foldedText, text);
    const auto length = std::uint32_t(foldedText.size());
    m_texts.insert(at, foldedText);
    const auto place = m_ends.insert(m_ends.begin() + row, at + length);
    std::for_each(place + 1, m_ends.end(), [length](std::uint32_t& end) { end += length; });
    m_narrowings.clear();
}

void KeptLocatorTexts::remove(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const std::uint32_t start = row == 0 ? 0 : m_ends[std::size_t(row - 1)];
    const std::uint32_t length = m_ends[std::size_t(row)] - start;
    m_texts.remove(start, length);
    const auto place = m_ends.erase(m_ends.begin() + row);
    std::for_each(place, m_ends.end(), [length](std::uint32_t& end) { end -= length; });
    m_narrowings.clear();
}

QStringView KeptLocatorTexts::text(int row) const
{
    const std::uint32_t start = row == 0 ? 0 : m_ends[std::size_t(row - 1)];
    return QStringView(m_texts).sliced(start, m_ends[std::size_t(row)] - start);
}

KeptLocatorTexts::Rows KeptLocatorTexts::rowsContaining(const QString& foldedText)
{
    while (!m_narrowings.empty() && !foldedText.startsWith(m_narrowings.back().text)) {
        m_narrowings.pop_back();
    }
    if (!m_narrowings.empty() && m_narrowings.back().text == foldedText) {
        return m_narrowings.back().rows;
    }
    // A text that contains the longer one contains the shorter: only the rows still shown can match.
    auto rows = std::make_shared<std::vector<int>>();
    const auto keepIfContaining = [&](int row) {
        if (text(row).contains(foldedText)) {
            rows->push_back(row);
        }
    };
    if (m_narrowings.empty()) {
        for (int row = 0; row < rowCount(); ++row) {
            keepIfContaining(row);
        }
    } else {
        std::for_each(m_narrowings.back().rows->begin(), m_narrowings.back().rows->end(), keepIfContaining);
    }
    m_narrowings.push_back({foldedText, rows});
    return rows;
}
