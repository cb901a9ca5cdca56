/*
 * Checks the simulation's smaller services mostly by calling each one directly on a recording
 * simulation: the civilization timer, shift mode, statistics reports, day and wind, scenario and
 * game end, and unit swaps. Shift mode and statistics go out as messages in mSent, which the tests
 * then give a sender slot and execute by hand. Other effects are read from the step names in
 * mSteps, where their order counts. Several tests put a local object into a global, which must be
 * taken out again before the object goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHCampaignProgress.h"
#include "VHComplexUnit.h"
#include "VHGameOptions.h"
#include "VHGameLayerHost.h"
#include "VHMGameControlMessages.h"
#include "VHMPlayerStateMessages.h"
#include "VHPhysicsSimulationHost.h"
#include "VHPhysicsTestSupport.h"
#include "VHScenarioManagerBase.h"
#include "VHUnitTestSupport.h"
#include "VHWorldTestSupport.h"

namespace {

using VHPhysicsTest::QueueTurn;
using VHPhysicsTest::RecordingPhysics;

// Is the game layer for as long as it lives; the destructor leaves null rather than the former
// host, so two of them must not overlap.
class SellingGame : public VHGameLayerHost
{
public:
    SellingGame() { VHSetGameLayerHost(this); }
    ~SellingGame() override { VHSetGameLayerHost(nullptr); }
    bool CanBuyCivilization() override { return mSells; }
    bool mSells = true;
};

// The kinds (the civilization timer's) of the messages sent so far.
std::vector<int> SentKinds(const RecordingPhysics& physics)
{
    std::vector<int> kinds;
    for (NEMessage* const message : physics.mSent) {
        if (message->mMessageType == kVHMCivTimerExpired)
            kinds.push_back(static_cast<VHMCivTimerExpired*>(message)->mKind);
    }
    return kinds;
}

} // namespace

TEST(VHPhysicsServicesTest, TheHostsCivilizationTimerWarnsTwiceAndThenEnds)
{
    VHWorldTest::GameWorld world(1);
    world.mWorld.SetCurrentPlayer(world.Player(1));
    SellingGame game;
    struct Case
    {
        unsigned long mTime;
        bool mFirstSent;
        bool mSecondSent;
        std::vector<int> mKinds;
        bool mActive;
    };
    // The limits must be exceeded, not just reached: 240000 sends nothing, 240001 the first
    // warning. Kind 1 is a warning and 0 the end, after 300000, which also stops the timer. One
    // call sends at most one message, so at 280000 with none sent the other warning is left for a
    // later call.
    const Case cases[] = {
        {240000, false, false, {}, true},
        {240001, false, false, {1}, true},
        {240001, true, false, {}, true},
        {270001, true, false, {1}, true},
        // Loaded past the second warning with none sent: the second comes first.
        {280000, false, false, {1}, true},
        {280000, false, true, {1}, true},
        {300000, true, true, {}, true},
        {300001, true, true, {0}, false},
    };
    for (const Case& c : cases) {
        RecordingPhysics physics;
        physics.mGameTime = c.mTime;
        physics.mCivTimerFirstWarningSent = c.mFirstSent;
        physics.mCivTimerSecondWarningSent = c.mSecondSent;
        physics.mWorkCount = 1;
        physics.UpdateCivTimer();
        EXPECT_EQ(SentKinds(physics), c.mKinds) << c.mTime;
        EXPECT_EQ(physics.mCivTimerActive, c.mActive) << c.mTime;
        for (NEMessage* const message : physics.mSent)
            EXPECT_EQ(message->mRouting, 255);
    }
}

TEST(VHPhysicsServicesTest, AClientOrAGameWithoutPurchasesStopsTheTimer)
{
    VHWorldTest::GameWorld world(1);
    world.mWorld.SetCurrentPlayer(world.Player(1));
    SellingGame game;
    struct Case
    {
        bool mHost;
        bool mSells;
        bool mSettled;
        std::vector<std::string> mSteps;
    };
    // The time is far past the end, yet stopping sends nothing. Only the client whose game sells
    // and whose player's flag is still clear gets the extra blink step.
    const Case cases[] = {
        {false, true, false, {"civ timer", "blink"}},
        {false, true, true, {"civ timer"}},
        {false, false, false, {"civ timer"}},
        {true, false, false, {"civ timer"}},
    };
    for (const Case& c : cases) {
        RecordingPhysics physics;
        physics.mHost = c.mHost;
        game.mSells = c.mSells;
        world.Player(1)->mCivBuilderFlags[1] = c.mSettled;
        physics.mGameTime = 999999;
        physics.UpdateCivTimer();
        EXPECT_FALSE(physics.mCivTimerActive);
        EXPECT_EQ(physics.mSteps, c.mSteps);
        EXPECT_TRUE(physics.mSent.empty());
    }
}

TEST(VHPhysicsServicesTest, ShiftModeEndsEveryFourSecondsOnceTheKeyIsUp)
{
    VHWorldTest::GameWorld world(1);
    world.mWorld.SetCurrentPlayer(world.Player(1));
    world.Player(1)->mShiftMode = true;
    RecordingPhysics physics;
    physics.mGameMsPerTick = 100.0f;
    physics.mShiftHeld = true;
    // At 100 ms a tick the key is looked at once in 4000 ms, on the 40th call. Held then, it
    // starts a new count: 39 more calls send nothing and the next one does.
    for (int i = 0; i < 40; ++i)
        physics.CheckShiftMode();
    EXPECT_TRUE(physics.mSent.empty()); // held at the 40th
    physics.mShiftHeld = false;
    for (int i = 0; i < 39; ++i)
        physics.CheckShiftMode();
    EXPECT_TRUE(physics.mSent.empty());
    physics.mGameTime = 8000;
    physics.CheckShiftMode();
    ASSERT_EQ(physics.mSent.size(), 1u);
    ASSERT_EQ(physics.mSent[0]->mMessageType, kVHMExitShiftMode);
    EXPECT_EQ(static_cast<VHMExitShiftMode*>(physics.mSent[0])->mGameTime, 8000u);
    // Without a keyboard device shift mode stays on.
    physics.mKeyboard = false;
    for (int i = 0; i < 40; ++i)
        physics.CheckShiftMode();
    EXPECT_EQ(physics.mSent.size(), 1u);
    // Executed, the message ends the sender's shift mode.
    physics.mSent[0]->mSenderSlot = 10;
    // Sending alone has not changed the player's mode; the execution does, and slot 10 makes
    // player 1 the sender.
    physics.mSent[0]->Execute();
    EXPECT_FALSE(world.Player(1)->mShiftMode);
}

TEST(VHPhysicsServicesTest, StatisticsAreReportedOnAPeriodAndOnlyWhenChanged)
{
    VHWorldTest::GameWorld world(1);
    world.mWorld.SetCurrentPlayer(world.Player(1));
    RecordingPhysics physics;
    physics.mWallTime = 1000; // the period: 1000 mod 2500 + 2500 = 3500 ms
    // The first call sends nothing and starts the period, so a report is due after 1000 + 3500 =
    // 4500 and not yet at it.
    physics.ReportStatistics();
    world.Player(1)->mStatistics.Set(20, 7);
    world.Player(1)->mStatistics.Set(21, 9);
    physics.mWallTime = 4500;
    physics.ReportStatistics();
    EXPECT_TRUE(physics.mSent.empty()); // not more than the period
    physics.mWallTime = 4501;
    physics.ReportStatistics();
    ASSERT_EQ(physics.mSent.size(), 1u);
    const VHMReportStatistics* const report = static_cast<VHMReportStatistics*>(physics.mSent[0]);
    EXPECT_EQ(report->mFirst, 7);
    EXPECT_EQ(report->mSecond, 9);
    physics.mWallTime = 9000;
    physics.ReportStatistics();
    EXPECT_EQ(physics.mSent.size(), 1u); // the same values again: nothing
    // One changed value is enough: 21 goes from 9 to 10 while 20 is still 7, and the report
    // carries both.
    world.Player(1)->mStatistics.Set(21, 10);
    physics.mWallTime = 13000;
    physics.ReportStatistics();
    EXPECT_EQ(physics.mSent.size(), 2u);
    // Executed, the report sets the sender's statistics on every machine.
    world.Player(2 - 1)->mStatistics.Set(20, 0);
    // Statistic 20 was just cleared, so the 7 found afterwards must come out of the message.
    physics.mSent[1]->mSenderSlot = 10;
    physics.mSent[1]->Execute();
    EXPECT_EQ(world.Player(1)->mStatistics.GetLastValue(20), 7);
    EXPECT_EQ(world.Player(1)->mStatistics.GetLastValue(21), 10);
}

TEST(VHPhysicsServicesTest, TheDayCycleAndTheWindAdvanceWithTheTick)
{
    VHWorldTest::GameWorld world(1);
    RecordingPhysics physics;
    physics.mDayNightCycle = true;
    physics.mGameSecondsPerTick = 0.1f;
    physics.mGameMsPerTick = 100.0f;
    world.mWorld.mTimeOfDay = 0.5f;
    // The wind draws from the simulation's own generator, whose seed is part of the out-of-synch
    // checksum, so machines in step must make the same number of draws.
    const uint32_t seed = physics.GetSeed();
    physics.UpdateWeather();
    // One tick of 0.1 game seconds adds about 0.000167, which makes a day 600 game seconds or 6000
    // such ticks.
    EXPECT_FLOAT_EQ(world.mWorld.mTimeOfDay, 0.5f + 0.1f * 0.0016666667f);
    // One draw per tick for the wind: the angle wanders by at most 0.5 radians at 100 ms.
    EXPECT_NE(physics.GetSeed(), seed);
    EXPECT_LE(world.mWorld.mWindAngle, 0.5f);
    EXPECT_GE(world.mWorld.mWindAngle, -0.5f);
    EXPECT_NEAR(world.mWorld.mWindVector.z, 0.0f, 1e-9f);
    // The vector keeps its length of 0.001.
    const float x = world.mWorld.mWindVector.x;
    const float y = world.mWorld.mWindVector.y;
    // Squared length: 0.001 * 0.001 = 0.000001, which a turn of the wind must leave alone.
    EXPECT_NEAR(x * x + y * y, 0.000001f, 1e-9f);
    // A day ends at 1 and starts again at 0.
    world.mWorld.mTimeOfDay = 0.99999f;
    physics.UpdateWeather();
    // 0.99999 + 0.000167 passes 1; the surplus is dropped and the time is exactly 0, not 0.000157.
    EXPECT_EQ(world.mWorld.mTimeOfDay, 0.0f);
}

TEST(VHPhysicsServicesTest, EndGameGivesEveryoneInPlayTheResultAndStopsTheWorld)
{
    VHWorldTest::GameWorld world(3);
    world.mWorld.SetCurrentPlayer(world.Player(1));
    // Out of the game, this player keeps result 0 while the two others get the same result.
    world.Player(3)->mOutOfGame = true;
    world.mWorld.AddTeam({1, 2});
    RecordingPhysics physics;
    physics.EndGame(true);
    EXPECT_EQ(world.Player(1)->mGameResult, 1);
    EXPECT_EQ(world.Player(2)->mGameResult, 1);
    EXPECT_EQ(world.Player(3)->mGameResult, 0);
    EXPECT_TRUE(world.mWorld.mTeams.empty());
    EXPECT_TRUE(physics.mGameEnded);
    EXPECT_TRUE(gB529065);
    EXPECT_EQ(physics.mSteps,
              (std::vector<std::string>{"end game won", "stop blinking", "pause server"}));
    // EndGame sets this global, and without the reset it would carry over into later tests.
    gB529065 = false;
}

namespace {

// A scenario manager that counts its passes.
class CountingScenario : public VHScenarioManagerBase
{
public:
    // The counter belongs to the test, so it can still be read after the world has dropped the
    // manager.
    explicit CountingScenario(int& passes) : mPasses(passes) {}
    void Update() override { ++mPasses; }
    int& mPasses;
};

// The simulation's own scenario step.
class ScenarioStepPhysics : public RecordingPhysics
{
public:
    // The qualified name calls the base class's step directly, past any override in
    // RecordingPhysics.
    void RunScenarioStep() { VHPhysics::UpdateScenario(); }
};

} // namespace

TEST(VHPhysicsServicesTest, TheScenarioStepRunsTheWorldsScenarioManagerOnce)
{
    VHWorldTest::GameWorld world(1);
    int passes = 0;
    world.mWorld.SetScenarioManager(new CountingScenario(passes));
    ScenarioStepPhysics physics;
    physics.RunScenarioStep();
    EXPECT_EQ(passes, 1);
    world.mWorld.SetScenarioManager(nullptr);
    physics.RunScenarioStep(); // no manager: nothing to run
    EXPECT_EQ(passes, 1);
}

namespace {

// A scenario that decides the game in its update.
class DecidingPhysics : public RecordingPhysics
{
public:
    void UpdateScenario() override
    {
        // 0 stands for undecided and leaves mScenarioResult as it was.
        if (mDecision != 0)
            mScenarioResult = mDecision;
    }
    long mDecision = 0;
};

} // namespace

TEST(VHPhysicsServicesTest, AScenarioResultEndsTheGameOnceAndNotDuringACinematic)
{
    struct Case
    {
        long mBefore;
        long mDecision;
        bool mCinematic;
        std::vector<std::string> mEnds;
    };
    // Only the change from 0 to a result within the tick ends the game: 1 wins, 2 loses. A result
    // of 1 that stood before the tick, or a cinematic, gives no end step.
    const Case cases[] = {
        {0, 1, false, {"end game won"}},
        {0, 2, false, {"end game lost"}},
        {1, 1, false, {}}, // decided before this tick: no second end
        {0, 1, true, {}},
    };
    for (const Case& c : cases) {
        VHWorldTest::GameWorld world(1);
        world.mWorld.mInCinematic = c.mCinematic;
        DecidingPhysics physics;
        physics.mScenarioResult = c.mBefore;
        physics.mDecision = c.mDecision;
        QueueTurn(physics, 1, 4, {});
        physics.RunTick();
        std::vector<std::string> ends;
        for (const std::string& step : physics.mSteps) {
            // A tick can record other steps as well, so just those with the prefix are compared.
            if (step.rfind("end game ", 0) == 0)
                ends.push_back(step);
        }
        EXPECT_EQ(ends, c.mEnds) << c.mBefore << c.mDecision << c.mCinematic;
        EXPECT_EQ(physics.mGameEnded, !c.mEnds.empty());
    }
}

namespace {

using namespace VHUnitTest;

class SwapPhysics : public RecordingPhysics
{
public:
    void TellPlayersOfSwaps() override
    {
        mSteps.push_back("players told of " + std::to_string(mUnitSwaps.size()));
    }
    void SwapCameraUnit(VHUnit* a, VHUnit* b) override { Record("camera", a, b); }
    void SwapContagion(VHUnit* a, VHUnit* b) override { Record("contagion", a, b); }
    void SwapScenarioUnit(VHUnit* a, VHUnit* b) override { Record("scenario", a, b); }
    void SwapEffects(VHUnit* a, VHUnit* b) override { Record("effects", a, b); }
    void Record(const char* what, VHUnit* a, VHUnit* b)
    {
        mSteps.push_back(std::string(what) + " " + std::to_string(a->mUnitID) + ">" +
                         std::to_string(b->mUnitID));
    }
};

} // namespace

TEST(VHPhysicsServicesTest, UnitSwapsAnswerFromTheFirstEntryAndRunAtTheEndOfTheTick)
{
    DrivenSimulation simulation;
    FixtureClasses classes;
    UnitWorld world;
    VHComplexUnit* const a = world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 3.5f, 3.5f);
    VHComplexUnit* const b = world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 4.5f, 3.5f);
    VHComplexUnit* const c = world.Make(VHDbDataRoot::kFixtureSwordsman, 2, 5.5f, 3.5f);
    VHComplexUnit* const d = world.Make(VHDbDataRoot::kFixtureSwordsman, 1, 6.5f, 3.5f);
    SwapPhysics physics;
    VHPhysicsSimulationHost host(physics);
    VHSetSimulationHost(&host);
    VHSimulation().QueueUnitSwap(a, b); // same owner
    physics.QueueUnitSwap(b, c);        // b again, later: the first entry answers
    physics.QueueUnitSwap(d, c);
    // Taken after queueing, so it counts the reference the queue holds on a; the flush gives back
    // exactly that one.
    const int64_t before = a->GetReferenceCount();
    // Kinds 1 and 2 are the first unit of a pair, 3 and 4 the second; 1 and 3 mean the same owner,
    // 2 and 4 different ones. b is second to a and first to c, and the earlier entry gives 3
    // rather than 2.
    EXPECT_EQ(physics.GetUnitSwapKind(a), 1);
    EXPECT_EQ(physics.GetUnitSwapKind(b), 3);
    EXPECT_EQ(physics.GetUnitSwapKind(c), 4);
    EXPECT_EQ(physics.GetUnitSwapKind(d), 2);
    EXPECT_EQ(VHSimulation().GetUnitSwapKind(d), 2);
    physics.FlushWorld();
    // The host is a local object, so the global goes back to the driven simulation before the
    // checks.
    VHSetSimulationHost(&simulation);
    const std::string ab = std::to_string(a->mUnitID) + ">" + std::to_string(b->mUnitID);
    // Swaps run in the order queued, each through all four parts before the next begins, after the
    // pending units step and before the killed units step.
    EXPECT_EQ(physics.StepsSince(0),
              (std::vector<std::string>{
                  "placements", "pending units", "unit swaps", "players told of 3", "camera " + ab,
                  "contagion " + ab, "scenario " + ab, "effects " + ab,
                  "camera " + std::to_string(b->mUnitID) + ">" + std::to_string(c->mUnitID),
                  "contagion " + std::to_string(b->mUnitID) + ">" + std::to_string(c->mUnitID),
                  "scenario " + std::to_string(b->mUnitID) + ">" + std::to_string(c->mUnitID),
                  "effects " + std::to_string(b->mUnitID) + ">" + std::to_string(c->mUnitID),
                  "camera " + std::to_string(d->mUnitID) + ">" + std::to_string(c->mUnitID),
                  "contagion " + std::to_string(d->mUnitID) + ">" + std::to_string(c->mUnitID),
                  "scenario " + std::to_string(d->mUnitID) + ">" + std::to_string(c->mUnitID),
                  "effects " + std::to_string(d->mUnitID) + ">" + std::to_string(c->mUnitID),
                  "killed units"}));
    EXPECT_TRUE(physics.mUnitSwaps.empty());
    EXPECT_EQ(a->GetReferenceCount(), before - 1);
    EXPECT_EQ(physics.GetUnitSwapKind(a), 0);
}

namespace {

// Progress kept in memory.
class MemoryProgress : public VHCampaignProgressStore
{
public:
    bool Read(const UWideString&, const UWideString&, uint64_t,
              std::vector<VHCampaignProgressEntry>& completed) override
    {
        completed = mCompleted;
        return !mCompleted.empty();
    }
    // Replaces the stored list rather than adding to it, and logs user, campaign and checksum as
    // one string to compare.
    bool Write(const UWideString& user, const UWideString& campaign, uint64_t checksum,
               const std::vector<VHCampaignProgressEntry>& completed) override
    {
        mWrites.push_back(std::string(user.GetText()) + "/" + campaign.GetText() + "/" +
                          std::to_string(checksum));
        mCompleted = completed;
        return true;
    }
    bool ExtractCivilization(const UWideString&, const UWideString&, uint64_t,
                             const UWideString&) override
    {
        return false;
    }
    std::vector<VHCampaignProgressEntry> mCompleted;
    std::vector<std::string> mWrites;
};

} // namespace

TEST(VHPhysicsServicesTest, AWonCampaignScenarioIsRecordedInTheDefaultUsersProgress)
{
    for (const bool won : {true, false}) {
        VHWorldTest::GameWorld world(2);
        world.mWorld.SetCurrentPlayer(world.Player(1));
        world.mWorld.mGameOptions.mCampaignName = UWideString("Crusade");
        world.mWorld.mGameOptions.mCampaignEntry = 123456;
        VHGameOptions options;
        options.mGameType = kVHGameCampaignScenario;
        options.mCampaignName = UWideString("Crusade");
        options.mCampaignScenario = 123456;
        options.mCampaignScenarioName = UWideString("Siege");
        // The options are local to this round, so the former pointer is kept and put back before
        // they go.
        VHGameOptions* const saved = gGameOptions;
        gGameOptions = &options;
        MemoryProgress store;
        VHCampaignProgress::SetStore(&store);
        RecordingPhysics physics;
        physics.EndGame(won);
        // The globals are put back before the first check, because a failing ASSERT would return
        // with pointers to dead objects left in them.
        VHCampaignProgress::SetStore(nullptr);
        gGameOptions = saved;
        gB529065 = false;
        if (!won) {
            // A lost game must not write at all, not even an unchanged list.
            EXPECT_TRUE(store.mWrites.empty());
            continue;
        }
        EXPECT_EQ(store.mWrites, (std::vector<std::string>{"default/Crusade/123456"}));
        ASSERT_EQ(store.mCompleted.size(), 1u);
        EXPECT_STREQ(store.mCompleted[0].mName.GetText(), "Siege");
    }
}
