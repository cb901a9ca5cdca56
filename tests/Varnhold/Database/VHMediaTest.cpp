#include "VHMedia.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TSEvent.h"
#include "VHDatabaseLock.h"
#include "VHMediaFakes.h"

using VHDbFake::GatedMedia;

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

TEST(VHMediaTest, UnloadDuringTheFirstLoadWaitsForItAndLeavesNothingHeld)
{
    GatedMedia media;
    media.mLoadMayEnd->Clear();
    std::thread loader([&] { media.LoadMedia(); });
    ASSERT_EQ(media.mLoadStarted->Wait(ktsWaitForever), keseOK);

    // The only user lets go while its media is still loading: the release has to come after the load.
    std::atomic<bool> unloaded{false};
    std::thread unloader([&] {
        media.UnloadMedia();
        unloaded = true;
    });
    EXPECT_FALSE(unloaded.load());
    EXPECT_EQ(media.mReleases.load(), 0);
    media.mLoadMayEnd->Set();
    loader.join();
    unloader.join();
    EXPECT_EQ(media.mLoads.load(), 1);
    EXPECT_EQ(media.mReleases.load(), 1);
    EXPECT_EQ(media.mUse.GetCount(), 0);
    EXPECT_FALSE(media.mUse.IsLoading());
}

TEST(VHMediaTest, ClaimAfterAnotherThreadBecameTheFirstUserCountsAndWaitsForItsLoad)
{
    VHMediaUse use;
    // First step: nobody holds the media, nothing changes yet.
    ASSERT_TRUE(use.IsFirstUser(GatedMedia::sLock));
    EXPECT_EQ(use.GetCount(), 0);
    // Meanwhile another thread becomes the first user and starts loading.
    ASSERT_TRUE(use.AddUser(GatedMedia::sLock));

    std::atomic<bool> claimed{true};
    std::atomic<bool> returned{false};
    std::thread late([&] {
        claimed = use.ClaimFirstUser(GatedMedia::sLock);
        returned = true;
    });
    while (use.GetCount() != 2)
        std::this_thread::yield();
    // The loading flag stays set until the first user ends its load, so the late claim still waits.
    EXPECT_FALSE(returned.load());
    use.EndLoading(GatedMedia::sLock, true);
    late.join();
    EXPECT_FALSE(claimed.load());
    EXPECT_EQ(use.GetCount(), 2);
    EXPECT_FALSE(use.IsLoading());
}

// A load that reaches back to its own media (a media linked to itself) counts the second user on
// the loading thread without waiting for the load it is part of.
TEST(VHMediaTest, TheLoadingThreadCountsAFurtherUserWithoutWaiting)
{
    VHDatabaseLock lock;
    VHMediaUse use;
    ASSERT_TRUE(use.AddUser(lock));
    EXPECT_FALSE(use.AddUser(lock)); // would wait for itself forever
    EXPECT_EQ(use.GetCount(), 2);
    use.WaitWhileLoading();
    use.EndLoading(lock, true);
    lock.Lock();
    EXPECT_FALSE(use.DropUser());
    EXPECT_TRUE(use.DropUser());
    lock.Unlock();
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
