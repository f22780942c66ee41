#pragma once
// The directory picker: the mounted drives and the folders of the machine, one level at a time.
// It runs modally on the caller's thread with its own event loop.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"

// Lets the user choose a directory, starting at path. As soon as it opens, path becomes the full
// form of the directory it names, with a final "/" (blank when it names none); on OK it becomes the
// chosen directory, with a final "/". y > 0: the picker opens 30 units below y; y < 0: it ends 5
// units above -y; 0: at its designed place.
void SelectDirectory(FixedText<256>& path, LONG y);
