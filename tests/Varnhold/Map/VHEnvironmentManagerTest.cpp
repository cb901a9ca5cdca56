#include "VHEnvironmentManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "VHEnvironmentTestSupport.h"
#include "VHPathManager.h"
#include "VHStorm.h"

namespace {

using namespace VHEnvironmentTest;

// The draws a step with no storms makes, replayed on a copy of the generator: the chance roll in
// [0.0001, 1] with its second draw at 0.2 or less, then the wind's jump when it is settled.
void ReplayStep(URandom& random, bool windSettled)
{
    const float roll = 0.0001f + 0.9999f * static_cast<float>(random.Generate());
    if (roll <= 0.2f)
        random.Generate();
    if (windSettled)
        random.Generate();
}

class VHEnvironmentManagerTest : public ::testing::Test
{
protected:
    VHEnvironmentManagerTest() { mManager.SetEffectManager(&mEffects); }

    // A storm as a saved game holds it, in the manager, with an effect of handle 40.
    VHEMStorm* AddStorm(long type, long state)
    {
        VHEMStorm* const storm = new VHEMStorm(kVHStormUnknown, &mManager);
        storm->mType = type;
        storm->mState = state;
        storm->mPath = {{30, 31}, {20, 21}, {10, 11}};
        storm->mBounds = U2DRectangle<long>(14, 6, 12, 8);
        storm->mOrigin = U2DPoint<long>(9, 10);
        storm->mGoal = U2DPoint<long>(40, 41);
        storm->mIntensity = 0.3f;
        storm->mTargetIntensity = 0.4f;
        storm->mNextTime = 123456;
        storm->mEndTime = 999999;
        storm->mIsSevere = type == kVHStormHurricane;
        mManager.mStorms.push_back(storm);
        return storm;
    }
    // The storm's effect, known to the effect manager, with a matching handle.
    void GiveEffect(VHEMStorm* storm, long handle)
    {
        FakeStorm* const effect = mEffects.Add(handle);
        effect->mBounds = storm->mBounds;
        storm->mEffect = effect;
        effect->Reference();
    }
    static std::vector<uint8_t> Save(VHEnvironmentManager& manager)
    {
        FSMemoryFile file(64, true, 1);
        EXPECT_EQ(manager.Save(1, 0, file), keseOK);
        return Bytes(file);
    }
    static ESResult Load(VHEnvironmentManager& manager, const std::vector<uint8_t>& bytes)
    {
        auto file = Over(bytes);
        return manager.Load(1, 0, *file);
    }

