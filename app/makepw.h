#pragma once
// The password generator: ticked character classes, a length of 4 to 40 kept in GLO.PWLEN, and a
// button that copies the result to the clipboard.

// Started on a thread of its own; each start opens another generator window.
void makepw();
