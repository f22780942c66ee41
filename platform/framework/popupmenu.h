#pragma once
// A small menu of choices in a modal window on the caller's thread, as a list's right-click menu: one
// button per entry, stacked, which a view shows as a popup menu at the pointer; Esc or the close box
// chooses nothing.

#include <QString>
#include <QStringList>
#include <vector>

class PopupMenu
{
public:
    // The entries' texts ("&Insert") and which of them can be chosen (all when empty). Answers the
    // chosen entry, 1-based, or 0 when none was chosen.
    int Ask(const QStringList& entries, const std::vector<bool>& enabled = {});
};
