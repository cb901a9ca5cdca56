/*
 * Keeps the list of engine threads and builds the thread system's locks and events. Both
 * CreateThread forms end up in Register, and the lookups compare the calling thread's platform id
 * with the registered ones. TSInitialize wraps the thread that calls it, and TSShutdown finds that
 * wrapper again by id, so it has to run on the same thread to remove it.
 */
#include "TSScheduler.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "ESVerify.h"
#include "PlatError.h"
#include "PlatEvent.h"
#include "PlatMutex.h"
#include "PlatThread.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSReadWriteLock.h"
#include "UShutdown.h"

namespace {

std::atomic<bool> gThreadSystemInitialized{false};

} // namespace

std::vector<TSThread*>& TSScheduler::sThreads = *new std::vector<TSThread*>;
std::mutex TSScheduler::sThreadsLock;

void TSScheduler::Register(TSThread* thread)
{
    const std::lock_guard<std::mutex> hold(sThreadsLock);
    sThreads.push_back(thread);
}

ESResult TSScheduler::CreateThread(TSThread*& thread, TSThreadEntry entry, void* argument,
                                   unsigned long stackSize, bool suspended)
{
    thread = new TSThread(entry, argument, suspended);
    // Registered before it starts, so the new thread's entry function can already find itself with
    // GetCurrentThread. A failed start leaves the object registered; DestroyThread removes it.
    Register(thread);
    return thread->StartThread(stackSize);
}

ESResult TSScheduler::CreateThread(TSThread*& thread, PlatThread* platformThread, uint32_t threadId,
                                   bool suspended)
{
    thread = new TSThread(nullptr, nullptr, suspended);
    // The platform thread already runs and never passes through StartThread, so its handle and id
    // are filled in here, before Register makes the object visible to other threads.
    thread->mPlatformThread = platformThread;
    thread->mThreadId.store(threadId);
    Register(thread);
    return keseOK;
}

ESResult TSScheduler::DestroyThread(TSThread* thread)
{
    if (thread == nullptr)
        return keseOK;
    {
        const std::lock_guard<std::mutex> hold(sThreadsLock);
        // Only the pointer's value is compared, so an unregistered pointer is never followed. Of
        // two callers with the same thread, only the one that erases it goes on to the delete,
        // which runs after the lock is released.
        const auto found = std::find(sThreads.begin(), sThreads.end(), thread);
        if (found == sThreads.end())
            return keseNotFound;
        sThreads.erase(found);
    }
    delete thread;
    return keseOK;
}

TSThread* TSScheduler::GetCurrentThread()
{
    const uint32_t id = PlatCurrentThreadId();
    const std::lock_guard<std::mutex> hold(sThreadsLock);
    for (TSThread* thread : sThreads) {
        if (thread->GetThreadId() == id)
            return thread;
    }
    // The calling thread was neither made nor wrapped by this class.
    return nullptr;
}

long TSScheduler::GetCurrentThreadIndex()
{
    const uint32_t id = PlatCurrentThreadId();
    const std::lock_guard<std::mutex> hold(sThreadsLock);
    for (size_t i = 0; i < sThreads.size(); ++i) {
        // The index is a place in the current list, not a lasting id: once the first of three
        // threads is destroyed, the third one's index falls from 2 to 1.
        if (sThreads[i]->GetThreadId() == id)
            return static_cast<long>(i);
    }
    return -1;
}

std::vector<TSThread*> TSScheduler::GetThreads()
{
    const std::lock_guard<std::mutex> hold(sThreadsLock);
    // The copy can be walked without the lock, but it does not keep the threads in it alive.
    return sThreads;
}

ESResult TSScheduler::CreateCriticalSection(TSCriticalSection*& section)
{
    section = new TSCriticalSection;
    return keseOK;
}

void TSScheduler::DestroyCriticalSection(TSCriticalSection* section)
{
    delete section;
}

ESResult TSScheduler::CreateEvent(TSEvent*& event, bool manualReset)
{
    // Null on failure, which CreateReadWriteLock relies on when it cleans up.
    event = nullptr;
    PlatEvent* const platformEvent = PlatEventCreate(manualReset ? 1 : 0, 0);
    if (platformEvent == nullptr) {
        ESRecordNativeError(PlatGetLastError());
        return keseFailed;
    }
    event = new TSEvent(platformEvent, manualReset);
    return keseOK;
}

void TSScheduler::DestroyEvent(TSEvent* event)
{
    delete event;
}

ESResult TSScheduler::CreateReadWriteLock(TSReadWriteLock*& lock)
{
    lock = nullptr;
    TSCriticalSection* writerLock = nullptr;
    CreateCriticalSection(writerLock);
    TSEvent* freeEvent = nullptr;
    TSEvent* readersGate = nullptr;
    PlatMutex* handover = nullptr;
    // The tests stop at the first failure, so the later parts are still null and deleting them
    // does nothing. The mutex comes last and needs no cleanup.
    if (CreateEvent(freeEvent, false) != keseOK || CreateEvent(readersGate, true) != keseOK ||
        (handover = PlatMutexCreate()) == nullptr) {
        // A gate that exists means both events were made and the mutex failed. An event's failure
        // was already recorded by CreateEvent.
        if (handover == nullptr && readersGate != nullptr)
            ESRecordNativeError(PlatGetLastError());
        delete writerLock;
        delete freeEvent;
        delete readersGate;
        return keseFailed;
    }
    // The lock starts out free: the first reader or writer waits for this event and would never
    // get past it otherwise.
    freeEvent->Set();
    lock = new TSReadWriteLock(writerLock, freeEvent, readersGate, handover);
    return keseOK;
}

void TSScheduler::DestroyReadWriteLock(TSReadWriteLock* lock)
{
    delete lock;
}

ESResult TSInitialize()
{
    gThreadSystemInitialized.store(true);
    // If wrapping fails after this, TSShutdown finds no wrapper and DestroyThread accepts the
    // null.
    if (URegisterShutdown(TSShutdown) != keseOK)
        return keseBadData;
    PlatThread* const current = PlatThreadOpenCurrent();
    if (current == nullptr) {
        ESRecordNativeError(PlatGetLastError());
        return keseFailed;
    }
    TSThread* wrapper = nullptr;
    return TSScheduler::CreateThread(wrapper, current, PlatCurrentThreadId(), false);
}

void TSShutdown(bool)
{
    TSScheduler::DestroyThread(TSScheduler::GetCurrentThread());
}

bool TSIsInitialized()
{
    return gThreadSystemInitialized.load();
}
