/*
 * Keeps one browse's view settings per thread (the fields to read, an order by key name or by key
 * components, and named filters) and mirrors each change into a driver TableView while one exists.
 * The TableView is built lazily by ensureView on the open table, and apply then replays every
 * setting stored while there was none, so settings may be made before or after attach. attach and
 * detach drop the TableView, and detach also drops the file, but the settings stay. next copies
 * the fetched row into the layout's fields through the pairs setFields computed, or reads the
 * whole buffer when no field list is set.
 */
#include "platform/framework/browsepasswordview.h"

#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/record.h"
#include "platform/filedriver/tableview.h"
#include "platform/framework/tablefile.h"
#include "platform/runtime/runtimehooks.h"

namespace {

// The holder is thread_local, so each thread gets its own view; forThread fills it on first use
// and BrowsePasswordThreadEnd empties it.
std::unique_ptr<BrowsePasswordView>& threadView()
{
    thread_local std::unique_ptr<BrowsePasswordView> view;
    return view;
}

} // namespace

BrowsePasswordView::BrowsePasswordView() = default;

BrowsePasswordView::~BrowsePasswordView() = default;

BrowsePasswordView& BrowsePasswordView::forThread()
{
    std::unique_ptr<BrowsePasswordView>& view = threadView();
    if (!view) {
        view = std::make_unique<BrowsePasswordView>();
    }
    return *view;
}

void BrowsePasswordView::attach(TableFile* file)
{
    // Re-attaching the same file while a TableView is live keeps it; any other call drops the
    // TableView so it is rebuilt on the new file's table.
    if (m_file == file && m_view) {
        return;
    }
    m_view.reset();
    m_file = file;
    // The layout and schema indices in m_readFields belong to one file, so they are recomputed for
    // the newly attached file.
    setFields(m_fieldNames);
}

void BrowsePasswordView::setFields(const QStringList& names)
{
    m_fieldNames = names;
    m_readFields.clear();
    if (m_view) {
        m_view->setFields(names);
    }
    if (!m_file) {
        return;
    }
    // Pairs each layout field whose name is in the list, compared without case, with its schema
    // index: with names {"company"} and layout fields [ID, COMPANY], the pair is (1,
    // fieldIndex("COMPANY")).
    const std::vector<RecordLayout::Field>& fields = m_file->layout().fields();
    for (int i = 0; i < int(fields.size()); ++i) {
        const QString& name = fields[std::size_t(i)].name;
        if (names.contains(name, Qt::CaseInsensitive)) {
            m_readFields.emplace_back(i, m_file->schema().fieldIndex(name));
        }
    }
}

void BrowsePasswordView::readRow() const
{
    // An empty field list means every field, so the whole record buffer is read instead of being
    // copied field by field.
    if (m_fieldNames.isEmpty()) {
        m_file->readBuffer();
        return;
    }
    const Record& row = m_file->table().buffer();
    const std::vector<RecordLayout::Field>& fields = m_file->layout().fields();
    for (const auto& [field, column] : m_readFields) {
        // A negative schema index marks a field the schema does not know, and that field is left
        // as it is.
        if (column >= 0) {
            fields[std::size_t(field)].set(row.value(column));
        }
    }
}

void BrowsePasswordView::detach()
{
    m_view.reset();
    m_file = nullptr;
}

bool BrowsePasswordView::setOrder(const QString& keyName)
{
    // An unknown key, or no attached file, records an invalid-declaration error against the file's
    // path (blank when unattached) and leaves the order as it was.
    if (!m_file || !m_file->schema().key(keyName)) {
        setFileError(InvalidDeclarationError, m_file ? m_file->path() : QString());
        return false;
    }
    // The key name and the component list exclude each other; apply uses the key whenever it is
    // non-blank.
    m_key = keyName;
    m_fields.clear();
    if (m_view) {
        m_view->setOrder(keyName);
    }
    return true;
}

void BrowsePasswordView::setOrder(const QList<KeyComponent>& fields)
{
    m_key.clear();
    m_fields = fields;
    if (m_view) {
        m_view->setOrder(fields);
    }
}

void BrowsePasswordView::setFilter(const QString& id, const ViewFilter& filter)
{
    // A filter with an id already present replaces the old one.
    m_filters.insert(id, filter);
    if (m_view) {
        m_view->setFilter(id, filter);
    }
}

void BrowsePasswordView::removeFilter(const QString& id)
{
    m_filters.remove(id);
    if (m_view) {
        m_view->removeFilter(id);
    }
}

// Called only from ensureView right after the TableView is made; filters are replayed in ascending
// id order, as the QMap keeps them.
void BrowsePasswordView::apply()
{
    m_view->setFields(m_fieldNames);
    if (!m_key.isEmpty()) {
        m_view->setOrder(m_key);
    } else {
        m_view->setOrder(m_fields);
    }
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        m_view->setFilter(it.key(), it.value());
    }
}

bool BrowsePasswordView::ensureView()
{
    if (!m_file || !m_file->ensureOpen()) {
        return false;
    }
    if (!m_view) {
        // Built on the table only after ensureOpen succeeded, then given every setting stored so
        // far.
        m_view = std::make_unique<TableView>(m_file->table());
        apply();
    }
    return true;
}

bool BrowsePasswordView::open()
{
    return ensureView() && m_view->open();
}

bool BrowsePasswordView::next()
{
    if (!m_view || !m_view->next()) {
        return false;
    }
    readRow();
    return true;
}

bool BrowsePasswordView::nextStored()
{
    return m_view && m_view->next();
}

int BrowsePasswordView::storedColumn(const QString& label) const
{
    if (!m_file) {
        return -1;
    }
    // Strips the prefix up to the colon ("PAS:COMPANY" gives "COMPANY"); with no colon, indexOf
    // gives -1 and the whole label is kept.
    const QString name = label.mid(label.indexOf(u':') + 1);
    const bool read = m_fieldNames.isEmpty() || m_fieldNames.contains(name, Qt::CaseInsensitive);
    return read ? m_file->schema().fieldIndex(name) : -1;
}

const QVariant& BrowsePasswordView::storedValue(int column) const
{
    // Expects an attached file and a column that storedColumn returned as non-negative.
    return m_file->table().buffer().value(column);
}

void BrowsePasswordView::close()
{
    if (m_view) {
        m_view->close();
    }
}

QString BrowsePasswordView::position() const
{
    return m_view ? m_view->position() : QString();
}

bool BrowsePasswordView::fetchPosition(const QString& position)
{
    if (!ensureView() || !m_view->fetchPosition(position)) {
        return false;
    }
    // A fetched position always reads the whole record, ignoring the field list.
    m_file->readBuffer();
    return true;
}

bool BrowsePasswordView::admits(const QString& position, const QString& exceptFilter)
{
    return ensureView() && m_view->admits(position, exceptFilter);
}

bool BrowsePasswordView::precedes(const QString& a, const QString& b)
{
    return ensureView() && m_view->precedes(a, b);
}

qint64 BrowsePasswordView::othersChanges() const
{
    // -1 stands for no TableView.
    return m_view ? m_view->othersChanges() : -1;
}

void BrowsePasswordThreadEnd()
{
    threadView().reset();
}

void RegisterBrowsePasswordHooks()
{
    // Tying the reset to thread end frees the thread's view along with its TableView.
    RuntimeHooks::add(RuntimeHooks::ThreadEnd, BrowsePasswordThreadEnd);
}
