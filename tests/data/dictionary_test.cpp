/*
 * Each test gets a fresh per-thread dictionary in its own temporary working directory, built in
 * SetUp and torn down before the base fixture's TearDown. The relation managers (Relate*) open and
 * close tables together with their related tables. The access managers (Access*) read, prime and
 * write the thread's record buffers such as PAS and CON. Together the tests pin down when the data
 * file appears, how keys order rows, how new records are primed and numbered, how the memo is
 * stored, how shared open counts close tables, and that each thread has its own managers.
 */
#include "data/configrecord.h"
#include "data/passlistrecord.h"
#include "data/usernamesrecord.h"
#include "dictionarytestsupport.h"
#include "platform/filedriver/fileerror.h"
#include "platform/filedriver/sqlstatement.h"
#include "platform/filedriver/tableview.h"
#include "platform/runtime/daynumber.h"

#include <QFile>
#include <optional>
#include <thread>

namespace {

// The dictionary is held in an optional so that a test can destroy it and build it again mid-test,
// as KillingClearsTheThreadsReferences does.
class DictionaryTest : public WorkingDirectoryTest
{
protected:
    void SetUp() override
    {
        WorkingDirectoryTest::SetUp();
        // The dictionary is built only after the base SetUp has put AppErrors in place, so both
        // exist from a test's first line.
        m_dictionary.emplace();
    }
    void TearDown() override
    {
        // The dictionary is killed before the base TearDown removes AppErrors, which reverses the
        // order of SetUp.
        m_dictionary.reset();
        WorkingDirectoryTest::TearDown();
    }

    // The companies of the Password table in the order of a key.
    static QStringList companiesBy(const QString& key)
    {
        // The view reads the Password table directly in the order of the given key, without going
        // through the manager's own position.
        TableFile& file = *AccessPassword->FILE;
        TableView view(file.table());
        EXPECT_TRUE(view.setOrder(key));
        QStringList companies;
        EXPECT_TRUE(view.open());
        while (view.next()) {
            // The view only moves to the next row, and readBuffer loads that row into PAS so its
            // company can be read.
            file.readBuffer();
            companies.append(PAS.COMPANY.clipped());
        }
        return companies;
    }

