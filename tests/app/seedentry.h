#pragma once
// Entries a test stores in the data file before the program's windows open.

#include "data/dictionary.h"
#include "data/passwordrecord.h"

#include <QString>
#include <vector>

struct SeedEntry
{
    SeedEntry(QString company_, QString product_ = {}, QString user_ = {}, QString password_ = {})
        : company(std::move(company_)), product(std::move(product_)), user(std::move(user_)),
          password(std::move(password_))
    {}
    QString company;
    QString product;
    QString user;
    QString password;
    QString notes;
    BYTE noPrint = 0; // "Do Not Print"
};

// Stores the entries on the calling thread; they get record ids 1, 2, ... in this order.
inline void storeSeedEntries(const std::vector<SeedEntry>& entries)
{
    RelatePassword->Open();
    for (const SeedEntry& seed : entries) {
        AccessPassword->PrimeRecord();
        PAS.COMPANY = seed.company;
        PAS.PRODUCT = seed.product;
        PAS.USERNAME = seed.user;
        PAS.PASSWORDREG = seed.password;
        PAS.NOTES = seed.notes;
        PAS.NOPRINT = seed.noPrint;
        AccessPassword->Insert();
    }
    RelatePassword->Close();
}
