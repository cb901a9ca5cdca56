// Holds a read-write lock for a scope, as reader or writer; a null lock (options or a world made
// without one) is not taken.
#pragma once

#include "TSReadWriteLock.h"

class VHReadHold
{
public:
    explicit VHReadHold(TSReadWriteLock* lock) : mLock(lock)
    {
        if (mLock != nullptr) {
            mLock->ReadLock();
        }
    }
    ~VHReadHold()
    {
        if (mLock != nullptr) {
            mLock->ReadUnlock();
        }
    }
    VHReadHold(const VHReadHold&) = delete;
    VHReadHold& operator=(const VHReadHold&) = delete;

private:
    TSReadWriteLock* mLock;
};

class VHWriteHold
{
public:
    explicit VHWriteHold(TSReadWriteLock* lock) : mLock(lock)
    {
        if (mLock != nullptr) {
            mLock->WriteLock();
        }
    }
    ~VHWriteHold()
    {
        if (mLock != nullptr) {
            mLock->WriteUnlock();
        }
    }
    VHWriteHold(const VHWriteHold&) = delete;
    VHWriteHold& operator=(const VHWriteHold&) = delete;

private:
    TSReadWriteLock* mLock;
};
