#pragma once

// The field values of one record buffer, in the order of its table's fields, and the record's
// position (its record pointer) once it has been read or added. Values are kept as they will be
// stored: text and memos cut to their length without trailing blanks, numbers within their type's
// range.

#include "platform/filedriver/tableschema.h"

#include <QList>
#include <QString>
#include <QVariant>

class Record
{
public:
    explicit Record(const TableSchema* schema = nullptr);

    const TableSchema* schema() const { return m_schema; }

    // Blank text and zero numbers, position 0.
    void clear();

    QString text(const QString& field) const;
    qint64 number(const QString& field) const;
    void setText(const QString& field, const QString& value);
    void setNumber(const QString& field, qint64 value);

    const QVariant& value(int index) const { return m_values[index]; }
    void setValue(int index, const QVariant& value);

    // The record pointer: 0 until the record has been read or added.
    qint64 position() const { return m_position; }
    void setPosition(qint64 position) { m_position = position; }

    bool operator==(const Record& other) const = default;

    // A value as a field stores it: text cut to its length without trailing blanks (memos too),
    // numbers wrapped into the field's range.
    static QVariant stored(const FieldSchema& field, const QVariant& value);

private:
    friend class DataTable; // fills rows read from the file, whose values are stored ones already

    int checkedIndex(const QString& field) const;

    const TableSchema* m_schema = nullptr;
    QList<QVariant> m_values;
    qint64 m_position = 0;
};
