// Weather cells: creation by type and detail, the production targets over time, the caps on live
// particles and adds, Move's one tile step with the map edge, the storms' view of the cell and the
// saved records (round trip, clamped and damaged counts).
#include "VHE3DWeather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "VHDemoRoot.h"
#include "VHE3DRain.h"
#include "VHE3DSnow.h"
#include "VHEffectTestSupport.h"
#include "VHStormEffect.h"
#include "VHWeatherTestSupport.h"

namespace {

using VHDbDataRoot::kDetailedRain;
using VHDbDataRoot::kRain;
using VHDbDataRoot::kSnow;
using VHParticleTest::LoadInto;
using VHParticleTest::Saved;
using VHWeatherTest::WeatherScene;

class VHE3DWeatherTest : public ::testing::Test
{
protected:
    WeatherScene mScene;
};

TEST_F(VHE3DWeatherTest, CreatesRainAndSnowByTypeAndNothingElse)
{
    const auto tiles = WeatherScene::Block(14, 14, 16, 16);
    VHE3DRain* const rain = mScene.Make<VHE3DRain>(kRain, tiles);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->mLifeTime, 10000u);
    EXPECT_EQ(rain->mFallSpeed, -10.0f);
    EXPECT_EQ(rain->mStartHeight, 5.0f);
    EXPECT_EQ(rain->mDensity, 1.0f);
    EXPECT_EQ(rain->mRainSoundID, 0);
    EXPECT_EQ(rain->mRumbleSoundID2, 2);
    // Set up at the float mean of its tiles, with the radius that reaches each of them.
    EXPECT_EQ(rain->mTransformation.GetPosition(), GE3DPoint(15.0f, 15.0f, 0.0f));
    EXPECT_EQ(rain->mRadius, 1.0f);
    EXPECT_EQ(rain->GetTilePosition(), U2DPoint<long>(15, 15));
    EXPECT_NE(mScene.Make<VHE3DSnow>(kSnow, tiles), nullptr);
    // The splash row is no weather: nothing is made, and the answer is still keseOK.
    EXPECT_EQ(mScene.Make<VHE3DWeather>(VHDbDataRoot::kWeatherSplash, tiles), nullptr);
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 2u);
    // Above the detail setting the effect manager's own creator makes nothing.
    EXPECT_EQ(mScene.Make<VHE3DWeather>(kDetailedRain, tiles), nullptr);
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 2u);
}

TEST_F(VHE3DWeatherTest, StormCellIsMadeWhateverTheDetailButShowsNothingAboveIt)
{
    // A storm's course is simulation: its cell exists on every machine; above the setting it
    // only makes no drops and is never queued.
    VHWorldEffectManager& world = *mScene.mManager;
    const auto tiles = WeatherScene::Block(14, 14, 16, 16);
    VHE3DStorm* const shown = world.CreateWeatherEffect(tiles, kRain);
    VHE3DStorm* const hidden = world.CreateWeatherEffect(tiles, kDetailedRain);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(world.CreateWeatherEffect(tiles, VHDbDataRoot::kWeatherSplash), nullptr);
    EXPECT_EQ(world.CreateWeatherEffect(tiles, 9999), nullptr);
    auto* const rain = dynamic_cast<VHE3DRain*>(hidden);
    ASSERT_NE(rain, nullptr);
    EXPECT_FALSE(rain->IsShown());
    rain->mElapsed = 8000.0f;
    EXPECT_EQ(rain->Step(), keseOK);
    EXPECT_TRUE(rain->mDrops.empty());
    EXPECT_EQ(VHParticleTest::QueuedPass(*rain), 0u);
    auto* const visible = dynamic_cast<VHE3DRain*>(shown);
    visible->mElapsed = 8000.0f;
    EXPECT_EQ(visible->Step(), keseOK);
    EXPECT_FALSE(visible->mDrops.empty());
    EXPECT_EQ(VHParticleTest::QueuedPass(*visible), 6u);
    EXPECT_EQ(visible->mDrawDrops.size(), visible->mDrops.size());
    // The handle finds the cell again, and only weather cells.
    EXPECT_EQ(world.GetStormEffect(shown->GetHandle()), shown);
    EXPECT_EQ(world.GetStormEffect(0), nullptr);
    EXPECT_EQ(world.GetStormEffect(12345), nullptr);
}

