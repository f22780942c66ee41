#pragma once
// The backup window: copies the data file into the directory kept in GLO.BACKUPNAME, typed or
// picked, and shows the outcome in a line of text.

// Started on a thread of its own; several backup windows share GLO.BACKUPNAME.
void backup();
