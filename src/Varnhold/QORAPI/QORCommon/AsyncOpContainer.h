// A first-in first-out queue of operations that still have to start or have finished and wait for
// their completion. Whoever pumps it starts and completes them on its own thread.
#pragma once

#include <cstdint>
#include <deque>

#include "AsyncOp.h"
#include "CriticalSection.h"
#include "Event.h"

namespace QORAPI {

class AsyncOpContainer
{
public:
    AsyncOpContainer();
    virtual ~AsyncOpContainer();
    AsyncOpContainer(const AsyncOpContainer&) = delete;
    AsyncOpContainer& operator=(const AsyncOpContainer&) = delete;

    // Any thread. An op that the pump is handling right now is queued again only when it is
    // pending (its completion ran it again) and the container is not purging.
    void QueueOp(AsyncOp* op);
    // One thread at a time. Waits up to wait milliseconds for a first op when the queue is empty;
    // handles up to count ops (0: no limit; negative: the ops queued when it began) and stops
    // once wait milliseconds have passed (wait 0: until the queue is empty).
    void Pump(uint32_t wait, int32_t count);
    // Kills what is still pending and completes everything queued, on the calling thread; only
    // while nobody pumps.
    void PurgeOps();

    size_t GetQueueLength();

private:
    CriticalSection mLock;
    Event mQueueSignal;
    std::deque<SmartPtr<AsyncOp>> mQueue;
    SmartPtr<AsyncOp> mCurrentOp;
    bool mPurging = false;
};

} // namespace QORAPI
