#pragma once
// Roles a screen reader needs beyond the toolkit's own: a window's client area that is a box of its
// own is a dialog, a message box an alert, a string that shows a variable a read-only text.

// Idempotent; GUI thread.
void InstallAccessibleRoles();

// Marks a window's client area as a message box: it is read as an alert.
class QWidget;
void MarkAsAlert(QWidget& client);
