/*
 * Looks up, blanks and copies the program's bound variables to and from a driver Record, pairing
 * each declared field with the record's field of the same name through the getter, setter and
 * clearer that add stored.
 */
#include "platform/framework/recordlayout.h"

const RecordLayout::Field* RecordLayout::field(const QString& name) const
{
    for (const Field& entry : m_fields) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

void RecordLayout::clear() const
{
    for (const Field& entry : m_fields) {
        entry.clear();
    }
}

void RecordLayout::toRecord(Record& record) const
{
    for (const Field& entry : m_fields) {
        const int index = record.schema()->fieldIndex(entry.name);
        // Fields the record's schema lacks are skipped, with no error.
        if (index >= 0) {
            record.setValue(index, entry.get());
        }
    }
}

void RecordLayout::fromRecord(const Record& record) const
{
    for (const Field& entry : m_fields) {
        const int index = record.schema()->fieldIndex(entry.name);
        if (index >= 0) {
            entry.set(record.value(index));
        }
    }
}
