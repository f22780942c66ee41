#pragma once
// Whether a data file is to be opened read-only: a copy on a read-only disk, in a folder the user
// may not (or chose not to) write to, or a file marked read-only. Such a file is read as it is: its
// journal is not switched, it is never converted, nothing is created beside it.

#include <QString>
#include <sqlcipher/sqlite3.h>

// True when the file or its folder lacks write permission for this user, carries no write
// permission for anyone (also for a user whom permissions do not stop), or lies on a read-only
// file system.
bool IsReadOnlyPlace(const QString& path);

// Opens a SQLite connection to the file, read-only or not, and answers SQLite's result. A file
// read as it is gets nothing made beside it: see the comment in the source.
int OpenDataFileConnection(const QString& path, sqlite3** db, bool readOnly);
