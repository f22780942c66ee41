/*
 * Gives every thread except thread 1 its own managers for its lifetime; the destructor kills them
 * on every thread, thread 1 included.
 */
#include "data/dictionarythread.h"

#include "data/dictionary.h"
#include "platform/runtime/threads.h"

DictionaryThread::DictionaryThread()
{
    if (CurrentThreadNumber() != 1) {
        DictionaryInit();
    }
}

DictionaryThread::~DictionaryThread()
{
    DictionaryKill();
}
