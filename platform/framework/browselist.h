#pragma once
// A browse: a list control showing a view's rows through a queue. With FILELOADED every row of the
// view is read into the queue at once. The update buttons (and double-click, Insert, Delete, and
// with USEPOPUP and EDITVIAPOPUP the right-click menu's "&Insert", "&Change" and "&Delete") hand
// Add, View and Delete to the controller's RunUpdate with the highlighted row's record in the
// record buffer; afterwards the list is read again and the affected entry highlighted. A locator
// narrows the rows; a dynamic sort (a column sort) replaces the key's order until it is cleared.
//
// A sort expression is a comma-separated list of record field labels, each after "+" (ascending)
// or "-" (descending): "+PAS:PRODUCT,-PAS:DATE".

#include "platform/framework/keptlocatortexts.h"
#include "platform/framework/windowcomponent.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/queue.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class BrowsePasswordView;
class EntryLocator;
class TableRelations;
class WindowController;

class BrowseList : public WindowComponent
{
public:
    explicit BrowseList(WindowController& controller);
    ~BrowseList() override;

    // positionField: the queue field that keeps where each row's record lives in the view.
    template <class Record>
    void Init(BrowsePasswordView& view, Queue<Record>& queue, TableRelations* relations, int listControl,
              QString Record::*positionField)
    {
        m_typedQueue = &queue;
        m_rowFillers.clear();
        m_storedFillers.clear();
        m_fieldNames.clear();
        m_clearQueue = [&queue] { queue.FreeQueueEntries(); };
        // Where each entry's record lives is kept by the queue alone.
        m_positionOf = [&queue, positionField](int entry) -> const QString& {
            return queue.entry(entry + 1).*positionField;
        };
        m_removeRow = [&queue](int entry) {
            if (queue.GetQueueEntry(entry) == 0) {
                queue.DeleteQueueEntry();
            }
        };
        m_insertRow = [this, &queue, positionField](const QString& position, int entry, bool stored) {
            if (stored) {
                for (std::size_t field = 0; field < m_storedFillers.size(); ++field) {
                    m_storedFillers[field](storedValue(m_storedColumns[field]));
                }
            } else {
                for (const auto& fill : m_rowFillers) {
                    fill();
                }
            }
            queue.buffer().*positionField = position;
            queue.InsertQueueEntry(entry);
        };
        init(view, queue, relations, listControl);
    }

    // Sort orders count from 1, in the order they are added.
    int AddSortOrder(const QString& keyName);
    // The locator of the sort order added last.
    void AddLocator(EntryLocator* locator);
    // Queue fields, in queue order: each row takes the record field's value; name is its label.
    // A text field of the queue may be a fixed-length text like the record's, or a CString that keeps
    // the value without its padding (a long list then shares the values as read).
    template <class Record, class QueueText, int N>
    void AddStringField(QueueText Record::*queueField, FixedText<N>& recordField, const QString& name)
    {
        auto* queue = static_cast<Queue<Record>*>(m_typedQueue);
        m_rowFillers.push_back([queue, queueField, &recordField] {
            if constexpr (std::is_same_v<QueueText, FixedText<N>>) {
                queue->buffer().*queueField = recordField;
            } else {
                queue->buffer().*queueField = recordField.clipped();
            }
        });
        m_storedFillers.push_back(
            [queue, queueField](const QVariant& value) { queue->buffer().*queueField = value.toString(); });
        m_fieldNames << name;
    }
    template <class Record>
    void AddLongField(LONG Record::*queueField, LONG& recordField, const QString& name)
    {
        auto* queue = static_cast<Queue<Record>*>(m_typedQueue);
        m_rowFillers.push_back([queue, queueField, &recordField] { queue->buffer().*queueField = recordField; });
        m_storedFillers.push_back(
            [queue, queueField](const QVariant& value) { queue->buffer().*queueField = LONG(value.toLongLong()); });
        m_fieldNames << name;
    }

    // Selects the sort order; answers 1 when it differs from the one in use (the list is read again
    // by whoever asked).
    virtual int SetSort(int order);
    // Add enabled; View and Delete only while the list has rows.
    virtual void RefreshControls();
    // Reads the rows into the queue (all of them with FILELOADED; the direction then does not matter).
    // A long list shows its first screenful as soon as it is read; keys typed meanwhile wait for the
    // whole list.
    virtual void FetchPage(int direction);

    void ClearDynamicSort();
    void SetDynamicSort(const QString& expression, EntryLocator* locator);
    void ResetLocator();
    // The sort order in use again (the dynamic sort, when one is set); read again when it changed or
    // when forced, keeping the highlighted entry.
    void ReapplySort(int force);
    // Read again from the first row.
    void ResetAndRefresh();

