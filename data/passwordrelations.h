#pragma once
// The Password table's relation manager.

#include "data/dictionaryrelations.h"

class PasswordRelations : public DictionaryRelations
{
public:
    PasswordRelations();
    void AddRelations() override;
};
