#pragma once
// Exit codes of the program.

struct ExitCode
{
    static constexpr int Normal = 0;       // the main procedure returned
    static constexpr int Aborted = 1;      // a stop box answered "&Abort"
    static constexpr int RuntimeFault = 2; // an unhandled fault in a procedure ("Runtime error")
    static constexpr int FatalError = 3;   // an error message whose level ends the program
};
