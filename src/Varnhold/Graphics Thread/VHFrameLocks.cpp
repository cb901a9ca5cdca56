#include "VHFrameLocks.h"

#include "TSCriticalSection.h"
#include "TSReadWriteLock.h"
#include "UIManager.h"
#include "VHWorld.h"

VHFrameLocks::VHFrameLocks(UIManager* const forms)
    : mForms(forms != nullptr ? &forms->GetLock() : nullptr),
      mDraw(forms != nullptr ? &forms->GetDrawLock() : nullptr),
      mWorld(gWorld != nullptr ? gWorld->mLock : nullptr)
{
    if (mForms != nullptr)
        mForms->Enter();
    if (mDraw != nullptr)
        mDraw->Enter();
    // A read hold nests: a picture drawn under these locks draws its frame under them again.
    if (mWorld != nullptr)
        mWorld->ReadLock();
}

VHFrameLocks::~VHFrameLocks()
{
    if (mWorld != nullptr)
        mWorld->ReadUnlock();
    if (mDraw != nullptr)
        mDraw->Leave();
    if (mForms != nullptr)
        mForms->Leave();
}
