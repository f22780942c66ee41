#pragma once
// Events and the event loop of the calling thread's innermost open window.

#include <QString>
#include <functional>

// Waits for the next event of the thread's innermost open window and makes it current. Answers false
// when the window has closed (the loop ends): after a CloseWindow or CloseDown event that the code
// did not cancel with CancelClose, or once the code closed the window. While it waits the runtime lock
// is free; before it waits, bound variables whose value changed are shown again.
bool AcceptEvents();
void CancelClose(); // keeps the window open after the CloseWindow/CloseDown being handled

int CurrentEvent();
int EventControl();    // the control of the current event; 0 for a window event
int AcceptedControl(); // the control of the current Accepted event, else 0
int SelectedControl(); // the control of the current Selected event, else 0
int FocusedControl();
int CurrentKeyCode();
// The characters the current key typed (the keyboard's layout or an input method decides them); empty
// when it typed none or came without them, as a key queued by code does.
QString CurrentKeyText();
int EventMouseX(); // in the window's units
int EventMouseY();

// Posts an event to the calling thread's innermost window (control 0: a window event).
void QueueEvent(int event, int control = 0);
void QueueKeystroke(int key);
void NotifyThread(int code, int thread, long long parameter = 0);
// Inside a Notify event: the code, the sending thread and the parameter; false outside one.
bool ReadNotification(int& code, int& thread, long long& parameter);

// Window-wide alert keys of the target window.
void AddAlertKeys(int key);
void AddAlertKeys(int first, int last);
void RemoveAlertKeys();
// The program-wide alias table: pressing key produces alias; alias 0 removes the entry.
void AliasKey(int key, int alias);
int KeyAliasOf(int key); // the key itself when it has no alias

// Handlers called (on the owning thread) when the event occurs in the window, before the loop sees it;
// an answer other than 0 consumes the event.
void RegisterEventHandler(int event, std::function<int()> handler, const void* object);
void UnregisterEventHandler(int event, const void* object);

// Starts the accept-all pass over the target window: each editable control in field order is accepted
// (its screen text goes into its variable, and an Accepted event follows while AcceptAll reads 1) until
// one refuses (Rejected, the focus stays there) or all are done (Completed).
void AcceptAllControls();
