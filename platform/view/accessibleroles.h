#pragma once
// Roles a screen reader needs beyond the toolkit's own: a window's client area that is a box of its
// own is a dialog, a message box an alert, a string that shows a variable a read-only text, a help page
// a document. What only
// decorates (a button's picture, a link's hot spot, the focus ring) is left out of the tree.

#include <QList>

class QObject;
class QWidget;

// Idempotent; GUI thread.
void InstallAccessibleRoles();

// Marks a window's client area as a message box: it is read as an alert.
void MarkAsAlert(QWidget& client);

// Marks a control that only decorates: a screen reader does not meet it.
void MarkAsDecoration(QWidget& control);
bool IsDecoration(const QObject* object);
// The children a screen reader meets: the widget's own, without decorations and the radios that lie
// in an option's group.
QList<QWidget*> AccessibleChildrenOf(const QWidget* parent);

// Tells which option a radio belongs to: a screen reader finds it in that option's group.
void MarkOptionOf(QWidget& radio, int option);
