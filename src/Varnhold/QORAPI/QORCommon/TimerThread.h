// The time-outs of asynchronous operations and the library's timers: each registered op waits in
// a map keyed by its due time on the 32-bit millisecond clock, and is finished with QS_TimedOut
// once that time has passed. Ops due after the clock's next wrap wait in a second map that becomes
// the current one at the wrap, so nothing fires early or late across it.
#pragma once

#include <cstdint>

#include "AsyncOp.h"
#include "CriticalSection.h"
#include "Thread.h"

namespace QORAPI {

class TimerThread : public Thread
{
public:
    TimerThread() = default;
    ~TimerThread() override;

    // Registers or re-registers the op to time out after that many milliseconds from now; a
    // time-out of "none" (not below 4294967295) arms nothing.
    void AddTimerOp(AsyncOp* op, uint64_t timeout);
    void RemoveTimerOp(AsyncOp* op);
    // Finishes every op that is due.
    void Pump();
    // The milliseconds the thread may sleep: until the first due time, or without anything
    // registered until 10 ms after the clock's next wrap; never 0 unless something is due.
    uint32_t GetWaitTime();
    // Kills every registered op and empties both maps.
    void PurgeOps();

    size_t GetCurrentCount();
    size_t GetAfterWrapCount();

protected:
    void ThreadFunc() override;

private:
    // Under the lock: the op forgets its entry and is finished.
    static void FinishEntry(AsyncOpTimerMap& map, AsyncOpTimerMap::iterator entry,
                            QORStatus status);

    CriticalSection mLock;
    AsyncOpTimerMap mCurrentMap;
    AsyncOpTimerMap mAfterWrapMap;
    uint64_t mLastPumpTime = 0;
};

} // namespace QORAPI
