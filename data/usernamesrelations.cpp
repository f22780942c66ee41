/*
 * The usernames relation manager owns a UsernamesTable and relates it to Password through
 * Password's user name key, matching USE:USERNAME against PAS:USERNAME.
 */
#include "data/usernamesrelations.h"

#include "data/dictionary.h"
#include "data/usernamestable.h"

UsernamesRelations::UsernamesRelations() : DictionaryRelations(std::make_unique<UsernamesTable>(), RelateUsernames) {}

void UsernamesRelations::AddRelations()
{
    AddRelation(RelatePassword, QStringLiteral("PAS:USERNAMEKEY"), 0, 0);
    AddLinkFields(QStringLiteral("USE:USERNAME"), QStringLiteral("PAS:USERNAME"));
    // The base's relations are added after this table's own relation.
    DictionaryRelations::AddRelations();
}
