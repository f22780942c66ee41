#pragma once
// The usernames table's file manager.

#include "data/dictionarytable.h"

class UsernamesTable : public DictionaryTable
{
public:
    UsernamesTable();
};
