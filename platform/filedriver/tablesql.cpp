/*
 * Builds the SQL text for one table from its schema (its table, columns and indexes, inserts,
 * updates, key orders and conditions) and binds a record's values to the parameters that text
 * numbers. Each field is a column of the same name beside "_pos", the INTEGER PRIMARY KEY and so
 * the rowid, and "_ver", which each update raises. Text fields used by a no-case key also get a
 * key column: "_U_" plus the name holds the upper-cased text, or "_K_" plus the name holds
 * TextKey's sort key only where it differs from the ASCII-lowered text. Orders, conditions and
 * searches read that column through foldedOrder().
 */
#include "platform/filedriver/tablesql.h"

#include "platform/filedriver/sqlstatement.h"
#include "platform/filedriver/textkey.h"

#include <algorithm>

TableSql::TableSql(const TableSchema& schema, KeyColumns keyColumns) : m_schema(schema), m_keyColumns(keyColumns)
{
    // Collects each text field named by any no-case key once, in the order first met. This order
    // fixes the order of the key columns in columns(), insert(), update() and bindRecord().
    for (const KeySchema& key : schema.keys) {
        if (!key.noCase()) {
            continue;
        }
        for (const KeyComponent& component : key.components) {
            const int field = schema.fieldIndex(component.field);
            if (field >= 0 && schema.fields[field].isText() && !m_keyFields.contains(field)) {
                m_keyFields.append(field);
            }
        }
    }
    // A selected row therefore has _pos at column 0, _ver at column 1 and field i at column i + 2.
    QStringList columns{QStringLiteral("\"_pos\""), QStringLiteral("\"_ver\"")};
    for (const FieldSchema& field : schema.fields) {
        columns.append(quoted(field.name));
    }
    m_selectColumns = columns.join(u',');
}

QString TableSql::quoted(const QString& name)
{
    QString escaped = name;
    // Inner double quotes are doubled, so my"name becomes "my""name".
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString TableSql::keyColumnName(int field) const
{
    // A field named COMPANY gives _U_COMPANY in Upper mode and _K_COMPANY in Folded mode.
    return (m_keyColumns == KeyColumns::Upper ? QStringLiteral("_U_") : QStringLiteral("_K_")) +
           m_schema.fields[field].name;
}

QString TableSql::foldedOrder(int field) const
{
    // A field without a key column gives an empty result; containsCondition then folds the field
    // itself.
    if (!m_keyFields.contains(field)) {
        return QString();
    }
    if (m_keyColumns == KeyColumns::Upper) {
        return quoted(keyColumnName(field));
    }
    // A NULL key column means the sort key equals the ASCII-lowered text, so SQLite's lower() of
    // the field stands in for it.
    return QStringLiteral("coalesce(%1,lower(%2))")
        .arg(quoted(keyColumnName(field)), quoted(m_schema.fields[field].name));
}

QString TableSql::containsCondition(int field, const QString& text, QList<QVariant>* values) const
{
    const bool upper = m_keyColumns == KeyColumns::Upper;
    // The needle is folded the same way as the column it is looked for in.
    const QString needle = upper ? text.toUpper() : TextKey::folded(text);
    // An empty needle adds no value and no condition, so the caller filters nothing on this field.
    if (needle.isEmpty()) {
        return QString();
    }
    values->append(needle);
    QString column = foldedOrder(field);
    if (column.isEmpty()) {
        column = (upper ? QStringLiteral("upper(%1)") : QStringLiteral("lower(%1)"))
                     .arg(quoted(m_schema.fields[field].name));
    }
    // A sort key's folded text comes first: a folded needle found in it is found in the folded text.
    return QStringLiteral("instr(%1,?)>0").arg(column);
}

QList<TableSql::Column> TableSql::columns() const
{
    const QString text = QStringLiteral(" TEXT NOT NULL DEFAULT ''");
    const QString number = QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    // Upper key columns are NOT NULL with '' as their default; Folded ones are plain TEXT, because
    // NULL there stands for the lowered field.
    QList<Column> result{{QStringLiteral("_pos"), QStringLiteral(" INTEGER PRIMARY KEY")},
                         {QStringLiteral("_ver"), number}};
    for (const FieldSchema& field : m_schema.fields) {
        result.append({field.name, field.isText() ? text : number});
    }
    for (int field : m_keyFields) {
        result.append(
            {keyColumnName(field), m_keyColumns == KeyColumns::Upper ? text : QStringLiteral(" TEXT"), field});
    }
    return result;
}

QString TableSql::createTable(const QString& schema) const
{
    QStringList definitions;
    for (const Column& column : columns()) {
        definitions.append(quoted(column.name) + column.definition);
    }
    // With schema "aux" this gives CREATE TABLE IF NOT EXISTS "aux"."Password" (...); an empty
    // schema leaves the table name unqualified.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1%2 (%3)")
        .arg(schema.isEmpty() ? QString() : quoted(schema) + u'.', quoted(m_schema.name), definitions.join(u','));
}

QString TableSql::addColumn(const Column& column) const
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2%3")
        .arg(quoted(m_schema.name), quoted(column.name), column.definition);
}