    // Component
    int TakeEvent() override;
    void Refresh(int force) override;
    // The highlighted row's record into the record buffer.
    void UpdateFromScreen() override;
    void Kill() override;

    int listControl() const { return m_list; }
    int rowCount() const;
    // The highlighted row, 1-based; 0 when there is none.
    int selectedRow() const;
    // The record field label of a queue field (1-based); empty when the field has none.
    QString fieldName(int queueField) const;
    QueueBase* queue() const { return m_queue; }
    BrowsePasswordView* view() const { return m_view; }
    // Reads the row's record into the record buffer.
    bool fetchRow(int row);
    // Runs the request (1 insert, 2 change, 3 delete) as the update buttons do.
    void ask(int request);

    BYTE FILELOADED = 0;
    LONG ASKPROCEDURE = 0;
    BYTE USEPOPUP = 0;
    BYTE EDITVIAPOPUP = 0;
    LONG INSERTCONTROL = 0;
    LONG CHANGECONTROL = 0;
    LONG DELETECONTROL = 0;

private:
    void init(BrowsePasswordView& view, QueueBase& queue, TableRelations* relations, int listControl);
    void applyOrder();
    // Where the record of a row (1-based) lives in the view.
    const QString& positionOf(int row) const;
    // Reads the list again and highlights the row whose record is at position, else the row
    // number nearest to row.
    void reload(const QString& position, int row);
    void select(int row);
    EntryLocator* currentLocator() const;
    bool takeLocatorKey();
    void dropKeptRows();
    // Whether a read can fill the queue from the stored rows alone, leaving the record buffer alone:
    // every queue field is read by the view, and no locator needs the record to decide on a row. Sets
    // the columns the stored fillers read.
    bool readsStoredRows(const EntryLocator* locator);
    const QVariant& storedValue(int column) const;
    // The list shows the kept rows the locator admits, as a read through its filter would give them.
    void narrowKeptRows(const EntryLocator& locator);
    void showKeptRowsAdmitted(const QString& locatorText);
    // Whether the rows read are still the file's but for what this thread wrote since.
    bool editsInPlace() const;
    // The queue entry (0-based) a shown row (1-based) shows.
    int entryOf(int row) const;
    void removeEntry(int entry);
    // Puts the record written at position on this thread (added, or changed in place of the entry
    // replaced, 0-based; -1 for an add) among the rows where a read would bring it and highlights
    // it, so that a long list is not read again; false when only a read can tell.
    bool placeWritten(const QString& position, int row, int replaced);
    // Takes the deleted row (1-based) out of the rows read; false when only a read can tell.
    bool dropDeleted(int row);
    // Shows the rows after an edit and highlights the entry's row (0-based entry), else the row
    // number nearest to row (1-based).
    void showEdited(int row, int entry);
    // Double-click views, Insert adds, Delete deletes, as the update buttons do.
    void registerKeys();
    // The right-click menu: an entry for each update button, each acting as its button.
    void popUp();
    int requestOfKey(int key) const;
    void reportReadError();

    WindowController& m_controller;
    BrowsePasswordView* m_view = nullptr;
    QueueBase* m_queue = nullptr;
    void* m_typedQueue = nullptr;
    TableRelations* m_relations = nullptr;
    int m_list = 0;
    QStringList m_orders;
    std::vector<EntryLocator*> m_locators; // by order, null without one
    QStringList m_dynamicSort;             // "+FIELD"/"-FIELD" terms; empty: the key's order
    EntryLocator* m_dynamicLocator = nullptr;
    int m_order = 0;
    int m_loads = 0;
    // Each queue field filled from the record buffer, or from the row's stored value (its column).
    std::vector<std::function<void()>> m_rowFillers;
    std::vector<std::function<void(const QVariant&)>> m_storedFillers;
    std::vector<int> m_storedColumns;
    int m_locatorColumn = -1; // the locator's field in the stored row
    QStringList m_fieldNames;
    std::function<void()> m_clearQueue;
    std::function<void(int entry)> m_removeRow;            // 1-based
    std::function<const QString&(int entry)> m_positionOf; // 0-based
    // Fills the queue's buffer from the record buffer (or from the stored row) and inserts it as the
    // entry (1-based).
    std::function<void(const QString& position, int entry, bool stored)> m_insertRow;
    qint64 m_othersChanges = -1; // the file's changes by other connections at the last read
    // The rows of the last read without a locator text stay in the queue, so that typing narrows the
    // list to an index over them instead of reading the whole view again.
    KeptLocatorTexts m_keptLocatorTexts; // by queue entry: the locator's field, upper case
    bool m_rowsKept = false;             // narrowed, the queue shows the kept rows the locator admits
};
