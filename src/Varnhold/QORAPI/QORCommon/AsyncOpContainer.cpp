#include "AsyncOpContainer.h"

#include "QORClock.h"

namespace QORAPI {

AsyncOpContainer::AsyncOpContainer() = default;

AsyncOpContainer::~AsyncOpContainer()
{
    PurgeOps();
    mCurrentOp = nullptr;
    mQueue.clear();
}

void AsyncOpContainer::QueueOp(AsyncOp* op)
{
    AutoCrit lock(mLock);
    if (op == mCurrentOp.get()) {
        if (op->GetStatus() != QS_Pending || mPurging)
            return;
    }
    mQueue.emplace_back(op);
    if (mQueue.size() == 1)
        mQueueSignal.Set();
}

void AsyncOpContainer::Pump(uint32_t wait, int32_t count)
{
    AutoCrit lock(mLock);
    const uint32_t start = QORClockMilliseconds();
    if (count < 0)
        count = static_cast<int32_t>(mQueue.size());
    if (wait != 0 && mQueue.empty()) {
        lock.Leave();
        mQueueSignal.Wait(wait);
        lock.Enter();
    }
    while (!mQueue.empty()) {
        mCurrentOp = mQueue.front();
        mQueue.pop_front();
        SmartPtr<AsyncOp> op = mCurrentOp;
        lock.Leave();
        if (op->GetStatus() == QS_Pending)
            op->StartRunAsync();
        if (op->IsAwaitingCompletion())
            op->Complete();
        lock.Enter();
        mCurrentOp = nullptr;
        lock.Leave();
        // The op's last reference may go here, outside the container's lock.
        op = nullptr;
        lock.Enter();
        if (count > 0 && --count == 0)
            break;
        if (wait != 0 && QORClockElapsed(start) >= wait)
            break;
    }
    mCurrentOp = nullptr;
}

void AsyncOpContainer::PurgeOps()
{
    mPurging = true;
    for (;;) {
        SmartPtr<AsyncOp> op;
        {
            AutoCrit lock(mLock);
            if (mQueue.empty())
                break;
            op = mQueue.front();
            mQueue.pop_front();
        }
        if (op->GetStatus() == QS_Pending)
            op->Kill(true);
        op->Complete();
    }
    mPurging = false;
}

size_t AsyncOpContainer::GetQueueLength()
{
    AutoCrit lock(mLock);
    return mQueue.size();
}

} // namespace QORAPI
