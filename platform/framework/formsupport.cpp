/*
 * Moves a record's values between the table's record buffer and plain value lists in the layout's
 * field order, and keeps the saved copy that changed compares against. History controls map to
 * 1-based field numbers of a separate layout. Those field values are copied to and from a buffer
 * owned by the caller of setHistory.
 */
#include "platform/framework/formsupport.h"

#include "platform/framework/tableaccess.h"

#include <algorithm>

RecordValues FormSupport::values() const
{
    RecordValues result;
    if (m_file && m_file->FILE) {
        for (const RecordLayout::Field& field : m_file->FILE->layout().fields()) {
            result.push_back(field.get());
        }
    }
    return result;
}

void FormSupport::setValues(const RecordValues& values) const
{
    if (!m_file || !m_file->FILE) {
        return;
    }
    const std::vector<RecordLayout::Field>& fields = m_file->FILE->layout().fields();
    // Only as many fields as both sides have are set; extras on either side are ignored.
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
        fields[i].set(values[i]);
    }
}

bool FormSupport::changed() const
{
    // Without a file nothing counts as changed.
    return m_file && values() != m_saved;
}

void FormSupport::setHistory(RecordLayout layout, RecordValues& history)
{
    m_historyLayout = std::move(layout);
    m_history = &history;
}

void FormSupport::addHistoryField(int control, int field)
{
    m_historyFields.emplace_back(control, field);
}

bool FormSupport::isHistoryControl(int control) const
{
    return historyField(control) != nullptr;
}

std::vector<int> FormSupport::historyControls() const
{
    std::vector<int> controls;
    for (const auto& [control, field] : m_historyFields) {
        controls.push_back(control);
    }
    return controls;
}

const RecordLayout::Field* FormSupport::historyField(int control) const
{
    if (!m_historyLayout || !m_history) {
        return nullptr;
    }
    // For a control added twice, the first pair found is used.
    auto it = std::find_if(m_historyFields.begin(), m_historyFields.end(),
                           [control](const auto& pair) { return pair.first == control; });
    const std::vector<RecordLayout::Field>& fields = m_historyLayout->fields();
    if (it == m_historyFields.end() || it->second < 1 || std::size_t(it->second) > fields.size()) {
        return nullptr;
    }
    // Field number 1 is index 0; out-of-range numbers answer null.
    return &fields[std::size_t(it->second - 1)];
}

void FormSupport::storeHistory()
{
    if (!m_historyLayout || !m_history) {
        return;
    }
    const std::vector<RecordLayout::Field>& fields = m_historyLayout->fields();
    // Sized to the layout so any listed field can be stored; slots of other fields keep their
    // values.
    m_history->resize(fields.size());
    for (const auto& [control, field] : m_historyFields) {
        if (field >= 1 && std::size_t(field) <= fields.size()) {
            (*m_history)[std::size_t(field - 1)] = fields[std::size_t(field - 1)].get();
        }
    }
}

bool FormSupport::restoreField(int control) const
{
    const RecordLayout::Field* field = historyField(control);
    if (!field) {
        return false;
    }
    // The field's index is recovered from its place in the layout's vector.
    const std::size_t index = std::size_t(field - m_historyLayout->fields().data());
    if (index < m_history->size() && m_history->at(index).isValid()) {
        field->set(m_history->at(index));
    } else {
        // A slot never stored holds an invalid value, so the field is cleared.
        field->clear();
    }
    return true;
}
