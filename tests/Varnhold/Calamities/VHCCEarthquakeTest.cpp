/*
 * Casts quakes at fixed tiles and checks them from three sides: the draws taken from the
 * simulation, the cracks and camera moves that reach the local view, and the hit points of houses.
 * A recording view stands in as the presentation host for the length of a test. Tests change the
 * quake's class object before they cast, and some set a running quake's age and opened flag by
 * hand to reach the damage phase directly.
 */
#include <gtest/gtest.h>

#include "VHCCEarthquake.h"
#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"

using namespace VHCalamityTest;
using VHDbDataRoot::kFixtureHouse;

namespace {

// The local view: where its camera stands, the camera moves and the cracks drawn.
class QuakeView : public VHPresentationHost
{
public:
    // The view installs itself as the global host and clears the host again on destruction, so two
    // views cannot be used side by side.
    QuakeView() { VHSetPresentationHost(this); }
    ~QuakeView() override { VHSetPresentationHost(nullptr); }
    // The camera stands mDistance tiles along x from the middle of tile (30, 30), at height 20.
    GE3DPoint GetCameraLocation() override { return GE3DPoint(30.5f + mDistance, 30.5f, 20.0f); }
    void MoveCamera(const GE3DPoint& location) override { mMoves.push_back(location); }
    VHEffectHandle CreatePlacedEffect(const GE3DPoint& point, VHGraphicEffect* effect) override
    {
        // The start is recorded as the middle of tile (30, 30), so crack lengths can be worked out
        // for quakes cast there.
        mEffects.push_back({GE3DPoint(30.5f, 30.5f, 0.0f), point, effect});
        return 1;
    }

    struct Effect
    {
        GE3DPoint from, to;
        VHGraphicEffect* effect;
    };
    float mDistance = 0.0f;
    std::vector<GE3DPoint> mMoves;
    std::vector<Effect> mEffects;
};

class VHCCEarthquakeTest : public ::testing::Test
{
protected:
    // Returns the shared class object, not a copy: a change made here applies to the quakes of the
    // running test.
    VHCCEarthquake* Quake() { return mScene.mTables.Class<VHCCEarthquake>(kQuake); }
    // A quake at a tile without caster (as a scenario casts it).
    VHCalamity* Cast(long x, long y)
    {
        // The id 0xFFFFFFFF stands for no caster. The result is the first active quake, so a
        // second cast while one is running returns the earlier one.
        EXPECT_TRUE(mScene.Manager().CreateLocationCalamity(kQuake, 0xFFFFFFFFu, x, y, 0));
        return mScene.ActiveCount() > 0 ? mScene.Active(0) : nullptr;
    }

    // The view is declared after the scene and so destroyed before it, which clears the host while
    // the scene still exists.
    CalamityScene mScene;
    QuakeView mView;
};

} // namespace

TEST_F(VHCCEarthquakeTest, WithoutCasterTheCracksOpenOnTheFirstUpdateWithTwoDrawsEach)
{
    VHCalamity* const quake = Cast(30, 30);
    ASSERT_NE(quake, nullptr);
    const long before = mScene.mSimulation.mDraws;
    mScene.Tick();
    EXPECT_TRUE(quake->mBoolPlaceHolder1);
    // With a crack count of 3 that makes 6 draws in the opening tick.
    EXPECT_EQ(mScene.mSimulation.mDraws - before, 2 * Quake()->mCrackCount);
    ASSERT_EQ(mView.mEffects.size(), 3u);
    for (const QuakeView::Effect& crack : mView.mEffects) {
        EXPECT_EQ(crack.effect, Quake()->mCrackEffect);
        EXPECT_EQ(crack.from.x, 30.5f);
        EXPECT_EQ(crack.to.z, 0.0f);
        // Each crack is R plus or minus half a tile long.
        const float dx = crack.to.x - crack.from.x;
        const float dy = crack.to.y - crack.from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // R is 4 here, which gives lengths from 3.5 to 4.5; the small margin absorbs float
        // rounding.
        EXPECT_GE(length, 3.5f - 1e-4f);
        EXPECT_LE(length, 4.5f + 1e-4f);
    }
    // The zone's rectangle is set around the target.
    EXPECT_EQ(quake->mAffectedArea.left, 26.5f);
    EXPECT_EQ(quake->mAffectedArea.top, 34.5f);
}

TEST_F(VHCCEarthquakeTest, NoCracksMeanNoCrackDraws)
{
    Quake()->mCrackCount = 0;
    Cast(30, 30);
    const long before = mScene.mSimulation.mDraws;
    mScene.Tick();
    EXPECT_EQ(mScene.mSimulation.mDraws, before);
    EXPECT_TRUE(mView.mEffects.empty());
}

