#include <gtest/gtest.h>

#include <vector>

#include "FSFile.h"
#include "FSMemoryFile.h"
#include "VHPlayerTestSupport.h"
#include "RTSPhysics.h"
#include "TMTestClock.h"
#include "TSEvent.h"

namespace {

// A simulation without a thread: the test runs the loop's passes itself, signals the timer event
// and drives the clock. The turn budget is whatever the test sets.
class DrivenPhysics : public RTSPhysics
{
public:
    DrivenPhysics() : RTSPhysics(nullptr, nullptr, 4, 15, false) { mTimerWaitLimit = 0; }

    void QueueServerMessage(NEMessage*) override {}
    // A wake with the timer's event signalled.
    void Wake()
    {
        GetTimerTickEvent()->Set();
        RunLoopPass();
    }

    int mTicks = 0;
    int mIdles = 0;
    int mTimings = 0;
    int mLocks = 0;
    uint64_t mExecuted = 0;
    uint64_t mCurrent = 0;
    bool mHasTurn = true;
    unsigned long mTicksLeft = 100;

protected:
    void UpdateTiming() override { ++mTimings; }
    void Lock() override { ++mLocks; }
    void Unlock() override {}
    void Idle() override { ++mIdles; }
    void Tick() override
    {
        ++mTicks;
        if (mTicksLeft > 0)
            --mTicksLeft;
    }
    void CreateGameTimer() override {}
    uint64_t GetCommunicationsTicksExecuted() override { return mExecuted; }
    uint64_t GetCurrentCommunicationsTick() override { return mCurrent; }
    bool GetTicksLeftInTurn(unsigned long& ticksLeft) override
    {
        ticksLeft = mTicksLeft;
        return mHasTurn;
    }
    void IdleWait() override {}
};

using VHPlayerTest::FileBytes;

} // namespace

TEST(RTSPhysicsTest, MissedPeriodsAreOwedAndAWakeRunsAtMostTwoTicks)
{
    TMTestClock clock(0);
    DrivenPhysics physics;
    physics.SetSpeed(1.0f); // interval 1000
    physics.Post(kRTSPhysicsStart);
    clock.SetMilliseconds(20000);
    physics.Wake(); // 20 periods since the clock's start: 19 missed, 1 for the wake, 2 run
    EXPECT_EQ(physics.mTicks, 2);
    EXPECT_EQ(physics.GetTicksOwed(), 18u);
    // 3.5 periods after the last wake: two missed periods and the wake itself are owed.
    clock.AdvanceMilliseconds(3500);
    physics.Wake();
    EXPECT_EQ(physics.mTicks, 4);
    EXPECT_EQ(physics.GetTicksOwed(), 18u + 3 - 2);
    EXPECT_EQ(physics.GetTicksRun(), 4u);
}

TEST(RTSPhysicsTest, TheTurnBudgetCapsTheOwedTicksAndALaggingMachineCatchesUp)
{
    struct Case
    {
        uint64_t mExecuted;
        uint64_t mCurrent;
        unsigned long mTicksLeft;
        int mTicksRun;
        unsigned long mOwedAfter;
    };
    const Case cases[] = {
        {5, 6, 1, 1, 0},     // one tick left in the turn: one tick
        {5, 6, 0, 1, 0},     // none left: one tick still fetches the next turn
        {5, 6, 10, 1, 0},    // a single owed tick
        {5, 7, 0, 2, 99998}, // more than one turn behind: owe 100000, two per wake
    };
    for (const Case& c : cases) {
        TMTestClock clock(0);
        DrivenPhysics physics;
        physics.Post(kRTSPhysicsStart);
        physics.RunLoopPass(); // handles the start; its wake sets the last wake time
        physics.mTicks = 0;
        physics.mExecuted = c.mExecuted;
        physics.mCurrent = c.mCurrent;
        physics.mTicksLeft = c.mTicksLeft;
        clock.AdvanceMilliseconds(0);
        physics.Wake();
        EXPECT_EQ(physics.mTicks, c.mTicksRun) << c.mCurrent << " " << c.mTicksLeft;
        EXPECT_EQ(physics.GetTicksOwed(), c.mOwedAfter) << c.mCurrent << " " << c.mTicksLeft;
    }
}

