#include "platform/runtime/listformat.h"

namespace {

bool isAlignment(QChar c)
{
    return c == u'L' || c == u'R' || c == u'C' || c == u'D';
}

// Reads the characters of one format string from left to right.
class FormatReader
{
public:
    explicit FormatReader(const QString& format) : m_format(format) {}

    bool atEnd() const { return m_pos >= m_format.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_format.at(m_pos); }
    void skip() { ++m_pos; }
    qsizetype position() const { return m_pos; }
    QString text(qsizetype from) const { return m_format.mid(from, m_pos - from); }

    int number()
    {
        int value = 0;
        while (!atEnd() && peek().isDigit() && value < 100000) {
            value = value * 10 + peek().digitValue();
            skip();
        }
        while (!atEnd() && peek().isDigit()) {
            skip(); // absurdly long: the rest of the digits cannot matter
        }
        return value;
    }

    // The text up to the closing delimiter, which is consumed; an unclosed text runs to the end.
    QString until(QChar close)
    {
        const qsizetype end = m_format.indexOf(close, m_pos);
        const qsizetype stop = end < 0 ? m_format.size() : end;
        const QString text = m_format.mid(m_pos, stop - m_pos);
        m_pos = end < 0 ? stop : stop + 1;
        return text;
    }

    // "(n)" after an alignment letter; 0 when there is none.
    int indent()
    {
        if (peek() != u'(') {
            return 0;
        }
        skip();
        const bool negative = peek() == u'-';
        if (negative) {
            skip();
        }
        const int value = number();
        until(u')');
        return negative ? -value : value;
    }

private:
    const QString& m_format;
    qsizetype m_pos = 0;
};

// The modifiers after a column's width and alignment, up to the next column's width.
void readModifiers(FormatReader& reader, ListColumn& column, int& explicitField)
{
    while (!reader.atEnd() && !reader.peek().isDigit()) {
        const QChar c = reader.peek();
        reader.skip();
        if (c == u'|') {
            column.rightBorder = true;
        } else if (c == u'M') {
            column.resizable = true;
        } else if (c == u'I') {
            column.icon = true;
        } else if (c == u'T') {
            column.tree = true;
            reader.indent(); // tree options are not used
        } else if (c == u'~') {
            column.header = reader.until(u'~');
            column.headerAlignment = column.alignment;
            column.headerIndent = column.indent;
            if (isAlignment(reader.peek())) {
                column.headerAlignment = char(reader.peek().unicode());
                reader.skip();
                column.headerIndent = reader.indent();
            }
        } else if (c == u'@') {
            column.picture = u'@' + reader.until(u'@');
        } else if (c == u'Q' && reader.peek() == u'\'') {
            reader.skip();
            column.tip = reader.until(u'\'');
        } else if (c == u'#') {
            explicitField = reader.number();
            reader.until(u'#');
        } else if (c == u'(') {
            reader.until(u')'); // options of a modifier we do not know
        }
        // Any other character is a modifier no list here uses: ignored.
    }
}

// The columns, and each column's own part of the format when texts is given.
std::vector<ListColumn> parseFormat(const QString& format, QStringList* texts)
{
    std::vector<ListColumn> columns;
    FormatReader reader(format);
    int nextField = 1;
    while (!reader.atEnd()) {
        if (!reader.peek().isDigit() && !isAlignment(reader.peek())) {
            reader.skip(); // stray character before a column
            continue;
        }
        const qsizetype start = reader.position();
        ListColumn column;
        column.width = reader.number();
        if (isAlignment(reader.peek())) {
            column.alignment = char(reader.peek().unicode());
            reader.skip();
            column.indent = reader.indent();
        }
        column.headerAlignment = column.alignment;
        column.headerIndent = column.indent;
        int explicitField = 0;
        readModifiers(reader, column, explicitField);
        column.queueField = explicitField > 0 ? explicitField : nextField;
        int field = column.queueField;
        if (column.icon) {
            column.iconField = ++field;
        }
        if (column.tree) {
            column.treeField = ++field;
        }
        nextField = field + 1;
        columns.push_back(column);
        if (texts) {
            texts->append(reader.text(start));
        }
    }
    return columns;
}

} // namespace

std::vector<ListColumn> ParseListFormat(const QString& format)
{
    return parseFormat(format, nullptr);
}

QStringList ListFormatColumnTexts(const QString& format)
{
    QStringList texts;
    parseFormat(format, &texts);
    return texts;
}
