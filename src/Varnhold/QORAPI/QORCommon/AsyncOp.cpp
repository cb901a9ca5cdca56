#include "AsyncOp.h"

#include "AsyncOpContainer.h"
#include "QORAPICore.h"
#include "QORClock.h"

namespace QORAPI {

AsyncOp::AsyncOp() = default;

AsyncOp::~AsyncOp() = default;

QORStatus AsyncOp::Run(AsyncRunMode mode, uint64_t timeout)
{
    AutoCrit lock(mLock);
    if (mStatus == QS_Pending)
        return QS_Pending;
    if (mAwaitingCompletion)
        return QS_AwaitingCompletion;
    mStatus = QS_Pending;
    mKilled = false;
    lock.Leave();

    mStartTime = QORClockMilliseconds();
    mTimeout = QORNormalizeTimeout(timeout);
    mMode = mode;
    // The op holds itself while it starts, so a completion that releases the caller's last
    // reference does not delete it under this call.
    const SmartPtr<AsyncOp> self(this);
    if (mode == RunMode_Async) {
        if (mRunAsyncImmediately) {
            RunHook();
            ArmTimeout();
        } else {
            QueueInOpContainer();
        }
    } else {
        RunHook();
        Complete();
    }
    return mStatus;
}

void AsyncOp::ArmTimeout()
{
    if (mStatus != QS_Pending)
        return;
    if (mTimeout == 0)
        Finish(QS_TimedOut);
    else if (mTimeout != kQORNoTimeout)
        QORAPICore::AddTimerOp(this, mTimeout);
}

void AsyncOp::StartRunAsync()
{
    const SmartPtr<AsyncOp> self(this);
    RunHook();
    ArmTimeout();
}

void AsyncOp::RunAsTimer(uint64_t timeout)
{
    AutoCrit lock(mLock);
    if (mStatus == QS_Pending || mAwaitingCompletion)
        return;
    mStatus = QS_Pending;
    mKilled = false;
    lock.Leave();
    mStartTime = QORClockMilliseconds();
    mTimeout = QORNormalizeTimeout(timeout);
    mMode = RunMode_Async;
    if (mTimeout != kQORNoTimeout)
        QORAPICore::AddTimerOp(this, mTimeout);
}

void AsyncOp::Finish(QORStatus status)
{
    AutoCrit lock(mLock);
    if (mStatus != QS_Pending)
        return;
    mStatus = status;
    mAwaitingCompletion = true;
    lock.Leave();
    if (mMode == RunMode_Async)
        QueueInOpContainer();
}

void AsyncOp::ForceFinish(QORStatus status)
{
    AutoCrit lock(mLock);
    if (mStatus == QS_Pending) {
        lock.Leave();
        Finish(status);
        return;
    }
    if (mAwaitingCompletion)
        return;
    mStatus = QS_Pending;
    mKilled = false;
    lock.Leave();
    Finish(status);
}

void AsyncOp::Kill(bool finish)
{
    mKilled = true;
    if (finish)
        Finish(QS_Killed);
}

void AsyncOp::Complete()
{
    AutoCrit lock(mLock);
    if (!mAwaitingCompletion)
        return;
    mAwaitingCompletion = false;
    lock.Leave();
    const SmartPtr<AsyncOp> self(this);
    // The timer thread checks under its own lock whether the op still waits there.
    QORAPICore::RemoveTimerOp(this);
    CleanupHook();
    const SmartPtr<AsyncOpCompletion> completion = mCompletion;
    if (completion)
        completion->Complete(self);
}

void AsyncOp::QueueInOpContainer()
{
    if (mOpContainer != nullptr)
        mOpContainer->QueueOp(this);
    else
        QORAPICore::QueueOp(this);
}

void AsyncOp::SetTimeout(uint64_t timeout)
{
    AutoCrit lock(mLock);
    if (mStatus != QS_Pending)
        mTimeout = QORNormalizeTimeout(timeout);
}

void AsyncOp::SetMode(AsyncRunMode mode)
{
    AutoCrit lock(mLock);
    if (mStatus != QS_Pending)
        mMode = mode;
}

void AsyncOp::SetCompletion(const SmartPtr<AsyncOpCompletion>& completion)
{
    mCompletion = completion;
}

uint64_t AsyncOp::TimeLeft() const
{
    if (mMode == RunMode_Async)
        return 0;
    const uint64_t elapsed = QORClockElapsed(mStartTime);
    return elapsed >= mTimeout ? 0 : mTimeout - elapsed;
}

uint64_t AsyncOp::RealTimeLeft() const
{
    // The elapsed time as a signed number: a start a little in the future reads as nothing passed.
    const int32_t elapsed = static_cast<int32_t>(QORClockElapsed(mStartTime));
    const uint32_t passed = elapsed < 0 ? 0 : static_cast<uint32_t>(elapsed);
    const uint32_t timeout = static_cast<uint32_t>(mTimeout);
    return passed >= timeout ? 0 : timeout - passed;
}

void AsyncOp::AddToTimerMap(AsyncOpTimerMap* map, uint64_t key)
{
    if (mTimerMap != nullptr)
        RemoveFromTimerMap(true);
    mTimerMap = map;
    mTimerEntry = map->emplace(key, SmartPtr<AsyncOp>(this));
}

void AsyncOp::RemoveFromTimerMap(bool erase)
{
    if (mTimerMap == nullptr)
        return;
    AsyncOpTimerMap* const map = mTimerMap;
    const AsyncOpTimerMap::iterator entry = mTimerEntry;
    mTimerMap = nullptr;
    mTimerEntry = AsyncOpTimerMap::iterator();
    // The map's reference may be this op's last; erasing comes last.
    if (erase)
        map->erase(entry);
}

void AsyncOp::MoveToTimerMap(AsyncOpTimerMap* map, AsyncOpTimerMap::iterator entry)
{
    mTimerMap = map;
    mTimerEntry = entry;
}

} // namespace QORAPI
