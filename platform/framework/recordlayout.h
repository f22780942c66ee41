#pragma once
// A record buffer as the program declares it (a struct of FixedText and integer fields) tied to the
// driver's Record by field name, so the file statements read into and write from the program's own
// variables.

#include "platform/filedriver/record.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class RecordLayout
{
public:
    struct Field
    {
        QString name; // the table's field name, "COMPANY"
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
        std::function<void()> clear;
    };

    // prefix: the record's field prefix, "PAS", under which BindFields names the fields.
    explicit RecordLayout(const QString& prefix = QString()) : m_prefix(prefix) {}

    const QString& prefix() const { return m_prefix; }

    template <int N>
    void add(const QString& name, FixedText<N>& variable)
    {
        m_fields.push_back({name, [&variable] { return QVariant(variable.text()); },
                            [&variable](const QVariant& value) { variable = value.toString(); },
                            [&variable] { variable.clear(); }});
    }

    template <class T>
    requires(std::same_as<T, LONG> || std::same_as<T, BYTE>) void add(const QString& name, T& variable)
    {
        m_fields.push_back({name, [&variable] { return QVariant(qint64(variable)); },
                            [&variable](const QVariant& value) { variable = static_cast<T>(value.toLongLong()); },
                            [&variable] { variable = 0; }});
    }

    const std::vector<Field>& fields() const { return m_fields; }
    const Field* field(const QString& name) const; // without regard to case

    // Blank text, zero numbers.
    void clear() const;
    void toRecord(Record& record) const;
    void fromRecord(const Record& record) const;

private:
    QString m_prefix;
    std::vector<Field> m_fields;
};
