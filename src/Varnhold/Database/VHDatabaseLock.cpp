/*
 * Wraps one critical section, made by the constructor and given back to TSScheduler by the
 * destructor. Each Lock needs its Unlock, which VHDatabaseLockHold ties to a scope.
 */
#include "VHDatabaseLock.h"

#include "ESVerify.h"
#include "TSCriticalSection.h"
#include "TSScheduler.h"

VHDatabaseLock::VHDatabaseLock() : mLock(nullptr)
{
    if (TSScheduler::CreateCriticalSection(this->mLock) != keseOK || this->mLock == nullptr)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateCriticalSection(this->mLock) == keseOK");
}

VHDatabaseLock::~VHDatabaseLock()
{
    TSScheduler::DestroyCriticalSection(mLock);
}

void VHDatabaseLock::Lock()
{
    mLock->Enter();
}

void VHDatabaseLock::Unlock()
{
    mLock->Leave();
}
