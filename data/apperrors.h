#pragma once
// The program's error reporter, shared by every thread: constructed and destroyed with the program
// module, initialised by ProgramMain.

#include "platform/framework/errorreporter.h"

#include <optional>

extern std::optional<ErrorReporter> AppErrors;

// AppErrors, or null while it does not exist.
ErrorReporter* appErrors();
