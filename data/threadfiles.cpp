/*
 * Keeps, for each thread, one owned TableFile per dictionary file, in a slot indexed by the
 * DictionaryFile value. SetUpThreadFile builds a fresh structure from the file's schema and layout
 * and replaces whatever the slot held. DestroyThreadFile frees the slot's structure, and
 * ThreadFile hands out a pointer it keeps owning, null before set-up and after destruction. Each
 * layout is built on the calling thread, so it binds that thread's record buffers.
 */
#include "data/threadfiles.h"

#include "data/configrecord.h"
#include "data/formatsrecord.h"
#include "data/passlistrecord.h"
#include "data/passwordrecord.h"
#include "data/usernamesrecord.h"

#include <array>
#include <memory>

namespace {

// Must equal the number of DictionaryFile values, because each value is used directly as a slot
// index (Formats is 4, the last).
constexpr std::size_t FileCount = 5;

std::array<std::unique_ptr<TableFile>, FileCount>& threadFiles()
{
    // The function-local thread_local array is created on a thread's first call and frees its
    // structures when that thread ends.
    thread_local std::array<std::unique_ptr<TableFile>, FileCount> files;
    return files;
}

std::unique_ptr<TableFile> newStructure(DictionaryFile file)
{
    switch (file) {
    case DictionaryFile::Password:
        // Password opens the data file by its file name; Config, Usernames and Passlist name
        // further tables of that same file.
        return std::make_unique<TableFile>(PasswordFileName, OwnerPassword, passwordSchema(), passwordLayout());
    case DictionaryFile::Config:
        return std::make_unique<TableFile>(QStringLiteral("passwrd\\!config"), OwnerPassword, configSchema(),
                                           configLayout());
    case DictionaryFile::Usernames:
        return std::make_unique<TableFile>(QStringLiteral("passwrd\\!usernames"), OwnerPassword, usernamesSchema(),
                                           usernamesLayout());
    case DictionaryFile::Passlist:
        return std::make_unique<TableFile>(QStringLiteral("passwrd\\!passlist"), OwnerPassword, passlistSchema(),
                                           passlistLayout());
    case DictionaryFile::Formats:
        // Formats leaves the switch and is built by the return below.
        break;
    }
    // The list-format store's own file; its owner password is the program's, as for the data file.
    return std::make_unique<TableFile>(FormatsFileName, OwnerPassword, formatsSchema(), formatsLayout());
}

} // namespace

void SetUpThreadFile(DictionaryFile file)
{
    // Assigning into the slot frees any structure set up earlier on this thread.
    threadFiles()[std::size_t(file)] = newStructure(file);
}

void DestroyThreadFile(DictionaryFile file, int /*flag*/)
{
    // Resetting a slot that was never set up does nothing.
    threadFiles()[std::size_t(file)].reset();
}

TableFile* ThreadFile(DictionaryFile file)
{
    // The pointer stays valid only until the slot is set up again or destroyed on this thread.
    return threadFiles()[std::size_t(file)].get();
}
