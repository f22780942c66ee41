/*
 * Keeps a list control's rows in step with a view of a data file, through a queue that stores each
 * row's record position alongside its shown fields. A read clears the queue and fills it from the
 * view, from stored column values when every field has one, else from the record buffer. When rows
 * are kept for a floating locator, typing narrows the queue's shown subset instead of reading
 * again. Insert, change and delete go through the controller's RunUpdate, then the written row is
 * placed in or dropped from the rows already read when no other connection has committed since the
 * read; otherwise the list is read again. Rows are 1-based shown rows, and entries are 0-based
 * queue entries; while narrowed the two differ.
 */
#include "platform/framework/browselist.h"

#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/textkey.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/framework/entrylocator.h"
#include "platform/framework/errorreporter.h"
#include "platform/framework/popupmenu.h"
#include "platform/framework/requestcodes.h"
#include "platform/framework/tablefile.h"
#include "platform/framework/tablerelations.h"
#include "platform/framework/windowcontroller.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

#include <algorithm>
#include <tuple>

namespace {

// More rows than any list's first screen holds: shown as soon as they are read, while the rest is read.
constexpr int FirstScreenRows = 256;

} // namespace

BrowseList::BrowseList(WindowController& controller) : m_controller(controller) {}

BrowseList::~BrowseList() = default;

void BrowseList::init(BrowsePasswordView& view, QueueBase& queue, TableRelations* relations, int listControl)
{
    m_view = &view;
    m_queue = &queue;
    m_relations = relations;
    m_list = listControl;
    m_orders.clear();
    m_locators.clear();
    m_order = 0;
    if (relations && relations->Me) {
        view.attach(relations->Me->FILE);
    }
    view.markUsed();
    BindQueue(listControl, queue);
    m_controller.AddComponent(this);
}

// Answers the new count, which is the 1-based number of this order: the third call answers 3. A
// null locator is pushed so that m_locators stays indexed like m_orders.
int BrowseList::AddSortOrder(const QString& keyName)
{
    m_orders << keyName;
    m_locators.push_back(nullptr);
    return int(m_orders.size());
}

// With no sort order added yet the locator is not stored, but its keys are still registered on the
// list.
void BrowseList::AddLocator(EntryLocator* locator)
{
    if (!m_locators.empty()) {
        m_locators.back() = locator;
    }
    if (locator) {
        // The locator types while the list has the focus: its keys reach the list as alert keys.
        for (int key : EntryLocator::keys()) {
            SetProperty(m_list, Prop::Alrt, QString::number(key));
        }
    }
}

// An order outside 1..count answers 0 and changes nothing. Only the view's order is set here;
// reading is left to the caller.
int BrowseList::SetSort(int order)
{
    if (order < 1 || order > int(m_orders.size())) {
        return 0;
    }
    const int changed = order != m_order ? 1 : 0;
    m_order = order;
    applyOrder();
    return changed;
}

void BrowseList::applyOrder()
{
    if (!m_view) {
        return;
    }
    // A dynamic sort wins over the key order; each term's first character is its sign, so "-DATE"
    // becomes field DATE, descending. With m_order 0 and no dynamic sort the view's order is left
    // as it was.
    if (!m_dynamicSort.isEmpty()) {
        QList<KeyComponent> fields;
        for (const QString& term : m_dynamicSort) {
            fields.append({term.mid(1), term.startsWith(u'-')});
        }
        m_view->setOrder(fields);
    } else if (m_order >= 1) {
        m_view->setOrder(m_orders[m_order - 1]);
    }
}

void BrowseList::RefreshControls()
{
    // Counts the shown rows, so a locator that narrows the list to nothing disables change and
    // delete.
    const bool rows = rowCount() > 0;
    if (INSERTCONTROL != 0) {
        EnableControls(INSERTCONTROL);
    }
    for (int control : {CHANGECONTROL, DELETECONTROL}) {
        if (control != 0) {
            rows ? EnableControls(control) : DisableControls(control);
        }
    }
}

