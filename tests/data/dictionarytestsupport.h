#pragma once

// A temporary working directory with the calling thread's file structures and managers set up, as
// the program's thread hooks do, and AppErrors in place.

#include "data/apperrors.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "data/threadfiles.h"
#include "support/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

constexpr DictionaryFile AllFiles[] = {DictionaryFile::Password, DictionaryFile::Config, DictionaryFile::Usernames,
                                       DictionaryFile::Passlist, DictionaryFile::Formats};

// The calling thread's structures and managers, for as long as the object lives.
class ThreadDictionary
{
public:
    ThreadDictionary()
    {
        for (const DictionaryFile file : AllFiles) {
            SetUpThreadFile(file);
        }
        DictionaryInit();
    }
    ~ThreadDictionary()
    {
        DictionaryKill();
        for (const DictionaryFile file : AllFiles) {
            DestroyThreadFile(file);
        }
    }
    ThreadDictionary(const ThreadDictionary&) = delete;
    ThreadDictionary& operator=(const ThreadDictionary&) = delete;
};

class WorkingDirectoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        AppErrors.emplace();
    }
    void TearDown() override { AppErrors.reset(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    TemporaryWorkingDirectory m_dir;
};

// Adds a Password entry through the managers; answers its record id.
inline LONG addEntry(const QString& company, const QString& username = QString(), LONG date = 0,
                     const QString& password = QString())
{
    AccessPassword->PrimeRecord();
    PAS.COMPANY = company;
    PAS.USERNAME = username;
    PAS.PASSWORDREG = password;
    if (date != 0) {
        PAS.DATE = date;
    }
    EXPECT_EQ(AccessPassword->Insert(), 0) << company.toStdString();
    return PAS.RECORDID;
}
