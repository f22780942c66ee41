#pragma once
// The three reports join the program: the frame's Report menu and the Print buttons start them, and
// each thread's end lets their views go. Call it where the program registers its hooks.

void RegisterReports();