void BrowseList::FetchPage(int /*direction*/)
{
    // m_clearQueue is set only by the Init template, so a list never initialised through it does
    // not read.
    if (!m_view || !m_clearQueue) {
        return;
    }
    m_clearQueue();
    dropKeptRows();
    EntryLocator* locator = currentLocator();
    // Rows are kept for narrowing only when the whole view is loaded and a floating locator has no
    // text yet, so that every row is a candidate for later typing.
    const bool keep = FILELOADED != 0 && locator && locator->FLOATRIGHT != 0 && locator->text().isEmpty();
    if (locator) {
        locator->applyFilter(*m_view);
    }
    // Stays -1 if the view fails to open, which makes editsInPlace false and forces a full read
    // after the next edit.
    m_othersChanges = -1;
    ListShownInPart shown(m_list);
    if (m_view->open()) {
        // Taken before the first row: a commit by another connection from here on shows as a change.
        m_othersChanges = m_view->othersChanges();
        const bool stored = readsStoredRows(locator);
        while (stored ? m_view->nextStored() : m_view->next()) {
            if (!stored && locator && !locator->admits()) {
                continue;
            }
            const QString position = m_view->position();
            m_insertRow(position, m_queue->QueueCount() + 1, stored);
            // m_keptLocatorTexts is filled in queue-entry order, one text per inserted row, so its
            // indexes match the entries.
            if (keep && stored) {
                m_keptLocatorTexts.append(storedValue(m_locatorColumn).toString());
            } else if (keep) {
                m_keptLocatorTexts.append(locator->fieldView());
            }
            // Fires once, when the queue reaches exactly FirstScreenRows, and never fires for
            // shorter lists.
            if (m_queue->QueueCount() == FirstScreenRows) {
                // No row is highlighted until the reader highlights one in the whole list.
                select(0);
                shown.showSoFar();
            }
        }
        m_view->close();
    }
    // A read that ends on RecordNotAvailableError or NoFileError is not a failure; any other code
    // is reported after the list is shown.
    const bool failed = ErrorCode() != RecordNotAvailableError && ErrorCode() != NoFileError;
    if (!failed && keep) {
        m_rowsKept = true;
    } else if (!failed) {
        m_keptLocatorTexts.clear();
    }
    // m_loads counts every change of the shown rows; TakeEvent compares it to tell whether SetSort
    // already read the list.
    ++m_loads;
    shown.showWhole();
    if (failed) {
        reportReadError();
    }
}

bool BrowseList::readsStoredRows(const EntryLocator* locator)
{
    m_storedColumns.clear();
    for (const QString& name : std::as_const(m_fieldNames)) {
        m_storedColumns.push_back(m_view->storedColumn(name));
    }
    m_locatorColumn = locator ? m_view->storedColumn(locator->fieldName()) : -1;
    // A negative column means the view does not store that field; one such field forces reading
    // through the record buffer.
    const bool everyField = std::none_of(m_storedColumns.begin(), m_storedColumns.end(), [](int c) { return c < 0; });
    // A locator that keeps only the rows beginning with its text decides on the record buffer.
    const bool locatorDecides = locator && locator->FLOATRIGHT == 0 && !locator->text().isEmpty();
    // True only when every queue field and the locator's field are stored and no fixed locator
    // text has to test the record.
    return everyField && (!locator || m_locatorColumn >= 0) && !locatorDecides;
}

const QVariant& BrowseList::storedValue(int column) const
{
    return m_view->storedValue(column);
}

// Leaves the queue showing every entry so that the next read starts with no subset.
void BrowseList::dropKeptRows()
{
    m_keptLocatorTexts.clear();
    m_rowsKept = false;
    m_queue->showAll();
}

void BrowseList::narrowKeptRows(const EntryLocator& locator)
{
    showKeptRowsAdmitted(locator.text());
    // The view is narrowed too, so that the next read gives the same rows.
    locator.applyFilter(*m_view);
    ++m_loads;
    DisplayControls(m_list);
}