QList<TableSql::Index> TableSql::indexes() const
{
    QList<Index> result;
    for (const KeySchema& key : m_schema.keys) {
        // A key that is not indexed gets no CREATE INDEX statement here.
        if (!key.indexed) {
            continue;
        }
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
            // SQLite reads an index on an expression alone only when it also holds every column the
            // expression names.
            for (const KeyComponent& component : key.components) {
                const int field = m_schema.fieldIndex(component.field);
                // Upper mode needs nothing more here, because its components are the key columns
                // themselves.
                if (m_keyColumns == KeyColumns::Folded && key.noCase() && m_keyFields.contains(field)) {
                    columns.append(quoted(keyColumnName(field)));
                }
            }
        }
        // The index name joins table and key, as in "Password.PAS:COMPANYKEY", quoted as one name;
        // createIndex finds it by that quoted text.
        const QString name = m_schema.name + u'.' + key.name;
        QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3(%4)")
                          .arg(key.unique() ? QStringLiteral("UNIQUE ") : QString(), quoted(name),
                               quoted(m_schema.name), columns.join(u','));
        const QString condition = keyCondition(key);
        // An optional key's index is partial: records with every component blank are not in it, so
        // a unique optional key allows any number of them.
        if (!condition.isEmpty()) {
            sql += QStringLiteral(" WHERE ") + condition;
        }
        result.append({name, sql});
    }
    return result;
}

QString TableSql::createIndex(const Index& index, const QString& schema)
{
    QString sql = index.sql;
    const qsizetype name = sql.indexOf(quoted(index.name));
    // For schema "aux", CREATE UNIQUE INDEX "T.K" ON ... becomes CREATE UNIQUE INDEX IF NOT EXISTS
    // "aux"."T.K" ON ...; an empty schema adds only IF NOT EXISTS.
    sql.insert(name, QStringLiteral("IF NOT EXISTS ") + (schema.isEmpty() ? QString() : quoted(schema) + u'.'));
    return sql;
}

QString TableSql::insert(int autoNumberField) const
{
    QStringList columns;
    QStringList values;
    int parameter = 1;
    for (int i = 0; i < m_schema.fields.size(); ++i, ++parameter) {
        columns.append(quoted(m_schema.fields[i].name));
        // Take fields ID (auto-numbered), NAME and CITY plus one key column: this gives
        // VALUES((SELECT ...),?2,?3,?4), and bindRecord still binds ?1 to ?4.
        if (i == autoNumberField) {
            // A single statement, so no other connection can take the same number in between. The
            // field's own parameter number stays unused, so the record binds the same way.
            const QString column = quoted(m_schema.fields[i].name);
            // Zeros are left out of max, and a table with no nonzero value starts at 1.
            values.append(QStringLiteral("(SELECT coalesce(max(%1),0)+1 FROM %2 WHERE %1 <> 0)")
                              .arg(column, quoted(m_schema.name)));
        } else {
            values.append(u'?' + QString::number(parameter));
        }
    }
    for (int field : m_keyFields) {
        columns.append(quoted(keyColumnName(field)));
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
    for (int field : m_keyFields) {
        assignments.append(quoted(keyColumnName(field)) + QStringLiteral("=?") + QString::number(parameter++));
    }
    assignments.append(QStringLiteral("\"_ver\"=\"_ver\"+1"));
    // Three fields and one key column give ?1 to ?4 for the values, _pos=?5 and, when watched,
    // _ver=?6. bindRecord returns 5, the number for _pos.
    QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE \"_pos\"=?%3")
                      .arg(quoted(m_schema.name), assignments.join(u','), QString::number(parameter));
    if (watched) {
        // A row whose _ver has changed since it was read matches nothing, so the update then
        // changes no row.
        sql += QStringLiteral(" AND \"_ver\"=?") + QString::number(parameter + 1);
    }
    return sql;
}

