/*
 * Builds SQL text from the view's state and runs it on the file's handle. The state is the order
 * (a key or a field list), the filters, the range and the reserved positions that are left out.
 * conditions() appends each bound value in the same order as its placeholder. openAt() prepares
 * and binds the query, and next() steps it and hands each row to the table's record buffer.
 * count(), admits() and precedes() run one-off queries through ask(). The cached statement is
 * reused only while its text and the file's generation stay the same, and releaseStatements()
 * drops it when the connection goes.
 */
#include "platform/filedriver/tableview.h"

#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/reservations.h"

TableView::TableView(DataTable& table) : m_table(table)
{
    m_table.file().attach(this);
}

TableView::~TableView()
{
    // The snapshot is released before detaching, because releasing runs COMMIT on the file's
    // handle.
    releaseSnapshot();
    m_table.file().detach(this);
}

void TableView::releaseStatements()
{
    m_statement = SqlStatement();
    // With the text cleared, the next openAt() always prepares again, whatever the generation.
    m_statementSql.clear();
    m_generation = 0;
    m_reading = false;
    m_holdsSnapshot = false; // the frame ends with the connection
}

bool TableView::setOrder(const QString& keyName)
{
    const KeySchema* key = m_table.schema().key(keyName);
    // An unknown key leaves the current order as it was.
    if (key == nullptr) {
        setFileError(InvalidDeclarationError, m_table.file().path());
        return false;
    }
    m_key = key;
    // orderTerms() tests m_key first, so the field list would be ignored anyway while a key is
    // set.
    m_fields.clear();
    clearFileError();
    return true;
}

void TableView::setOrder(const QList<KeyComponent>& fields)
{
    // Dropping the key lets orderTerms() use the field list; an empty list orders by "_pos" alone.
    m_key = nullptr;
    m_fields = fields;
}

void TableView::setFields(const QStringList& names)
{
    m_readFields.clear();
    for (const QString& name : names) {
        const int field = m_table.schema().fieldIndex(name);
        // Unknown names and repeated names are skipped, so each field is read once.
        if (field >= 0 && !m_readFields.contains(field)) {
            m_readFields.append(field);
        }
    }
}

void TableView::setFilter(const QString& id, const ViewFilter& filter)
{
    // insert() replaces a filter already held under the same id.
    m_filters.insert(id, filter);
}

void TableView::removeFilter(const QString& id)
{
    m_filters.remove(id);
}

void TableView::setRange(const QString& field, const QVariant& value)
{
    // The range is kept apart from m_filters and is appended after them in conditions().
    m_range = ViewFilter{field, ViewFilter::Equals, value};
}

void TableView::clearRange()
{
    m_range.reset();
}

QString TableView::condition(const ViewFilter& filter, QList<QVariant>* values) const
{
    const TableSchema& schema = m_table.schema();
    const int field = schema.fieldIndex(filter.field);
    if (field < 0) {
        // "0" is a WHERE term that is false for every row.
        return QStringLiteral("0"); // an unknown field matches nothing
    }
    if (filter.kind == ViewFilter::ContainsFolded) {
        // An empty text gives an empty term, which conditions() skips.
        return m_table.sql().containsCondition(field, filter.value.toString(), values);
    }
    // The value is converted as the field stores it, so the "=" compares like with like.
    values->append(Record::stored(schema.fields[field], filter.value));
    return TableSql::quoted(schema.fields[field].name) + QStringLiteral("=?");
}

QStringList TableView::conditions(QList<QVariant>* values, const QString& exceptFilter) const
{
    QStringList terms;
    if (m_key != nullptr) {
        const QString keyCondition = m_table.sql().keyCondition(*m_key);
        if (!keyCondition.isEmpty()) {
            terms.append(keyCondition);
        }
    }
    QList<ViewFilter> filters;
    for (auto filter = m_filters.cbegin(); filter != m_filters.cend(); ++filter) {
        // An empty exceptFilter keeps every filter; otherwise only the filter under that id is
        // left out.
        if (filter.key() != exceptFilter || exceptFilter.isEmpty()) {
            filters.append(filter.value());
        }
    }
    if (m_range) {
        filters.append(*m_range);
    }
    for (const ViewFilter& filter : filters) {
        const QString term = condition(filter, values);
        if (!term.isEmpty()) {
            terms.append(term);
        }
    }
    if (!m_reserved.isEmpty()) {
        for (qint64 position : m_reserved) {
            values->append(position);
        }
        // Gives one placeholder per position. For three reserved records, ",?" is repeated twice,
        // which gives "(?,?,?)". The values are appended in that same order.
        terms.append(QStringLiteral("\"_pos\" NOT IN (?%1)").arg(QStringLiteral(",?").repeated(m_reserved.size() - 1)));
    }
    return terms;
}