TEST(RTSPhysicsTest, ThreadMessagesStartPauseAndQuit)
{
    TMTestClock clock(0);
    DrivenPhysics physics;
    physics.SetSpeed(0.25f);
    EXPECT_FALSE(physics.IsRunning());
    physics.RunLoopPass(); // paused: idle work, no tick
    EXPECT_EQ(physics.mIdles, 1);
    EXPECT_EQ(physics.mTicks, 0);

    physics.Post(kRTSPhysicsStart);
    physics.Wake();
    EXPECT_TRUE(physics.IsRunning());
    EXPECT_EQ(physics.GetTicksRun(), 1u);
    // A second start while running restarts the counters.
    physics.Post(kRTSPhysicsStart);
    physics.GetTimerTickEvent()->Clear();
    physics.mHasTurn = false;
    physics.Post(kRTSPhysicsPause);
    physics.RunLoopPass();
    physics.RunLoopPass();
    EXPECT_FALSE(physics.IsRunning());
    EXPECT_EQ(physics.GetTicksRun(), 0u);
    EXPECT_EQ(physics.GetTicksOwed(), 0u);

    // 1027 pauses and brings back the default rate of 4 ticks per second.
    physics.SetSpeed(1.0f);
    physics.Post(kRTSPhysicsStart);
    physics.Wake();
    physics.Post(kRTSPhysicsPauseDefaultSpeed);
    physics.RunLoopPass();
    EXPECT_FALSE(physics.IsRunning());
    EXPECT_EQ(physics.GetTimerInterval(), 250u);
    EXPECT_EQ(physics.GetTicksPerSecond(), 4u);
    EXPECT_EQ(physics.GetTicksRun(), 0u);

    physics.Post(kRTSPhysicsQuit);
    physics.RunLoopPass();
    EXPECT_TRUE(physics.ShouldQuit());
    physics.Post(kRTSPhysicsQuit);
    physics.RunLoopPass();
    EXPECT_TRUE(physics.ShouldQuit());
}

TEST(RTSPhysicsTest, AMissingTimerTickResetsTheTimerAndTheWakeGoesOn)
{
    TMTestClock clock(0);
    DrivenPhysics physics;
    physics.Post(kRTSPhysicsStart);
    physics.RunLoopPass(); // no timer event: the wait times out at once (limit 0)
    EXPECT_EQ(physics.mTicks, 1);
    EXPECT_EQ(physics.mLocks, 1);
}

TEST(RTSPhysicsTest, SetSpeedSetsIntervalAndRateAndAlwaysRecomputesTiming)
{
    struct Case
    {
        float mSeconds;
        unsigned long mInterval;
        unsigned long mRate;
    };
    const Case cases[] = {{0.25f, 250, 4},
                          {0.1f, 100, 10},
                          {1.0f / 3.0f, 333, 3},
                          {0.2f, 200, 5},
                          {2.0f, 2000, 0},
                          // 1 / (1/7) is 6.9999995 in single precision: its floor is 6.
                          {1.0f / 7.0f, 142, 6}};
    for (const Case& c : cases) {
        DrivenPhysics physics;
        const int timings = physics.mTimings;
        physics.SetSpeed(c.mSeconds);
        EXPECT_EQ(physics.GetTimerInterval(), c.mInterval) << c.mSeconds;
        EXPECT_EQ(physics.GetTicksPerSecond(), c.mRate) << c.mSeconds;
        physics.SetSpeed(c.mSeconds);
        EXPECT_EQ(physics.mTimings, timings + 2);
    }
}

