#include "TimerThread.h"

#include "QORClock.h"

namespace QORAPI {

TimerThread::~TimerThread()
{
    PurgeOps();
}

void TimerThread::AddTimerOp(AsyncOp* op, uint64_t timeout)
{
    const uint64_t t = QORNormalizeTimeout(timeout);
    if (t == kQORNoTimeout)
        return;
    AutoCrit lock(mLock);
    const uint64_t now = QORClockMilliseconds();
    const uint64_t room = 0xFFFFFFFFu - now;
    if (t > room)
        op->AddToTimerMap(&mAfterWrapMap, t - room);
    else
        op->AddToTimerMap(&mCurrentMap, now + t);
    Signal();
}

void TimerThread::RemoveTimerOp(AsyncOp* op)
{
    AutoCrit lock(mLock);
    // The map's reference may be the op's last one.
    const SmartPtr<AsyncOp> hold(op);
    op->RemoveFromTimerMap(true);
}

void TimerThread::FinishEntry(AsyncOpTimerMap& map, AsyncOpTimerMap::iterator entry,
                              QORStatus status)
{
    const SmartPtr<AsyncOp> op = entry->second;
    op->RemoveFromTimerMap(false);
    map.erase(entry);
    if (status == QS_Killed)
        op->Kill(true);
    else
        op->Finish(status);
}

void TimerThread::Pump()
{
    AutoCrit lock(mLock);
    const uint64_t now = QORClockMilliseconds();
    if (mLastPumpTime > now) {
        // The clock wrapped since the last pump: what is left is overdue, and the ops due after
        // the wrap take over with their keys.
        while (!mCurrentMap.empty())
            FinishEntry(mCurrentMap, mCurrentMap.begin(), QS_TimedOut);
        mCurrentMap.swap(mAfterWrapMap);
        for (auto it = mCurrentMap.begin(); it != mCurrentMap.end(); ++it)
            it->second->MoveToTimerMap(&mCurrentMap, it);
    }
    mLastPumpTime = now;
    while (!mCurrentMap.empty() && mCurrentMap.begin()->first <= mLastPumpTime)
        FinishEntry(mCurrentMap, mCurrentMap.begin(), QS_TimedOut);
}

uint32_t TimerThread::GetWaitTime()
{
    AutoCrit lock(mLock);
    if (!mCurrentMap.empty()) {
        const uint64_t first = mCurrentMap.begin()->first;
        return first < mLastPumpTime ? 0 : static_cast<uint32_t>(first - mLastPumpTime);
    }
    // 10 ms after the next wrap; at the very millisecond 9 that is a whole cycle away.
    const uint32_t wait = 9u - static_cast<uint32_t>(mLastPumpTime);
    return wait == 0 ? 0xFFFFFFFFu : wait;
}

void TimerThread::PurgeOps()
{
    AutoCrit lock(mLock);
    while (!mCurrentMap.empty())
        FinishEntry(mCurrentMap, mCurrentMap.begin(), QS_Killed);
    while (!mAfterWrapMap.empty())
        FinishEntry(mAfterWrapMap, mAfterWrapMap.begin(), QS_Killed);
    mLastPumpTime = 0;
}

void TimerThread::ThreadFunc()
{
    {
        AutoCrit lock(mLock);
        mLastPumpTime = QORClockMilliseconds();
    }
    for (;;) {
        mSignal.Wait(GetWaitTime());
        if (mStopped)
            return;
        Pump();
    }
}

size_t TimerThread::GetCurrentCount()
{
    AutoCrit lock(mLock);
    return mCurrentMap.size();
}

size_t TimerThread::GetAfterWrapCount()
{
    AutoCrit lock(mLock);
    return mAfterWrapMap.size();
}

} // namespace QORAPI
