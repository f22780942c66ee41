#pragma once
// Every printable entry in company order (without regard to case), to the print preview.

void printbycompany();
// The thread-end hook: the thread's view of the report goes.
void PrintbycompanyThreadEnd();
