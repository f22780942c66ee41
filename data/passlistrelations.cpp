/*
 * The passlist relation manager owns a PasslistTable and relates it to Password through Password's
 * password key, matching PLIST:PASSWORD against PAS:PASSWORDREG.
 */
#include "data/passlistrelations.h"

#include "data/dictionary.h"
#include "data/passlisttable.h"

PasslistRelations::PasslistRelations() : DictionaryRelations(std::make_unique<PasslistTable>(), RelatePasslist) {}

void PasslistRelations::AddRelations()
{
    AddRelation(RelatePassword, QStringLiteral("PAS:PASSWORDKEY"), 0, 2);
    AddLinkFields(QStringLiteral("PLIST:PASSWORD"), QStringLiteral("PAS:PASSWORDREG"));
    // The base's relations are added after this table's own relation.
    DictionaryRelations::AddRelations();
}
