// A thread with its posted-message queue. Any thread may post; only the owner receives, without
// ever waiting. Message 18 is the quit request to the user-interface thread; ids from 1024 up are
// defined by each receiver for itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <vector>

#include "ESResult.h"
#include "UString.h"

class TSCriticalSection;
struct PlatMutex;
struct PlatThread;

constexpr unsigned long ktsQuitMessage = 18;
constexpr unsigned long ktsFirstUserMessage = 1024;

struct TSPostedMessage
{
    unsigned long mId;
    uintptr_t mFirst;
    uintptr_t mSecond;
};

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

    // Appends a message; counted messages also count as pending. Takes the queue's mutex once
    // for as long as the append and never waits otherwise: keseOK.
    ESResult Post(unsigned long id, uintptr_t first, uintptr_t second, bool counted);
    // Appends every waiting message to `into` in posting order under one hold of the queue's
    // mutex and returns how many it took. Never waits and never runs the window pump.
    size_t ReceiveAll(std::vector<TSPostedMessage>& into);
    // Takes the oldest message without waiting: keseOK when one was taken, keseNotFound when the
    // queue was empty (on the event thread an empty poll also runs the window pump once).
    ESResult Receive(unsigned long& id, uintptr_t& first, uintptr_t& second);

    static void SetEventPump(TSEventPump pump, uint32_t threadId);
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

    // Held by a receive loop around its receiving (the window pump leaves it while it polls);
    // the queue's own mutex guards the messages and the pending count.
    TSCriticalSection* mMessageLock;

private:
    friend class TSScheduler;
    static uint32_t ThreadMain(void* argument);

    // The window-event pump and the only thread allowed to run it.
    static std::atomic<TSEventPump> sEventPump;
    static std::atomic<uint32_t> sEventThread;

    // Counted messages posted and not yet received; guarded by mQueueMutex.
    unsigned long mPendingCount = 0;
    UString mName;
    TSThreadEntry mEntry;
    void* mArgument;
    PlatThread* mPlatformThread;
    // Stored by the new thread itself as it starts, so that it finds itself in the registry at once.
    std::atomic<uint32_t> mThreadId;
    std::atomic<bool> mSuspended;
    PlatMutex* mQueueMutex;
    // The queue is the messages from mQueueHead on; the storage is kept from pass to pass, so that
    // posting and receiving allocate nothing once it has grown to a pass's messages.
    std::vector<TSPostedMessage> mQueue;
    size_t mQueueHead = 0;
};
