// The library's threads: ThreadBase keeps the stopped and running flags, the signal event that
// thread loops wait on and a priority from 0 (highest) to 4; Thread runs ThreadFunc on a platform
// thread. Bodies loop until they see the stopped flag, which Stop sets before it signals.
#pragma once

#include <atomic>
#include <cstdint>

#include "Event.h"

struct PlatThread;

namespace QORAPI {

typedef int32_t ThreadPriority;

class ThreadBase
{
public:
    ThreadBase() = default;
    ThreadBase(const ThreadBase&) = delete;
    ThreadBase& operator=(const ThreadBase&) = delete;
    virtual ~ThreadBase();

    void Start();
    // Sets the stopped flag and signals; with wait, waits for the thread unless called on it.
    void Stop(bool wait = true);
    void WaitForStop();
    bool InThisThread();
    void SetPriority(ThreadPriority priority);
    virtual void Signal();

    bool IsStopped() const { return mStopped.load(); }
    bool IsRunning() const { return mRunning.load(); }
    void SetDeleteOnExit(bool deleteOnExit) { mDeleteOnExit = deleteOnExit; }
    ThreadPriority GetPriority() const { return mPriority; }

protected:
    virtual void StartHook();
    virtual void WaitForStopHook() {}
    virtual bool InThisThreadHook() { return false; }
    virtual void SetPriorityHook() {}
    virtual void ThreadFunc() = 0;

    // The event that Signal sets.
    Event mSignal;
    std::atomic<bool> mStopped{true};
    std::atomic<bool> mRunning{false};
    bool mDeleteOnExit = false;
    ThreadPriority mPriority = 2;
};

class Thread : public ThreadBase
{
public:
    ~Thread() override;

    // The platform priority of a library priority: 0 -> 2 ... 4 -> -2, any other value 0.
    static int32_t PlatformPriority(ThreadPriority priority);

protected:
    void StartHook() override;
    void WaitForStopHook() override;
    bool InThisThreadHook() override;
    void SetPriorityHook() override;

private:
    static uint32_t Entry(void* argument);

    PlatThread* mThread = nullptr;
    std::atomic<uint32_t> mThreadId{0};
};

} // namespace QORAPI
