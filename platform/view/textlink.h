#pragma once
// A string the program made a link: a region lies over it that opens it when clicked (the About
// window's mail address and web site). To the keyboard and a screen reader it is the link itself: Tab
// stops at it, Enter or Space opens it as a click on the region does, and it is read as a link.

class QAccessibleInterface;
class QLabel;
class QObject;

namespace TextLink {

// Makes the label the link that the region of the window opens; region 0: no link.
void mark(QLabel& label, int window, int region);
bool isLink(const QObject* object);
// A link's accessible; nullptr for an object that is none.
QAccessibleInterface* accessibleFor(QObject* object);

} // namespace TextLink
