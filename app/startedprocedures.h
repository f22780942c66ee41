#pragma once
// The windows the frame starts on threads of their own, each through a pointer that the window's own
// code fills in (here, in startedprocedures.cpp) once the window exists. While a pointer is null the
// menu item or button that starts it starts nothing.

// Stack sizes the frame asks for; the runtime takes any of them as its default.
constexpr int DefaultStack = 0;
constexpr int WindowStack = 25000;
constexpr int BrowseStack = 50000;

extern void (*BrowsePasswordProcedure)();
extern void (*PrintallProcedure)();
extern void (*printbycompanyProcedure)();
extern void (*mychoosestyleProcedure)();
extern void (*changefontProcedure)();
extern void (*AboutProcedure)();
extern void (*backupProcedure)();
extern void (*makepwProcedure)();

// Starts the procedure on a new thread and answers the thread's number; 0, starting nothing, while the
// procedure is null.
int StartProcedure(void (*procedure)(), int stackSize);
