#pragma once
// The one entry whose record id the starter stored in GLO:PRINTRECORDID, on a page of its own.

void Printsingle2();
// The thread-end hook: the thread's view of the report goes.
void Printsingle2ThreadEnd();
