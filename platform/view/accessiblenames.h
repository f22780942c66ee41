#pragma once
// The names a screen reader reads for a window's controls. A control with a text of its own is named
// by it; an entry, list or box is named by its prompt: the prompt that gives it its mnemonic, else the
// prompt or string beside it on its left in the same container, else the one just above it, else the
// tab it fills. A string that shows a variable is named by the caption on its left. A button that
// shows only a picture is named by its tip and, when it stands after a field, the label of that row.
// A sheet is named by its tabs. A name the window's definition gives for a screen reader (a string whose
// caption names two of them, or none) goes before all of these.

#include <QString>

class WindowModel;

QString AccessibleNameOf(const WindowModel& model, int control);
