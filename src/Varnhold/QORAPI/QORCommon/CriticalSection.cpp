#include "CriticalSection.h"

#include "PlatMutex.h"

namespace QORAPI {

CriticalSection::CriticalSection() : mMutex(PlatMutexCreate()) {}

CriticalSection::~CriticalSection()
{
    PlatMutexDestroy(mMutex);
}

void CriticalSection::Enter()
{
    PlatMutexLock(mMutex);
}

void CriticalSection::Leave()
{
    PlatMutexUnlock(mMutex);
}

AutoCrit::AutoCrit(CriticalSection& section) : mSection(&section), mCount(1)
{
    mSection->Enter();
}

AutoCrit::AutoCrit(CriticalSection* section) : AutoCrit(*section) {}

AutoCrit::~AutoCrit()
{
    while (mCount > 0) {
        mSection->Leave();
        --mCount;
    }
}

void AutoCrit::Leave()
{
    if (mCount > 0) {
        mSection->Leave();
        --mCount;
    }
}

void AutoCrit::Enter()
{
    mSection->Enter();
    ++mCount;
}

} // namespace QORAPI
