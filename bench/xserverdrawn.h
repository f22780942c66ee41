#pragma once
// When a paint reaches the screen on X. Qt ends a paint by asking the X server to put the painted
// pixels into the window (the request may still wait in the program's output buffer, and the server
// may not have carried it out yet). The server carries out the requests of one connection in order,
// so the answer to a request sent after that one, on the program's own connection (a round trip, as
// XSync makes), comes once the pixels are in the server's framebuffer. On Xvfb with a window manager
// that composites nothing (openbox), that framebuffer is the screen.

// Waits, on the GUI thread, until the X server has carried out every request the program has made;
// returns at once on a platform that is not X.
void waitUntilTheXServerHasDrawn();
