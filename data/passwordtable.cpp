/*
 * Password file manager: each new record gets today's day number and is printable before the base
 * priming runs, and the memo is also bound under its own name.
 */
#include "data/passwordtable.h"

#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "platform/runtime/daynumber.h"

PasswordTable::PasswordTable() : DictionaryTable(DictionaryFile::Password, QStringLiteral("Password"), AccessPassword)
{}

void PasswordTable::PrimeFields()
{
    PAS.DATE = TodayDate();
    PAS.NOPRINT = 0;
    // The base priming runs after the two fields are set.
    DictionaryTable::PrimeFields();
}

void PasswordTable::BindFields()
{
    DictionaryTable::BindFields();
    // When the layout has no NOTES field, the memo gets no extra name.
    if (const RecordLayout::Field* notes = FILE->layout().field(QStringLiteral("NOTES"))) {
        bindName(QStringLiteral("Pas:Notes"), *notes);
    }
}
