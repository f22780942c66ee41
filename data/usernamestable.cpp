/*
 * Ties the usernames file manager to the thread's Usernames structure.
 */
#include "data/usernamestable.h"

#include "data/dictionary.h"

UsernamesTable::UsernamesTable()
    : DictionaryTable(DictionaryFile::Usernames, QStringLiteral("Usernames"), AccessUsernames)
{}