TEST_F(VHE3DWeatherTest, ProductionFollowsTheRateOverTimeScaledByIntensity)
{
    // 100 tiles, density 1: rain owes 260 drops at 6.5 s and 360 at 7.5 s, snow 10 flakes at
    // 0.5 s and 110 at 1.5 s; the count of a step is what is still owed, at most 65.
    const auto tiles = WeatherScene::Block(11, 11, 20, 20);
    VHE3DRain* const rain = mScene.Make<VHE3DRain>(kRain, tiles);
    VHE3DSnow* const snow = mScene.Make<VHE3DSnow>(kSnow, tiles);
    ASSERT_NE(rain, nullptr);
    ASSERT_NE(snow, nullptr);
    struct Case
    {
        VHE3DWeather* effect;
        double time;
        double fraction;
        float elapsed;
        uint64_t made;
        float intensity;
        bool sustained;
        unsigned long count;
    };
    const double rt = VHE3DRain::kStartTime;
    const double rf = VHE3DRain::kStartFraction;
    const double st = VHE3DSnow::kStartTime;
    const double sf = VHE3DSnow::kStartFraction;
    const Case cases[] = {
        {rain, rt, rf, 6500.0f, 250, 1.0f, false, 10},
        {rain, rt, rf, 6500.0f, 260, 1.0f, false, 0},
        {rain, rt, rf, 7500.0f, 350, 1.0f, false, 10},
        {rain, rt, rf, 7500.0f, 0, 1.0f, false, 65}, // capped
        {rain, rt, rf, 7500.0f, 350, 0.5f, false, 5},
        {rain, rt, rf, 7500.0f, 350, 0.0f, false, 0},  // intensity 0 makes nothing
        {rain, rt, rf, 10000.0f, 350, 1.0f, false, 0}, // life over
        {rain, rt, rf, 10000.0f, 580, 1.0f, true, 30}, // a storm keeps it going
        {snow, st, sf, 500.0f, 5, 1.0f, false, 5},
        {snow, st, sf, 1500.0f, 100, 1.0f, false, 10},
        {snow, st, sf, 0.0f, 0, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        c.effect->mElapsed = c.elapsed;
        c.effect->mIntensity = c.intensity;
        c.effect->mSustained = c.sustained;
        EXPECT_EQ(c.effect->ProductionCount(c.time, c.fraction, c.made), c.count)
            << c.elapsed << " ms, " << c.made << " made";
    }
}

TEST_F(VHE3DWeatherTest, LiveParticlesAndAddsPerStepAreCapped)
{
    VHE3DRain* const rain = mScene.Make<VHE3DRain>(kRain, WeatherScene::Block(11, 11, 20, 20));
    ASSERT_NE(rain, nullptr);
    // High above the ground, so that nothing lands in these steps.
    rain->mStartHeight = 1000.0f;
    rain->mElapsed = 9000.0f;
    EXPECT_EQ(rain->Step(), keseOK);
    EXPECT_EQ(rain->mDrops.size(), VHE3DWeather::kMaxAddsPerStep);
    EXPECT_EQ(rain->mDropsMade, VHE3DWeather::kMaxAddsPerStep);
    // Over 1400 live drops no more are added; at 1400 a step still adds.
    rain->mDrops.resize(VHE3DWeather::kMaxParticles + 1, rain->mDrops[0]);
    EXPECT_EQ(rain->Step(), keseOK);
    EXPECT_EQ(rain->mDrops.size(), VHE3DWeather::kMaxParticles + 1);
    rain->mDrops.resize(VHE3DWeather::kMaxParticles);
    EXPECT_EQ(rain->Step(), keseOK);
    EXPECT_EQ(rain->mDrops.size(), VHE3DWeather::kMaxParticles + VHE3DWeather::kMaxAddsPerStep);
}

TEST_F(VHE3DWeatherTest, ParticlesAppearInsideTheirTilesAtTheStartHeight)
{
    const auto tiles = WeatherScene::Block(14, 15, 15, 15);
    VHE3DRain* const rain = mScene.Make<VHE3DRain>(kRain, tiles);
    mScene.Flood({U2DPoint<long>(15, 15)});
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(rain->AddDrop(), keseOK);
    for (const VH3DRainDrop& drop : rain->mDrops) {
        EXPECT_GE(drop.mX, 14.0f);
        EXPECT_LE(drop.mX, 16.0f);
        EXPECT_GE(drop.mY, 15.0f);
        EXPECT_LE(drop.mY, 16.0f);
        EXPECT_EQ(drop.mZ, 5.0f);
        EXPECT_EQ(drop.mOnWater != 0, drop.mX >= 15.0f);
    }
    // Without tiles nothing is added, and the failure stops production.
    VHE3DRain empty(std::vector<U2DPoint<long>>{}, mScene.Row(kRain));
    EXPECT_EQ(empty.SetUp(), keseOK);
    EXPECT_EQ(empty.AddDrop(), keseNotFound);
    empty.mElapsed = 8000.0f;
    EXPECT_EQ(empty.Step(), keseOK);
    EXPECT_TRUE(empty.mDrops.empty());
    EXPECT_EQ(empty.mDropsMade, 0u);
}

// A game speed of 0 or less (a world table without its speed factors) lets the flakes fall as the
// normal speed does, never to an infinite height.
TEST_F(VHE3DWeatherTest, SnowFallsAtTheNormalRateWithoutAGameSpeed)
{
    const auto tiles = WeatherScene::Block(14, 15, 15, 15);
    const auto fallAt = [&](const float speed) {
        VHE3DSnow* const snow = mScene.Make<VHE3DSnow>(kSnow, tiles);
        EXPECT_NE(snow, nullptr);
        if (snow == nullptr || snow->AddFlake() != keseOK)
            return std::numeric_limits<float>::quiet_NaN();
        const float start = snow->mFlakes[0].mZ;
        snow->mLifeTime = 0;
        mScene.mWorld.mGameSpeed = speed;
        EXPECT_EQ(snow->UpdateFlakes(), keseOK);
        mScene.mWorld.mGameSpeed = 1.0f;
        return snow->mFlakes.empty() ? std::numeric_limits<float>::quiet_NaN()
                                     : snow->mFlakes[0].mZ - start;
    };
    const float normal = fallAt(1.0f);
    ASSERT_TRUE(std::isfinite(normal));
    EXPECT_LT(normal, 0.0f);
    for (const float speed : {0.0f, -1.0f})
        EXPECT_FLOAT_EQ(fallAt(speed), normal) << "speed " << speed;
}

TEST_F(VHE3DWeatherTest, MoveShiftsEveryTileOneStepAndKeepsEdgeTilesOnTheMap)
{
    VHE3DRain* const rain = mScene.Make<VHE3DRain>(kRain, WeatherScene::Block(14, 14, 16, 16));
    ASSERT_NE(rain, nullptr);
    struct Case
    {
        U2DPoint<long> target;
        U2DPoint<long> centre;
        U2DRectangle<long> bounds; // largest row, smallest column, largest column, smallest row
    };
    const Case cases[] = {
        {U2DPoint<long>(25, 15), U2DPoint<long>(16, 15), U2DRectangle<long>(16, 15, 17, 14)},
        {U2DPoint<long>(16, 5), U2DPoint<long>(16, 14), U2DRectangle<long>(15, 15, 17, 13)},
        // At the target nothing moves.
        {U2DPoint<long>(16, 14), U2DPoint<long>(16, 14), U2DRectangle<long>(15, 15, 17, 13)},
        // A diagonal step.
        {U2DPoint<long>(0, 30), U2DPoint<long>(15, 15), U2DRectangle<long>(16, 14, 16, 14)},
    };
    for (const Case& c : cases) {
        U2DRectangle<long> bounds;
        rain->Move(c.target, bounds);
        EXPECT_EQ(rain->mCenter, c.centre) << c.target.mX << "," << c.target.mY;
        EXPECT_EQ(bounds, c.bounds) << c.target.mX << "," << c.target.mY;
        EXPECT_EQ(rain->mTransformation.GetPosition(),
                  GE3DPoint(static_cast<float>(c.centre.mX), static_cast<float>(c.centre.mY), 0))
            << c.target.mX;
        EXPECT_EQ(rain->mRadius, 1.0f);
        U2DRectangle<long> again;
        rain->GetBounds(again);
        EXPECT_EQ(again, c.bounds);
    }
    // Towards a target beyond the map's edge, the tiles at the edge stay while the others move.
    const long last = static_cast<long>(mScene.LastTileOfRow(16));
    VHE3DSnow* const snow =
        mScene.Make<VHE3DSnow>(kSnow, {U2DPoint<long>(last - 2, 16), U2DPoint<long>(last - 1, 16),
                                       U2DPoint<long>(last, 16)});
    U2DRectangle<long> bounds;
    snow->Move(U2DPoint<long>(last + 10, 16), bounds);
    EXPECT_EQ(snow->mTiles[0], U2DPoint<long>(last - 1, 16));
    EXPECT_EQ(snow->mTiles[1], U2DPoint<long>(last, 16));
    EXPECT_EQ(snow->mTiles[2], U2DPoint<long>(last, 16));
    EXPECT_EQ(bounds.mRight, last);
    // No tiles: nothing moves and the bounds are untouched.
    VHE3DRain empty(std::vector<U2DPoint<long>>{}, mScene.Row(kRain));
    U2DRectangle<long> untouched(7, 7, 7, 7);
    empty.Move(U2DPoint<long>(3, 3), untouched);
    empty.GetBounds(untouched);
    EXPECT_EQ(untouched, U2DRectangle<long>(7, 7, 7, 7));
}

TEST_F(VHE3DWeatherTest, StormsSteerTheCellAndEndIt)
{
    VHWorldEffectManager& world = *mScene.mManager;
    VHE3DStorm* const cell = world.CreateWeatherEffect(WeatherScene::Block(14, 14, 16, 16), kRain);
    ASSERT_NE(cell, nullptr);
    // The storm's own reference shares the effect's single count.
    cell->Reference();
    auto* const rain = dynamic_cast<VHE3DRain*>(cell);
    EXPECT_EQ(rain->GetReferenceCount(), 3); // the creator's, the manager's and the storm's
    cell->SetIntensity(0.25f);
    EXPECT_EQ(rain->mIntensity, 0.25f);
    cell->SetActive(true);
    EXPECT_TRUE(rain->mSustained);
    EXPECT_EQ(cell->GetLifeLeft(), 10000);
    rain->mElapsed = 12000.0f;
    EXPECT_EQ(cell->GetLifeLeft(), -2000);
    mScene.Tick();
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 1u) << "sustained past its life time";
    // The storm lets go: production stops and the rain ends in the next tick.
    cell->SetActive(false);
    cell->Finish();
    EXPECT_EQ(cell->GetLifeLeft(), 0);
    EXPECT_EQ(rain->ProductionCount(VHE3DRain::kStartTime, VHE3DRain::kStartFraction, 0), 0u);
    mScene.Tick();
    EXPECT_EQ(mScene.mManager->GetEffectCount(), 0u);
    EXPECT_EQ(rain->GetReferenceCount(), 1) << "only the storm's reference is left";
    cell->Dereference();
}

