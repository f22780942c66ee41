#pragma once
// The record form over one entry: insert, change or delete as the thread's request says, on the
// thread of the browse that calls it; the outcome is left in the thread's response.

void UpdatePassword();
