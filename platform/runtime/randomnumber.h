// Random whole numbers for the password generator.
#pragma once

#include "platform/runtime/numbers.h"

// A number from low to high, both included; low when they are equal, and the bounds swapped when
// low is above high. It comes from the operating system's cryptographic source, uniformly: a
// generated password must not be predictable from the time the program started.
LONG RandomNumber(LONG low, LONG high);
