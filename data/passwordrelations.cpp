#include "data/passwordrelations.h"

#include "data/dictionary.h"
#include "data/passwordtable.h"

PasswordRelations::PasswordRelations() : DictionaryRelations(std::make_unique<PasswordTable>(), RelatePassword) {}

void PasswordRelations::AddRelations()
{
    // Password is the child of both: opening it opens them too.
    AddRelationPlain(RelateUsernames);
    AddRelationPlain(RelatePasslist);
    DictionaryRelations::AddRelations();
}