QVariant TableSql::keyColumnValue(const QString& text) const
{
    if (m_keyColumns == KeyColumns::Upper) {
        return text.toUpper();
    }
    QString key = TextKey::sortKey(text);
    // The value is NULL when the sort key adds nothing over the ASCII-lowered text; the coalesce
    // in foldedOrder then reads lower() of the field.
    return key == TextKey::asciiLowered(text) ? QVariant() : QVariant(std::move(key));
}

int TableSql::bindRecord(SqlStatement& statement, const Record& record) const
{
    int parameter = 1;
    for (int i = 0; i < m_schema.fields.size(); ++i) {
        // Each field value binds by its type through SqlStatement::bind, in schema order starting
        // from ?1.
        statement.bind(parameter++, record.value(i));
    }
    for (int field : m_keyFields) {
        const QVariant key = keyColumnValue(record.value(field).toString());
        if (key.isNull()) {
            statement.bindNull(parameter++);
        } else {
            statement.bindText(parameter++, key.toString());
        }
    }
    // Returns the next free parameter number, where the caller goes on, for example with
    // update()'s _pos.
    return parameter;
}

QString TableSql::keyColumn(const KeySchema& key, const KeyComponent& component) const
{
    const int field = m_schema.fieldIndex(component.field);
    // Only no-case text components read the folded expression. Other components, and names the
    // schema lacks, use the plain quoted column.
    if (key.noCase() && field >= 0 && m_schema.fields[field].isText()) {
        return foldedOrder(field);
    }
    return quoted(field >= 0 ? m_schema.fields[field].name : component.field);
}

QVariant TableSql::keyValue(const KeySchema& key, int field, const QVariant& value) const
{
    if (!m_schema.fields[field].isText()) {
        return value.toLongLong();
    }
    if (!key.noCase()) {
        return value.toString();
    }
    // The value compared with keyColumn() is never NULL: the upper-cased text, or the full sort
    // key.
    return m_keyColumns == KeyColumns::Upper ? value.toString().toUpper() : TextKey::sortKey(value.toString());
}

QList<int> TableSql::keyFields(const KeySchema& key) const
{
    QList<int> fields;
    for (const KeyComponent& component : key.components) {
        const int field = m_schema.fieldIndex(component.field);
        // One unknown component makes the whole list empty rather than partial.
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
    // _pos comes last to break ties, so records with equal keys come in a fixed order.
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
        // A record is in an optional key when any component is not blank: COMPANY and ID give
        // ("COMPANY" <> '' OR "ID" <> 0), and a no-case text component tests its folded
        // expression.
        present.append(keyColumn(key, component) + (text ? QStringLiteral(" <> ''") : QStringLiteral(" <> 0")));
    }
    return present.size() == 1 ? present.first() : u'(' + present.join(QStringLiteral(" OR ")) + u')';
}

bool TableSql::leftOutOfKey(const KeySchema& key, const QList<int>& fields, const Record& record) const
{
    if (!key.optional()) {
        return false;
    }
    // This mirrors keyCondition: a record is left out only when every listed field is blank or 0,
    // and an empty list counts as left out because all_of over nothing is true.
    return std::all_of(fields.begin(), fields.end(), [&](int field) {
        const QVariant& value = record.value(field);
        return m_schema.fields[field].isText() ? value.toString().isEmpty() : value.toLongLong() == 0;
    });
}
