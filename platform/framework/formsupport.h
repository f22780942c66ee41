#pragma once
// A record form's bookkeeping inside its controller: the table whose record the form edits, the
// copy of the record taken when the request began (to see whether the user changed anything), the
// record an insert reserved, and the history of the fields that the restore-field key repeats.

#include "platform/framework/recordlayout.h"

#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class TableAccess;

// A record's field values in layout order.
using RecordValues = std::vector<QVariant>;

class FormSupport
{
public:
    void setFile(TableAccess* file) { m_file = file; }
    TableAccess* file() const { return m_file; }

    // The record buffer's values now; empty without a file.
    RecordValues values() const;
    void setValues(const RecordValues& values) const;
    void keepSavedCopy() { m_saved = values(); }
    // The buffer differs from the saved copy.
    bool changed() const;

    // The record an insert added at once to number it; released unless the request completes.
    void reserve(qint64 position) { m_reserved = position; }
    std::optional<qint64> reserved() const { return m_reserved; }
    void dropReservation() { m_reserved.reset(); }

    // History: one buffer per thread, kept by the form; field numbers count from 1 in layout order.
    void setHistory(RecordLayout layout, RecordValues& history);
    void addHistoryField(int control, int field);
    bool isHistoryControl(int control) const;
    std::vector<int> historyControls() const;
    // The history fields of the record buffer into the history.
    void storeHistory();
    // The control's field from the history into the record buffer (blank while the history is empty).
    bool restoreField(int control) const;

private:
    const RecordLayout::Field* historyField(int control) const;

    TableAccess* m_file = nullptr;
    RecordValues m_saved;
    std::optional<qint64> m_reserved;
    std::optional<RecordLayout> m_historyLayout;
    RecordValues* m_history = nullptr;
    std::vector<std::pair<int, int>> m_historyFields; // control, field
};
