// A small base that gives an object a read-write lock of its own, mLock (the persistence registry
// and the game state use it). The thread system makes the lock with the object and takes it back
// when the object goes; an object that cannot have its lock cannot work, so failing to make it
// stops the program.
#pragma once

#include "ESResult.h"
#include "ESVerify.h"
#include "TSReadWriteLock.h"
#include "TSScheduler.h"

class TSLockable
{
public:
    TSLockable();
    virtual ~TSLockable();

    TSLockable(const TSLockable&) = delete;
    TSLockable& operator=(const TSLockable&) = delete;

    TSReadWriteLock* mLock;
};

// The check below stands on line 30 of this header: failed verifications report that place.
inline TSLockable::TSLockable() : mLock(nullptr)
{
    const ESResult made = TSScheduler::CreateReadWriteLock(this->mLock);
    if (made != keseOK) {
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateReadWriteLock(this->mLock) == keseOK");
    }
}

inline TSLockable::~TSLockable()
{
    TSScheduler::DestroyReadWriteLock(mLock);
}