    Generator mGenerator;
    Effects mEffects;
    VHEnvironmentManager mManager;
};

TEST_F(VHEnvironmentManagerTest, StepsWithoutStormsStillDrawAndStartNone)
{
    mManager.SetEnabled(true);
    URandom replay = mGenerator.mRandom;
    int secondDraws = 0;
    for (unsigned long step = 0; step < 200; ++step) {
        const bool settled = mManager.mWind == mManager.mBaseWind;
        const uint32_t before = replay.mState;
        URandom probe = replay;
        const float roll = 0.0001f + 0.9999f * static_cast<float>(probe.Generate());
        secondDraws += roll <= 0.2f ? 1 : 0;
        replay.mState = before;
        ReplayStep(replay, settled);
        mManager.Step(step * 5000);
        ASSERT_EQ(mGenerator.mRandom.mState, replay.mState) << step;
        ASSERT_TRUE(mManager.mStorms.empty());
    }
    // Both forms of the roll came up.
    EXPECT_GT(secondDraws, 0);
    EXPECT_LT(secondDraws, 200);
}

TEST_F(VHEnvironmentManagerTest, TicksStepOnlyWhenEnabledAndDue)
{
    const uint32_t start = mGenerator.mRandom.mState;
    mManager.Tick(10000); // not enabled
    EXPECT_EQ(mGenerator.mRandom.mState, start);
    mManager.SetEnabled(true);
    mManager.Tick(10000);
    EXPECT_EQ(mManager.mNextUpdate, 15000u); // 5000 ms at game speed 1
    const uint32_t afterStep = mGenerator.mRandom.mState;
    mManager.Tick(14999);
    EXPECT_EQ(mGenerator.mRandom.mState, afterStep);
    mManager.mState = 2;
    mManager.Tick(15000);
    EXPECT_NE(mGenerator.mRandom.mState, afterStep);
    EXPECT_EQ(mManager.mState, 0);
}

TEST_F(VHEnvironmentManagerTest, WindJumpsAndGlidesBackExactly)
{
    int longest = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        mGenerator.mRandom.mState = seed * 7919u;
        VHEnvironmentManager manager;
        manager.UpdateWind(1.0f, 0);
        const float gust = manager.mWind;
        ASSERT_GE(gust, kVHCalmWind) << seed;
        ASSERT_LE(gust, kVHGustWind) << seed;
        if (gust == manager.mBaseWind)
            continue;
        ASSERT_GE(manager.mWindRate, kVHMinWindRate);
        ASSERT_LE(manager.mWindRate, kVHMaxWindRate);
        const uint32_t drawn = mGenerator.mRandom.mState;
        int steps = 0;
        float previous = manager.mWind;
        while (manager.mWind != manager.mBaseWind && steps < 100) {
            manager.UpdateWind(1.0f, 0);
            // Each step glides by the rate, the last one stops exactly on the base wind.
            if (manager.mWind != manager.mBaseWind)
                EXPECT_EQ(manager.mWind, previous - manager.mWindRate) << seed;
            else
                EXPECT_LE(previous - manager.mWindRate, manager.mBaseWind) << seed;
            previous = manager.mWind;
            ++steps;
        }
        // The glide makes no draws and takes at most about fifteen steps (the rate is a
        // fifteenth of the gust, or the least rate for a small one).
        EXPECT_EQ(mGenerator.mRandom.mState, drawn) << seed;
        EXPECT_EQ(manager.mWind, manager.mBaseWind) << seed;
        EXPECT_GE(steps, 1) << seed;
        EXPECT_LE(steps, 16) << seed;
        longest = std::max(longest, steps);
    }
    // A large gust glides back over fifteen steps.
    EXPECT_GE(longest, 15);
}

