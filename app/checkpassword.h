#pragma once
// The master-password check at start-up, and the one rewrite of the config record.

#include "platform/runtime/numbers.h"

// Takes the config record just read into CON into the globals: protection, hide choice and the
// master password's verifier. The record of an older file that still holds the master password
// itself is rewritten at once with its verifier instead.
void TakeConfigRecord();

// Asks for the master password while protection is on, as often as the user tries. Afterwards
// GLO.LOCKED is 0 when protection is off or the right password was given, 1 when the user gave up.
// Called by the frame on its own thread, with the config record just read into CON.
void checkpassword();

// Rewrites the config record (adds it when the table has none) from GLO.PASSPROTECT,
// GLO.MASTERPASSWORD (the verifier, blank when protection is off) and the hide choice; the field that
// older files kept the password itself in is written blank. Answers ErrorLevel::Fatal,
// having written nothing, when the table cannot be positioned; otherwise ErrorLevel::Benign. A write
// that fails for another reason than a duplicate key or a record changed meanwhile shows the stop
// box, whose "&Abort" ends the program.
int SaveConfigRecord(BYTE hide);
