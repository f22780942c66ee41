#pragma once
// The clock that timers and sleeps read. A test switches to a manual clock and moves it on, so that
// timers fire without waiting in real time.

#include <cstdint>

class RuntimeClock
{
public:
    static std::int64_t nowMs();
    static bool isManual();
    static void setManual(bool manual);   // a manual clock starts at 0
    static void advance(std::int64_t ms); // manual clock only; wakes every waiting thread
};
