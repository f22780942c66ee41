#include "xserverdrawn.h"

#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>

void waitUntilTheXServerHasDrawn()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return;
    }
    // GetInputFocus has no effect and a small answer: the usual request for a round trip.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}
