#pragma once
// A queue of text rows, as a list or a combo shows one, for the view tests.

#include "platform/runtime/queue.h"

#include <QStringList>
#include <memory>
#include <vector>

// A queue of text rows, as a list or a combo shows one.
class RowQueue : public QueueBase
{
public:
    explicit RowQueue(std::vector<QStringList> rows) : m_rows(std::move(rows)) {}
    int QueueCount() const override { return int(m_rows.size()); }
    QString fieldText(int row, int field) const override { return textOf(m_rows, row, field); }
    std::shared_ptr<const QueueRows> rows() const override
    {
        struct Snapshot : QueueRows
        {
            std::vector<QStringList> rows;
            int count() const override { return int(rows.size()); }
            QString fieldText(int row, int field) const override { return textOf(rows, row, field); }
        };
        auto snapshot = std::make_shared<Snapshot>();
        snapshot->rows = m_rows;
        return snapshot;
    }

private:
    static QString textOf(const std::vector<QStringList>& rows, int row, int field)
    {
        return row >= 1 && row <= int(rows.size()) ? rows[std::size_t(row - 1)].value(field - 1) : QString();
    }

    std::vector<QStringList> m_rows;
};
