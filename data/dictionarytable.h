#pragma once
// What the dictionary's four file managers share: the set-up on the thread's structure of their
// table, their keys registered on first use, and the thread's reference to the manager, published
// by Init and cleared by Shutdown.

#include "data/threadfiles.h"
#include "platform/framework/tableaccess.h"

class DictionaryTable : public TableAccess
{
public:
    DictionaryTable(DictionaryFile file, const QString& nameForMessages, TableAccess*& reference);

    void Init() override;
    int UseFile(int usage = FileUsage::Use) override;
    void Shutdown() override;

private:
    DictionaryFile m_file;
    QString m_nameForMessages;
    TableAccess*& m_reference;
};
