#include "data/dictionary.h"

#include "data/configrelations.h"
#include "data/passlistrelations.h"
#include "data/passwordrelations.h"
#include "data/threadfiles.h"
#include "data/usernamesrelations.h"

#include <memory>
#include <mutex>

thread_local TableAccess* AccessPassword = nullptr;
thread_local TableAccess* AccessConfig = nullptr;
thread_local TableAccess* AccessUsernames = nullptr;
thread_local TableAccess* AccessPasslist = nullptr;

thread_local TableRelations* RelatePassword = nullptr;
thread_local TableRelations* RelateConfig = nullptr;
thread_local TableRelations* RelateUsernames = nullptr;
thread_local TableRelations* RelatePasslist = nullptr;

namespace {

// The thread's relation managers, which own the file managers.
struct ThreadManagers
{
    std::unique_ptr<PasswordRelations> password;
    std::unique_ptr<ConfigRelations> config;
    std::unique_ptr<UsernamesRelations> usernames;
    std::unique_ptr<PasslistRelations> passlist;
};

ThreadManagers& managers()
{
    thread_local ThreadManagers own;
    return own;
}

template <class Relations>
void kill(std::unique_ptr<Relations>& relations)
{
    if (relations) {
        relations->Shutdown();
        relations.reset();
    }
}

} // namespace

void DictionaryInit()
{
    // Deriving a data file's key takes a good part of the start: the keys of the data file and of the
    // list-format store (a salt of its own) are derived while the styling and the frame start.
    static std::once_flag keys;
    std::call_once(keys, [] {
        for (const QString& file : {PasswordFileName, FormatsFileName}) {
            TableFile::deriveKeyAhead(file, OwnerPassword);
        }
    });
    DictionaryCreateManagers();
    DictionarySetupManagers();
}

void DictionaryKill()
{
    DictionaryKillManagers();
}

void DictionaryCreateManagers()
{
    // Each relation manager allocates its file manager and publishes itself; its relations are
    // added when first needed.
    ThreadManagers& own = managers();
    own.password = std::make_unique<PasswordRelations>();
    own.config = std::make_unique<ConfigRelations>();
    own.usernames = std::make_unique<UsernamesRelations>();
    own.passlist = std::make_unique<PasslistRelations>();
}

void DictionarySetupManagers()
{
    PasswordSetup();
    ConfigSetup();
    UsernamesSetup();
    PasslistSetup();
}

void PasswordSetup()
{
    managers().password->setUp();
}

void ConfigSetup()
{
    managers().config->setUp();
}

void UsernamesSetup()
{
    managers().usernames->setUp();
}

void PasslistSetup()
{
    managers().passlist->setUp();
}

void DictionaryKillManagers()
{
    ThreadManagers& own = managers();
    kill(own.password);
    kill(own.config);
    kill(own.usernames);
    kill(own.passlist);
}
