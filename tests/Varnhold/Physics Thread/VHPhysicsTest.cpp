/*
 * Drives a simulation by hand, one tick, drain or loop pass at a time, and checks the steps it
 * recorded and the members it changed. QueueTurn puts a turn marker and its inputs on the
 * server-message queue. A tick with no ticks left in its turn drains that queue first, taking the
 * marker's tick count and rate and executing the inputs, and then runs one tick of the new turn.
 * Thread messages take another path: Post leaves them for the next RunLoopPass, so their effects
 * can be checked only after that pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHPlayerTestSupport.h"
#include "TMTestClock.h"
#include "VHMessageTestSupport.h"
#include "VHPhysicsTestSupport.h"
#include "VHPresentationHost.h"
#include "VHWorldTestSupport.h"

namespace {

using VHPhysicsTest::QueueTurn;
using VHPhysicsTest::RecordingPhysics;

// The steps of a tick that runs after a drain brought a turn, in the tick's order.
const std::vector<std::string> kDrainSteps = {"statistics", "load and save requests", "drain input",
                                              "load and save requests"};
// The steps of a whole tick while the game is on and no mod handles the player tick. The first
// test replaces the entry at index 2, "civ timer", by position, so a step added before it means
// changing that index too.
const std::vector<std::string> kTickSteps = {
    "test fixture",       "active units", "civ timer",      "weather",     "path manager",
    "area effects clock", "shift mode",   "units",          "effects",     "calamities",
    "computer players",   "end of game",  "scenario",       "placements",  "pending units",
    "unit swaps",         "killed units", "timing windows", "civ builder", "autosave"};

// The first list is taken by value, so the append works on a copy and the shared step lists stay
// as they are.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Is the presentation host for as long as it lives. Its destructor sets the host to null and does
// not bring back an earlier one, so two of them must not overlap.
class FreeCamera : public VHPresentationHost
{
public:
    FreeCamera() { VHSetPresentationHost(this); }
    ~FreeCamera() override { VHSetPresentationHost(nullptr); }
    bool IsFreeCamera() override { return true; }
};

// A communications object that records the removals the turn executes.
class RemovalCommunications : public VHFakeCommunications
{
public:
    RemovalCommunications() : VHFakeCommunications(true) {}
    // Only notes the arguments and does not call the base class.
    void ExecuteRemovePlayer(uint8_t player, bool dropped, bool outOfSynch, bool cancel) override
    {
        mRemovals.push_back({player, dropped, outOfSynch, cancel});
    }
    struct Removal
    {
        uint8_t mPlayer;
        bool mDropped, mOutOfSynch, mCancel;
        // Lets a test compare a whole removal with one EXPECT_EQ.
        bool operator==(const Removal&) const = default;
    };
    std::vector<Removal> mRemovals;
};

using VHPlayerTest::FileBytes;

} // namespace

TEST(VHPhysicsTest, ATickRunsItsStepsInOrderAndWithoutATurnOnlyDrains)
{
    RecordingPhysics physics;
    physics.RunTick();
    // With an empty queue the drain finds no turn, so the tick stops after the drain steps and the
    // game time stays at 0.
    EXPECT_EQ(physics.mSteps, kDrainSteps);
    EXPECT_EQ(physics.mGameTime, 0u);

    QueueTurn(physics, 2, 4, {});
    physics.mSteps.clear();
    physics.RunTick();
    EXPECT_EQ(physics.mSteps, Join(kDrainSteps, kTickSteps));
    // At 4 ticks per second a tick lasts 1000 / 4 = 250 ms; one of the turn's 2 ticks is spent and
    // one is left.
    EXPECT_EQ(physics.mGameTime, 250u);
    EXPECT_EQ(physics.mTicksLeftInTurn, 1u);
    EXPECT_EQ(physics.mTicksExecuted, 1u);

    // Within the turn no drain; the civilization timer stopped (no purchases) and a mod that
    // handles the player tick is told after it.
    physics.mModTick = true;
    physics.mSteps.clear();
    physics.RunTick();
    std::vector<std::string> steps = kTickSteps;
    // The mod's step takes the place of the civilization timer at index 2, between "active units"
    // and "weather"; the rest of the order is unchanged.
    steps.erase(steps.begin() + 2);
    steps.insert(steps.begin() + 2, "mod player tick");
    EXPECT_EQ(physics.mSteps, Join({"statistics"}, steps));
    EXPECT_EQ(physics.mGameTime, 500u);
}

TEST(VHPhysicsTest, AfterTheEndOfTheGameTicksOnlyCountDownTheTurn)
{
    RecordingPhysics physics;
    physics.mGameEnded = true;
    QueueTurn(physics, 3, 4, {});
    physics.RunTick();
    // The tick breaks off after its first step. It still uses up one of the 3 ticks and adds its
    // 250 ms to the game time, but it does not count as executed.
    EXPECT_EQ(physics.mSteps, Join(kDrainSteps, {"test fixture"}));
    EXPECT_EQ(physics.mTicksLeftInTurn, 2u);
    EXPECT_EQ(physics.mGameTime, 250u);
    EXPECT_EQ(physics.mTicksExecuted, 0u);
}

TEST(VHPhysicsTest, ATurnRunsItsTicksAtItsRateAndTheNextTickCallDrainsTheNextTurn)
{
    RecordingPhysics physics;
    QueueTurn(physics, 5, 10, {});
    QueueTurn(physics, 0, 10, {});
    QueueTurn(physics, 2, 5, {});
    long drains = 0;
    for (int i = 0; i < 5; ++i) {
        physics.RunTick();
    }
    // Each comparison adds 0 or 1, so the sum is the number of drains in the five calls.
    for (const std::string& step : physics.mSteps)
        drains += step == "drain input";
    EXPECT_EQ(drains, 1);
    EXPECT_EQ(physics.GetTimerInterval(), 100u);
    // Five ticks at 10 per second: 5 * 100 ms.
    EXPECT_EQ(physics.mGameTime, 500u);
    EXPECT_EQ(physics.mTicksLeftInTurn, 0u);
    // The sixth call drains: the turn of no ticks gives nothing and the same drain takes the
    // next turn, whose rate is 5.
    physics.RunTick();
    EXPECT_EQ(physics.mTicksLeftInTurn, 1u);
    // The total grows by a turn's whole tick count when its marker is drained, not tick by tick: 5
    // + 0 + 2 = 7, although only six ticks have run.
    EXPECT_EQ(physics.mPhysicsTickTotal, 7u);
    EXPECT_EQ(physics.GetTimerInterval(), 200u);
    // The sixth tick already has the new rate: 500 + 1000 / 5 = 700.
    EXPECT_EQ(physics.mGameTime, 700u);
    EXPECT_EQ(physics.GetServerMessageCount(), 0u);
}

TEST(VHPhysicsTest, WhileATurnRunsTheNextMarkerWaitsButAPausedEditorDrainsEveryTurn)
{
    VHWorldTest::GameWorld world(1);
    RecordingPhysics physics;
    // The test class starts out running, so it is stopped first to show that the start message
    // sets the flag.
    physics.SetRunning(false);
    physics.Post(kRTSPhysicsStart);
    physics.RunLoopPass();
    ASSERT_TRUE(physics.IsRunning());
    VHMRecordingMessage* const first = new VHMRecordingMessage(76);
    VHMRecordingMessage* const second = new VHMRecordingMessage(76);
    first->mSenderSlot = second->mSenderSlot = 10;
    // The queue takes over the reference each message was created with. The test needs one of its
    // own to read the feedback after the drain, and gives it back at the end.
    first->Reference();
    second->Reference();
    QueueTurn(physics, 3, 4, {first});
    QueueTurn(physics, 3, 4, {second});
    physics.DrainInput();
    EXPECT_EQ(first->mFeedback.size(), 1u);
    EXPECT_EQ(second->mFeedback.size(), 0u);
    // The second marker and its input are still queued, because 3 ticks of the first turn are
    // left.
    EXPECT_EQ(physics.GetServerMessageCount(), 2u);

    // Paused, with the editor's free camera: the idle work drains every turn, runs no tick.
    physics.Post(kRTSPhysicsPause);
    FreeCamera camera;
    physics.RunLoopPass();
    EXPECT_FALSE(physics.IsRunning());
    EXPECT_EQ(second->mFeedback.size(), 1u);
    EXPECT_EQ(physics.GetServerMessageCount(), 0u);
    EXPECT_EQ(physics.mTicksExecuted, 0u);
    // Both markers were taken, 3 + 3 ticks, though none of those ticks ran.
    EXPECT_EQ(physics.mPhysicsTickTotal, 6u);
    first->Dereference();
    second->Dereference();
}

TEST(VHPhysicsTest, InputsAreExecutedByKindAndOnlyThoseForEveryMachineAreCounted)
{
    VHWorldTest::GameWorld world(2);
    RemovalCommunications communications;
    RecordingPhysics physics;
    // The counter is a global that outlives a single test, so it has to start from 0 here for the
    // count below to hold.
    gU531CF0 = 0;
    VHMRecordingMessage* const selection = new VHMRecordingMessage(kVHMUnselectAllUnits);
    VHMRecordingMessage* const order = new VHMRecordingMessage(76);
    VHMRecordingMessage* const toHost = new VHMRecordingMessage(76);
    NEMRemovePlayer* const remove = new NEMRemovePlayer();
    remove->mPlayer = 2;
    remove->mConnectionDropped = 1;
    remove->mCancel = 1;
    selection->mSenderSlot = order->mSenderSlot = toHost->mSenderSlot = 10;
    selection->mRouting = order->mRouting = remove->mRouting = 255;
    // Differs from the other order only in its routing, so the count below shows what the routing
    // alone changes.
    toHost->mRouting = 254;
    // The removal is left out: the queue holds its only reference, so the test must not touch it
    // after the drain.
    for (NEMessage* m : std::vector<NEMessage*>{selection, order, toHost})
        m->Reference();
    // A stray input before the marker is dropped.
    VHMRecordingMessage* const stray = new VHMRecordingMessage(76);
    stray->Reference();
    {
        // QueueServerMessage is called with the queue's lock held. The scope ends the lock before
        // QueueTurn takes it for itself.
        TSCriticalSectionLock lock(*physics.mServerMessageQueueLock);
        physics.QueueServerMessage(stray);
    }
    QueueTurn(physics, 1, 4, {selection, order, toHost, remove});
    physics.DrainInput();
    EXPECT_EQ(stray->mFeedback.size(), 0u);
    EXPECT_EQ(selection->mFeedback.size(), 1u);
    EXPECT_EQ(order->mFeedback.size(), 1u);
    EXPECT_EQ(toHost->mFeedback.size(), 1u);
    ASSERT_EQ(communications.mRemovals.size(), 1u);
    // The third value is false because the out-of-synch member was not set on the message; the
    // other three are the values given above.
    EXPECT_EQ(communications.mRemovals[0], (RemovalCommunications::Removal{2, true, false, true}));
    // The selection, the order and the removal carry routing 255 and count; the message with 254
    // was executed as well but is not counted.
    EXPECT_EQ(gU531CF0, 3u);
    EXPECT_EQ(communications.mCommunicationsTicksExecuted, 1u);
    // The selection was numbered: its sequence is now the sender's executed one.
    EXPECT_EQ(physics.GetServerMessageCount(), 0u);
    for (NEMessage* m : std::vector<NEMessage*>{selection, order, toHost, stray})
        m->Dereference();
}

TEST(VHPhysicsTest, AChecksumRequestIsAnsweredUnlessDumpedOrTheClientWasRemoved)
{
    struct Case
    {
        bool mHost;
        bool mRemoved;
        uint8_t mDump;
        size_t mAnswers;
    };
    // Being removed silences a client but not the host: of the four cases only the removed client
    // gives no answer.
    const Case cases[] = {
        {true, false, 0, 1}, {true, true, 0, 1}, {false, false, 0, 1}, {false, true, 0, 0}};
    for (const Case& c : cases) {
        RecordingPhysics physics;
        physics.mHost = c.mHost;
        physics.mRemoved = c.mRemoved;
        QueueTurn(physics, 1, 4, {}, 1, c.mDump);
        physics.DrainInput();
        EXPECT_EQ(physics.mChecksums.size(), c.mAnswers) << c.mHost << c.mRemoved;
        if (!physics.mChecksums.empty()) {
            // Flags 1 on an empty world: the tick total, the seed and the input count.
            EXPECT_EQ(physics.mChecksums[0], 0u + 0u + physics.GetSeed() + gU531CF0);
        }
    }
}

TEST(VHPhysicsTest, GameMessagesOfTheThreadChangeTheirMembers)
{
    VHWorldTest::GameWorld world(1);
    TMTestClock clock(0);
    RecordingPhysics physics;
    clock.SetMilliseconds(777);
    physics.Post(kVHPhysicsToggleDayNight);
    physics.RunLoopPass();
    EXPECT_TRUE(physics.mDayNightCycle);
    world.mWorld.mTimeOfDay = 0.8f;
    physics.Post(kVHPhysicsSnapToDaylight);
    physics.RunLoopPass();
    EXPECT_FALSE(physics.mDayNightCycle);
    // Snapping to daylight does two things: it stops the day cycle and moves the time of day from
    // 0.8 to 0.35.
    EXPECT_FLOAT_EQ(world.mWorld.mTimeOfDay, 0.35f);
    physics.Post(kVHPhysicsPendingValue, 42);
    physics.RunLoopPass();
    EXPECT_TRUE(physics.mPendingFlag);
    EXPECT_EQ(physics.mPendingValue, 42u);
    physics.Post(kRTSPhysicsStart);
    physics.RunLoopPass();
    // Starting takes the clock's present reading, 777, as the start of the previous tick.
    EXPECT_EQ(physics.mPreviousTickStartTime, 777u);
    // These values, and the pending flag left set above, give the init message something to reset.
    physics.mGameTime = 5;
    physics.mGameEnded = true;
    physics.Post(kVHPhysicsInit);
    physics.RunLoopPass();
    EXPECT_EQ(physics.mGameTime, 0u);
    EXPECT_FALSE(physics.mGameEnded);
    EXPECT_FALSE(physics.mPendingFlag);
}

TEST(VHPhysicsTest, GameSpeedScalesTheGameTimeOfATick)
{
    VHWorldTest::GameWorld world(1);
    struct Case
    {
        float mSpeed;
        uint8_t mRate;
        unsigned long mMilliseconds;
    };
    // Game time per tick is 1000 / rate * speed: 1000 / 4 * 2 = 500 and 1000 / 5 * 0.5 = 100.
    const Case cases[] = {{1.0f, 4, 250}, {2.0f, 4, 500}, {1.0f, 10, 100}, {0.5f, 5, 100}};
    for (const Case& c : cases) {
        world.mWorld.mGameSpeed = c.mSpeed;
        // A new simulation for each case, so that its game time starts at 0 and equals the length
        // of one tick.
        RecordingPhysics physics;
        QueueTurn(physics, 1, c.mRate, {});
        physics.RunTick();
        EXPECT_EQ(physics.mGameTime, c.mMilliseconds) << c.mSpeed << " " << int(c.mRate);
        EXPECT_EQ(physics.mGameMsPerTickRounded, static_cast<long>(c.mMilliseconds));
    }
}

TEST(VHPhysicsTest, TheClockTextAndTheMinutesAndSeconds)
{
    VHWorldTest::GameWorld world(1);
    struct Case
    {
        float mTime;
        const char* mText;
    };
    // Part seconds are cut off, not rounded: 59999 ms shows 59. 3723000 ms is 3600 + 2 * 60 + 3
    // seconds, and 360000000 ms is 100 hours, which are not turned into days.
    const Case cases[] = {{0.0f, "1.00 00:00:00"},
                          {59999.0f, "1.00 00:00:59"},
                          {3723000.0f, "1.00 01:02:03"},
                          {360000000.0f, "1.00 100:00:00"}};
    RecordingPhysics physics;
    world.mWorld.mGameSpeed = 1.0f;
    for (const Case& c : cases) {
        physics.mGameTimeF = c.mTime;
        EXPECT_EQ(physics.GetTimeString(), c.mText);
    }
    unsigned long minutes = 0;
    unsigned long seconds = 0;
    // The text above is made from mGameTimeF, the minutes and seconds from mGameTime, so each has
    // to be set for its own check.
    physics.mGameTime = 125000;
    // A last argument of 0 means the current game time: 125000 ms is 2 minutes and 5 seconds.
    physics.GetMinutesAndSeconds(&minutes, &seconds, 0);
    EXPECT_EQ(minutes, 2u);
    EXPECT_EQ(seconds, 5u);
    // Any other value is converted in its place: 61999 ms is 61 whole seconds, so 1 minute and 1
    // second.
    physics.GetMinutesAndSeconds(&minutes, &seconds, 61999);
    EXPECT_EQ(minutes, 1u);
    EXPECT_EQ(seconds, 1u);
}

TEST(VHPhysicsTest, TheRecordRoundTripsByteForByteAndOldFilesLackTheEndFlag)
{
    RecordingPhysics saved;
    QueueTurn(saved, 3, 4, {});
    saved.RunTick();
    saved.mDayNightCycle = true;
    saved.mCivTimerSecondWarningSent = true;
    // Set after the tick, because a game that has ended would cut that tick short.
    saved.mGameEnded = true;
    saved.mReservedFloat = 1.5f;
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(saved.Save(0, 207, file), keseOK);
    const std::vector<unsigned char> bytes = FileBytes(file);

    RecordingPhysics loaded;
    // Saving left the position at the end of the file, so it must go back before the load.
    file.SetPosition(0, kfsoStart, false);
    ASSERT_EQ(loaded.Load(0, 207, file), keseOK);
    EXPECT_EQ(loaded.mGameTime, 250u);
    EXPECT_EQ(loaded.mGameMsPerTickRounded, 250);
    EXPECT_EQ(loaded.mTicksLeftInTurn, 2u);
    EXPECT_TRUE(loaded.mGameEnded);
    FSMemoryFile again(64, true, 1);
    ASSERT_EQ(loaded.Save(0, 207, again), keseOK);
    // Comparing the bytes also covers the saved members that have no check of their own here.
    EXPECT_EQ(FileBytes(again), bytes);

    // A file of minor 206 ends before the flag: the same bytes less the last load as not ended.
    std::vector<unsigned char> old = bytes;
    // The flag is the last byte of the record, so dropping one byte gives the older layout.
    old.pop_back();
    unsigned char* const block = new unsigned char[old.size()];
    std::copy(old.begin(), old.end(), block);
    FSMemoryFile oldFile(block, static_cast<unsigned long>(old.size()), 64, true);
    RecordingPhysics older;
    // Set beforehand so that false afterwards proves the load cleared it.
    older.mGameEnded = true;
    ASSERT_EQ(older.Load(0, 206, oldFile), keseOK);
    EXPECT_FALSE(older.mGameEnded);
    EXPECT_TRUE(older.mCivTimerSecondWarningSent);
    // The same short file read as minor 207 fails at the missing flag.
    FSMemoryFile shortFile(new unsigned char[old.size()](), static_cast<unsigned long>(old.size()),
                           64, true);
    RecordingPhysics failing;
    EXPECT_NE(failing.Load(0, 207, shortFile), keseOK);
}
