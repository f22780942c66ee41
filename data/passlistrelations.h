#pragma once
// The Passlist table's relation manager.

#include "data/dictionaryrelations.h"

class PasslistRelations : public DictionaryRelations
{
public:
    PasslistRelations();
    void AddRelations() override;
};
