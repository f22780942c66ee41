#pragma once
// The record browse: every entry of the Password table in company order, narrowed by the typed
// company fragment, with Add, View and Delete through the record form on this thread and Print
// through the single-entry report on a thread of its own.

// Started with StartThread; every start is a further, independent browse.
void BrowsePassword();

// The single-entry report that Print starts (with GLO:PRINTRECORDID set to the entry's record id).
// Until the reports are built it is a procedure that only ends.
extern void (*Printsingle2Procedure)();