TEST_F(VHE3DWeatherTest, SavedRecordsRoundTripByteForByteWithTheirParticleCounts)
{
    for (const long row : {kRain, kSnow}) {
        const auto tiles = WeatherScene::Block(14, 14, 16, 16);
        VHE3DWeather* const effect = mScene.Make<VHE3DWeather>(row, tiles);
        ASSERT_NE(effect, nullptr);
        effect->mStartHeight = 1000.0f;
        effect->mElapsed = 7000.0f;
        effect->mIntensity = 0.75f;
        effect->mSustained = true;
        EXPECT_EQ(effect->Step(), keseOK);
        EXPECT_EQ(effect->Step(), keseOK);
        const std::vector<uint8_t> bytes = Saved(*effect);
        VHEffect* const loaded = gSavedEffectClasses.Find(static_cast<unsigned long>(
            row == kRain ? VHE3DRain::kEffectType : VHE3DSnow::kEffectType))();
        ASSERT_EQ(LoadInto(*loaded, bytes), keseOK) << row;
        EXPECT_EQ(loaded->RepairPointers(), keseOK);
        EXPECT_EQ(Saved(*loaded), bytes) << row;
        auto* const weather = dynamic_cast<VHE3DWeather*>(loaded);
        EXPECT_EQ(weather->mTiles, tiles);
        EXPECT_TRUE(weather->mJustRestored);
        if (auto* const rain = dynamic_cast<VHE3DRain*>(loaded)) {
            const auto* const original = dynamic_cast<VHE3DRain*>(effect);
            ASSERT_EQ(rain->mDrops.size(), original->mDrops.size());
            EXPECT_EQ(rain->mRumbleTimer, original->mRumbleTimer);
            for (const VH3DRainDrop& drop : rain->mDrops) {
                EXPECT_GE(drop.mZ, 0.0f);
                EXPECT_LE(drop.mZ, 5.0f); // the row's start height, read again
            }
        } else {
            auto* const snow = dynamic_cast<VHE3DSnow*>(loaded);
            EXPECT_EQ(snow->mFlakes.size(), dynamic_cast<VHE3DSnow*>(effect)->mFlakes.size());
        }
        loaded->Release();
    }
    // The manager's chunk of both round-trips too, and the storms find their cells in it.
    const std::vector<uint8_t> chunk = VHEffectTest::SaveChunk(*mScene.mManager);
    VHEffectManager* const other = new VHEffectManager();
    mScene.mWorld.SetEffectManager(other);
    mScene.mManager = other;
    EXPECT_EQ(VHEffectTest::LoadChunk(*other, chunk), keseOK);
    EXPECT_EQ(VHEffectTest::SaveChunk(*other), chunk);
    ASSERT_EQ(other->GetEffectCount(), 2u);
    EXPECT_NE(other->GetStormEffect(static_cast<long>(other->GetFirstEffect()->mEffectID)),
              nullptr);
}

