#pragma once
// The program's run-wide globals, shared by every thread. They need no locks of their own: only a
// thread holding the runtime lock runs program code.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

struct ProgramGlobals
{
    FixedText<256> BACKUPNAME;     // the backup directory, kept in "Preserved"
    BYTE PWLEN = 0;                // the generator's password length, kept in "Preserved"
    BYTE PASSPROTECT = 0;          // the data is protected by the master password
    BYTE HIDEPASSWORDS = 0;        // hide the typed password in the check
    FixedText<128> MASTERPASSWORD; // the master password's verifier, never the password; blank when
                                   // protection is off
    BYTE LOCKED = 0;               // 1 until the master password was given
    LONG PRINTRECORDID = 0;        // the record the single-record report prints
    LONG DRAGFULLWINDOWS = 0;      // the desktop's full-window dragging as it was at start
};

extern ProgramGlobals GLO;
