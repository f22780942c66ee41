#pragma once
// The Password table: one entry of the keeper. PAS is the calling thread's record buffer.

#include "platform/filedriver/tableschema.h"
#include "platform/framework/recordlayout.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

struct PasswordRecord
{
    FixedText<40> COMPANY;
    FixedText<40> PRODUCT;
    LONG DATE = 0; // a day number
    LONG RECORDID = 0;
    FixedText<20> VERSION;
    FixedText<40> USERNAME;
    FixedText<40> PASSWORDREG;
    BYTE NOPRINT = 0; // 1: left out of the two listing reports
    FixedText<80> CONTACT;
    FixedText<5000> NOTES; // the memo, stored with the record
};

extern thread_local PasswordRecord PAS;

TableSchema passwordSchema();
// The calling thread's PAS tied to the table's fields.
RecordLayout passwordLayout();
