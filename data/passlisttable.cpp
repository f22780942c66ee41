/*
 * Ties the passlist file manager to the thread's Passlist structure.
 */
#include "data/passlisttable.h"

#include "data/dictionary.h"

PasslistTable::PasslistTable() : DictionaryTable(DictionaryFile::Passlist, QStringLiteral("passlist"), AccessPasslist)
{}