TEST(RTSPhysicsTest, TheGeneratorStartsAtSeedOneAndItsIntegerFormRoundsTiesToEven)
{
    DrivenPhysics physics;
    // state' = (state x 214013 + 2531011) mod 2^31.
    uint32_t state = 1;
    for (int i = 0; i < 5; ++i) {
        state = static_cast<uint32_t>((state * 214013u + 2531011u)) % 0x80000000u;
        EXPECT_DOUBLE_EQ(physics.GetRandom(), static_cast<double>(state) / 2147483648.0);
        EXPECT_EQ(physics.GetSeed(), state);
    }
    // The first draws from seed 1.
    physics.SetSeed(1);
    EXPECT_EQ((physics.GetRandom(), physics.GetSeed()), 2745024u);
    EXPECT_EQ((physics.GetRandom(), physics.GetSeed()), 1210316419u);

    struct Case
    {
        double mDraw;
        long mLow;
        long mHigh;
        long mResult;
    };
    const Case cases[] = {
        {0.25, 0, 1, 0},                    // 0.5 ties to even: 0
        {0.2, 0, 1, 0},                     // 0.4
        {0.26, 0, 1, 1},                    // 0.52
        {0.75, 0, 1, 1},                    // 1.5 ties to even: 2 = high + 1, kept as high
        {0.9, 0, 1, 1},                     // 1.8 rounds to 2 = high + 1: high
        {0.5, 5, 5, 5},                     // 5.5 ties to even: 6 = high + 1: high
        {0.0, 5, 5, 5},   {0.375, 0, 3, 2}, // 1.5 ties to even: 2
        {0.625, 0, 3, 2},                   // 2.5 ties to even: 2
    };
    for (const Case& c : cases) {
        // A generator whose next draw is exactly mDraw: multiplier 0 and the increment as state.
        physics.GetGenerator() = {0, 0, 0x80000000u, static_cast<uint32_t>(c.mDraw * 2147483648.0)};
        EXPECT_EQ(physics.GetRandom(c.mLow, c.mHigh), c.mResult) << c.mDraw << " " << c.mHigh;
    }
    physics.GetGenerator() = {0, 0, 0x80000000u, 0x7FFFFFFFu};
    EXPECT_EQ(physics.GetRandom(0L, 0x7FFFFFFFL), -2147483647L - 1);
    physics.GetGenerator() = {0, 0, 0x80000000u, 0x40000000u};
    EXPECT_FLOAT_EQ(physics.GetRandom(2.0f, 4.0f), 3.0f);
}

TEST(RTSPhysicsTest, TheRecordRoundTripsAndALoadKeepsTheRunningFlagAndClearsTheOwedTicks)
{
    TMTestClock clock(0);
    DrivenPhysics saved;
    saved.SetSpeed(0.125f);
    saved.SetSeed(123456);
    saved.Post(kRTSPhysicsStart);
    saved.Wake();
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(saved.Save(0, 0, file), keseOK);
    const std::vector<unsigned char> bytes = FileBytes(file);
    EXPECT_EQ(bytes.size(), 6u * 4 + 4 + 3);

    DrivenPhysics loaded;
    file.SetPosition(0, kfsoStart, false);
    ASSERT_EQ(loaded.Load(0, 0, file), keseOK);
    EXPECT_FALSE(loaded.IsRunning());
    EXPECT_EQ(loaded.GetTicksOwed(), 0u);
    EXPECT_EQ(loaded.GetSeed(), 123456u);
    EXPECT_EQ(loaded.GetTimerInterval(), 125u);
    FSMemoryFile again(64, true, 1);
    ASSERT_EQ(loaded.Save(0, 0, again), keseOK);
    std::vector<unsigned char> expected = bytes;
    EXPECT_EQ(FileBytes(again).size(), expected.size());
    // Only the running flag (field 3, after two words) differs: the loaded one keeps its own.
    expected[8] = 0;
    EXPECT_EQ(FileBytes(again), expected);

    FSMemoryFile shortFile(64, true, 1);
    shortFile.Write(static_cast<unsigned int>(7));
    shortFile.SetPosition(0, kfsoStart, false);
    DrivenPhysics failed;
    EXPECT_NE(failed.Load(0, 0, shortFile), keseOK);
    EXPECT_EQ(failed.GetSeed(), 7u);
}

TEST(RTSPhysicsTest, TheThreadEndsOnQuit)
{
    struct Threaded : public RTSPhysics
    {
        Threaded() : RTSPhysics(nullptr, nullptr, 1, 0, true) { StartThreadMainLoop(); }
        ~Threaded() override { StopThread(); }
        void QueueServerMessage(NEMessage*) override {}
        void UpdateTiming() override {}
        void Lock() override {}
        void Unlock() override {}
        void Idle() override {}
        void Tick() override {}
        void CreateGameTimer() override {}
    };
    Threaded physics;
    ASSERT_NE(physics.GetThread(), nullptr);
    EXPECT_EQ(physics.Post(kRTSPhysicsQuit), keseOK);
    EXPECT_TRUE(physics.WaitForThreadDone(ktsWaitForever));
    EXPECT_TRUE(physics.ShouldQuit());
}
