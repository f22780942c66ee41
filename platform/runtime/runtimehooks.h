#pragma once
// Where modules register what the runtime runs around the program and its threads:
//   module initialisations (once, first) -> thread-data init -> thread start -> the procedure
//   -> thread end (every thread, thread 1 included) -> module terminations (once, last).
// Each kind runs in the order of registration.

#include <functional>
#include <vector>

class RuntimeHooks
{
public:
    using Hook = std::function<void()>;
    enum Kind
    {
        ModuleInit,
        ThreadDataInit,
        ThreadStart,
        ThreadEnd,
        ModuleTerm,
        KindCount
    };

    static void add(Kind kind, Hook hook);
    static void clear(); // forgets every hook (tests)
    static void run(Kind kind);
};
