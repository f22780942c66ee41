/*
 * Opens an X connection only if it offers the XTest extension, then sends synthetic key and
 * pointer events through it. Connection keeps the Xlib types out of the header, and open() is the
 * only way to build a RealInput, so each one holds a live display that its destructor closes.
 */
#include "realinput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

struct RealInput::Connection
{
    Display* display = nullptr;
};

std::unique_ptr<RealInput> RealInput::open()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        // A failed open closes the display so it is not left open.
        XCloseDisplay(display);
        return nullptr;
    }
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    return std::unique_ptr<RealInput>(new RealInput(std::move(connection)));
}

RealInput::RealInput(std::unique_ptr<Connection> connection) : m_x(std::move(connection)) {}

RealInput::~RealInput()
{
    XCloseDisplay(m_x->display);
}

void RealInput::key(const char* name)
{
    const KeyCode code = XKeysymToKeycode(m_x->display, XStringToKeysym(name));
    // A press followed by a release makes one keystroke; CurrentTime, which is 0, as the delay
    // sends each event without waiting.
    XTestFakeKeyEvent(m_x->display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_x->display, code, False, CurrentTime);
    // Without the flush, the events would wait in Xlib's output buffer.
    XFlush(m_x->display);
}

void RealInput::click(int x, int y)
{
    // Screen -1 moves the pointer on the current screen.
    XTestFakeMotionEvent(m_x->display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(m_x->display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_x->display, 1, False, CurrentTime);
    XFlush(m_x->display);
}
