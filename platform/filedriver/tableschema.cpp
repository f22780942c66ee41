/*
 * Does linear, case-insensitive lookups by name; the first match wins, and no match gives -1 or
 * nullptr. The returned key pointer points into keys and stays valid only while that list is
 * unchanged.
 */
#include "platform/filedriver/tableschema.h"

int TableSchema::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

const KeySchema* TableSchema::key(const QString& keyName) const
{
    for (const KeySchema& candidate : keys) {
        if (candidate.name.compare(keyName, Qt::CaseInsensitive) == 0) {
            return &candidate;
        }
    }
    return nullptr;
}
