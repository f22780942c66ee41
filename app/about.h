#pragma once
// Who makes the program and which version it is, with the maker's mail and web addresses as links
// that open the user's mail program and browser.

// Started on a thread of its own.
void About();
