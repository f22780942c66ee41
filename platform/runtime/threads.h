#pragma once
// Logical threads on OS threads, the runtime lock, and the run of the whole program.
//
// Application code runs only while its thread holds the runtime lock; every wait (events, a modal
// answer, a timer, a sleep) frees it. A thread made by StartThread therefore starts when its starter
// next waits, and globals that all threads share need no locks of their own.

#include <functional>

// Starts a procedure on a new thread and answers its number. Stack sizes are taken as the platform's
// default: the sizes the design asks for are all below it.
int StartThread(std::function<void()> procedure, int stackSize = 0);
int CurrentThreadNumber(); // 1 for the first thread; 0 off the runtime's threads

// Runs the module initialisations, thread 1's start hooks, programMain on a new thread 1, its end
// hooks once every other thread ended, and the module terminations; answers the exit code
// (ExitCode::Normal, or the code of an abnormal end when aborts unwind). It blocks its caller: the
// real program calls it on a thread of its own and keeps the process's main thread for Qt's GUI loop.
// When programMain returns, the windows still open on other threads are closed down first.
// started, when given, is called on the caller's thread once the run is set up and before thread 1 runs.
int RunProgram(std::function<void()> programMain, std::function<void()> started = {});
// Waits, with the runtime lock free, until the thread has ended.
void WaitForThread(int number);

// Frees the runtime lock once so that other threads run.
void YieldToOthers();
// Runs work that blocks on something outside the runtime (the GUI thread printing, say) with the
// runtime lock free, so that the program's other threads go on meanwhile.
void RunOutsideRuntime(const std::function<void()>& work);
// Sleeps in the runtime's clock, with the runtime lock free.
void SleepHundredths(int hundredths);

// Ends the program at once, without the end-of-run hooks. The real program leaves the process
// (_Exit); with SetAbortUnwinds(true) every runtime thread unwinds instead (ProgramAborted is thrown
// from its wait points) and RunProgram answers the code, so that a test survives it.
[[noreturn]] void AbortProgram(int exitCode);
void SetAbortUnwinds(bool unwinds);
// Runs just before an abort leaves the process (never when aborts unwind), on the aborting thread:
// for what must not be left behind when nothing else is closed.
void SetBeforeAbortExit(void (*last)());
bool ProgramIsAborting();
// AbortProgram for a caller outside the runtime's threads (a test ending a program it gave up on):
// every runtime thread unwinds at its next wait point. Needs SetAbortUnwinds(true).
void RequestAbort(int exitCode);