TEST_F(VHCCEarthquakeTest, DamageStepsCountWholeIntervalsAboveTheInterval)
{
    struct Case
    {
        float tick;
        long ticks;
        int64_t left; // milliseconds kept toward the next step
        long steps;
    };
    // With a 100 ms interval: 250 ms is two steps and keeps 50; exactly 100 is no step yet.
    const Case cases[] = {{250.0f, 1, 50, 2}, {100.0f, 1, 100, 0}, {100.0f, 2, 0, 2}};
    for (const Case& c : cases) {
        Quake()->mDamageInterval = 100;
        Quake()->mDamagePerHit = 10;
        VHComplexUnit* const house = mScene.mWorld.Make(kFixtureHouse, 2, 30.5f, 30.5f);
        const int64_t full = house->GetHitPoints();
        VHCalamity* const quake = Cast(30, 30);
        // The zone has grown over the house already.
        quake->mTimeAlive = 1000.0f;
        quake->mBoolPlaceHolder1 = true;
        for (long t = 0; t < c.ticks; ++t)
            mScene.Tick(c.tick);
        // For a quake, this field holds the milliseconds carried over to the next step.
        EXPECT_EQ(quake->mIntPlaceHolder1, c.left) << c.tick << " x " << c.ticks;
        EXPECT_EQ(full - house->GetHitPoints(), 10 * c.steps) << c.tick << " x " << c.ticks;
        // The rows share one world, so quake and house are removed here. Otherwise Cast would
        // return the old quake in the next row.
        mScene.Manager().DestroyCalamities();
        house->Kill(false, false, false);
        mScene.mWorld.EndTick();
    }
}

TEST_F(VHCCEarthquakeTest, AThreePartBuildingTakesOneHitPerStep)
{
    VHComplexUnit* const head = mScene.mWorld.Make(kFixtureHouse, 2, 30.5f, 30.5f);
    VHComplexUnit* const middle = mScene.mWorld.Make(kFixtureHouse, 2, 31.5f, 30.5f);
    VHComplexUnit* const tail = mScene.mWorld.Make(kFixtureHouse, 2, 30.5f, 31.5f);
    // The parts form a chain, tail to middle to head. All three lie in the zone, but the step's 10
    // points are taken once, from the head.
    middle->LinkPart(head);
    tail->LinkPart(middle);
    const int64_t full = head->GetHitPoints();
    VHCalamity* const quake = Cast(30, 30);
    quake->mTimeAlive = 1500.0f;
    quake->mBoolPlaceHolder1 = true;
    mScene.Tick(300.0f); // one step of 250 ms
    EXPECT_EQ(full - head->GetHitPoints(), 10);
    EXPECT_EQ(middle->GetHitPoints(), full);
    EXPECT_EQ(tail->GetHitPoints(), full);
    tail->LinkPart(nullptr);
    middle->LinkPart(nullptr);
}

TEST_F(VHCCEarthquakeTest, TheCameraDrawHappensWheneverThePeriodPassesEvenFarAway)
{
    // The camera belongs to the local view, so its distance may decide whether the camera moves
    // but not how many draws the simulation makes.
    for (const float distance : {0.0f, 100000.0f}) {
        mView.mDistance = distance;
        mView.mMoves.clear();
        // Without cracks, the one draw counted below is the camera's.
        Quake()->mCrackCount = 0;
        Quake()->mStrongMinimum = 0.0f;
        Quake()->mWeakMinimum = 0.0f;
        Cast(30, 30);
        const long before = mScene.mSimulation.mDraws;
        // 0.6 s of ticks pass the 0.5 s period once.
        for (long t = 0; t < 6; ++t)
            mScene.Tick();
        EXPECT_EQ(mScene.mSimulation.mDraws - before, 1) << distance;
        EXPECT_EQ(mView.mMoves.size(), distance == 0.0f ? 1u : 0u) << distance;
        mScene.Manager().DestroyCalamities();
    }
}

// Both quakes pass the 0.5 s period in the same tick, yet the view receives a single move.
TEST_F(VHCCEarthquakeTest, TwoQuakesShakeTheCameraOnceATick)
{
    Quake()->mCrackCount = 0;
    Cast(30, 30);
    Cast(40, 40);
    for (long t = 0; t < 6; ++t)
        mScene.Tick();
    EXPECT_EQ(mView.mMoves.size(), 1u);
}

TEST_F(VHCCEarthquakeTest, TheQuakeEndsWhenTheCracksHaveRunTheirCourseNotAtTheLifeTime)
{
    Cast(30, 30);
    long ticks = 0;
    // The limit of 100 ticks keeps the test from hanging if the quake does not end.
    while (mScene.ActiveCount() > 0 && ticks < 100) {
        mScene.Tick();
        ++ticks;
    }
    // The crack effect lasts 2 s after the opening at 0 (the class life time is 0).
    EXPECT_GE(ticks, 20);
    EXPECT_LE(ticks, 21);
}
