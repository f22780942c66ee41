#pragma once
// The program's text clipboard. Without a view it lives in the process; the view mirrors it to the
// desktop's clipboard (ViewObserver::clipboardChanged one way, SetClipboardFromDesktop the other).

#include <QString>

// Trailing blanks are dropped; an empty text only empties the clipboard.
void SetClipboardText(const QString& text);
QString GetClipboardContents();
void SetClipboardFromDesktop(const QString& text); // no observer is told
