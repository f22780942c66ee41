#pragma once
// The locator's field of every row a browse keeps, folded (TextKey::folded): typing narrows the rows to
// those whose text contains the locator's, without reading the file again. Each narrowing is kept while
// the text grows, so that the next character searches only the rows still shown and Backspace goes back
// to the rows shown before at no cost. The texts lie in blocks of about a thousand rows, each one buffer,
// so that a row added or removed moves the texts of its block alone.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

class KeptLocatorTexts
{
public:
    using Rows = std::shared_ptr<const std::vector<int>>;

    void clear();
    // The text of a row (kept folded) as the 0-based row, past the last: at the end.
    void insert(int row, QStringView text);
    void append(QStringView text);
    // The 0-based row's text goes; the rows after it move up.
    void remove(int row);
    int rowCount() const { return m_blockEnds.empty() ? 0 : m_blockEnds.back(); }

    // The rows (0-based, ascending) whose text contains foldedText, which must not be empty; shared, so
    // that a queue can show them as they are.
    Rows rowsContaining(const QString& foldedText);

private:
    struct Block
    {
        QString texts;
        std::vector<std::uint32_t> ends; // where each row's text ends in texts
        QStringView text(std::size_t row) const;
    };
    void appendTo(Block& block, QStringView text);
    void shiftBlockEnds(std::size_t after, int by);

    std::vector<Block> m_blocks;
    std::vector<int> m_blockEnds; // the row after each block's last

    struct Narrowing
    {
        QString text;
        Rows rows;
    };
    std::vector<Narrowing> m_narrowings; // each one's text extends the one before
};
