#pragma once
// The runtime's record of one logical thread. Guarded by the model mutex, except `handle`.

#include "platform/runtime/eventrecord.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class RuntimeThread
{
public:
    enum class Phase
    {
        Starting,
        Running,
        Waiting,
        Ended
    };

    explicit RuntimeThread(int number) : m_number(number) {}
    int number() const { return m_number; }

    Phase phase = Phase::Starting;
    std::deque<EventRecord> queue;
    std::condition_variable wake;
    // While Waiting: what ends the wait (read under the model mutex) and when the wait times out.
    std::function<bool()> ready;
    std::optional<std::int64_t> deadline;
    std::vector<int> windows; // ids of the windows the thread built and has not disposed, oldest first
    int target = 0;           // the target window's id
    std::vector<int> loops;   // windows whose event loops run on the thread, innermost last
    // Stamps from RuntimeCore::postSerial: the latest record posted to the thread, and the latest one it
    // had taken when it last told the observers it waits for input (ViewObserver::threadIdle).
    std::uint64_t lastPosted = 0;
    std::uint64_t lastIdleTold = 0;
    bool waitsForEvents = false;  // in a window loop's wait; a sleep or a modal answer is not one
    bool hasWaited = false;       // has waited for events at least once
    bool opensWindow = false;     // built a window since it last waited for events
    bool showsListInPart = false; // a list it reads shows the rows read so far (ListShownInPart)
    std::thread handle;

private:
    int m_number;
};
