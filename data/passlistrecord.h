#pragma once
// The passlist table: passwords and registration numbers remembered for the record form's drop-down
// list. PLIST is the calling thread's record buffer.

#include "platform/filedriver/tableschema.h"
#include "platform/framework/recordlayout.h"
#include "platform/runtime/fixedtext.h"

struct PasslistRecord
{
    FixedText<40> PASSWORD;
};

extern thread_local PasslistRecord PLIST;

TableSchema passlistSchema();
RecordLayout passlistLayout();