    std::optional<ThreadDictionary> m_dictionary;
};

// Opening a relation registers no keys and creates no file, because the work is put off until the
// first statement runs.
TEST_F(DictionaryTest, ATableIsCreatedByItsFirstStatementAndKeysRegisteredByItsFirstUse)
{
    EXPECT_TRUE(AccessPassword->keys().isEmpty());
    ASSERT_EQ(RelateConfig->Open(), 0);
    EXPECT_TRUE(AccessPassword->keys().isEmpty()) << "config has no relation to Password";
    EXPECT_FALSE(QFile::exists(path("passwrd.tps"))) << "the open is lazy";

    // Calling Next on the empty Config table is its first statement, and that creates passwrd.tps.
    EXPECT_EQ(AccessConfig->Next(), ErrorLevel::Notify) << "an empty table ends quietly";
    EXPECT_TRUE(QFile::exists(path("passwrd.tps")));
    EXPECT_EQ(AccessConfig->INITIALIZED, 1);
    EXPECT_EQ(AccessConfig->CREATE, 1);
    EXPECT_EQ(AccessConfig->LOCKRECOVER, 10);
    EXPECT_EQ(AccessConfig->OPENMODE, 0x42);
    RelateConfig->Close();
    EXPECT_FALSE(AccessConfig->FILE->isOpen());

    // After Password is opened, its keys appear in declaration order, and a trailing star marks
    // the one auto-numbered key.
    ASSERT_EQ(RelatePassword->Open(), 0);
    QStringList keys;
    for (const TableAccess::Key& key : AccessPassword->keys()) {
        keys.append(key.description + (key.autoNumber ? "*" : ""));
    }
    EXPECT_EQ(keys, QStringList({"Pas:Companykey", "Pas:Productkey", "Pas:usernamekey", "Pas:datekey",
                                 "Pas:passwordkey", "Pas:recordidkey*"}));
    RelatePassword->Close();
}

TEST_F(DictionaryTest, EachKeyOrdersTheEntries)
{
    ASSERT_EQ(RelatePassword->Open(), 0);
    addEntry("banana", "bob", 100, "pw");
    addEntry("Apple", "", 300, "");
    addEntry("cherry", "alice", 200, "");
    addEntry("APPLE", "Carl", 50, "");

    struct Case
    {
        const char* key;
        QStringList companies;
    };
    // The date key sorts newest first, so the dates 300, 200, 100 and 50 give Apple, cherry,
    // banana, APPLE. The record-id key follows the order of insertion, and the password key holds
    // only the one entry with a password.
    const Case cases[] = {
        // No case: the two apples sort together, in the order they were added.
        {"PAS:COMPANYKEY", {"Apple", "APPLE", "banana", "cherry"}},
        {"PAS:DATEKEY", {"Apple", "cherry", "banana", "APPLE"}},
        // Optional: a blank user name is not in the key.
        {"PAS:USERNAMEKEY", {"cherry", "banana", "APPLE"}},
        {"PAS:PASSWORDKEY", {"banana"}},
        {"PAS:RECORDIDKEY", {"banana", "Apple", "cherry", "APPLE"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(companiesBy(c.key), c.companies) << c.key;
    }
    RelatePassword->Close();
}

// Today is pinned so that the date written by PrimeRecord can be compared, and it is unpinned once
// Password is closed.
TEST_F(DictionaryTest, NewRecordsArePrimedAndNumbered)
{
    SetTodayForTesting(QDate(2026, 3, 4));
    ASSERT_EQ(RelatePassword->Open(), 0);
    PAS.NOPRINT = 1;
    PAS.COMPANY = "left over";
    // PrimeRecord clears whatever was left in the buffer, sets DATE to today and zeroes NOPRINT.
    AccessPassword->PrimeRecord();
    EXPECT_TRUE(PAS.COMPANY.isBlank());
    EXPECT_EQ(PAS.DATE, DayNumberFromDate(QDate(2026, 3, 4)));
    EXPECT_EQ(PAS.NOPRINT, 0);
    // Record ids are numbered from 1 in a new table, and each Insert answers the next one.
    EXPECT_EQ(addEntry("one"), 1);
    EXPECT_EQ(addEntry("two"), 2);
    RelatePassword->Close();
    SetTodayForTesting(QDate());

    // Config is primed without being opened, and priming still resets PASSPROTECT.
    CON.PASSPROTECT = 1;
    AccessConfig->PrimeRecord();
    EXPECT_EQ(CON.PASSPROTECT, 0);
}

// The memo is stored without its padding, and the program gets it back padded to its full length.
TEST_F(DictionaryTest, TheMemoIsStoredWithoutPaddingAndReadBackAtFullLength)
{
    ASSERT_EQ(RelatePassword->Open(), 0);
    AccessPassword->PrimeRecord();
    PAS.COMPANY = "Acme";
    PAS.NOTES = "first line\n  second line";
    ASSERT_EQ(AccessPassword->Insert(), 0);
    const LONG id = PAS.RECORDID;
    {
        // The stored column is queried with SQL directly, which bypasses the manager, so the test
        // sees the text exactly as it was stored.
        SqlStatement stored(AccessPassword->FILE->table().file().handle(),
                            QStringLiteral("SELECT NOTES FROM Password WHERE RECORDID=%1").arg(id));
        ASSERT_TRUE(stored.step());
        EXPECT_EQ(stored.text(0), "first line\n  second line");
    }

    PAS = PasswordRecord();
    PAS.RECORDID = id;
    ASSERT_EQ(AccessPassword->FetchLookup("PAS:RECORDIDKEY"), ErrorLevel::Benign);
    // When the memo is read back through the manager it is padded out to 5000 characters, and
    // clipped it gives the original text.
    EXPECT_EQ(PAS.NOTES.text().size(), 5000);
    EXPECT_EQ(PAS.NOTES.clipped(), "first line\n  second line");
    RelatePassword->Close();
}

TEST_F(DictionaryTest, FetchLookupIgnoresCaseAndIsQuietWhenNothingMatches)
{
    ASSERT_EQ(RelatePassword->Open(), 0);
    addEntry("Acme Tools", "", 0, "");
    PAS.NOTES = "kept with the record";
    AccessPassword->PrimeRecord();
    PAS.COMPANY = "ACME TOOLS";
    // The company key ignores case, so the lookup finds the row and overwrites PAS.COMPANY with
    // the stored spelling.
    EXPECT_EQ(AccessPassword->FetchLookup("PAS:COMPANYKEY"), ErrorLevel::Benign);
    EXPECT_EQ(PAS.COMPANY, "Acme Tools");
    PAS.COMPANY = "nobody";
    // A miss answers Notify and raises no error message.
    EXPECT_EQ(AccessPassword->FetchLookup("PAS:COMPANYKEY"), ErrorLevel::Notify);
    RelatePassword->Close();
}

TEST_F(DictionaryTest, PasswordBindsItsFieldsAndItsMemoForExpressions)
{
    AccessPassword->BindFields();
    PAS.NOPRINT = 1;
    PAS.NOTES = "a note";
    // Bound names are looked up without regard to case, and an unknown name answers null.
    const RecordLayout::Field* noprint = AccessPassword->boundField("pas:noprint");
    const RecordLayout::Field* notes = AccessPassword->boundField("Pas:Notes");
    ASSERT_NE(noprint, nullptr);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(noprint->get().toInt(), 1);
    // The memo's value is trimmed because it comes back padded.
    EXPECT_EQ(notes->get().toString().trimmed(), "a note");
    EXPECT_EQ(AccessPassword->boundField("PAS:UNKNOWN"), nullptr);
}

TEST_F(DictionaryTest, OpeningPasswordOpensUsernamesAndPasslistAndTheLastCloseClosesThem)
{
    ASSERT_EQ(RelatePassword->Open(), 0);
    ASSERT_EQ(RelatePassword->Open(), 0);
    // Opening Usernames also opens its child Password, which opens Passlist and Usernames in turn.
    // Each of the three therefore counts one open per Relate call, which makes 3, while Config
    // stays unopened.
    ASSERT_EQ(RelateUsernames->Open(), 0); // a parent of Password opens it too
    EXPECT_EQ(AccessPassword->openCount(), 3);
    EXPECT_EQ(AccessUsernames->openCount(), 3);
    EXPECT_EQ(AccessPasslist->openCount(), 3);
    EXPECT_EQ(AccessConfig->openCount(), 0);

    // Only a real use opens a table: UseFile opens Password, and a direct statement opens
    // Passlist, while Usernames stays deferred.
    ASSERT_EQ(AccessPassword->UseFile(FileUsage::OpenNow), 0);
    ASSERT_TRUE(AccessPasslist->FILE->SetFileStart()) << "a direct statement opens a deferred table";
    EXPECT_TRUE(AccessPassword->FILE->isOpen());
    EXPECT_TRUE(AccessPasslist->FILE->isOpen());
    EXPECT_FALSE(AccessUsernames->FILE->isOpen()) << "never used, so still deferred";

    RelateUsernames->Close();
    RelatePassword->Close();
    EXPECT_TRUE(AccessPassword->FILE->isOpen());
    // The file closes only when its open count returns to zero, so it stays open after two of the
    // three closes.
    RelatePassword->Close();
    EXPECT_FALSE(AccessPassword->FILE->isOpen());
    EXPECT_FALSE(AccessPasslist->FILE->isOpen());
    EXPECT_EQ(AccessPassword->openCount(), 0);
    // Closing when the count is already zero leaves the count at zero rather than going negative.
    RelatePassword->Close(); // one close too many does nothing
    EXPECT_EQ(AccessPassword->openCount(), 0);
}

// SetFileStart on a table that no relation opened fails with NotOpenError and does not create the
// data file.
TEST_F(DictionaryTest, AStatementOnATableNobodyOpenedFails)
{
    EXPECT_FALSE(AccessConfig->FILE->SetFileStart());
    EXPECT_EQ(ErrorCode(), NotOpenError);
    EXPECT_FALSE(QFile::exists(path("passwrd.tps")));
}

TEST_F(DictionaryTest, DeletingAnEntryLeavesTheRememberedNamesAndPasswords)
{
    ASSERT_EQ(RelatePassword->Open(), 0);
    addEntry("Acme", "ann", 0, "secret");
    USE.USERNAME = "ann";
    ASSERT_EQ(AccessUsernames->Insert(), 0);
    PLIST.PASSWORD = "secret";
    ASSERT_EQ(AccessPasslist->Insert(), 0);

    // Deleting the Password entry leaves the related Usernames and Passlist rows in place, and no
    // transaction stays open afterwards.
    ASSERT_EQ(RelatePassword->Delete(), 0);
    EXPECT_FALSE(AccessPassword->FILE->inTransaction());
    ASSERT_TRUE(AccessPassword->FILE->SetFileStart());
    EXPECT_EQ(AccessPassword->Next(), ErrorLevel::Notify);
    ASSERT_TRUE(AccessUsernames->FILE->SetFileStart());
    EXPECT_EQ(AccessUsernames->Next(), 0);
    EXPECT_EQ(USE.USERNAME, "ann");
    ASSERT_TRUE(AccessPasslist->FILE->SetFileStart());
    EXPECT_EQ(AccessPasslist->Next(), 0);
    RelatePassword->Close();
}

TEST_F(DictionaryTest, ManagersAreTheThreadsOwn)
{
    ASSERT_EQ(RelatePassword->Open(), 0);
    addEntry("shared");
    TableAccess* mine = AccessPassword;
    TableAccess* theirs = nullptr;
    QString theirCompany;
    // The other thread builds its own dictionary, so it gets its own AccessPassword, yet it reads
    // the row committed to the same file.
    std::thread other([&] {
        ThreadDictionary dictionary;
        theirs = AccessPassword;
        if (RelatePassword->Open() == 0 && AccessPassword->Next() == 0) {
            theirCompany = PAS.COMPANY.clipped();
        }
        RelatePassword->Close();
    });
    // The thread is joined before the captured values are checked, which makes the plain QString
    // and pointer safe to read.
    other.join();
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(theirCompany, "shared");
    EXPECT_EQ(AccessPassword, mine);
    RelatePassword->Close();
}

TEST_F(DictionaryTest, KillingClearsTheThreadsReferences)
{
    ASSERT_EQ(RelatePassword->Open(), 0);
    // Destroying the dictionary while Password is open closes the table and sets the thread's
    // manager pointers to null. Emplacing it again restores them.
    m_dictionary.reset(); // shut down while open: the table closes with its manager
    EXPECT_EQ(AccessPassword, nullptr);
    EXPECT_EQ(RelatePassword, nullptr);
    EXPECT_EQ(AccessPasslist, nullptr);
    m_dictionary.emplace();
    EXPECT_NE(AccessPassword, nullptr);
}

} // namespace
