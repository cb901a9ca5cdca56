#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHMessageTestSupport.h"
#include "VHPhysicsTestSupport.h"
#include "VHWorldTestSupport.h"

namespace {

using VHPhysicsTest::QueueTurn;
using VHPhysicsTest::RecordingPhysics;

// A save request of the turn: executed, it hands itself to the simulation; served, it answers
// its id.
class TestRequest : public VHMRecordingMessage, public VHLoadOrSaveRequest
{
public:
    TestRequest(VHPhysics& physics, long id)
        : VHMRecordingMessage(kVHMLoadOrSaveGame), mPhysics(physics), mID(id)
    {}
    void Execute() override { mPhysics.QueueMessage(this); }
    long LoadOrSave() override
    {
        ++mServed;
        return mID;
    }

    VHPhysics& mPhysics;
    long mID;
    int mServed = 0;
};

} // namespace

TEST(VHPhysicsSaveRequestsTest, RequestsOfATurnAreServedAfterItsLastTickWithOneAnswer)
{
    VHWorldTest::GameWorld world(1);
    RecordingPhysics physics;
    TestRequest* const first = new TestRequest(physics, 11);
    TestRequest* const second = new TestRequest(physics, 12);
    first->mSenderSlot = second->mSenderSlot = 10;
    first->Reference();
    second->Reference();
    QueueTurn(physics, 2, 4, {first, second});
    QueueTurn(physics, 1, 4, {});
    physics.RunTick(); // drains the turn: both requests wait for the end of the turn
    EXPECT_EQ(first->mServed, 0);
    EXPECT_EQ(physics.mLoadSaveRequests.size(), 2u);
    physics.RunTick(); // the turn's last tick
    EXPECT_TRUE(physics.mAnswers.empty());
    const unsigned long timeBefore = physics.mGameTime;
    // Served before the next turn's first tick, although that turn is already queued.
    physics.RunTick();
    EXPECT_EQ(first->mServed, 1);
    EXPECT_EQ(second->mServed, 1);
    EXPECT_EQ(physics.mAnswers, (std::vector<long>{12}));
    EXPECT_TRUE(physics.mLoadSaveRequests.empty());
    EXPECT_EQ(physics.mGameTime, timeBefore + 250);
    // The list held one reference of each; ours are the last.
    EXPECT_EQ(first->GetReferenceCount(), 1);
    first->Dereference();
    second->Dereference();
}

TEST(VHPhysicsSaveRequestsTest, AThreadMessageAppendsARequestAndInitDropsWaitingOnes)
{
    RecordingPhysics physics;
    physics.SetRunning(false);
    TestRequest* const request = new TestRequest(physics, 5);
    request->Reference(); // the reference the message hands over
    physics.Post(kVHPhysicsLoadOrSave,
                 reinterpret_cast<uintptr_t>(static_cast<NEMessage*>(request)));
    physics.RunLoopPass();
    ASSERT_EQ(physics.mLoadSaveRequests.size(), 1u);
    physics.Post(kVHPhysicsInit);
    physics.RunLoopPass();
    EXPECT_TRUE(physics.mLoadSaveRequests.empty());
    EXPECT_EQ(request->mServed, 0);
    EXPECT_EQ(request->GetReferenceCount(), 1);
    request->Dereference();
}

TEST(VHPhysicsSaveRequestsTest, TheHostsAutosaveTriggerFiresWhenTheClockExceedsTheInterval)
{
    RecordingPhysics physics;
    physics.mAutoSaveInterval = 60000;
    QueueTurn(physics, 250, 4, {});
    for (int tick = 0; tick < 240; ++tick)
        physics.RunTick();
    EXPECT_EQ(physics.mAutoSaveClock, 60000u); // 240 ticks of 250 ms: not beyond
    physics.RunTick();
    EXPECT_EQ(physics.mAutoSaveClock, 0u); // the 241st posts the autosave
    physics.mAutoSaveCount = 0;
    physics.RunLoopPass(); // 1290 with no autosaves kept: nothing is saved
    EXPECT_TRUE(physics.mAutoSaves.empty());
    physics.mAutoSaveCount = 3;
    physics.Post(kVHPhysicsAutoSave);
    physics.RunLoopPass();
    ASSERT_EQ(physics.mAutoSaves.size(), 1u);
    const std::string& name = physics.mAutoSaves[0];
    EXPECT_EQ(name.rfind("AutoSave ", 0), 0u);
    EXPECT_EQ(name.size(), std::string("AutoSave 2024.05.17 - 13h.05m.09s.vhs").size());
    EXPECT_EQ(name.substr(name.size() - 4), ".vhs");

    // A client, or a host without an interval, never counts.
    RecordingPhysics client;
    client.mHost = false;
    client.mAutoSaveInterval = 1000;
    QueueTurn(client, 10, 4, {});
    for (int tick = 0; tick < 10; ++tick)
        client.RunTick();
    EXPECT_EQ(client.mAutoSaveClock, 0u);
}
