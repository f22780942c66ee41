#pragma once
// The program's own start and end: ProgramMain, the module initialisation and termination, and the
// hooks every thread runs when it starts and ends.

#include "platform/framework/errorstatus.h"
#include "platform/runtime/numbers.h"

// Per-thread request and response between procedures, 0 at thread start.
extern thread_local BYTE ThreadRequest;
extern thread_local BYTE ThreadResponse;
extern thread_local LONG ThreadVcrRequest;
// The thread's own error context.
extern thread_local ErrorStatus ThreadErrorStatus;

// The frame procedure ProgramMain runs and whose return ends the program (Main; tests put a
// procedure of their own here).
extern void (*MainProcedure)();
// Starts the styling engine: the style file named by the profile's "password" "Theme" (default:
// the program's directory followed by ".\styles\myblue\myblue.Ini"), the colour depth, "Enabled",
// the style set "Basic" with the depth, and the manifest check. main() sets it to the styling engine;
// left unset (as in most tests) it does nothing and every window keeps its plain look.
extern void (*StartStylingEngine)();

void ProgramMain();

void ProgramModuleInit();
void ProgramThreadDataInit();
void ProgramThreadStart();
void ProgramThreadEnd();
void ProgramModuleTerm();

// Registers the module and thread hooks with the runtime, in the order they run.
void RegisterProgramHooks();
