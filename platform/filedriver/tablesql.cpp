#include "platform/filedriver/tablesql.h"

#include "platform/filedriver/sqlstatement.h"

#include <algorithm>

TableSql::TableSql(const TableSchema& schema) : m_schema(schema)
{
    for (const KeySchema& key : schema.keys) {
        if (!key.noCase()) {
            continue;
        }
        for (const KeyComponent& component : key.components) {
            const int field = schema.fieldIndex(component.field);
            if (field >= 0 && schema.fields[field].isText() && !m_upperFields.contains(field)) {
                m_upperFields.append(field);
            }
        }
    }
    QStringList columns{QStringLiteral("\"_pos\""), QStringLiteral("\"_ver\"")};
    for (const FieldSchema& field : schema.fields) {
        columns.append(quoted(field.name));
    }
    m_selectColumns = columns.join(u',');
}

QString TableSql::quoted(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString TableSql::upperColumn(int field) const
{
    return m_upperFields.contains(field) ? quoted(QStringLiteral("_U_") + m_schema.fields[field].name) : QString();
}

QList<TableSql::Column> TableSql::columns() const
{
    const QString text = QStringLiteral(" TEXT NOT NULL DEFAULT ''");
    const QString number = QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    QList<Column> result{{QStringLiteral("_pos"), QStringLiteral(" INTEGER PRIMARY KEY")},
                         {QStringLiteral("_ver"), number}};
    for (const FieldSchema& field : m_schema.fields) {
        result.append({field.name, field.isText() ? text : number});
    }
    for (int field : m_upperFields) {
        result.append({QStringLiteral("_U_") + m_schema.fields[field].name, text, field});
    }
    return result;
}

QString TableSql::createTable() const
{
    QStringList definitions;
    for (const Column& column : columns()) {
        definitions.append(quoted(column.name) + column.definition);
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quoted(m_schema.name), definitions.join(u','));
}

QString TableSql::addColumn(const Column& column) const
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2%3")
        .arg(quoted(m_schema.name), quoted(column.name), column.definition);
}

QString TableSql::indexName(const KeySchema& key) const
{
    return quoted(m_schema.name + u'.' + key.name);
}

QStringList TableSql::createIndexes() const
{
    QStringList statements;
    for (const KeySchema& key : m_schema.keys) {
        QStringList columns;
        for (const KeyComponent& component : key.components) {
            columns.append(keyColumn(key, component) + TableSql::direction(component.descending));
        }
        if (!key.unique() && !key.carried.isEmpty()) {
            // The position first, so that the index is in the key's own order (ties by position).
            columns.append(quoted(QStringLiteral("_pos")));
            for (const QString& name : key.carried) {
                const int field = m_schema.fieldIndex(name);
                if (field >= 0) {
                    columns.append(quoted(m_schema.fields[field].name));
                }
            }
            columns.append(quoted(QStringLiteral("_ver")));
        }
        QString sql = QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3(%4)")
                          .arg(key.unique() ? QStringLiteral("UNIQUE ") : QString(), indexName(key),
                               quoted(m_schema.name), columns.join(u','));
        const QString condition = keyCondition(key);
        if (!condition.isEmpty()) {
            sql += QStringLiteral(" WHERE ") + condition;
        }
        statements.append(sql);
    }
    return statements;
}

QString TableSql::insert(int autoNumberField) const
{
    QStringList columns;
    QStringList values;
    int parameter = 1;
    for (int i = 0; i < m_schema.fields.size(); ++i, ++parameter) {
        columns.append(quoted(m_schema.fields[i].name));
        if (i == autoNumberField) {
            // A single statement, so no other connection can take the same number in between. The
            // field's own parameter number stays unused, so the record binds the same way.
            const QString column = quoted(m_schema.fields[i].name);
            values.append(QStringLiteral("(SELECT coalesce(max(%1),0)+1 FROM %2 WHERE %1 <> 0)")
                              .arg(column, quoted(m_schema.name)));
        } else {
            values.append(u'?' + QString::number(parameter));
        }
    }
    for (int field : m_upperFields) {
        columns.append(upperColumn(field));
        values.append(u'?' + QString::number(parameter++));
    }
    return QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
        .arg(quoted(m_schema.name), columns.join(u','), values.join(u','));
}

QString TableSql::update(bool watched) const
{
    QStringList assignments;
    int parameter = 1;
    for (const FieldSchema& field : m_schema.fields) {
        assignments.append(quoted(field.name) + QStringLiteral("=?") + QString::number(parameter++));
    }
    for (int field : m_upperFields) {
        assignments.append(upperColumn(field) + QStringLiteral("=?") + QString::number(parameter++));
    }
    assignments.append(QStringLiteral("\"_ver\"=\"_ver\"+1"));
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE \"_pos\"=?%3")
                      .arg(quoted(m_schema.name), assignments.join(u','), QString::number(parameter));
    if (watched) {
        sql += QStringLiteral(" AND \"_ver\"=?") + QString::number(parameter + 1);
    }
    return sql;
}

int TableSql::bindRecord(SqlStatement& statement, const Record& record) const
{
    int parameter = 1;
    for (int i = 0; i < m_schema.fields.size(); ++i) {
        statement.bind(parameter++, record.value(i));
    }
    for (int field : m_upperFields) {
        statement.bindText(parameter++, record.value(field).toString().toUpper());
    }
    return parameter;
}

QString TableSql::keyColumn(const KeySchema& key, const KeyComponent& component) const
{
    const int field = m_schema.fieldIndex(component.field);
    if (key.noCase() && field >= 0 && m_schema.fields[field].isText()) {
        return upperColumn(field);
    }
    return quoted(field >= 0 ? m_schema.fields[field].name : component.field);
}

QVariant TableSql::keyValue(const KeySchema& key, int field, const QVariant& value) const
{
    if (m_schema.fields[field].isText()) {
        return key.noCase() ? value.toString().toUpper() : value.toString();
    }
    return value.toLongLong();
}

QList<int> TableSql::keyFields(const KeySchema& key) const
{
    QList<int> fields;
    for (const KeyComponent& component : key.components) {
        const int field = m_schema.fieldIndex(component.field);
        if (field < 0) {
            return {};
        }
        fields.append(field);
    }
    return fields;
}

QString TableSql::keyOrder(const KeySchema& key) const
{
    QStringList terms;
    for (const KeyComponent& component : key.components) {
        terms.append(keyColumn(key, component) + TableSql::direction(component.descending));
    }
    terms.append(QStringLiteral("\"_pos\""));
    return terms.join(u',');
}

QString TableSql::keyCondition(const KeySchema& key) const
{
    if (!key.optional()) {
        return QString();
    }
    QStringList present;
    for (const KeyComponent& component : key.components) {
        const int field = m_schema.fieldIndex(component.field);
        const bool text = field >= 0 && m_schema.fields[field].isText();
        present.append(keyColumn(key, component) + (text ? QStringLiteral(" <> ''") : QStringLiteral(" <> 0")));
    }
    return present.size() == 1 ? present.first() : u'(' + present.join(QStringLiteral(" OR ")) + u')';
}

bool TableSql::leftOutOfKey(const KeySchema& key, const QList<int>& fields, const Record& record) const
{
    if (!key.optional()) {
        return false;
    }
    return std::all_of(fields.begin(), fields.end(), [&](int field) {
        const QVariant& value = record.value(field);
        return m_schema.fields[field].isText() ? value.toString().isEmpty() : value.toLongLong() == 0;
    });
}