TEST_F(VHE3DWeatherTest, DamagedRecordsAreRefusedAndAbsurdParticleCountsClamped)
{
    VHE3DRain* const rain = mScene.Make<VHE3DRain>(kRain, WeatherScene::Block(14, 14, 15, 15));
    const std::vector<uint8_t> bytes = Saved(*rain);
    // Offsets from the end: live drops (4), radius (4), point (12), timer (4), made (4),
    // sustained (1), intensity (4), centre (8), tiles (4 x 8), tile count (4), elapsed (4).
    const size_t liveAt = bytes.size() - 4;
    const size_t countAt = bytes.size() - 4 - 4 - 12 - 4 - 4 - 1 - 4 - 8 - 32 - 4;
    const size_t elapsedAt = countAt - 4;
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> out = bytes;
        std::memcpy(out.data() + at, &value, sizeof value);
        return out;
    };
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + countAt, sizeof count);
    ASSERT_EQ(count, 4u) << "the record's layout";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t nanBits = 0;
    std::memcpy(&nanBits, &nan, sizeof nanBits);
    struct Case
    {
        std::vector<uint8_t> record;
        ESResult load;
        uint64_t restored;
    };
    const Case cases[] = {
        {with(liveAt, 5000), keseOK, VHE3DWeather::kMaxParticles}, // clamped
        {with(liveAt, 7), keseOK, 7},
        {with(countAt, 0x10000000u), keseBadData, 0}, // more tiles than bytes
        {with(elapsedAt, nanBits), keseBadData, 0},
        {std::vector<uint8_t>(bytes.begin(), bytes.end() - 3), keseBadData, 0},
    };
    for (const Case& c : cases) {
        VHE3DRain loaded;
        const ESResult result = LoadInto(loaded, c.record);
        EXPECT_EQ(result == keseOK ? keseOK : keseBadData, c.load);
        if (result != keseOK)
            continue;
        EXPECT_EQ(loaded.mDropsToRestore, c.restored);
        EXPECT_EQ(loaded.RepairPointers(), keseOK);
        EXPECT_EQ(loaded.mDrops.size(), c.restored);
    }
}

} // namespace

