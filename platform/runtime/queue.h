#pragma once
// Queues: a procedure's in-memory list of records, with a record buffer as the design has one.
// A list or combo control shows a queue through QueueBase; code works on the typed Queue<Record>.
//
// A record that a list shows names its fields, in queue-field order (1-based), for example:
//     struct DriveRecord
//     {
//         FixedText<1> DRIVE;
//         qint32 ICON = 0;
//         quint16 DRIVETYPE = 0;
//         static constexpr auto queueFields =
//             std::tuple{&DriveRecord::DRIVE, &DriveRecord::ICON, &DriveRecord::DRIVETYPE};
//     };
// Sort and key operations name their fields by member: SortQueueByFields(&DriveRecord::DRIVE).

#include "platform/runtime/chunkedentries.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/rowedit.h"

#include <QString>
#include <algorithm>
#include <atomic>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The error of a get or key lookup that finds no entry.
inline constexpr int QueueEntryNotFound = 30;

// A queue's entries as they were when it was taken, for a list to read from any thread while the
// queue goes on changing: it shares the queue's entries instead of copying them.
class QueueRows
{
public:
    virtual ~QueueRows() = default;
    virtual int count() const = 0;
    // As QueueBase::fieldText.
    virtual QString fieldText(int row, int field) const = 0;
};

class QueueBase
{
public:
    QueueBase() = default;
    // A copy or move is a change to both sides as far as a list showing either can tell.
    QueueBase(const QueueBase&) {}
    QueueBase(QueueBase&& other) noexcept { other.changed(); }
    QueueBase& operator=(const QueueBase&)
    {
        changed();
        return *this;
    }
    QueueBase& operator=(QueueBase&& other) noexcept
    {
        changed();
        other.changed();
        return *this;
    }
    virtual ~QueueBase() = default;
    virtual int QueueCount() const = 0;
    // The text of one field of one entry, both 1-based; empty outside the queue.
    virtual QString fieldText(int row, int field) const = 0;
    // The entries as they are now.
    virtual std::shared_ptr<const QueueRows> rows() const = 0;

    // Stamps the entries as they are: a new stamp, unique across all queues, for every change, so a
    // list redraws its rows only when the stamp it last showed differs.
    std::uint64_t changeStamp() const { return m_stamp; }
    // The same for the entries alone: a list that shows only some of them (showOnly) keeps the rows it
    // made of the entries while this stamp stays.
    std::uint64_t entriesStamp() const { return m_entriesStamp; }

    // A list showing the queue shows only these entries (0-based, in this order), until the entries
    // change or showAll: narrowing a long list then costs an index, not a copy of its rows.
    void showOnly(std::shared_ptr<const std::vector<int>> entries)
    {
        m_shown = std::move(entries);
        m_stamp = nextStamp();
    }
    void showAll()
    {
        if (m_shown) {
            m_shown.reset();
            m_stamp = nextStamp();
        }
    }
    // The entries a list shows; null: all of them.
    std::shared_ptr<const std::vector<int>> shownEntries() const { return m_shown; }

    // One entry (0-based) inserted, removed or written back.
    using EntryEdit = RowEdit;
    // The single-entry edits, in order, that made the entries from those with the stamp `before`, so
    // that a list redoes just those rows of the ones it made; none when `before` is the stamp now, and
    // nullopt when anything else changed the entries since (or it was too many edits ago).
    std::optional<std::vector<EntryEdit>> editsSince(std::uint64_t before) const
    {
        std::vector<EntryEdit> edits;
        std::uint64_t stamp = before;
        for (const Step& step : m_steps) {
            if (step.before == stamp) {
                edits.push_back(step.edit);
                stamp = step.after;
            } else if (!edits.empty()) {
                return std::nullopt;
            }
        }
        return stamp == m_entriesStamp ? std::optional(edits) : std::nullopt;
    }

protected:
    // Any change: a change of the entries other than a single-entry edit forgets the edits before it.
    void changed(bool singleEntry = false)
    {
        m_stamp = nextStamp();
        m_entriesStamp = m_stamp;
        m_shown.reset();
        if (!singleEntry) {
            m_steps.clear();
        }
    }
    // A single-entry edit, made when the entries had the stamp before.
    void edited(std::uint64_t before, EntryEdit::Kind kind, int entry)
    {
        changed(true);
        m_steps.push_back({before, m_entriesStamp, {kind, entry}});
        if (m_steps.size() > 8) {
            m_steps.erase(m_steps.begin());
        }
    }

private:
    static std::uint64_t nextStamp()
    {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    struct Step
    {
        std::uint64_t before = 0;
        std::uint64_t after = 0;
        EntryEdit edit;
    };

    std::uint64_t m_stamp = nextStamp();
    std::uint64_t m_entriesStamp = m_stamp;
    std::shared_ptr<const std::vector<int>> m_shown;
    std::vector<Step> m_steps; // the last few single-entry edits
};

// Field order of queue keys: numbers by value, texts by character code without their trailing
// blanks (so upper-case letters come before lower-case ones, and "ab" equals "ab  ").
template <class Field>
std::strong_ordering CompareQueueField(const Field& left, const Field& right)
{
    if constexpr (std::is_integral_v<Field>) {
        return left <=> right;
    } else if constexpr (std::is_convertible_v<const Field&, QString>) {
        return CompareClipped(QString(left), QString(right));
    } else {
        return CompareClipped(ToText(left), ToText(right));
    }
}

template <class Field>
QString QueueFieldText(const Field& field)
{
    if constexpr (std::is_integral_v<Field>) {
        return QString::number(field);
    } else if constexpr (std::is_convertible_v<const Field&, QString>) {
        return field;
    } else {
        return ToText(field);
    }
}

template <class Record>
class Queue : public QueueBase
{
public:
    // The record buffer: what the next append or key operation takes, and what a get fills.
    Record& buffer() { return m_buffer; }
    const Record& buffer() const { return m_buffer; }