void BrowseList::showKeptRowsAdmitted(const QString& locatorText)
{
    // An empty folded text shows every kept row; otherwise only the rows whose kept text contains
    // it.
    const QString text = TextKey::folded(locatorText);
    if (text.isEmpty()) {
        m_queue->showAll();
    } else {
        m_queue->showOnly(m_keptLocatorTexts.rowsContaining(text));
    }
}

bool BrowseList::editsInPlace() const
{
    // Another connection's commit since the read may have moved any row: only a read can tell.
    return FILELOADED != 0 && m_othersChanges >= 0 && m_view->othersChanges() == m_othersChanges;
}

// While a subset is shown, the row indexes that subset: with shown entries {2, 5, 9}, row 2 is
// entry 5. Otherwise row 2 is entry 1.
int BrowseList::entryOf(int row) const
{
    const KeptLocatorTexts::Rows shown = m_queue->shownEntries();
    return shown ? (*shown)[std::size_t(row - 1)] : row - 1;
}

// m_removeRow counts from 1, and the kept text is removed at the same entry so that later indexes
// stay aligned.
void BrowseList::removeEntry(int entry)
{
    m_removeRow(entry + 1);
    if (m_rowsKept) {
        m_keptLocatorTexts.remove(entry);
    }
}

bool BrowseList::placeWritten(const QString& position, int row, int replaced)
{
    EntryLocator* locator = currentLocator();
    // Rows kept for the locator were read without its text: the record belongs among them.
    const bool kept = m_rowsKept && locator;
    // Without an unchanged snapshot or a known position the caller reads the whole list again.
    if (!editsInPlace() || position.isEmpty()) {
        return false;
    }
    // fetchPosition also reads the written record into the record buffer, which the locator's
    // admits then tests.
    const bool admitted = m_view->admits(position, kept ? EntryLocator::FilterId : QString()) &&
                          m_view->fetchPosition(position) && (kept || !locator || locator->admits());
    // An added record that the view would not show needs no row; a changed one still has its old
    // row to remove.
    if (!admitted && replaced < 0) {
        return false;
    }
    if (replaced >= 0) {
        removeEntry(replaced);
    }
    if (!admitted) {
        showEdited(row, -1);
        return true;
    }
    // The rows are in the view's order: the record goes before the first one it precedes.
    std::size_t first = 0;
    std::size_t end = std::size_t(m_queue->QueueCount());
    while (first < end) {
        const std::size_t middle = first + (end - first) / 2;
        if (m_view->precedes(position, m_positionOf(int(middle)))) {
            end = middle;
        } else {
            first = middle + 1;
        }
    }
    m_insertRow(position, int(first) + 1, false);
    if (kept) {
        m_keptLocatorTexts.insert(int(first), locator->fieldView());
    }
    showEdited(row, int(first));
    return true;
}

// The range check is against shown rows, so a row outside the narrowed subset is refused and the
// caller reads again.
bool BrowseList::dropDeleted(int row)
{
    if (!editsInPlace() || row < 1 || row > rowCount()) {
        return false;
    }
    removeEntry(entryOf(row));
    showEdited(row, -1);
    return true;
}

void BrowseList::showEdited(int row, int entry)
{
    EntryLocator* locator = currentLocator();
    int target = entry + 1;
    // Insertion or removal shifts entry indexes, so the narrowed subset is rebuilt before the
    // entry is looked up in it. The subset is searched with lower_bound, so it is in ascending
    // entry order. A hidden entry gives 0 and falls back to the row number.
    if (m_rowsKept && locator) {
        showKeptRowsAdmitted(locator->text());
        if (const KeptLocatorTexts::Rows shown = m_queue->shownEntries(); shown && entry >= 0) {
            const auto place = std::lower_bound(shown->begin(), shown->end(), entry);
            target = place != shown->end() && *place == entry ? int(place - shown->begin()) + 1 : 0;
        }
    }
    ++m_loads;
    DisplayControls(m_list);
    // Clamping keeps the highlight inside the rows: row 7 with 5 rows highlights 5; with no rows
    // it is 0, no highlight.
    select(target > 0 ? target : std::clamp(row, rowCount() > 0 ? 1 : 0, rowCount()));
    RefreshControls();
    if (locator) {
        locator->UpdateWindow();
    }
}