namespace {

// The demo's own effect table: its rows 84 and 172, the environment's graphic effects, fall as
// rain and snow, silent.
TEST(VHE3DWeatherDemoRowsTest, TheDemosStormRowsFallAsRainAndSnow)
{
    VHParticleTest::ParticleScene scene(VHDemoRoot::DemoEffectRows());
    const auto tiles = WeatherScene::Block(14, 14, 16, 16);
    VHEffectID id = 0;
    ASSERT_EQ(scene.mManager->CreateWeatherEffect(tiles, scene.Row(VHDemoRoot::kDemoRainRow), &id),
              keseOK);
    auto* const rain = dynamic_cast<VHE3DRain*>(scene.mManager->GetEffect(id));
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->mFallSpeed, -10.0f);
    EXPECT_EQ(rain->mStartHeight, 5.0f);
    EXPECT_EQ(rain->mDensity, static_cast<float>(VHDemoRoot::kDemoRainDensity));
    EXPECT_EQ(rain->mLifeTime, VHDemoRoot::kDemoRainDuration);
    EXPECT_EQ(rain->mRainSoundID, -1) << "no loop in the demo";
    ASSERT_EQ(scene.mManager->CreateWeatherEffect(tiles, scene.Row(VHDemoRoot::kDemoSnowRow), &id),
              keseOK);
    auto* const snow = dynamic_cast<VHE3DSnow*>(scene.mManager->GetEffect(id));
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->mLifeTime, 2000u);
    EXPECT_EQ(snow->mFallSpeed, -1.0f);
}

} // namespace
