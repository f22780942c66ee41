/*
 * Saves and restores a list's column widths in a table file whose first field holds one text per
 * list. SetUp and Shutdown each open the file, find the list's record by matching the start of
 * that text against the key, and close the file again. Init must run first, because it sets the
 * key's parts and the file.
 */
#include "platform/framework/listformatstore.h"

#include "platform/framework/tablefile.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"

#include <QStringList>

void ListFormatStore::Init(const QString& procedure, const QString& application, int listControl, QueueBase& /*queue*/,
                           TableFile* file)
{
    m_procedure = procedure;
    m_application = application;
    m_control = listControl;
    m_file = file;
}

QString ListFormatStore::key() const
{
    // The first arg fills %1 and %2 and the second fills %3. For example, "App", "Main" and 12
    // give "App|Main|12|". The trailing bar keeps list 1's key "App|Main|1|" from matching list
    // 12's record.
    return QStringLiteral("%1|%2|%3|").arg(m_application, m_procedure).arg(m_control);
}

QString ListFormatStore::storedText() const
{
    // Reads the current record's first field. It relies on the caller having checked that the
    // layout has fields.
    return m_file->layout().fields().front().get().toString();
}

void ListFormatStore::storeText(const QString& text) const
{
    m_file->layout().fields().front().set(text);
}

bool ListFormatStore::findRecord() const
{
    if (!m_file || m_file->layout().fields().empty() || !m_file->SetFileStart()) {
        return false;
    }
    while (m_file->NextRecord()) {
        // Scans from the first record and stops at the first one whose text starts with the key,
        // leaving it as the current record.
        if (storedText().startsWith(key())) {
            return true;
        }
    }
    return false;
}

void ListFormatStore::SetUp(const QString& /*iniFile*/)
{
    // A missing store is made at the first Shutdown that keeps a format; nothing to restore yet.
    if (!m_file || !m_file->open(false)) {
        return;
    }
    if (findRecord()) {
        // Strips the key, then splits the rest on commas: "App|Main|12|80,120" gives "80" for
        // column 1 and "120" for column 2.
        const QStringList widths = storedText().mid(key().size()).trimmed().split(u',', Qt::SkipEmptyParts);
        for (int column = 1; column <= int(widths.size()); ++column) {
            const int width = NumberFromText(widths[column - 1]);
            // A width that is not positive is skipped, so that column keeps the width the list
            // already has.
            if (width > 0) {
                SetProperty(m_control, Prop::ColumnWidth, column, QString::number(width));
            }
        }
    }
    m_file->close();
}

void ListFormatStore::Shutdown()
{
    // m_control is zeroed at the end of a completed Shutdown, so a second call returns here.
    if (SAVEFORMAT == 0 || !m_file || m_control == 0 || !m_file->open(true)) {
        return;
    }
    QStringList widths;
    // Columns are read from 1 on, for as long as the list reports the column as present.
    for (int column = 1; GetProperty(m_control, Prop::ColumnPresent, column) == QStringLiteral("1"); ++column) {
        widths << GetProperty(m_control, Prop::ColumnWidth, column);
    }
    const bool found = findRecord();
    const QString text = key() + widths.join(u',');
    // The record is written only when it is missing or its text differs.
    if (!found || storedText() != text) {
        m_file->clearBuffer();
        storeText(text);
        // findRecord left the list's record current, so PutRecord overwrites it; otherwise a new
        // record is added.
        found ? m_file->PutRecord() : m_file->AddRecord();
    }
    m_file->close();
    m_control = 0;
}
