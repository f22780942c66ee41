// Path operations of the runtime. Paths arrive in the design's notation ("\" separators, ".\name",
// drive letters) or in the native one; both are accepted everywhere.
#pragma once

#include <QString>

// The text up to and including the last "/" or "\"; empty when there is none.
QString PathOf(const QString& path);

// The absolute, cleaned native form of a path, relative ones taken against the working directory.
// An empty path gives the working directory; a trailing separator is kept.
QString FullPathOf(const QString& path);

// There are no short 8.3 forms here: the path itself, or the working directory for an empty path.
QString ShortPathOf(const QString& path);

// "\" becomes "/", so ".\x" becomes "./x"; a drive letter is dropped and its root becomes "/"
// ("C:\a" gives "/a", "C:" gives "/", "c:a" gives "a").
QString NativePath(const QString& path);

// True when the path names an existing directory, a relative path taken against the working
// directory. Nobody's current directory changes.
bool IsExistingDirectory(const QString& path);

// Finds a file the program ships whatever the case of the name asked for: the exact name first,
// then a case-insensitive match, one path component at a time. A non-empty base folder is put in
// front of the path (a leading separator of the path does not make it absolute then); without one,
// relative paths are taken against the working directory. Components that match nothing are kept
// as given, so the answer can also name a file still to be created.
QString ResolveShippedFile(const QString& path, const QString& baseFolder = QString());