void BrowseList::reportReadError()
{
    TableAccess* file = m_relations ? m_relations->Me : nullptr;
    if (file && file->errors()) {
        file->errors()->ThrowFile(Msg::ReadFailed, file->FILENAMEVALUE);
    }
}

void BrowseList::ClearDynamicSort()
{
    m_dynamicSort.clear();
    m_dynamicLocator = nullptr;
    applyOrder();
}

void BrowseList::SetDynamicSort(const QString& expression, EntryLocator* locator)
{
    // Each term's sign is kept and a label prefix before the first colon is dropped:
    // "+PAS:PRODUCT" becomes "+PRODUCT", and a term without a colon keeps its whole name. Terms
    // shorter than two characters are skipped.
    m_dynamicSort.clear();
    for (const QString& term : expression.split(u',', Qt::SkipEmptyParts)) {
        const QString trimmed = term.trimmed();
        if (trimmed.size() < 2) {
            continue;
        }
        const bool descending = trimmed.startsWith(u'-');
        QString field = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? trimmed.mid(1) : trimmed;
        field = field.mid(field.indexOf(u':') + 1);
        m_dynamicSort << (descending ? QStringLiteral("-") : QStringLiteral("+")) + field;
    }
    // The locator goes with the dynamic sort; currentLocator answers it, even when null, while the
    // sort is set.
    m_dynamicLocator = locator;
    applyOrder();
}

void BrowseList::ResetLocator()
{
    EntryLocator* locator = currentLocator();
    if (locator) {
        locator->Reset();
        locator->UpdateWindow();
    }
}

void BrowseList::ReapplySort(int force)
{
    // The record's position is taken before the read so that the same record can be highlighted in
    // its new place.
    const int row = selectedRow();
    const QString position = row > 0 ? positionOf(row) : QString();
    const int before = m_order;
    applyOrder();
    if (force != 0 || before != m_order) {
        reload(position, row);
    }
}

void BrowseList::ResetAndRefresh()
{
    reload(QString(), 1);
}

void BrowseList::reload(const QString& position, int row)
{
    FetchPage(1);
    int target = 0;
    // Searches shown rows one by one for the remembered position; an empty position skips the
    // search.
    for (int shown = 1; !position.isEmpty() && target == 0 && shown <= rowCount(); ++shown) {
        if (positionOf(shown) == position) {
            target = shown;
        }
    }
    if (target == 0) {
        target = std::clamp(row, rowCount() > 0 ? 1 : 0, rowCount());
    }
    select(target);
    RefreshControls();
    // Reading the rows went through the record buffer, which the locator's field is part of.
    if (EntryLocator* locator = currentLocator()) {
        locator->UpdateWindow();
    }
}

void BrowseList::select(int row)
{
    SetProperty(m_list, Prop::Selected, QString::number(row));
}

EntryLocator* BrowseList::currentLocator() const
{
    if (!m_dynamicSort.isEmpty()) {
        return m_dynamicLocator;
    }
    return m_order >= 1 ? m_locators[std::size_t(m_order - 1)] : nullptr;
}

int BrowseList::rowCount() const
{
    const KeptLocatorTexts::Rows shown = m_queue ? m_queue->shownEntries() : nullptr;
    return shown ? int(shown->size()) : m_queue ? m_queue->QueueCount() : 0;
}

const QString& BrowseList::positionOf(int row) const
{
    const KeptLocatorTexts::Rows shown = m_queue->shownEntries();
    return m_positionOf(shown ? (*shown)[std::size_t(row - 1)] : row - 1);
}

