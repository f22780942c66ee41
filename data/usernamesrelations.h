#pragma once
// The Usernames table's relation manager.

#include "data/dictionaryrelations.h"

class UsernamesRelations : public DictionaryRelations
{
public:
    UsernamesRelations();
    void AddRelations() override;
};
