#pragma once
// The Config table's relation manager.

#include "data/dictionaryrelations.h"

class ConfigRelations : public DictionaryRelations
{
public:
    ConfigRelations();
};
