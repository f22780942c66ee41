/*
 * One instance for the whole run, unlike the thread-local record buffers.
 */
#include "data/programglobals.h"

ProgramGlobals GLO;
