#pragma once
// The owning thread's side of a window: its bound variables and lists, its registered event handlers
// and the state of its event loop. Touched only by the owning thread, under the runtime lock.

#include "platform/runtime/eventrecord.h"
#include "platform/runtime/variablebinding.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QueueBase;

class WindowLoop
{
public:
    struct Handler
    {
        int event = 0;
        const void* object = nullptr;
        std::function<int()> handler;
    };

    EventRecord current;           // the event being handled; event 0 before the first
    bool openDelivered = false;    // OpenWindow has been queued
    bool closePending = false;     // a CloseWindow/CloseDown was delivered: the next pass closes
    bool acceptAllRunning = false; // the accept-all pass is under way
    int acceptAllNext = 0;         // index into field order of its next control
    std::int64_t timerStart = 0;   // clock reading the timer counts from
    int selectedTabBefore = 0;
    std::map<int, std::unique_ptr<VariableBinding>> bindings;     // by control
    std::map<int, QueueBase*> queues;                             // list and combo controls
    std::map<int, std::pair<std::uint64_t, QString>> queuesShown; // change stamp and format last shown
    std::vector<Handler> handlers;
};
