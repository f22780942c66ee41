#pragma once
// Files and folders that hold secrets or name what the program loads: readable and writable by
// their owner alone, whatever the user's umask.

#include <QString>

// Makes the file one only its owner can read and write before anything goes into it: created so
// when missing, and an existing one narrowed unless keepMode. False when that could not be done
// (its folder is missing or the file cannot be written); nothing should then be written to it.
bool MakePrivateFile(const QString& path, bool keepMode = false);

// Creates the folder, and the missing folders above it, for their owner alone; a folder of the
// owner's that others could write to is narrowed too. False when the folder cannot be had.
bool MakePrivateFolder(const QString& path);
