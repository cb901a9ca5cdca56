// The editor's load thread: its requests run in the order posted, with their progress texts; a
// leave or test request is its last, and whatever was queued after it is released, not run; the
// owner joins the thread by deleting it.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "TSReadWriteLock.h"
#include "TSScheduler.h"
#include "UReferenceCounter.h"
#include "UString.h"
#include "VHDataPreLoadingHost.h"
#include "VHSELoadThread.h"
#include "VHSETestServices.h"
#include "VHUnitClass.h"
#include "VHUIThreadMessage.h"

namespace {

class CountedObject : public UReferenceCounter
{};

class VHSELoadThreadTest : public testing::Test
{
protected:
    VHSELoadThreadTest()
    {
        mServices.mTexts = {{kVHSEPreviewText, "Loading (%s), for Player (%d)"},
                            {kVHSEEpochText, "Loading %s Epoch , for Player (%d)"},
                            {kVHSEFirstEpochText, "Prehistoric Age"}};
        mServices.mPlayers = {1, 2};
    }

    VHSETest::RecordingServices mServices;
};

TEST_F(VHSELoadThreadTest, RequestsRunInTheOrderPostedWithTheirTexts)
{
    VHSELoadThread thread(nullptr, 0);
    thread.Post406(2, 0);
    thread.Post402(7, 1, GE2DPoint(300.0f, 200.0f), 0.7853982f);
    thread.Post402(8, 1, GE2DPoint(300.0f, 200.0f), 0.7853982f); // no such class: nothing, no text
    thread.Post406(5, 2);                                        // no such player: nothing, no text
    thread.Post406(1, 2);
    thread.Post403(1, true);
    thread.Post407(1, 1);
    thread.WaitUntilIdle();
    EXPECT_EQ(mServices.Log(), (std::vector<std::string>{
                                   "text:Loading Prehistoric Age Epoch , for Player (2)",
                                   "load player 2",
                                   "text:",
                                   "text:Loading (Archer), for Player (1)",
                                   "preview 7 1 at 300,200 turned 78",
                                   "text:",
                                   "text:Loading Prehistoric Age Epoch , for Player (1)",
                                   "load player 1",
                                   "text:Loading Stone Age Epoch , for Player (1)",
                                   "load epoch 0 of 1",
                                   "text:Loading Copper Age Epoch , for Player (1)",
                                   "load epoch 1 of 1",
                                   "text:",
                                   "tech tree 1 reload",
                                   "unload player 1",
                                   "unload epoch 0 of 1",
                               }));
    EXPECT_FALSE(thread.HasEnded());
}

TEST_F(VHSELoadThreadTest, AnEmptyFormatRepeatsThePreviousText)
{
    mServices.mTexts.erase(kVHSEEpochText);
    VHSELoadThread thread(nullptr, 0);
    thread.Post402(7, 2, GE2DPoint(300.0f, 200.0f), 0.7853982f);
    thread.Post406(2, 1);
    thread.WaitUntilIdle();
    // The label keeps showing what it showed (here: nothing) until the job's end hides it.
    EXPECT_EQ(mServices.Log(), (std::vector<std::string>{
                                   "text:Loading (Archer), for Player (2)",
                                   "preview 7 2 at 300,200 turned 78",
                                   "text:",
                                   "text:",
                                   "load player 2",
                                   "text:",
                                   "load epoch 0 of 2",
                                   "text:",
                               }));
}

TEST_F(VHSELoadThreadTest, LeaveAndTestAreTheLastRequestsAndPassOnTheirMessage)
{
    const struct
    {
        const char* mName;
        void (VHSELoadThread::*mPost)();
        unsigned long mMessage;
    } cases[] = {
        {"leave", &VHSELoadThread::Post401, kVHUIMLeaveScenarioEditor},
        {"save and test", &VHSELoadThread::Post404, kVHUIMSaveAndTestScenario},
        {"test", &VHSELoadThread::Post405, kVHUIMTestScenario},
    };
    for (const auto& c : cases) {
        VHSETest::RecordingServices services;
        services.mPlayers = {1};
        auto* const object = new CountedObject();
        {
            VHSELoadThread thread(nullptr, 0);
            (thread.*c.mPost)();
            thread.Post402(7, 1, GE2DPoint(300.0f, 200.0f), 0.7853982f);
            thread.Post40C(object);
            services.WaitFor("message:" + std::to_string(c.mMessage));
            thread.WaitUntilIdle();
            EXPECT_TRUE(thread.HasEnded()) << c.mName;
        }
        // The later requests were never handled; the queued object's reference came back.
        EXPECT_EQ(services.Log(),
                  (std::vector<std::string>{"message:" + std::to_string(c.mMessage)}))
            << c.mName;
        EXPECT_EQ(object->GetReferenceCount(), 1) << c.mName;
        object->Dereference();
    }
}

TEST_F(VHSELoadThreadTest, RelayedObjectsKeepTheirReferenceUntilHandedOn)
{
    auto* const object = new CountedObject();
    {
        VHSELoadThread thread(nullptr, 0);
        thread.Post40C(object);
        thread.WaitUntilIdle();
    }
    // The services took their own reference; the thread's went back.
    ASSERT_EQ(mServices.mShown.size(), 1u);
    EXPECT_EQ(object->GetReferenceCount(), 2);
    object->Dereference();
}

// A world whose player a new map replaces while the load thread makes previews for it. The
// player is a block of the test's own, handed out as the slot's player and read back by the media
// step, so that a preview running past a reset reads freed memory (which the sanitizers report).
class ResettingWorld : public VHDataPreLoadingHost
{
public:
    ResettingWorld()
    {
        TSScheduler::CreateReadWriteLock(mLock);
        mClass = new VHUnitClass();
        mClass->mName = UString("Archer");
        mPlayer = std::make_unique<std::array<long, 8>>();
        VHDataPreLoadingSetHost(this);
    }
    ~ResettingWorld() override
    {
        VHDataPreLoadingSetHost(nullptr);
        mClass->Dereference();
        TSScheduler::DestroyReadWriteLock(mLock);
    }
    ResettingWorld(const ResettingWorld&) = delete;
    ResettingWorld& operator=(const ResettingWorld&) = delete;

