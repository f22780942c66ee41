#pragma once

// How the data layer describes one table to the driver: its fields and its keys. The driver knows
// nothing of the program's tables beyond what it is given here.

#include <QList>
#include <QString>
#include <QStringList>

enum class FieldKind
{
    Text, // fixed-length text, blank-padded by the runtime; stored without trailing blanks
    Long, // signed 32-bit number
    Byte, // unsigned 8-bit number
    Memo, // long text stored with its record
};

struct FieldSchema
{
    QString name; // "COMPANY"
    FieldKind kind = FieldKind::Text;
    int length = 0; // characters, for Text and Memo

    bool isText() const { return kind == FieldKind::Text || kind == FieldKind::Memo; }
};

struct KeyComponent
{
    QString field;
    bool descending = false;
};

// Key attribute bits as the key structures carry them.
enum KeyAttribute : int
{
    KeyDuplicates = 1,
    KeyOptional = 2, // records whose key value is blank are left out of the key
    KeyNoCase = 4,
    KeyPrimary = 16,
};

struct KeySchema
{
    QString name;        // "PAS:COMPANYKEY"
    QString description; // "Pas:Companykey", for messages
    QList<KeyComponent> components;
    int attributes = 0;
    bool autoNumber = false; // a new record whose first component is 0 gets the highest value + 1
    // Fields the key's index holds beside its components (keys with duplicates only): a view that
    // reads no more than these, in the key's order, reads the index alone and not the records.
    QStringList carried = {};
    // A key that nothing reads in its order often can go without an index: its order and keyed
    // reads still work, by a sort or a scan, and the file is smaller by the index.
    bool indexed = true;

    bool unique() const { return (attributes & KeyDuplicates) == 0; }
    bool optional() const { return (attributes & KeyOptional) != 0; }
    bool noCase() const { return (attributes & KeyNoCase) != 0; }
};

struct TableSchema
{
    QString name; // the SQL table's name, "Password"
    QList<FieldSchema> fields;
    QList<KeySchema> keys;

    // Field and key names are compared without regard to case, as the design writes them both ways.
    int fieldIndex(const QString& field) const;
    const KeySchema* key(const QString& keyName) const;
};
