/*
 * Collects an order, a filter and ranges, then open builds a driver TableView over the file's
 * table, and next walks it, copying each record into the layout buffer and testing the further
 * ranges and the filter there. The view, and the snapshot it holds, exist only between open and
 * close. setFile and Reset close the view first, so a new reading needs open again.
 */
#include "platform/framework/viewcursor.h"

#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/tableview.h"
#include "platform/framework/tablefile.h"

ViewCursor::ViewCursor(TableFile* file) : m_file(file) {}

ViewCursor::~ViewCursor() = default;

void ViewCursor::setFile(TableFile* file)
{
    // Changing the file closes any view on the old one; passing the same file keeps it.
    if (file != m_file) {
        close();
        m_file = file;
    }
}

bool ViewCursor::AddSortOrder(const QString& keyName)
{
    if (!m_file || !m_file->schema().key(keyName)) {
        setFileError(InvalidDeclarationError, m_file ? m_file->path() : QString());
        return false;
    }
    m_key = keyName;
    return true;
}

bool ViewCursor::SetFilter(const QString& expression)
{
    FilterExpression parsed;
    if (!parsed.parse(expression)) {
        m_filterError = parsed.error();
        return false;
    }
    // The new filter and its text take effect only after the parse succeeded.
    m_filter = std::move(parsed);
    m_filterText = expression;
    m_filterError.clear();
    return true;
}

void ViewCursor::AddRange(const QString& fieldName, std::function<QVariant()> value)
{
    // The name is stored as the table's own field name; the value function runs only when a
    // reading starts.
    m_ranges.emplace_back(tableFieldName(fieldName), std::move(value));
}

void ViewCursor::Reset()
{
    close();
    m_key.clear();
    m_filterText.clear();
    m_filter = FilterExpression();
    m_filterError.clear();
    m_ranges.clear();
    m_includeReserved = false;
}

bool ViewCursor::open()
{
    close();
    // ensureOpen may run the table's deferred open here.
    if (!m_file || !m_file->ensureOpen()) {
        return false;
    }
    m_view = std::make_unique<TableView>(m_file->table());
    m_view->includeReserved(m_includeReserved);
    if (!m_key.isEmpty() && !m_view->setOrder(m_key)) {
        m_view.reset();
        return false;
    }
    // The driver's view holds one range; any further one is checked as each record is read.
    if (!m_ranges.empty()) {
        // The first range's value is taken now, at open.
        m_view->setRange(m_ranges.front().first, m_ranges.front().second());
    }
    // Where another connection commits meanwhile, the records read again are still those read first.
    m_view->holdSnapshot();
    // The count is taken after the snapshot is held, so it describes the same records the reading
    // goes through.
    m_toRead = m_view->count();
    m_read = 0;
    if (!m_view->open()) {
        m_view.reset();
        return false;
    }
    return true;
}

bool ViewCursor::readFrom(qint64 row)
{
    if (!m_view || !m_view->openAt(row)) {
        return false;
    }
    // recordsRead continues from the row, so next() counts on from there.
    m_read = row;
    return true;
}

bool ViewCursor::next()
{
    if (!m_view) {
        return false;
    }
    std::vector<QVariant> bounds;
    // The further ranges' values are taken once per call of next, not once per record.
    for (size_t i = 1; i < m_ranges.size(); ++i) {
        bounds.push_back(m_ranges[i].second());
    }
    const auto resolve = [this](const QString& name) { return fieldValue(name); };
    while (m_view->next()) {
        // Every record the view yields is counted, whether or not it passes.
        ++m_read;
        m_file->readBuffer();
        bool inRange = true;
        for (size_t i = 1; i < m_ranges.size() && inRange; ++i) {
            const RecordLayout::Field* field = m_file->layout().field(m_ranges[i].first);
            // Values compare as trimmed text, so a field holding "42 " matches the integer 42; an
            // unknown field fails the range.
            inRange = field && field->get().toString().trimmed() == bounds[i - 1].toString().trimmed();
        }
        if (inRange && m_filter.matches(resolve)) {
            return true;
        }
        // A filter evaluation error is kept for filterError(), but the reading goes on.
        if (!m_filter.error().isEmpty()) {
            m_filterError = m_filter.error();
        }
    }
    return false;
}

void ViewCursor::close()
{
    if (m_view) {
        // The snapshot is released before the view closes.
        m_view->releaseSnapshot();
        m_view->close();
        m_view.reset();
    }
}

QString ViewCursor::tableFieldName(const QString& name) const
{
    const int colon = name.indexOf(u':');
    if (colon < 0 || !m_file) {
        return name;
    }
    const QString prefix = m_file->layout().prefix();
    // With prefix "PAS", "pas:noprint" gives "noprint"; any other prefix gives an empty name,
    // which fieldValue answers as unknown.
    return name.left(colon).compare(prefix, Qt::CaseInsensitive) == 0 ? name.mid(colon + 1) : QString();
}

std::optional<QVariant> ViewCursor::fieldValue(const QString& name) const
{
    if (!m_file) {
        return std::nullopt;
    }
    const QString fieldName = tableFieldName(name);
    const RecordLayout::Field* field = fieldName.isEmpty() ? nullptr : m_file->layout().field(fieldName);
    if (!field) {
        return std::nullopt;
    }
    return field->get();
}
