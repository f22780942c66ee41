#pragma once
// The check of the data file's every page, once a run, on a thread of its own: it runs beside the
// first windows, off the way to the first rows, and a damaged page is reported as a damaged file is
// at its open (the message ends the program), before the person has typed anything.

// Started by the frame as soon as it has read the config record.
void CheckDataFile();
