/*
 * Adds an owner id and a depth count to a platform mutex, changing both only while the mutex is
 * held.
 */
#include "TSCriticalSection.h"

#include "ESVerify.h"
#include "PlatMutex.h"
#include "PlatThread.h"

TSCriticalSection::TSCriticalSection() : mSection(PlatMutexCreate()), mOwner(0), mRecursionCount(0)
{
    if (mSection == nullptr)
        ESVerify(__FILE__, __LINE__, "this->mSection != NULL");
}

TSCriticalSection::~TSCriticalSection()
{
    PlatMutexDestroy(mSection);
}

void TSCriticalSection::Enter()
{
    PlatMutexLock(mSection);
    if (++mRecursionCount == 1)
        mOwner.store(PlatCurrentThreadId());
}

void TSCriticalSection::Leave()
{
    // After two Enter calls the first Leave only lowers the depth to 1; the second clears the
    // owner before the final unlock.
    if (--mRecursionCount == 0)
        mOwner.store(0);
    PlatMutexUnlock(mSection);
}

bool TSCriticalSection::TryEnter()
{
    if (PlatMutexTryLock(mSection) == 0)
        return false;
    if (++mRecursionCount == 1)
        mOwner.store(PlatCurrentThreadId());
    return true;
}
