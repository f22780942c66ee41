/*
 * Describes the usernames table as one 40-character text field with one key on it, and ties the
 * calling thread's USE to that field.
 */
#include "data/usernamesrecord.h"

// Each thread has its own buffer, so records read on one thread never show up in another thread's
// USE.
thread_local UsernamesRecord USE;

TableSchema usernamesSchema()
{
    TableSchema table;
    table.name = QStringLiteral("usernames");
    table.fields = {{"USERNAME", FieldKind::Text, 40}};
    // Attribute 7 is 1 + 2 + 4 in the Password schema's coding: duplicates allowed, optional, and
    // case ignored.
    table.keys = {{"USE:USERNAMEKEY", "USE:usernamekey", {{"USERNAME"}}, 7}};
    return table;
}

RecordLayout usernamesLayout()
{
    RecordLayout layout(QStringLiteral("USE"));
    // The layout binds the USE of whichever thread builds it.
    layout.add(QStringLiteral("USERNAME"), USE.USERNAME);
    return layout;
}
