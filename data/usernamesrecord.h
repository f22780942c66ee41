#pragma once
// The usernames table: user names remembered for the record form's drop-down list. USE is the
// calling thread's record buffer.

#include "platform/filedriver/tableschema.h"
#include "platform/framework/recordlayout.h"
#include "platform/runtime/fixedtext.h"

struct UsernamesRecord
{
    FixedText<40> USERNAME;
};

extern thread_local UsernamesRecord USE;

TableSchema usernamesSchema();
RecordLayout usernamesLayout();
