#pragma once
// The passlist table's file manager.

#include "data/dictionarytable.h"

class PasslistTable : public DictionaryTable
{
public:
    PasslistTable();
};
