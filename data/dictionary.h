#pragma once
// The data dictionary's per-thread managers. Window procedures reach each table through the
// thread's two references: the relation manager to open and close it, the file manager to read and
// write it (null before DictionaryInit and after DictionaryKill on the thread).

#include "platform/framework/tableaccess.h"
#include "platform/framework/tablerelations.h"

extern thread_local TableAccess* AccessPassword;
extern thread_local TableAccess* AccessConfig;
extern thread_local TableAccess* AccessUsernames;
extern thread_local TableAccess* AccessPasslist;

extern thread_local TableRelations* RelatePassword;
extern thread_local TableRelations* RelateConfig;
extern thread_local TableRelations* RelateUsernames;
extern thread_local TableRelations* RelatePasslist;

// Creates and sets up the calling thread's managers; nothing is opened and no key registered.
void DictionaryInit();
// Shuts down and frees the calling thread's managers.
void DictionaryKill();

void DictionaryCreateManagers();
void DictionarySetupManagers();
void DictionaryKillManagers();
void PasswordSetup();
void ConfigSetup();
void UsernamesSetup();
void PasslistSetup();
