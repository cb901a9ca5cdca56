// Helpers of the online-service library's tests: a driven clock, an operation whose work the test
// decides, a completion that counts, and a core with its threads off that the test pumps.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "AsyncOp.h"
#include "QORAPICore.h"
#include "QORClock.h"

namespace QORTest {

// Replaces the library's clock for the life of the object; Set and Advance drive it.
class DrivenClock
{
public:
    explicit DrivenClock(uint64_t start = 1000)
    {
        sNow = start;
        QORAPI::QORClockSetReplacement(&DrivenClock::Now);
    }
    ~DrivenClock() { QORAPI::QORClockSetReplacement(nullptr); }
    void Set(uint64_t now) { sNow = now; }
    void Advance(uint64_t milliseconds) { sNow += milliseconds; }

private:
    static uint64_t Now() { return sNow; }
    static inline uint64_t sNow = 0;
};

// An op whose RunHook runs the test's function (default: nothing, so it stays pending).
class TestOp : public QORAPI::AsyncOp
{
public:
    std::function<void(TestOp&)> mOnRun;
    std::function<void(TestOp&)> mOnCleanup;
    int mRunCount = 0;
    int mCleanupCount = 0;

protected:
    void RunHook() override
    {
        ++mRunCount;
        if (mOnRun)
            mOnRun(*this);
    }
    void CleanupHook() override
    {
        ++mCleanupCount;
        if (mOnCleanup)
            mOnCleanup(*this);
    }
};

// Records the status of every completion it receives.
class RecordingCompletion : public QORAPI::AsyncOpCompletion
{
public:
    std::vector<QORAPI::QORStatus> mStatuses;
    std::function<void(QORAPI::SmartPtr<QORAPI::AsyncOp>)> mOnComplete;
    void Complete(QORAPI::SmartPtr<QORAPI::AsyncOp> op) override
    {
        mStatuses.push_back(op->GetStatus());
        if (mOnComplete)
            mOnComplete(op);
    }
};

// A started core whose socket and timer threads are off: Pump drives the queue and time-outs.
class ThreadlessCore
{
public:
    ThreadlessCore()
    {
        mCore.SetDoSocketAndTimerThreads(false);
        mCore.Startup();
    }
    QORAPI::QORAPICoreEx mCore;
};

} // namespace QORTest
