#pragma once
// Keeps the column widths a user gave a list from one run to the next, in the store's own file:
// one record per list, "<application>|<procedure>|<list>|<width>,<width>,...". SetUp puts the
// kept widths back; Shutdown keeps the list's widths when SAVEFORMAT is set. The file is opened
// only while reading or writing, so the store can live on a thread longer than any browse.

#include "platform/runtime/numbers.h"

#include <QString>

class QueueBase;
class TableFile;

class ListFormatStore
{
public:
    void Init(const QString& procedure, const QString& application, int listControl, QueueBase& queue, TableFile* file);
    void SetUp(const QString& iniFile);
    void Shutdown();

    BYTE SAVEFORMAT = 0;

private:
    QString key() const;
    // Reads the records until the list's own; true when found (it is then the current record).
    bool findRecord() const;
    QString storedText() const;
    void storeText(const QString& text) const;

    QString m_procedure;
    QString m_application;
    int m_control = 0;
    TableFile* m_file = nullptr;
};
