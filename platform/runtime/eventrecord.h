#pragma once
// An event as a window's loop delivers it, and as input or code queues it for a thread.

#include <QString>

struct EventRecord
{
    enum class Kind
    {
        Event,     // deliver `event` as it is
        Accept,    // the user accepted `control` (entry left, button pressed, item chosen, box ticked)
        Key,       // the user pressed `key` in `control` (0: in the window)
        AcceptAll, // the next step of the window's accept-all pass
    };
    Kind kind = Kind::Event;
    int window = 0; // window id; 0: the thread's own (bottom) window
    int event = 0;
    int control = 0;
    int key = 0;
    QString keyText = {};       // the characters the key typed, as the keyboard or an input method gave them
    int mouseX = 0, mouseY = 0; // pixels; read back in the window's units
    int notifyCode = 0, notifyThread = 0;
    long long notifyParameter = 0;
    bool positioned = false; // mouseX/Y given; otherwise the loop stamps where the pointer was last seen
};
