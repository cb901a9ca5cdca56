#include "TSReadWriteLock.h"

#include "PlatMutex.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"

std::atomic<int32_t> TSReadWriteLock::sWritersWaiting{0};

namespace {

// The write counts of every lock come from one sequence, so that a count names one hold of one
// lock: a lock made where another one was never repeats what was read under the other.
std::atomic<uint64_t> sWriteCounts{0};

uint64_t NextWriteCount()
{
    return sWriteCounts.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

TSReadWriteLock::TSReadWriteLock(TSCriticalSection* writerLock, TSEvent* freeEvent,
                                 TSEvent* readersGate, PlatMutex* handover)
    : mWriterLock(writerLock), mFreeEvent(freeEvent), mReadersGate(readersGate), mReaderCount(0),
      mWriteCount(NextWriteCount()), mHandover(handover)
{}

TSReadWriteLock::~TSReadWriteLock()
{
    delete mWriterLock;
    delete mFreeEvent;
    delete mReadersGate;
    PlatMutexDestroy(mHandover);
}

// The first reader of a group takes the free event for the whole group and opens the gate; later
// readers join while the group lasts. The count changes and the gate's opening and closing happen
// under the hand-over mutex, so that no reader passes the gate between the last reader's release
// and a writer's taking of the free event.
ESResult TSReadWriteLock::ReadLock()
{
    PlatMutexLock(mHandover);
    if (mReaderCount.fetch_add(1) == 0) {
        mFreeEvent->Wait(ktsWaitForever);
        mReadersGate->Set();
    }
    PlatMutexUnlock(mHandover);
    return mReadersGate->Wait(ktsWaitForever);
}

ESResult TSReadWriteLock::ReadUnlock()
{
    ESResult result = keseOK;
    PlatMutexLock(mHandover);
    if (mReaderCount.fetch_sub(1) == 1) {
        mReadersGate->Clear();
        result = mFreeEvent->Set();
    }
    PlatMutexUnlock(mHandover);
    return result;
}

ESResult TSReadWriteLock::WriteLock()
{
    sWritersWaiting.fetch_add(1);
    mWriterLock->Enter();
    const ESResult result = mFreeEvent->Wait(ktsWaitForever);
    mWriteCount.store(NextWriteCount(), std::memory_order_release);
    sWritersWaiting.fetch_sub(1);
    return result;
}

ESResult TSReadWriteLock::WriteUnlock()
{
    const ESResult result = mFreeEvent->Set();
    mWriterLock->Leave();
    return result;
}
