#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSMEffect.h"
#include "VHSMTestWorld.h"
#include "VHSMTrigger.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// The effects that ran: their ids, the scenario clock and the include-in-cinematic flag.
struct Run
{
    uint64_t mEffect;
    float mTime;
    bool mInclude;
};
std::vector<Run> sRuns;
// An effect of this id schedules the effect at index sChainedIndex due at once.
constexpr uint64_t kChainingID = 900;
uint64_t sChainedIndex = 0;

void RecordRun(VHSMEffect* effect, bool include)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    sRuns.push_back({effect->mID, manager->mTime, include});
    if (effect->mID == kChainingID)
        manager->AddTimedEffect(sChainedIndex, static_cast<uint64_t>(manager->mTime), false);
}

class RecordedEffects
{
public:
    RecordedEffects()
    {
        sRuns.clear();
        EXPECT_TRUE(gVHModOverridables.Replace("VHSMEffect::Execute",
                                               reinterpret_cast<VHModFunction>(&RecordRun)));
    }
    ~RecordedEffects() { gVHModOverridables.RestoreDefaults(); }
    RecordedEffects(const RecordedEffects&) = delete;
    RecordedEffects& operator=(const RecordedEffects&) = delete;
};

// An effect of the manager with an id the recorder reports; its index.
uint64_t NewEffect(VHScenarioManager& manager, uint64_t id)
{
    manager.NewEffect()->mID = id;
    return manager.mEffects.size() - 1;
}

} // namespace

TEST(VHScenarioManagerUpdateTest, TriggersEvaluateEvery500MsOfScenarioTimeWithoutCarryingTheExcess)
{
    struct Case
    {
        unsigned long mTickLength;
        std::vector<int> mTicks; // the ticks (from 1) that evaluate
    };
    for (const Case& c : {Case{100, {5, 10, 15}}, Case{300, {2, 4, 6}}, Case{500, {1, 2, 3}}}) {
        ScenarioWorld world;
        RecordedEffects recorded;
        world.mPath.mSimulation.mTickLength = c.mTickLength;
        VHScenarioManager& manager = world.Manager();
        VHSMTrigger* const trigger = manager.NewTrigger();
        trigger->mIsLooping = true;
        trigger->SetEffect(0, 0, static_cast<unsigned long>(NewEffect(manager, 1)));
        std::vector<int> ticks;
        for (int tick = 1; tick <= c.mTicks.back(); ++tick) {
            const size_t before = sRuns.size();
            manager.Update();
            if (sRuns.size() != before)
                ticks.push_back(tick);
        }
        EXPECT_EQ(ticks, c.mTicks) << c.mTickLength;
        EXPECT_FLOAT_EQ(manager.mTime, static_cast<float>(c.mTickLength * c.mTicks.back()));
    }
}

TEST(VHScenarioManagerUpdateTest, WithoutAHumanInTheGameOnlyTheClockRuns)
{
    ScenarioWorld world;
    RecordedEffects recorded;
    VHScenarioManager& manager = world.Manager();
    manager.NewTrigger()->SetEffect(0, 0, static_cast<unsigned long>(NewEffect(manager, 1)));
    manager.AddTimedEffect(NewEffect(manager, 2), 0, false);
    for (long slot = 0; slot < static_cast<long>(gWorld->mNumPlayers); ++slot)
        if (world.Player(slot) != nullptr && world.Player(slot)->IsHuman())
            world.Player(slot)->mOutOfGame = true;
    for (int tick = 0; tick < 10; ++tick)
        manager.Update();
    EXPECT_TRUE(sRuns.empty());
    EXPECT_TRUE(manager.mTriggers[0]->mIsOn);
    EXPECT_FLOAT_EQ(manager.mTime, 1000.0f);
    EXPECT_EQ(manager.mTimedEffects.size(), 1u);

    world.Player(1)->mOutOfGame = false;
    for (int tick = 0; tick < 5; ++tick)
        manager.Update();
    ASSERT_EQ(sRuns.size(), 2u);
    EXPECT_EQ(sRuns[0].mEffect, 2u);
    EXPECT_EQ(sRuns[1].mEffect, 1u);
    EXPECT_TRUE(manager.mTimedEffects.empty());
}

TEST(VHScenarioManagerUpdateTest, TimedEffectsFireByDueTimeAndEntriesAddedOnTheWayFireInTheSamePass)
{
    ScenarioWorld world;
    RecordedEffects recorded;
    world.mPath.mSimulation.mTickLength = 500;
    VHScenarioManager& manager = world.Manager();
    sChainedIndex = NewEffect(manager, 3);
    manager.AddTimedEffect(NewEffect(manager, 5), 1000, false);
    manager.AddTimedEffect(NewEffect(manager, kChainingID), 500, false);
    manager.AddTimedEffect(NewEffect(manager, 4), 500, false);
    manager.AddTimedEffect(99, 500, false); // no such effect: it stays and never runs
    manager.Update();
    ASSERT_EQ(sRuns.size(), 3u);
    EXPECT_EQ(sRuns[0].mEffect, kChainingID);
    EXPECT_EQ(sRuns[1].mEffect, 4u);
    EXPECT_EQ(sRuns[2].mEffect, 3u);
    ASSERT_EQ(manager.mTimedEffects.size(), 2u);
    manager.Update();
    ASSERT_EQ(sRuns.size(), 4u);
    EXPECT_EQ(sRuns[3].mEffect, 5u);
    EXPECT_FLOAT_EQ(sRuns[3].mTime, 1000.0f);
    ASSERT_EQ(manager.mTimedEffects.size(), 1u);
    EXPECT_EQ(manager.mTimedEffects[0].mEffect, 99u);
}

TEST(VHScenarioManagerUpdateTest, ACinematicSlowsTheClockAndHoldsBackTheEffectsNotIncluded)
{
    ScenarioWorld world;
    RecordedEffects recorded;
    VHScenarioManager& manager = world.Manager();
    manager.AddTimedEffect(NewEffect(manager, 1), 0, false);
    manager.AddTimedEffect(NewEffect(manager, 2), 0, true);
    gWorld->mInCinematic = true;
    const float speed = gWorld->mGameSpeed;
    gWorld->mGameSpeed = 0.5f;
    for (int tick = 0; tick < 3; ++tick)
        manager.Update();
    EXPECT_FLOAT_EQ(manager.mTime, 600.0f);
    ASSERT_EQ(sRuns.size(), 1u);
    EXPECT_EQ(sRuns[0].mEffect, 2u);
    EXPECT_TRUE(sRuns[0].mInclude);
    ASSERT_EQ(manager.mTimedEffects.size(), 1u);
    gWorld->mInCinematic = false;
    gWorld->mGameSpeed = speed;
    for (int tick = 0; tick < 5; ++tick)
        manager.Update();
    ASSERT_EQ(sRuns.size(), 2u);
    EXPECT_EQ(sRuns[1].mEffect, 1u);
    EXPECT_FALSE(sRuns[1].mInclude);
    EXPECT_TRUE(manager.mTimedEffects.empty());
}

TEST(VHScenarioManagerUpdateTest, TheChatTextLastsUntilTheNextEvaluation)
{
    ScenarioWorld world;
    VHScenarioManager& manager = world.Manager();
    manager.mChatText = UWideString("attack at dawn");
    for (int tick = 0; tick < 4; ++tick)
        manager.Update();
    EXPECT_EQ(manager.mChatText, UWideString("attack at dawn"));
    manager.Update();
    EXPECT_EQ(manager.mChatText, UWideString());
}