int BrowseList::selectedRow() const
{
    // A choice outside the shown rows answers 0, so callers never index past the subset.
    const int row = ListChoice(m_list);
    return row >= 1 && row <= rowCount() ? row : 0;
}

QString BrowseList::fieldName(int queueField) const
{
    // QStringList::value answers an empty string for a field number outside the list, including 0.
    return m_fieldNames.value(queueField - 1);
}

bool BrowseList::fetchRow(int row)
{
    if (!m_view || row < 1 || row > rowCount()) {
        return false;
    }
    if (m_view->fetchPosition(positionOf(row))) {
        return true;
    }
    // RecordNotAvailableError is silent: the record is gone, and ask reads the list again.
    if (ErrorCode() != RecordNotAvailableError) {
        reportReadError();
    }
    return false;
}

void BrowseList::ask(int request)
{
    const int row = selectedRow();
    QString position = row > 0 ? positionOf(row) : QString();
    // Change and delete need the record in the buffer; with no highlighted row fetchRow fails too,
    // and the list is simply read again.
    if (request != Request::Insert && !fetchRow(row)) {
        // Gone meanwhile (another browse deleted it): show what the file holds now.
        reload(QString(), row);
        return;
    }
    // Taken before RunUpdate so the changed row's old entry is known when it is replaced.
    const int entry = row > 0 ? entryOf(row) : -1;
    // Without an ask procedure the request counts as cancelled, and the list is read again keeping
    // the highlighted record.
    const int response = ASKPROCEDURE != 0 ? m_controller.RunUpdate(int(ASKPROCEDURE), request) : Response::Cancelled;
    // What this thread wrote is put in place among the rows read; the list is read again only when
    // that cannot be told without a read.
    if (response == Response::Completed && request == Request::Insert && m_view->file()) {
        // An added record's position is taken from the file after the write, not from the list.
        position = QString::number(m_view->file()->position());
        if (placeWritten(position, row, -1)) {
            return;
        }
    } else if (response == Response::Completed && request == Request::Change && entry >= 0) {
        if (placeWritten(position, row, entry)) {
            return;
        }
    } else if (response == Response::Completed && request == Request::Delete) {
        if (dropDeleted(row)) {
            return;
        }
        // The deleted record's position can no longer be found, so the read falls back to the row
        // number.
        position.clear();
    }
    reload(position, row);
}

namespace {

// The keys of a list that ask for a request as its update buttons do: a double click and Enter open
// the highlighted row.
constexpr int DoubleClick = Key::MouseLeft2;
constexpr int EnterKey = Key::Enter;
constexpr int InsertKey = Key::Insert;
constexpr int DeleteKey = Key::Delete;

} // namespace

void BrowseList::popUp()
{
    if (EDITVIAPOPUP == 0) {
        return;
    }
    // Only existing buttons get a menu entry, so the chosen number indexes requests, not the three
    // items: with no insert control, "&Change" is entry 1 and maps to requests[0].
    QStringList entries;
    std::vector<bool> enabled;
    std::vector<int> requests;
    const std::tuple<LONG, const char*, int> items[] = {{INSERTCONTROL, "&Insert", Request::Insert},
                                                        {CHANGECONTROL, "&Change", Request::Change},
                                                        {DELETECONTROL, "&Delete", Request::Delete}};
    for (const auto& [control, text, request] : items) {
        if (control != 0) {
            entries << QString::fromLatin1(text);
            // An entry is enabled when its button's Disable property reads 0.
            enabled.push_back(NumberFromText(GetProperty(int(control), Prop::Disable)) == 0);
            requests.push_back(request);
        }
    }
    const int chosen = PopupMenu().Ask(entries, enabled);
    if (chosen > 0) {
        ask(requests[std::size_t(chosen - 1)]);
    }
}

