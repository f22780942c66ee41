#pragma once
// The master-password set-up: protection on or off, the hide choice of the start-up check, and a new
// master password typed twice. Confirmed settings go to the config record and count from the next
// start.

// Runs on a thread of its own, started from the frame's "&Setup Passwords".
void setpass();
