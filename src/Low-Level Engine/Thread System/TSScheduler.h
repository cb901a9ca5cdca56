// The factory and registry of every engine thread, critical section, event and read-write lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "ESResult.h"
#include "TSThread.h"

class TSCriticalSection;
class TSEvent;
class TSReadWriteLock;
struct PlatThread;

class TSScheduler
{
public:
    // Makes a thread for entry(argument), registers it and starts it (suspended if asked).
    static ESResult CreateThread(TSThread*& thread, TSThreadEntry entry, void* argument,
                                 unsigned long stackSize, bool suspended);
    // Wraps an existing platform thread (the main thread); takes over one reference of it.
    static ESResult CreateThread(TSThread*& thread, PlatThread* platformThread, uint32_t threadId,
                                 bool suspended);
    // keseOK for null; keseNotFound when not registered; else unregisters and deletes it.
    static ESResult DestroyThread(TSThread* thread);
    static TSThread* GetCurrentThread();
    static long GetCurrentThreadIndex();
    // A copy of the registry in creation order.
    static std::vector<TSThread*> GetThreads();

    static ESResult CreateCriticalSection(TSCriticalSection*& section);
    static void DestroyCriticalSection(TSCriticalSection* section);
    static ESResult CreateEvent(TSEvent*& event, bool manualReset);
    static void DestroyEvent(TSEvent* event);
    static ESResult CreateReadWriteLock(TSReadWriteLock*& lock);
    static void DestroyReadWriteLock(TSReadWriteLock* lock);

private:
    static void Register(TSThread* thread);

    // Every TSThread in creation order; read and changed only under sThreadsLock. Made once and
    // never destroyed: a thread that ends after main (a movie's, letting itself go) still finds
    // it while the process's statics are destroyed.
    static std::vector<TSThread*>& sThreads;
    static std::mutex sThreadsLock;
};

// Wraps the calling (main) thread and registers TSShutdown: keseOK, or keseFailed.
ESResult TSInitialize();
// Destroys the calling thread's wrapper.
void TSShutdown(bool normalEnd);
bool TSIsInitialized();