void TableView::readReserved()
{
    // Read once for the whole read, not for each row: there are seldom any, and most files have none.
    m_reserved =
        m_includeReserved ? QList<qint64>() : Reservations::positions(m_table.file().handle(), m_table.schema().name);
}

QString TableView::orderTerms() const
{
    const QString position = QStringLiteral("\"_pos\"");
    if (m_key != nullptr) {
        return m_table.sql().keyOrder(*m_key);
    }
    if (m_fields.isEmpty()) {
        return position;
    }
    const TableSchema& schema = m_table.schema();
    QStringList terms;
    for (const KeyComponent& component : m_fields) {
        const int field = schema.fieldIndex(component.field);
        // Unknown field names are skipped and add no sort term.
        if (field < 0) {
            continue;
        }
        // A text field a no-case key uses sorts as the key does; any other without regard to case.
        QString term = m_table.sql().foldedOrder(field);
        if (term.isEmpty()) {
            term = TableSql::quoted(schema.fields[field].name) +
                   (schema.fields[field].isText() ? QStringLiteral(" COLLATE NOCASE") : QString());
        }
        terms.append(term + TableSql::direction(component.descending));
    }
    // "_pos" comes last as a tie-break, so rows with equal values have a fixed order. OFFSET in
    // openAt() and precedes() rely on that.
    terms.append(position);
    return terms.join(u',');
}

QString TableView::buildSql(QList<QVariant>* values, bool counting, bool skipping) const
{
    const TableSql& sql = m_table.sql();
    const TableSchema& schema = m_table.schema();
    // Conditions are built first, so values holds the WHERE bindings before openAt() appends the
    // offset.
    const QStringList where = conditions(values);
    QString columns = sql.selectColumns();
    if (!m_readFields.isEmpty()) {
        // A narrowed read still starts with "_pos" and "_ver", as selectColumns() does.
        QStringList listed{QStringLiteral("\"_pos\""), QStringLiteral("\"_ver\"")};
        for (int field : m_readFields) {
            listed.append(TableSql::quoted(schema.fields[field].name));
        }
        columns = listed.join(u',');
    }
    QString text = QStringLiteral("SELECT %1 FROM %2")
                       .arg(counting ? QStringLiteral("count(*)") : columns, TableSql::quoted(schema.name));
    if (!where.isEmpty()) {
        text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    }
    // A count needs no ORDER BY.
    if (counting) {
        return text;
    }
    text += QStringLiteral(" ORDER BY ") + orderTerms();
    // SQLite takes OFFSET only after a LIMIT, and LIMIT -1 puts no bound on the rows.
    return skipping ? text + QStringLiteral(" LIMIT -1 OFFSET ?") : text;
}

bool TableView::ask(const QString& sql, const QList<QVariant>& values, qint64* first)
{
    if (!m_table.ready()) {
        return false;
    }
    // A fresh statement is prepared on each call; only openAt() caches one.
    SqlStatement statement(m_table.file().handle(), sql);
    for (qsizetype i = 0; statement.isValid() && i < values.size(); ++i) {
        statement.bind(static_cast<int>(i + 1), values[i]);
    }
    // A statement that fails to prepare and a query that gives no row both answer false.
    const bool found = statement.isValid() && statement.step();
    if (found && first) {
        *first = statement.number(0);
    }
    return found;
}

bool TableView::admits(const QString& position, const QString& exceptFilter)
{
    bool ok = false;
    const qint64 pointer = position.toLongLong(&ok);
    if (!ok || !m_table.ready()) {
        return false;
    }
    // The reserved list is read again, so a reserved record is not admitted unless includeReserved
    // is on.
    readReserved();
    QList<QVariant> values;
    QStringList where = conditions(&values, exceptFilter);
    values.append(pointer);
    where.append(QStringLiteral("\"_pos\"=?%1").arg(values.size()));
    return ask(QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                   .arg(TableSql::quoted(m_table.schema().name), where.join(QStringLiteral(" AND "))),
               values);
}

bool TableView::precedes(const QString& a, const QString& b)
{
    bool okA = false;
    bool okB = false;
    const qint64 first = a.toLongLong(&okA);
    const qint64 second = b.toLongLong(&okB);
    // A record does not precede itself.
    if (!okA || !okB || first == second) {
        return false;
    }
    // The view's own ORDER BY decides, so the answer is the order a read gives, collations included.
    qint64 earlier = 0;
    // No filter applies here: the two rows are ordered by orderTerms() alone, and the row sorted
    // first is compared with a.
    return ask(QStringLiteral("SELECT \"_pos\" FROM %1 WHERE \"_pos\" IN (?1,?2) ORDER BY %2 LIMIT 1")
                   .arg(TableSql::quoted(m_table.schema().name), orderTerms()),
               {first, second}, &earlier) &&
           earlier == first;
}

