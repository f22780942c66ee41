#pragma once
// Sheets and their tabs as the keyboard moves between them: Ctrl+Tab and Ctrl+PgDn choose the next
// tab, Ctrl+Shift+Tab and Ctrl+PgUp the one before, round the sheet.

class WindowModel;

namespace SheetTabs {

// The sheet the control lies on, else the window's first sheet; 0 when the window has none.
int sheetFor(const WindowModel& model, int control);
// The tab the sheet shows: its chosen tab, else its first.
int chosenTab(const WindowModel& model, int sheet);
// The tab `step` places (+1 or -1) from the chosen one, skipping hidden and disabled tabs; the chosen
// tab itself when no other can be chosen, 0 when the sheet has no tab.
int neighbourTab(const WindowModel& model, int sheet, int step);
// The first control on the tab, in field order, that can take the focus; 0 when none.
int firstInputOn(const WindowModel& model, int tab);
// Ctrl+Tab, Ctrl+PgDn: +1; Ctrl+Shift+Tab, Ctrl+PgUp: -1; any other key: 0.
int stepOfKey(int key);

} // namespace SheetTabs
