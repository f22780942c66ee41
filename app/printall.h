#pragma once
// Every printable entry in product order, to the print preview.

void Printall();
// The thread-end hook: the thread's view of the report goes.
void PrintallThreadEnd();
