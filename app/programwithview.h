#pragma once
// What main() joins before the program runs with real windows: the command line, the hooks of the
// program and of the styling engine, and the reports joined to the view's page pictures and printer.
// The real-window tests join the same, so that they run the program exactly as a person starts it.

void JoinProgramToView(int argc, char** argv);
