/*
 * Keeps one QVariant per schema field, a QString for text and memos and a qint64 for numbers, and
 * passes each value set by name or index through stored(), so values set here are kept as the file
 * stores them. Names are looked up without regard to case. An unknown name asserts in debug
 * builds; otherwise it reads as empty or 0, and the setters ignore it.
 */
#include "platform/filedriver/record.h"

#include <QtGlobal>

namespace {

QString storedText(const FieldSchema& field, QString text)
{
    // Length 0 means no limit. The cut comes before the blank strip, so with length 10 "ABCDEFGHI
    // XY" becomes "ABCDEFGHI " and then "ABCDEFGHI".
    if (field.length > 0 && text.size() > field.length) {
        text.truncate(field.length);
    }
    // Memos too: fixed-length text compares without its trailing blanks, and the reader pads it again.
    if (field.isText()) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u' ') {
            --end;
        }
        text.truncate(end);
    }
    return text;
}

qint64 storedNumber(const FieldSchema& field, qint64 number)
{
    if (field.kind == FieldKind::Byte) {
        // Keeps only the low 8 bits: 300 becomes 44, and -1 becomes 255.
        return number & 0xFF;
    }
    // Long keeps the low 32 bits as a signed value: 4294967295 becomes -1, and 2147483648 becomes
    // -2147483648.
    return static_cast<qint32>(static_cast<quint32>(number));
}

} // namespace

Record::Record(const TableSchema* schema) : m_schema(schema)
{
    clear();
}

void Record::clear()
{
    m_values.clear();
    m_position = 0;
    if (m_schema == nullptr) {
        return;
    }
    for (const FieldSchema& field : m_schema->fields) {
        m_values.append(field.isText() ? QVariant(QString()) : QVariant(qint64(0)));
    }
}

int Record::checkedIndex(const QString& field) const
{
    const int index = m_schema != nullptr ? m_schema->fieldIndex(field) : -1;
    Q_ASSERT_X(index >= 0, "Record", qPrintable(QStringLiteral("no field ") + field));
    return index;
}

QString Record::text(const QString& field) const
{
    const int index = checkedIndex(field);
    return index >= 0 ? m_values[index].toString() : QString();
}

qint64 Record::number(const QString& field) const
{
    const int index = checkedIndex(field);
    return index >= 0 ? m_values[index].toLongLong() : 0;
}

void Record::setText(const QString& field, const QString& value)
{
    const int index = checkedIndex(field);
    if (index >= 0) {
        setValue(index, value);
    }
}

void Record::setNumber(const QString& field, qint64 value)
{
    const int index = checkedIndex(field);
    if (index >= 0) {
        setValue(index, value);
    }
}

QVariant Record::stored(const FieldSchema& field, const QVariant& value)
{
    return field.isText() ? QVariant(storedText(field, value.toString()))
                          : QVariant(storedNumber(field, value.toLongLong()));
}

void Record::setValue(int index, const QVariant& value)
{
    // There is no bounds or schema check here, so the record needs a schema and index must lie
    // within its fields.
    m_values[index] = stored(m_schema->fields[index], value);
}
