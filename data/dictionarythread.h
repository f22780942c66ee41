#pragma once
// Made when a thread starts and destroyed when it ends: the thread's table managers live exactly as
// long. Thread 1 gets its managers from ProgramMain instead, once AppErrors and AppSettings exist.

class DictionaryThread
{
public:
    DictionaryThread();  // DictionaryThreadStart
    ~DictionaryThread(); // DictionaryThreadEnd
    DictionaryThread(const DictionaryThread&) = delete;
    DictionaryThread& operator=(const DictionaryThread&) = delete;
};
