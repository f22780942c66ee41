#pragma once
// The bench's parent process: seeds, runs and tabulates (see programruns.cpp).

#include <string>
#include <vector>

// Runs the program runs times at each size through self (this bench's own path), on X ("xcb") or
// the offscreen platform, and prints each figure and a summary; the process's exit code.
int runParent(const std::string& self, int runs, const std::vector<int>& sizes, const std::string& platform);
