// A lock with shared readers and one writer at a time. Never a writer together with anybody else.
// The write lock is not re-entrant; a reader may take the read lock again.
#pragma once

#include <atomic>
#include <cstdint>

#include "ESResult.h"

class TSCriticalSection;
class TSEvent;
struct PlatMutex;

class TSReadWriteLock
{
public:
    // Made by TSScheduler::CreateReadWriteLock, which hands over the three parts.
    TSReadWriteLock(TSCriticalSection* writerLock, TSEvent* freeEvent, TSEvent* readersGate,
                    PlatMutex* handover);
    ~TSReadWriteLock();
    TSReadWriteLock(const TSReadWriteLock&) = delete;
    TSReadWriteLock& operator=(const TSReadWriteLock&) = delete;

    ESResult ReadLock();
    ESResult ReadUnlock();
    ESResult WriteLock();
    ESResult WriteUnlock();

    int32_t GetReaderCount() const { return mReaderCount.load(); }
    // Changes every time the write lock is taken, to a value no hold of any lock had before: what
    // was read under one value is unchanged while it stays, and no other lock ever shows it.
    uint64_t GetWriteCount() const { return mWriteCount.load(std::memory_order_acquire); }

    // Threads currently inside WriteLock of any read-write lock; others step aside while it is above 0.
    static std::atomic<int32_t> sWritersWaiting;

private:
    TSCriticalSection* mWriterLock;
    TSEvent* mFreeEvent;
    TSEvent* mReadersGate;
    std::atomic<int32_t> mReaderCount;
    std::atomic<uint64_t> mWriteCount{0};
    // Orders the last reader's closing of the gate with the next first reader's opening of it.
    PlatMutex* mHandover;
};
