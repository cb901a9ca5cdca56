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

// The registry of every TSThread in creation order, and its lock.
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<TSThread*>& Registry()
{
    static std::vector<TSThread*> threads;
    return threads;
}

void Register(TSThread* thread)
{
    const std::lock_guard<std::mutex> hold(RegistryLock());
    Registry().push_back(thread);
}

std::atomic<bool> gThreadSystemInitialized{false};

} // namespace

ESResult TSScheduler::CreateThread(TSThread*& thread, TSThreadEntry entry, void* argument,
                                   unsigned long stackSize, bool suspended)
{
    thread = new TSThread(entry, argument, suspended);
    Register(thread);
    return thread->StartThread(stackSize);
}

ESResult TSScheduler::CreateThread(TSThread*& thread, PlatThread* platformThread, uint32_t threadId,
                                   bool suspended)
{
    thread = new TSThread(nullptr, nullptr, suspended);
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
        const std::lock_guard<std::mutex> hold(RegistryLock());
        std::vector<TSThread*>& threads = Registry();
        const auto found = std::find(threads.begin(), threads.end(), thread);
        if (found == threads.end())
            return keseNotFound;
        threads.erase(found);
    }
    delete thread;
    return keseOK;
}

TSThread* TSScheduler::GetCurrentThread()
{
    const uint32_t id = PlatCurrentThreadId();
    const std::lock_guard<std::mutex> hold(RegistryLock());
    for (TSThread* thread : Registry()) {
        if (thread->GetThreadId() == id)
            return thread;
    }
    return nullptr;
}

long TSScheduler::GetCurrentThreadIndex()
{
    const uint32_t id = PlatCurrentThreadId();
    const std::lock_guard<std::mutex> hold(RegistryLock());
    const std::vector<TSThread*>& threads = Registry();
    for (size_t i = 0; i < threads.size(); ++i) {
        if (threads[i]->GetThreadId() == id)
            return static_cast<long>(i);
    }
    return -1;
}

std::vector<TSThread*> TSScheduler::GetThreads()
{
    const std::lock_guard<std::mutex> hold(RegistryLock());
    return Registry();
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
    if (CreateEvent(freeEvent, false) != keseOK || CreateEvent(readersGate, true) != keseOK ||
        (handover = PlatMutexCreate()) == nullptr) {
        if (handover == nullptr && readersGate != nullptr)
            ESRecordNativeError(PlatGetLastError());
        delete writerLock;
        delete freeEvent;
        delete readersGate;
        return keseFailed;
    }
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
