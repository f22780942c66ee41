#pragma once
// The program with real windows: makes the Qt application, puts the view between it and the runtime,
// plugs the view's help window, notification icon and beep into the desktop host, runs programMain
// through the runtime on its own threads, and keeps the Qt event loop going until the program ends.

#include <functional>

// Answers the program's exit code.
int RunWithView(int argc, char** argv, std::function<void()> programMain);
