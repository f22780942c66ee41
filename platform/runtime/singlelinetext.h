#pragma once
// What a single-line field keeps of a text typed or pasted into it: control characters (NUL, ESC, CR,
// LF, Tab and the rest) have no place in one line and are dropped, so that they are never stored.

#include <QString>

QString SingleLineText(const QString& text);
// Entries, combos and spin boxes take one line; text boxes take several.
bool IsSingleLineControlType(int type);
