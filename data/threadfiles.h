#pragma once
// The calling thread's own structures of the dictionary's files: set up before a thread's
// procedure runs and torn down after it, each with its record buffer cleared at set-up.

#include "platform/framework/tablefile.h"

enum class DictionaryFile
{
    Password,
    Config,
    Usernames,
    Passlist,
    Formats,
};

inline const QString OwnerPassword = QStringLiteral("zefo");
// The data file's first table; the others live in the same file.
inline const QString PasswordFileName = QStringLiteral("passwrd\\!Password.tps");
// The list-format store's own data file, in the working directory.
inline const QString FormatsFileName = QStringLiteral("Formats.FDB");

void SetUpThreadFile(DictionaryFile file);
// Closes the structure's table when still open and frees the structure (flag 1: through its driver).
void DestroyThreadFile(DictionaryFile file, int flag = 1);
// The thread's structure; null when it is not set up.
TableFile* ThreadFile(DictionaryFile file);