void BrowseList::registerKeys()
{
    const std::pair<LONG, int> keys[] = {{CHANGECONTROL, DoubleClick},
                                         {CHANGECONTROL, EnterKey},
                                         {INSERTCONTROL, InsertKey},
                                         {DELETECONTROL, DeleteKey}};
    for (const auto& [control, key] : keys) {
        // A key is registered only for a button that exists; right-click is registered separately
        // for the popup.
        if (control != 0) {
            SetProperty(m_list, Prop::Alrt, QString::number(key));
        }
    }
    if (USEPOPUP != 0) {
        SetProperty(m_list, Prop::Alrt, QString::number(Key::MouseRight));
    }
}

int BrowseList::requestOfKey(int key) const
{
    // A key acts only while its button could be pressed.
    auto usable = [](LONG control) {
        // A missing or disabled button makes its key answer 0, which passes it on to the locator.
        return control != 0 && NumberFromText(GetProperty(int(control), Prop::Disable)) == 0;
    };
    if ((key == DoubleClick || key == EnterKey) && usable(CHANGECONTROL)) {
        return Request::Change;
    }
    if (key == InsertKey && usable(INSERTCONTROL)) {
        return Request::Insert;
    }
    if (key == DeleteKey && usable(DELETECONTROL)) {
        return Request::Delete;
    }
    return 0;
}

bool BrowseList::takeLocatorKey()
{
    EntryLocator* locator = currentLocator();
    if (!locator || !locator->TakeKey(CurrentKeyCode(), CurrentKeyText())) {
        // A rejected key is still consumed when a locator exists and the key is a character or
        // Backspace, so typing never reaches other handling.
        return locator != nullptr && (!EntryLocator::charactersOf(CurrentKeyCode(), CurrentKeyText()).isEmpty() ||
                                      CurrentKeyCode() == Key::Backspace);
    }
    // Without kept rows the locator's new text can only take effect through a full read from the
    // first row.
    if (!m_rowsKept) {
        reload(QString(), 1);
        return true;
    }
    narrowKeptRows(*locator);
    select(rowCount() > 0 ? 1 : 0);
    RefreshControls();
    locator->UpdateWindow();
    return true;
}

int BrowseList::TakeEvent()
{
    const int event = CurrentEvent();
    if (event == Event::OpenWindow) {
        registerKeys();
        const int loads = m_loads;
        // Order 1 is the default when none was chosen; the read follows only if SetSort did not
        // already read.
        SetSort(m_order >= 1 ? m_order : 1);
        if (m_loads == loads) {
            reload(QString(), 1);
        }
        return 0;
    }
    if (event == Event::AlertKey && EventControl() == m_list) {
        if (CurrentKeyCode() == Key::MouseRight && USEPOPUP != 0) {
            popUp();
            return 1;
        }
        if (const int request = requestOfKey(CurrentKeyCode()); request != 0) {
            ask(request);
            return 1;
        }
        return takeLocatorKey() ? 1 : 0;
    }
    if (event != Event::Accepted) {
        return 0;
    }
    const int control = AcceptedControl();
    if (control == 0) {
        return 0;
    }
    if (control == INSERTCONTROL) {
        ask(Request::Insert);
    } else if (control == CHANGECONTROL) {
        ask(Request::Change);
    } else if (control == DELETECONTROL) {
        ask(Request::Delete);
    } else {
        return 0;
    }
    return 1;
}

void BrowseList::Refresh(int force)
{
    // Forcing reads the list again in the current order; otherwise only the buttons and the
    // locator window are brought up to date.
    if (force != 0) {
        ReapplySort(1);
        return;
    }
    RefreshControls();
    if (EntryLocator* locator = currentLocator()) {
        locator->UpdateWindow();
    }
}

void BrowseList::UpdateFromScreen()
{
    // With no highlighted row this reads nothing and reports nothing.
    fetchRow(selectedRow());
}

void BrowseList::Kill()
{
    // Closes any open read before the view is detached from its file.
    if (m_view) {
        m_view->close();
        m_view->detach();
    }
}