    // The position of the entry last read, appended or inserted; 0 when there is none.
    int currentPosition() const { return m_current; }

    // Adds a copy of the buffer at the end.
    void AppendQueueEntry() { InsertQueueEntry(QueueCount() + 1); }

    // Inserts a copy of the buffer as the entry at the 1-based position (past the last: at the end).
    void InsertQueueEntry(int position)
    {
        const int place = std::clamp(position - 1, 0, QueueCount());
        const std::uint64_t before = entriesStamp();
        m_entries.insert(place, m_buffer);
        m_current = place + 1;
        edited(before, EntryEdit::Inserted, place);
    }

    // The entry at the 1-based position, read in place (the buffer stays as it is); 1 to QueueCount().
    const Record& entry(int position) const { return m_entries[position - 1]; }

    // Copies the entry at the 1-based position into the buffer. 0, or QueueEntryNotFound.
    int GetQueueEntry(int position)
    {
        if (position < 1 || position > QueueCount()) {
            return QueueEntryNotFound;
        }
        m_buffer = m_entries[position - 1];
        m_current = position;
        return 0;
    }

    // Writes the buffer back over the entry last read. 0, or QueueEntryNotFound when there is none.
    int PutQueueEntry()
    {
        if (m_current < 1 || m_current > QueueCount()) {
            return QueueEntryNotFound;
        }
        const std::uint64_t before = entriesStamp();
        m_entries.edit(m_current - 1) = m_buffer;
        edited(before, EntryEdit::Changed, m_current - 1);
        return 0;
    }

    // Removes the entry last read. 0, or QueueEntryNotFound when there is none.
    int DeleteQueueEntry()
    {
        if (m_current < 1 || m_current > QueueCount()) {
            return QueueEntryNotFound;
        }
        const std::uint64_t before = entriesStamp();
        m_entries.erase(m_current - 1);
        edited(before, EntryEdit::Removed, m_current - 1);
        m_current = 0;
        return 0;
    }

    int QueueCount() const override { return int(m_entries.size()); }

    // Ascending by the fields in turn; entries with equal keys keep their order.
    template <class... Types>
    void SortQueueByFields(Types Record::*... fields)
    {
        std::vector<Record> all = m_entries.take();
        std::stable_sort(all.begin(), all.end(), [&](const Record& left, const Record& right) {
            return std::is_lt(compareKeys(left, right, fields...));
        });
        m_entries.assign(std::move(all));
        m_current = 0;
        changed();
    }

    // Reads the first entry whose key fields equal the buffer's into the buffer. 0, or
    // QueueEntryNotFound with the buffer unchanged.
    template <class... Types>
    int GetQueueByKey(Types Record::*... fields)
    {
        for (int at = 0; at < QueueCount(); ++at) {
            if (std::is_eq(compareKeys(m_entries[at], m_buffer, fields...))) {
                return GetQueueEntry(at + 1);
            }
        }
        return QueueEntryNotFound;
    }

    // Inserts a copy of the buffer at its place in a queue sorted by these fields, after any
    // entries with an equal key.
    template <class... Types>
    void InsertQueueEntryByKey(Types Record::*... fields)
    {
        int first = 0;
        int end = QueueCount();
        while (first < end) {
            const int middle = first + (end - first) / 2;
            if (compareKeys(m_buffer, m_entries[middle], fields...) < 0) {
                end = middle;
            } else {
                first = middle + 1;
            }
        }
        InsertQueueEntry(first + 1);
    }

    void FreeQueueEntries()
    {
        m_entries.clear();
        m_current = 0;
        changed();
    }

    QString fieldText(int row, int field) const override { return textOf(m_entries, row, field); }

    std::shared_ptr<const QueueRows> rows() const override
    {
        struct Snapshot : QueueRows
        {
            explicit Snapshot(ChunkedEntries<Record> taken) : entries(std::move(taken)) {}
            int count() const override { return entries.size(); }
            QString fieldText(int row, int field) const override { return textOf(entries, row, field); }
            const ChunkedEntries<Record> entries;
        };
        return std::make_shared<const Snapshot>(m_entries);
    }

private:
    static QString textOf(const ChunkedEntries<Record>& entries, int row, int field)
    {
        if constexpr (requires { Record::queueFields; }) {
            if (row >= 1 && row <= entries.size()) {
                return textOfField(entries[row - 1], field,
                                   std::make_index_sequence<std::tuple_size_v<decltype(Record::queueFields)>>{});
            }
        }
        return {};
    }

    template <class... Types>
    static std::strong_ordering compareKeys(const Record& left, const Record& right, Types Record::*... fields)
    {
        std::strong_ordering order = std::strong_ordering::equal;
        // The first field that differs decides.
        ((order = std::is_eq(order) ? CompareQueueField(left.*fields, right.*fields) : order), ...);
        return order;
    }

    template <std::size_t... Index>
    static QString textOfField(const Record& entry, int field, std::index_sequence<Index...>)
    {
        QString text;
        ((field == int(Index) + 1 ? (text = QueueFieldText(entry.*std::get<Index>(Record::queueFields)), 0) : 0), ...);
        return text;
    }

    Record m_buffer{};
    ChunkedEntries<Record> m_entries;
    int m_current = 0;
};
