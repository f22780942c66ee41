#pragma once
// Building, opening, closing and disposing windows, and the property operations. They work on the
// calling thread's target window: the window last built, opened or set with SetTarget on the thread
// (and again the one below when that window is disposed).

#include "platform/runtime/window.h"
#include "platform/runtime/windowdefinition.h"

#include <QRect>
#include <QString>

Window BuildFrameWindow(const WindowDefinition& definition);
Window BuildChildWindow(const WindowDefinition& definition);
Window BuildWindow(const WindowDefinition& definition); // the form the definition gives
void OpenWindowObject(Window& window);
// The screen's area that windows of their own can use (pixels), as a view tells it: a centred window
// opens in its middle, with its place known to the program before it shows. Empty: no screen.
void SetScreenArea(const QRect& area);
// Closing the frame closes every other window of the program first, each on its own thread, and
// waits until they have closed.
void CloseWindowObject(Window& window);
void DisposeWindowObject(Window& window);
// The end of the session, with nobody left to answer: every message box, open now or opened from now
// on, on any thread, closes down, which answers it with its cancelling button. Any thread.
void EndSession();
// The end of the session: every open window of the thread above its first one (called windows, message
// boxes) is asked to close down; each goes when its loop comes to it, the innermost first. Any thread.
void CloseDownCalledWindows(int thread);
// 0: no such window (disposed); 1: built; 2: open; 3: closing; 4: closed.
int WindowStatus(const Window& window);

void SetTarget(const Window& window);
Window TargetWindow();

QString GetProperty(int control, int property, int index = 0);
void SetProperty(int control, int property, const QString& value);
void SetProperty(int control, int property, int index, const QString& value);
void SetProperty(int control, int property, long long value);
// The system target: program-wide properties (the default icon, the instance handle).
QString GetSystemProperty(int property);
void SetSystemProperty(int property, const QString& value);

// Adds a control at run time and answers its number; 0 (nothing created) when the number is in use.
// position > 0: it goes before that control in field order; 0 or -1: at the end. A view draws images
// and regions created at run time behind the controls they back.
int CreateControl(int number, int type, int parent = 0, int position = -1);
void RemoveControl(int control);
void SetControlPosition(int control, int x, int y, int width, int height);
// The target window's place and size (in its units) as one change: the view places the window once, at
// that size, so that a place where only the old size would not fit is kept as it is.
void SetWindowPlace(int x, int y, int width, int height);
void GetControlFont(int control, QString& name, int& size, int& color, int& style, int& charset);
void SetControlFont(int control, const QString& name, int size, int color, int style, int charset);

// Focus goes to the control, or to the next one in field order that can take it; a Selected event
// follows. For a list, row > 0 also selects that row.
void SelectControl(int control, int row = 0);
void EnableControls(int first, int last = 0);
void DisableControls(int first, int last = 0);
void HideControls(int first, int last = 0);
void UnhideControls(int first, int last = 0);
int ListChoice(int control); // the selected row, 1-based; 0 none
