#pragma once
// The application frame "KVW - Passwords": the menus and toolbar that open every other window. When
// it first opens it reads the config record and runs the master-password check; only a passed check
// enables the View and Report menus and "&Setup Passwords" and opens the browse. Closing it wipes the
// clipboard; the end of the desktop session closes it in order.

// Runs on the first thread; returns when the frame has closed.
void Main();
