// A thread with its posted-message queue. Any thread may post; only the owner receives, without
// ever waiting. Message 18 is the quit request to the user-interface thread; ids from 1024 up are
// defined by each receiver for itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <vector>

#include "ESResult.h"
#include "TSMessageQueue.h"
#include "UString.h"

class TSCriticalSection;
struct PlatThread;

constexpr unsigned long ktsQuitMessage = 18;
constexpr unsigned long ktsFirstUserMessage = 1024;

typedef unsigned long (*TSThreadEntry)(void* argument);
// Handles one waiting window event: true when one was handled.
typedef bool (*TSEventPump)();

class TSThread
{
public:
    // Made by TSScheduler::CreateThread; entry is null for a wrapped existing thread.
    TSThread(TSThreadEntry entry, void* argument, bool suspended);
    ~TSThread();
    TSThread(const TSThread&) = delete;
    TSThread& operator=(const TSThread&) = delete;

    // Appends a message from any thread; counted messages also count as pending. Takes no lock
    // unless a burst has filled the queue's ring: keseOK.
    ESResult Post(unsigned long id, uintptr_t first, uintptr_t second, bool counted)
    {
        mQueue.Post(id, first, second, counted);
        return keseOK;
    }
    // Appends every waiting message to `into` in posting order and returns how many it took.
    // Never waits and never runs the window pump.
    size_t ReceiveAll(std::vector<TSPostedMessage>& into);
    // Takes the oldest message without waiting: keseOK when one was taken, keseNotFound when the
    // queue was empty (on the event thread an empty poll also runs the window pump once).
    ESResult Receive(unsigned long& id, uintptr_t& first, uintptr_t& second);

    static void SetEventPump(TSEventPump pump, uint32_t threadId);
    // The window pump runs on the calling thread (an empty Receive there pumps one event).
    static bool PumpsOnThisThread();
    // On the event thread, runs the pump until it reports no more events; elsewhere nothing.
    static void DispatchWindowEvents();

    ESResult StartThread(unsigned long stackSize);
    ESResult Suspend();
    ESResult Resume();
    ESResult Terminate();
    ESResult SetPriority(long priority);
    // 0x7FFFFFFF on failure.
    long GetPriority();
    uint32_t GetExitCode();
    // Waits for the thread's entry function to return: keseOK, keseTimeout, keseFailed.
    ESResult WaitForExit(unsigned long milliseconds);

    void SetName(const UString& name);
    const UString& GetName() const { return mName; }
    static void SetThreadName(uint32_t threadId, const char* name);

    uint32_t GetThreadId() const { return mThreadId.load(); }
    PlatThread* GetPlatformThread() const { return mPlatformThread; }
    bool IsSuspended() const { return mSuspended.load(); }
    // Messages posted and not yet received.
    unsigned long GetQueueLength();

    // Held by a receive loop around its receiving (the window pump leaves it while it polls).
    TSCriticalSection* mMessageLock;

private:
    friend class TSScheduler;
    static uint32_t ThreadMain(void* argument);

    // The window-event pump and the only thread allowed to run it.
    static std::atomic<TSEventPump> sEventPump;
    static std::atomic<uint32_t> sEventThread;

    UString mName;
    TSThreadEntry mEntry;
    void* mArgument;
    // Stored by the creating thread once the platform has made the thread; the new thread waits
    // for it before its entry runs (the entry may ask for its own priority at once).
    std::atomic<PlatThread*> mPlatformThread;
    // Stored by the new thread itself as it starts, so that it finds itself in the registry at once.
    std::atomic<uint32_t> mThreadId;
    std::atomic<bool> mSuspended;
    // Posted by any thread, taken only by this one (its receiver is this thread's id).
    TSMessageQueue mQueue{&mThreadId};
};
