/*
 * Sets up a dictionary file manager on the thread's file and registers its keys on first use. Init
 * publishes the manager, and Shutdown clears it.
 */
#include "data/dictionarytable.h"

#include "data/apperrors.h"

namespace {

constexpr LONG LockRecoverSeconds = 10;

} // namespace

DictionaryTable::DictionaryTable(DictionaryFile file, const QString& nameForMessages, TableAccess*& reference)
    : m_file(file), m_nameForMessages(nameForMessages), m_reference(reference)
{}

void DictionaryTable::Init()
{
    // The flag is reset here so that the key registration in UseFile runs again after each Init.
    INITIALIZED = 0;
    FILENAMEVALUE = m_nameForMessages;
    SetErrors(appErrors());
    FILE = ThreadFile(m_file);
    TableAccess::Init();
    // The reference is published only after TableAccess::Init has run.
    m_reference = this;
}

int DictionaryTable::UseFile(int usage)
{
    // Any other usage first runs the Initialise path, which performs the one-time set-up and the
    // base Initialise, and only then runs the requested usage.
    if (usage != FileUsage::Initialise) {
        UseFile(FileUsage::Initialise);
    } else if (INITIALIZED == 0) {
        // Once per manager, on its first use: a thread that never uses the table never touches it.
        INUSEFILE = 1;
        InitForFile(FILE, appErrors());
        CREATE = 1;
        LOCKRECOVER = LockRecoverSeconds;
        for (const KeySchema& key : FILE->schema().keys) {
            AddKey(key.name, key.description, key.autoNumber ? 1 : 0);
        }
    }
    return TableAccess::UseFile(usage);
}

void DictionaryTable::Shutdown()
{
    TableAccess::Shutdown();
    m_reference = nullptr;
}
