/*
 * The constructor stores the thread's reference and points it at the new manager.
 */
#include "data/dictionaryrelations.h"

DictionaryRelations::DictionaryRelations(std::unique_ptr<DictionaryTable> table, TableRelations*& reference)
    : m_table(std::move(table)), m_reference(reference)
{
    m_reference = this;
}

void DictionaryRelations::setUp()
{
    m_table->Init();
    TableRelations::Init(m_table.get(), 1);
}

void DictionaryRelations::Shutdown()
{
    // The file manager is freed at the end, so a second Shutdown skips it.
    if (m_table) {
        m_table->Shutdown();
    }
    TableRelations::Shutdown();
    m_reference = nullptr;
    Me = nullptr;
    m_table.reset();
}
