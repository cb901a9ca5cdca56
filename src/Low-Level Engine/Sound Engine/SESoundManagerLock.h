// Holds the sound manager's lock (or nothing, for a manager without one) for a scope.
#pragma once

#include "TSCriticalSection.h"

class SESMHold
{
public:
    explicit SESMHold(TSCriticalSection* lock) : mLock(lock)
    {
        if (mLock != nullptr)
            mLock->Enter();
    }
    ~SESMHold()
    {
        if (mLock != nullptr)
            mLock->Leave();
    }
    SESMHold(const SESMHold&) = delete;
    SESMHold& operator=(const SESMHold&) = delete;

private:
    TSCriticalSection* const mLock;
};