qint64 TableView::othersChanges() const
{
    return m_table.file().othersChanges();
}

qint64 TableView::count()
{
    if (!m_table.ready()) {
        return -1;
    }
    // The same reserved exclusion as open() uses, so the count matches what a read would bring.
    readReserved();
    QList<QVariant> values;
    const QString sql = buildSql(&values, true);
    qint64 rows = -1;
    // count(*) arrives as the first column through ask().
    return ask(sql, values, &rows) ? rows : -1;
}

bool TableView::open()
{
    return openAt(0);
}

bool TableView::openAt(qint64 row)
{
    close();
    if (!m_table.ready()) {
        return false;
    }
    readReserved();
    QList<QVariant> values;
    // Only row > 0 adds the OFFSET; 0 or a negative row reads from the first row.
    const QString sql = buildSql(&values, false, row > 0);
    if (row > 0) {
        // The offset is bound last, matching the trailing "?" that buildSql() added.
        values.append(row);
    }
    // Reuses the prepared statement when the text and generation are unchanged. A new range value
    // changes only the bindings, not the text.
    if (sql != m_statementSql || m_generation != m_table.file().generation()) {
        m_statement = SqlStatement(m_table.file().handle(), sql);
        if (!m_statement.isValid()) {
            m_statementSql.clear();
            return m_table.file().fail(m_statement.result());
        }
        m_statementSql = sql;
        m_generation = m_table.file().generation();
    }
    for (qsizetype i = 0; i < values.size(); ++i) {
        // A reused statement was reset by close(), so it can take new bindings.
        m_statement.bind(static_cast<int>(i + 1), values[i]);
    }
    m_reading = true;
    clearFileError();
    return true;
}

bool TableView::next()
{
    // A changed generation means the statement was prepared on an earlier handle of the file.
    if (!m_reading || m_generation != m_table.file().generation() || !m_table.file().isOpen()) {
        setFileError(RecordNotAvailableError, m_table.file().path());
        return false;
    }
    if (m_statement.step()) {
        // Fields left out of m_readFields keep what the buffer held.
        m_table.takeRow(m_statement, m_readFields);
        m_rowPosition = m_table.currentPosition();
        clearFileError();
        return true;
    }
    // The result is taken before close(), because the reset would replace it.
    const int result = m_statement.result();
    close(); // ends the read transaction the statement held
    // SQLITE_DONE means the rows ran out; any other code goes to the file's fail().
    if (result != SQLITE_DONE) {
        return m_table.file().fail(result);
    }
    setFileError(RecordNotAvailableError, m_table.file().path());
    return false;
}

void TableView::close()
{
    if (m_statement.isValid()) {
        // reset() keeps the prepared statement, so openAt() can reuse it.
        m_statement.reset();
    }
    m_reading = false;
}

bool TableView::holdSnapshot()
{
    if (m_holdsSnapshot) {
        return true;
    }
    if (!m_table.ready() || m_table.file().inTransaction()) {
        return false;
    }
    // A deferred frame: its first read fixes what every later read of the connection sees.
    SqlStatement begin(m_table.file().handle(), QStringLiteral("BEGIN DEFERRED"));
    m_holdsSnapshot = begin.isValid() && begin.run();
    return m_holdsSnapshot;
}

void TableView::releaseSnapshot()
{
    if (!m_holdsSnapshot) {
        return;
    }
    // The flag is cleared and the statement reset before COMMIT, so no pending read keeps the
    // frame open.
    m_holdsSnapshot = false;
    close();
    // If the connection already ended, releaseStatements() has cleared the flag, and there is no
    // frame left to end.
    if (m_table.file().isOpen() && m_table.file().inTransaction()) {
        SqlStatement end(m_table.file().handle(), QStringLiteral("COMMIT"));
        if (end.isValid()) {
            end.run();
        }
    }
}

QString TableView::position() const
{
    // m_rowPosition is set by next(); it is "0" before any row is read.
    return QString::number(m_rowPosition);
}

bool TableView::fetchPosition(const QString& position)
{
    bool ok = false;
    const qint64 pointer = position.toLongLong(&ok);
    // Texts that do not parse, and pointers below 1, are refused without a query.
    if (!ok || pointer <= 0) {
        setFileError(RecordNotAvailableError, m_table.file().path());
        return false;
    }
    // Reads straight from the table, so the view's filters, range and order play no part.
    return m_table.readPosition(pointer);
}
