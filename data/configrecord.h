#pragma once
// The config table: the single settings record. CON is the calling thread's record buffer.

#include "platform/filedriver/tableschema.h"
#include "platform/framework/recordlayout.h"
#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

struct ConfigRecord
{
    BYTE PASSPROTECT = 0;    // 1: the data is protected by the master password
    FixedText<80> OTHER1;    // "yes": hide the typed password in the password check
    FixedText<80> OTHER2;    // spare, always written blank
    FixedText<20> PASSWORD;  // always written blank: older files kept the master password itself here
    FixedText<128> VERIFIER; // the master password's verifier (see MasterPasswordVerifier), blank when
                             // protection is off
};

extern thread_local ConfigRecord CON;

TableSchema configSchema();
RecordLayout configLayout();
