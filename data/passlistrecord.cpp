/*
 * Describes the passlist table to the file driver as one 40-character text field with one key on
 * it, and ties the calling thread's PLIST to that field.
 */
#include "data/passlistrecord.h"

// Each thread gets its own buffer, so one thread's reads never change what another thread sees in
// PLIST.
thread_local PasslistRecord PLIST;

TableSchema passlistSchema()
{
    TableSchema table;
    table.name = QStringLiteral("passlist");
    table.fields = {{"PASSWORD", FieldKind::Text, 40}};
    // Attribute 7 is 1 + 2 + 4 in the Password schema's coding: duplicates allowed, optional, and
    // case ignored.
    table.keys = {{"PLIST:PASSWORDKEY", "plist:passwordkey", {{"PASSWORD"}}, 7}};
    return table;
}

RecordLayout passlistLayout()
{
    RecordLayout layout(QStringLiteral("PLIST"));
    // PLIST is thread-local, so the layout binds the buffer of the thread that builds it and must
    // be built on the thread that uses it.
    layout.add(QStringLiteral("PASSWORD"), PLIST.PASSWORD);
    return layout;
}
