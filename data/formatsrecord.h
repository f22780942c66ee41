#pragma once
// The list-format store's file "Formats.FDB": one 7265-character record per saved list format.
// Only the structure is here; the browse's list-format store decides what the record holds and is
// the only one to open it. FMT is the calling thread's record buffer.

#include "platform/filedriver/tableschema.h"
#include "platform/framework/recordlayout.h"
#include "platform/runtime/fixedtext.h"

struct FormatsRecord
{
    FixedText<7265> DATA;
};

extern thread_local FormatsRecord FMT;

TableSchema formatsSchema();
RecordLayout formatsLayout();
