#include "VHMedia.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TSEvent.h"
#include "TSScheduler.h"
#include "VHDatabaseLock.h"

namespace {

// A media item whose loading blocks until the test lets it finish, counting loads and releases.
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

    static VHDatabaseLock sLock;
    VHMediaUse mUse;
    std::atomic<int> mLoads{0};
    std::atomic<int> mReleases{0};
    TSEvent* mLoadStarted = nullptr;
    TSEvent* mLoadMayEnd = nullptr;
};

VHDatabaseLock GatedMedia::sLock;

} // namespace

TEST(VHMediaTest, UseCountGoesUpAndDownWithOneLoadAndOneRelease)
{
    GatedMedia media;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(media.LoadMedia(), 0);
    EXPECT_EQ(media.mUse.GetCount(), 3);
    EXPECT_EQ(media.mLoads.load(), 1);
    for (int i = 0; i < 2; ++i)
        media.UnloadMedia();
    EXPECT_EQ(media.mUse.GetCount(), 1);
    EXPECT_EQ(media.mReleases.load(), 0);
    media.UnloadMedia();
    EXPECT_EQ(media.mUse.GetCount(), 0);
    EXPECT_EQ(media.mReleases.load(), 1);
    // Once more loads afresh.
    media.LoadMedia();
    EXPECT_EQ(media.mLoads.load(), 2);
    media.UnloadMedia();
}

TEST(VHMediaTest, UnloadWithoutUsersChangesNothing)
{
    GatedMedia media;
    media.UnloadMedia();
    EXPECT_EQ(media.mUse.GetCount(), 0);
    EXPECT_EQ(media.mReleases.load(), 0);
}

TEST(VHMediaTest, SecondUserWaitsForTheFirstLoadAndTheMediaLoadsOnce)
{
    GatedMedia media;
    media.mLoadMayEnd->Clear();

    std::atomic<bool> secondReturned{false};
    std::thread first([&] { media.LoadMedia(); });
    ASSERT_EQ(media.mLoadStarted->Wait(ktsWaitForever), keseOK);
    std::thread second([&] {
        media.LoadMedia();
        secondReturned = true;
    });
    // The second user is counted at once, then waits for the loading flag.
    while (media.mUse.GetCount() != 2)
        std::this_thread::yield();
    EXPECT_TRUE(media.mUse.IsLoading());
    EXPECT_FALSE(secondReturned.load());

    media.mLoadMayEnd->Set();
    first.join();
    second.join();
    EXPECT_TRUE(secondReturned.load());
    EXPECT_FALSE(media.mUse.IsLoading());
    EXPECT_EQ(media.mLoads.load(), 1);
    EXPECT_EQ(media.mUse.GetCount(), 2);

    media.UnloadMedia();
    EXPECT_EQ(media.mReleases.load(), 0);
    media.UnloadMedia();
    EXPECT_EQ(media.mReleases.load(), 1);
}

TEST(VHMediaTest, TableAnswersNullAtAndBeyondItsSize)
{
    GatedMedia media;
    gMediaTable = {&media, nullptr};
    EXPECT_EQ(VHMedia::GetCount(), 2u);
    EXPECT_EQ(VHMedia::Get(0), &media);
    EXPECT_EQ(VHMedia::Get(1), nullptr);
    EXPECT_EQ(VHMedia::Get(2), nullptr);
    EXPECT_EQ(VHMedia::Get(static_cast<unsigned long>(-1)), nullptr);
    gMediaTable.clear();
}
