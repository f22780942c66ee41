#pragma once
// A core dump of this process would hold the master password and every entry in the clear.

// Turns core dumps off for the rest of the process's life: a zero core-size limit (soft and hard, so
// it cannot be raised again) and the process marked not dumpable, which also keeps other processes of
// the same user from attaching to it. Answers false when the system refused either.
bool KeepSecretsOutOfCoreDumps();