    VHPlayer* GetPlayer(long slot) override
    {
        return slot == 1 ? reinterpret_cast<VHPlayer*>(mPlayer.get()) : nullptr;
    }
    TSReadWriteLock* GetWorldLock() override { return mLock; }
    unsigned long GetUnitClassCount() override { return 1; }
    VHUnitClass* GetUnitClass(unsigned long index) override
    {
        return index == 0 ? mClass : nullptr;
    }
    void SetUnitClassMedia(VHPlayer* player, long, long) override
    {
        auto* const block = reinterpret_cast<std::array<long, 8>*>(player);
        ++(*block)[0];
        mMediaJobs.fetch_add(1);
    }
    // A new map: the old player goes, a new one takes the slot, under the write lock.
    void Reset()
    {
        mLock->WriteLock();
        mPlayer = std::make_unique<std::array<long, 8>>();
        mLock->WriteUnlock();
    }

    std::atomic<int> mMediaJobs{0};

private:
    TSReadWriteLock* mLock = nullptr;
    VHUnitClass* mClass = nullptr;
    std::unique_ptr<std::array<long, 8>> mPlayer;
};

TEST(VHSELoadThreadRaceTest, PreviewsRacingANewMapNeverReachTheOldPlayer)
{
    ResettingWorld world;
    constexpr int kJobs = 500;
    {
        VHSELoadThread thread(nullptr, 0);
        for (int job = 0; job < kJobs; ++job)
            thread.Post402(0, 1, GE2DPoint(10.0f, 10.0f), 0.0f);
        // New maps one after the other for as long as the previews run.
        while (world.mMediaJobs.load() < kJobs)
            world.Reset();
        thread.WaitUntilIdle();
    }
    EXPECT_EQ(world.mMediaJobs.load(), kJobs);
}

} // namespace
