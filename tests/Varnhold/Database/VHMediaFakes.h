// A media item for the use-count tests: its loading blocks until the test lets it end, and it counts
// its loads and releases.
#pragma once

#include <atomic>

#include "TSEvent.h"
#include "TSScheduler.h"
#include "VHDatabaseLock.h"
#include "VHMedia.h"

namespace VHDbFake {

class GatedMedia : public VHMedia
{
public:
    GatedMedia()
    {
        TSScheduler::CreateEvent(mLoadStarted, true);
        TSScheduler::CreateEvent(mLoadMayEnd, true);
        mLoadMayEnd->Set();
    }
    ~GatedMedia() override
    {
        TSScheduler::DestroyEvent(mLoadStarted);
        TSScheduler::DestroyEvent(mLoadMayEnd);
    }

    long LoadMedia() override
    {
        if (!mUse.AddUser(sLock))
            return 0;
        ++mLoads;
        mLoadStarted->Set();
        mLoadMayEnd->Wait(ktsWaitForever);
        mUse.EndLoading(sLock, true);
        return 0;
    }

    long UnloadMedia() override
    {
        mUse.WaitWhileLoading();
        VHDatabaseLockHold hold(sLock);
        if (mUse.DropUser())
            ++mReleases;
        return 0;
    }

    static inline VHDatabaseLock sLock;
    VHMediaUse mUse;
    std::atomic<int> mLoads{0};
    std::atomic<int> mReleases{0};
    TSEvent* mLoadStarted = nullptr;
    TSEvent* mLoadMayEnd = nullptr;
};

} // namespace VHDbFake
