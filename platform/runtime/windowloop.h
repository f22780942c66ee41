#pragma once
// The owning thread's side of a window: its bound variables and lists, its registered event handlers
// and the state of its event loop. Touched only by the owning thread, under the runtime lock.

#include "platform/runtime/eventrecord.h"
#include "platform/runtime/listrows.h"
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
    std::map<int, std::unique_ptr<VariableBinding>> bindings; // by control
    std::map<int, QueueBase*> queues;                         // list and combo controls
    // What a list last showed of its queue: the stamps and format, and every entry's row as formatted
    // then, which a list narrowed by showOnly indexes instead of formatting again.
    struct ShownQueue
    {
        std::uint64_t stamp = 0;
        std::uint64_t entriesStamp = 0;
        QString format;
        std::shared_ptr<const ListRows> allRows;
    };
    std::map<int, ShownQueue> queuesShown;
    std::vector<Handler> handlers;
};
