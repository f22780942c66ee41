/*
 * The Config file manager, published as AccessConfig, clears the protection flag when it primes a
 * new record.
 */
#include "data/configtable.h"

#include "data/configrecord.h"
#include "data/dictionary.h"

ConfigTable::ConfigTable() : DictionaryTable(DictionaryFile::Config, QStringLiteral("Config"), AccessConfig) {}

void ConfigTable::PrimeFields()
{
    CON.PASSPROTECT = 0;
    DictionaryTable::PrimeFields();
}
