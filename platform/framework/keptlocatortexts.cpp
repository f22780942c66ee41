/*
 * Keeps one case-folded text per row for substring searches, packed into blocks. Each block joins
 * its rows' texts into one string and records where each row's text ends. m_blockEnds holds each
 * block's running row count through that block, which LocateInBlocks uses to turn a row into a
 * block and a row within it. Every change clears the cached narrowings, which remember the rows
 * found for each prefix of the text being searched.
 */
#include "platform/framework/keptlocatortexts.h"

#include "platform/filedriver/textkey.h"
#include "platform/runtime/blockends.h"

#include <algorithm>

namespace {

// Rows a block takes as they are appended; one grown by inserts to twice that is split.
constexpr std::size_t BlockRows = 1024;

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
    // ASCII texts are lowercased in place after the append, changing only A to Z.
    for (QChar* c = texts.data() + start; c != texts.data() + texts.size(); ++c) {
        if (c->unicode() >= u'A' && c->unicode() <= u'Z') {
            *c = QChar(c->unicode() + (u'a' - u'A'));
        }
    }
}

} // namespace

void KeptLocatorTexts::clear()
{
    // Swapping with empty vectors gives their memory back, which clear() would not.
    std::vector<Block>().swap(m_blocks);
    std::vector<int>().swap(m_blockEnds);
    m_narrowings.clear();
}

QStringView KeptLocatorTexts::Block::text(std::size_t row) const
{
    // Example: ends {3, 7} make row 1 the characters of texts from 3 up to 7.
    const std::uint32_t start = row == 0 ? 0 : ends[row - 1];
    return QStringView(texts).sliced(start, ends[row] - start);
}

void KeptLocatorTexts::appendTo(Block& block, QStringView text)
{
    appendFolded(block.texts, text);
    block.ends.push_back(std::uint32_t(block.texts.size()));
}

void KeptLocatorTexts::shiftBlockEnds(std::size_t after, int by)
{
    std::for_each(m_blockEnds.begin() + std::ptrdiff_t(after), m_blockEnds.end(), [by](int& end) { end += by; });
}

void KeptLocatorTexts::append(QStringView text)
{
    // A new block starts when the last one holds BlockRows rows; its running count starts at the
    // rows so far and grows with each append.
    if (m_blocks.empty() || m_blocks.back().ends.size() >= BlockRows) {
        m_blocks.emplace_back();
        m_blockEnds.push_back(rowCount());
    }
    appendTo(m_blocks.back(), text);
    ++m_blockEnds.back();
    m_narrowings.clear();
}

void KeptLocatorTexts::insert(int row, QStringView text)
{
    row = std::clamp(row, 0, rowCount());
    // Inserting at the end goes through append, which opens a new block when the last one is full.
    if (row == rowCount()) {
        append(text);
        return;
    }
    const auto [index, inBlock] = LocateInBlocks(m_blockEnds, row);
    Block& block = m_blocks[index];
    const std::uint32_t at = inBlock == 0 ? 0 : block.ends[std::size_t(inBlock - 1)];
    QString folded;
    appendFolded(folded, text);
    const auto length = std::uint32_t(folded.size());
    block.texts.insert(at, folded);
    const auto place = block.ends.insert(block.ends.begin() + inBlock, at + length);
    std::for_each(place + 1, block.ends.end(), [length](std::uint32_t& end) { end += length; });
    // This block's running count and every later one grow by one.
    shiftBlockEnds(index, 1);
    if (block.ends.size() >= 2 * BlockRows) {
        // The second half becomes a block of its own.
        Block second;
        const std::uint32_t split = block.ends[BlockRows - 1];
        second.texts = block.texts.sliced(split);
        for (auto end = block.ends.begin() + BlockRows; end != block.ends.end(); ++end) {
            second.ends.push_back(*end - split);
        }
        block.texts.truncate(split);
        block.ends.resize(BlockRows);
        // The first half's running count goes in before the old one, which now belongs to the
        // second half: a single block of 2048 rows turns {2048} into {1024, 2048}.
        m_blockEnds.insert(m_blockEnds.begin() + std::ptrdiff_t(index), m_blockEnds[index] - int(second.ends.size()));
        m_blocks.insert(m_blocks.begin() + std::ptrdiff_t(index) + 1, std::move(second));
    }
    m_narrowings.clear();
}

void KeptLocatorTexts::remove(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    const auto [index, inBlock] = LocateInBlocks(m_blockEnds, row);
    Block& block = m_blocks[index];
    const std::uint32_t start = inBlock == 0 ? 0 : block.ends[std::size_t(inBlock - 1)];
    const std::uint32_t length = block.ends[std::size_t(inBlock)] - start;
    block.texts.remove(start, length);
    const auto place = block.ends.erase(block.ends.begin() + inBlock);
    // Later rows of the block move back by the removed length.
    std::for_each(place, block.ends.end(), [length](std::uint32_t& end) { end -= length; });
    shiftBlockEnds(index, -1);
    // An emptied block goes, together with its running count.
    if (block.ends.empty()) {
        m_blocks.erase(m_blocks.begin() + std::ptrdiff_t(index));
        m_blockEnds.erase(m_blockEnds.begin() + std::ptrdiff_t(index));
    }
    m_narrowings.clear();
}

KeptLocatorTexts::Rows KeptLocatorTexts::rowsContaining(const QString& foldedText)
{
    // Cached searches whose text is not a prefix of the new one are dropped. After searches for
    // "ab" and "abc", a new search for "ab" keeps only the first cached result and answers it
    // directly.
    while (!m_narrowings.empty() && !foldedText.startsWith(m_narrowings.back().text)) {
        m_narrowings.pop_back();
    }
    if (!m_narrowings.empty() && m_narrowings.back().text == foldedText) {
        return m_narrowings.back().rows;
    }
    // A text that contains the longer one contains the shorter: only the rows still shown can match.
    auto rows = std::make_shared<std::vector<int>>();
    if (m_narrowings.empty()) {
        int row = 0;
        for (const Block& block : m_blocks) {
            for (std::size_t inBlock = 0; inBlock < block.ends.size(); ++inBlock, ++row) {
                if (block.text(inBlock).contains(foldedText)) {
                    rows->push_back(row);
                }
            }
        }
    } else {
        for (const int row : *m_narrowings.back().rows) {
            const auto [index, inBlock] = LocateInBlocks(m_blockEnds, row);
            if (m_blocks[index].text(std::size_t(inBlock)).contains(foldedText)) {
                rows->push_back(row);
            }
        }
    }
    // The result is cached for longer texts, and the caller shares the same list.
    m_narrowings.push_back({foldedText, rows});
    return rows;
}
