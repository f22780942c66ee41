#pragma once
// The Password table's file manager.

#include "data/dictionarytable.h"

class PasswordTable : public DictionaryTable
{
public:
    PasswordTable();

    // A new entry is dated today and printable.
    void PrimeFields() override;
    // The record's fields and the memo, under "Pas:Notes".
    void BindFields() override;
};