TEST_F(VHEnvironmentManagerTest, IsInStormMatchesKindAndInclusiveBounds)
{
    AddStorm(kVHStormRain, kVHStormTravelling); // bounds x 6..12, y 8..14
    AddStorm(kVHStormBlizzard, kVHStormTravelling)->mBounds = U2DRectangle<long>(30, 20, 25, 28);
    struct Case
    {
        U2DPoint<long> tile;
        bool rain;
        bool snow;
        bool inStorm;
    } cases[] = {
        {{6, 8}, true, false, true},    // a corner of the rain
        {{12, 14}, true, false, true},  // the opposite corner
        {{13, 14}, true, false, false}, // one past it
        {{6, 8}, false, true, false},   // the rain is not snow
        {{6, 8}, false, false, false},  // no kind asked
        {{22, 29}, false, true, true},  // the blizzard is snow-like
        {{22, 29}, true, false, false}, {{22, 29}, true, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mManager.IsInStorm(c.tile, c.rain, c.snow), c.inStorm)
            << c.tile.mX << "," << c.tile.mY << " " << c.rain << c.snow;
}

TEST_F(VHEnvironmentManagerTest, StormValuesAndNames)
{
    VHEMStorm storm(kVHStormUnknown, &mManager);
    EXPECT_EQ(std::string(VHEMStorm::GetTypeName(9)), "Type Not defined");
    EXPECT_EQ(std::string(VHEMStorm::GetTypeName(-1)), "Type Not defined");
    EXPECT_EQ(std::string(VHEMStorm::GetTypeName(3)), "Hurricane");
    EXPECT_EQ(std::string(VHEMStorm::GetTypeName(8)), "PlaceHolder4");
    storm.SetTargetIntensity(3.0f);
    EXPECT_EQ(storm.mTargetIntensity, 2.0f);
    storm.SetTargetIntensity(-1.0f);
    EXPECT_EQ(storm.mTargetIntensity, 0.0f);
    // Shrinking toward 0 ends exactly on 0 once the intensity falls to 0.005 or less.
    storm.mIntensity = 0.0051f;
    storm.Shrink();
    EXPECT_EQ(storm.mIntensity, 0.0f);
    // Growing from 0 takes a first step of 0.15, bounded by the target.
    storm.SetTargetIntensity(0.1f);
    storm.Grow();
    EXPECT_FLOAT_EQ(storm.mIntensity, 0.1f);
}

TEST_F(VHEnvironmentManagerTest, ChunkRoundTripsByteForByte)
{
    GiveEffect(AddStorm(kVHStormHurricane, kVHStormTravelling), 40);
    AddStorm(kVHStormSnow, kVHStormPausing)->mPath.clear();
    mManager.mState = 2;
    mManager.mWind = 1.3e-6f;
    mManager.mWindRate = 2e-8f;
    mManager.mNextUpdate = 65000;
    mManager.mSavedColor = {0.25f, 0.5f, 0.75f};
    mManager.mStormColor = {0.1f, 0.2f, 0.3f};
    mManager.mSpare = 0xA5A5A5A5u;
    const std::vector<uint8_t> saved = Save(mManager);

    VHEnvironmentManager loaded;
    loaded.SetEffectManager(&mEffects);
    ASSERT_EQ(Load(loaded, saved), keseOK);
    ASSERT_EQ(loaded.mStorms.size(), 2u);
    EXPECT_EQ(Save(loaded), saved);
    ASSERT_EQ(loaded.RepairPointers(1, 0), keseOK);
    // The storm whose effect exists stays (with its effect); the other is dropped.
    ASSERT_EQ(loaded.mStorms.size(), 1u);
    const VHEMStorm* const storm = loaded.mStorms[0];
    EXPECT_EQ(storm->mEffect, mEffects.mStorms[40]);
    EXPECT_EQ(storm->mType, kVHStormHurricane);
    EXPECT_TRUE(storm->mIsSevere);
    EXPECT_EQ(storm->mPath.size(), 3u);
    EXPECT_EQ(storm->mPath.back(), (U2DPoint<long>(10, 11)));
    EXPECT_EQ(storm->mBounds, (U2DRectangle<long>(14, 6, 12, 8)));
    EXPECT_EQ(loaded.mSpare, 0xA5A5A5A5u);
    EXPECT_EQ(loaded.mStormColor.green, 0.2f);
}

TEST_F(VHEnvironmentManagerTest, RestoredStormWithoutPathIsInactive)
{
    VHEMStorm* const storm = AddStorm(kVHStormRain, kVHStormTravelling);
    storm->mPath.clear();
    GiveEffect(storm, 7);
    VHEnvironmentManager loaded;
    loaded.SetEffectManager(&mEffects);
    ASSERT_EQ(Load(loaded, Save(mManager)), keseOK);
    ASSERT_EQ(loaded.RepairPointers(1, 0), keseOK);
    ASSERT_EQ(loaded.mStorms.size(), 1u);
    EXPECT_FALSE(mEffects.mStorms[7]->mActive);
    EXPECT_EQ(loaded.mStorms[0]->mName, UWideString("Rain"));
}

TEST_F(VHEnvironmentManagerTest, RoutePendingStormAsksForItsRouteAgain)
{
    VHPathManager paths;
    gPathManager = &paths;
    GiveEffect(AddStorm(kVHStormSnow, kVHStormWaitingForRoute), 5);
    VHEnvironmentManager loaded;
    loaded.SetEffectManager(&mEffects);
    ASSERT_EQ(Load(loaded, Save(mManager)), keseOK);
    ASSERT_EQ(loaded.RepairPointers(1, 0), keseOK);
    ASSERT_EQ(loaded.mStorms.size(), 1u);
    VHEMStorm* const storm = loaded.mStorms[0];
    EXPECT_EQ(storm->mState, kVHStormRouteLost);
    storm->Step(1000);
    EXPECT_EQ(storm->mState, kVHStormWaitingForRoute);
    ASSERT_NE(storm->mRouteRequest, nullptr);
    // Without a map analysis the route ends at once, empty; the next step takes it.
    storm->Step(2000);
    EXPECT_EQ(storm->mState, kVHStormTravelling);
    EXPECT_EQ(storm->mRouteRequest, nullptr);
    EXPECT_TRUE(storm->mPath.empty());
    loaded.DeleteStorms();
    gPathManager = nullptr;
}

TEST_F(VHEnvironmentManagerTest, DamagedChunksFailWithAResult)
{
    AddStorm(kVHStormRain, kVHStormTravelling);
    AddStorm(kVHStormBlizzard, kVHStormArrived);
    const std::vector<uint8_t> saved = Save(mManager);
    // Every cut short of the whole chunk fails, and the manager keeps no half-read storm.
    for (size_t length = 0; length < saved.size(); ++length) {
        VHEnvironmentManager loaded;
        const std::vector<uint8_t> cut(saved.begin(), saved.begin() + static_cast<long>(length));
        EXPECT_NE(Load(loaded, cut), keseOK) << length;
        EXPECT_TRUE(loaded.mStorms.empty()) << length;
    }
    struct Case
    {
        size_t at;
        uint32_t value;
    } counts[] = {
        {0, 3},           // one storm more than the bytes hold
        {0, 0xFFFFFFFFu}, // a count no file could hold
        {4, 0x40000000u}, // the first storm's path point count
    };
    for (const Case& c : counts) {
        std::vector<uint8_t> damaged = saved;
        for (int i = 0; i < 4; ++i)
            damaged[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        VHEnvironmentManager loaded;
        EXPECT_EQ(Load(loaded, damaged), keseBadData) << c.at << " " << c.value;
        EXPECT_TRUE(loaded.mStorms.empty());
    }
}

TEST_F(VHEnvironmentManagerTest, FailedWritesReturnTheirCode)
{
    AddStorm(kVHStormRain, kVHStormTravelling);
    const size_t whole = Save(mManager).size();
    for (unsigned long limit = 0; limit < whole; limit += 3) {
        FailingFile file(limit);
        EXPECT_EQ(mManager.Save(1, 0, file), keseFailed) << limit;
    }
    FailingFile enough(static_cast<unsigned long>(whole));
    EXPECT_EQ(mManager.Save(1, 0, enough), keseOK);
    FSMemoryFile closed(64, true, 1);
    closed.Close();
    EXPECT_NE(mManager.mStorms[0]->Save(closed), keseOK);
}

TEST_F(VHEnvironmentManagerTest, TravellingStormMovesArrivesAndEnds)
{
    VHEMStorm* const storm = AddStorm(kVHStormRain, kVHStormTravelling);
    GiveEffect(storm, 3);
    FakeStorm* const effect = mEffects.mStorms[3];
    storm->mNextTime = 0;
    effect->mTile = U2DPoint<long>(11, 12); // within 3 tiles of the next point (10, 11)
    storm->Step(100);
    ASSERT_EQ(effect->mMoves.size(), 1u);
    EXPECT_EQ(effect->mMoves[0], (U2DPoint<long>(20, 21)));
    EXPECT_EQ(storm->mPath.size(), 2u);
    EXPECT_EQ(storm->mNextTime, 100u + 15000u);
    // One grow step toward the travelling intensity, written into the effect.
    EXPECT_FLOAT_EQ(storm->mIntensity, 0.3f + 0.3f * 0.02f);
    EXPECT_EQ(effect->mIntensity, storm->mIntensity);

    storm->mState = kVHStormTravelling;
    storm->mNextTime = 0;
    storm->mPath.clear();
    effect->mTile = U2DPoint<long>(41, 42); // beside the goal
    storm->Step(200);
    EXPECT_EQ(storm->mState, kVHStormArrived);
    EXPECT_GE(storm->mNextTime, 200u + 15000u);
    EXPECT_LE(storm->mNextTime, 200u + 45000u);
    storm->Step(storm->mNextTime);
    EXPECT_EQ(storm->mState, kVHStormEnding);
    storm->Step(storm->mNextTime + 1);
    EXPECT_EQ(storm->mState, kVHStormEnded);
    EXPECT_TRUE(storm->IsOver());
    mManager.UpdateStorms(1.0f, storm->mNextTime + 2);
    EXPECT_TRUE(mManager.mStorms.empty());
    EXPECT_GE(effect->mFinished, 1);
    EXPECT_FALSE(effect->mActive);
}

TEST_F(VHEnvironmentManagerTest, StormPastItsEndTimeEndsAndIsRemoved)
{
    VHEMStorm* const storm = AddStorm(kVHStormRain, kVHStormPausing);
    GiveEffect(storm, 9);
    mManager.mStormColor = {0.0f, 0.0f, 0.0f};
    storm->mEndTime = 500;
    mManager.UpdateStorms(1.0f, 500);
    EXPECT_EQ(storm->mState, kVHStormEnding);
    EXPECT_EQ(mManager.mStormColor.red, 1.0f);
    // The end time stays reached; the storm still goes on to its end and is removed.
    mManager.UpdateStorms(1.0f, 600);
    EXPECT_TRUE(mManager.mStorms.empty());
    EXPECT_FALSE(mEffects.mStorms[9]->mActive);
}

TEST_F(VHEnvironmentManagerTest, ALoadedChunkStepsOnAsTheSavedOne)
{
    // Stepped on from a saved chunk and the same generator state, the weather follows the
    // original step for step.
    mManager.SetEnabled(true);
    for (unsigned long step = 0; step < 7; ++step)
        mManager.Tick(step * 5000);
    const std::vector<uint8_t> saved = Save(mManager);
    const URandom at = mGenerator.mRandom;
    std::vector<std::vector<uint8_t>> original;
    for (unsigned long step = 7; step < 30; ++step) {
        mManager.Tick(step * 5000);
        original.push_back(Save(mManager));
    }
    mGenerator.mRandom = at;
    VHEnvironmentManager loaded;
    ASSERT_EQ(Load(loaded, saved), keseOK);
    loaded.SetEnabled(true);
    for (unsigned long step = 7; step < 30; ++step) {
        loaded.Tick(step * 5000);
        ASSERT_EQ(Save(loaded), original[step - 7]) << step;
    }
}

TEST_F(VHEnvironmentManagerTest, ANewStormMakesItsEffectAndAsksForItsRoute)
{
    struct Case
    {
        long type;
        long graphic;
        bool severe;
    } cases[] = {{kVHStormRain, kVHRainEffect, false},
                 {kVHStormHurricane, kVHRainEffect, true},
                 {kVHStormSnow, kVHSnowEffect, false},
                 {kVHStormBlizzard, kVHSnowEffect, true}};
    for (const Case& c : cases) {
        VHEMStorm storm(c.type, &mManager);
        ASSERT_NE(storm.mEffect, nullptr) << c.type;
        EXPECT_EQ(mEffects.mGraphics.back(), c.graphic);
        EXPECT_EQ(storm.mName, UWideString(VHEMStorm::GetTypeName(c.type)));
        EXPECT_EQ(storm.mIsSevere, c.severe);
        // The effect gives its bounds and is switched on; without a path service the route
        // request finds nothing to ask and the next step goes travelling.
        EXPECT_EQ(storm.mBounds, (U2DRectangle<long>(5, 1, 4, 2)));
        FakeStorm* const effect = mEffects.mStorms[storm.GetEffectHandle()];
        EXPECT_TRUE(effect->mActive);
        EXPECT_EQ(storm.mState, kVHStormWaitingForRoute);
        storm.Step(10);
        EXPECT_EQ(storm.mState, kVHStormTravelling);
    }
    // A storm of no type starts nothing.
    const size_t made = mEffects.mGraphics.size();
    VHEMStorm blank(kVHStormUnknown, &mManager);
    EXPECT_EQ(mEffects.mGraphics.size(), made);
    EXPECT_EQ(blank.mState, kVHStormCreated);
}

} // namespace
