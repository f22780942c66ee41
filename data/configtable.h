#pragma once
// The config table's file manager.

#include "data/dictionarytable.h"

class ConfigTable : public DictionaryTable
{
public:
    ConfigTable();

    // A new settings record starts unprotected.
    void PrimeFields() override;
};
