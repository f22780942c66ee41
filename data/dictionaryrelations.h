#pragma once
// What the dictionary's four relation managers share: each owns its table's file manager, is set up
// with transaction framing on, and on Shutdown shuts its file manager down, clears the thread's
// reference to itself and frees the file manager.

#include "data/dictionarytable.h"
#include "platform/framework/tablerelations.h"

#include <memory>

class DictionaryRelations : public TableRelations
{
public:
    DictionaryRelations(std::unique_ptr<DictionaryTable> table, TableRelations*& reference);

    // The file manager's Init, then TableRelations::Init with it and transaction framing on.
    void setUp();
    void Shutdown() override;
    DictionaryTable* table() const { return m_table.get(); }

private:
    std::unique_ptr<DictionaryTable> m_table;
    TableRelations*& m_reference;
};
