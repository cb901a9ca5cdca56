// The time warp: its model's start and its line effects through the unit by the sinking flag and
// its linked effects, the model's movement at mParam1 and the end after its duration, the
// depth-only draw in pass 4 and its saved record.
#include "VHE3DTimeWarp.h"

#include <gtest/gtest.h>

#include <vector>

#include "GERecordingRasterizer.h"
#include "VHE2DParticle.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using namespace VHDbDataRoot;

class VHE3DTimeWarpTest : public ::testing::Test
{
protected:
    VHE3DTimeWarpTest()
    {
        mScene.GiveBoxModel();
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
    }
    ~VHE3DTimeWarpTest() override
    {
        mScene.mManager->ClearEffects();
        mScene.mWorld.mBox->SetOpacity(1.0f);
        mScene.TakeBackBoxModel();
        gRasterizer = nullptr;
    }

    // The sprite particles the manager holds.
    std::vector<VHE2DParticle*> Lines() const
    {
        std::vector<VHE2DParticle*> lines;
        for (VHEffect* e = mScene.mManager->GetFirstEffect(); e != nullptr; e = e->mNext)
            if (auto* const line = dynamic_cast<VHE2DParticle*>(e))
                lines.push_back(line);
        return lines;
    }

    GERecordingRasterizer mRasterizer;
    VHUnitEffectTest::UnitEffectScene mScene;
};

TEST_F(VHE3DTimeWarpTest, StartsItsModelAndLinesByItsFlagMovesAndEndsAfterItsDuration)
{
    GE3DPoint unit;
    mScene.mUnit->GetPosition(unit);
    // The rows: size 2 (the model's height 1 x 2), 1.5 units a second for lines and model.
    struct Case
    {
        long row;
        float startZ;    // the model's height over the unit's
        size_t lines;    // line effects made
        float lineZ;     // their start over the unit
        float lineSpeed; // their vertical velocity
        float perTick;   // the model's movement per tick of 100 ms
        int ticks;       // ticks it lives
    };
    const Case cases[] = {
        {kTimeWarp, -2.0f, 2, 0.0f, 1.5f, 0.15f, 10},
        {kSinkingTimeWarp, -0.2f, 1, 2.0f, -1.5f, -0.15f, 10},
        {kShortTimeWarp, -2.0f, 0, 0.0f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The box, 1 unit high, again after the last case's effects let it go.
        mScene.GiveBoxModel();
        VHEffectID id = 0;
        VHE3DTimeWarp* const warp = mScene.OnUnit<VHE3DTimeWarp>(c.row, nullptr, &id);
        ASSERT_NE(warp, nullptr);
        EXPECT_EQ(warp->mEffectType, VHE3DTimeWarp::kEffectType);
        EXPECT_EQ(warp->mRadius, 2.0f);
        const GE3DPoint start = warp->mTransformation.GetPosition();
        EXPECT_EQ(start, GE3DPoint(unit.x, unit.y, unit.z + c.startZ));
        const std::vector<VHE2DParticle*> lines = Lines();
        ASSERT_EQ(lines.size(), c.lines);
        for (VHE2DParticle* const line : lines) {
            EXPECT_EQ(line->mPosition, GE3DPoint(unit.x, unit.y, unit.z + c.lineZ));
            EXPECT_EQ(line->Flight().Velocity(), GEVector(0.0f, 0.0f, c.lineSpeed));
        }
        for (int tick = 1; tick <= c.ticks; ++tick) {
            mScene.Tick();
            ASSERT_EQ(mScene.mManager->GetEffect(id), warp) << tick;
            EXPECT_NEAR(warp->mTransformation.GetPosition().z,
                        start.z + c.perTick * static_cast<float>(tick), 1e-5f)
                << tick;
        }
        mScene.Tick();
        EXPECT_EQ(mScene.mManager->GetEffect(id), nullptr);
        mScene.mManager->ClearEffects();
    }
}

TEST_F(VHE3DTimeWarpTest, FillsOnlyTheDepthInPassFour)
{
    VHE3DTimeWarp* const warp = mScene.OnUnit<VHE3DTimeWarp>(kTimeWarp);
    ASSERT_NE(warp, nullptr);
    mScene.Tick();
    EXPECT_EQ(VHParticleTest::QueuedPass(*warp), 4u);
    const GE3DPoint queued = warp->mTransformation.GetPosition();
    EXPECT_EQ(warp->mDrawnPosition, queued);
    mScene.Tick();
    mRasterizer.ClearCalls();
    ASSERT_EQ(warp->DrawPass4(), keseOK);
    EXPECT_EQ(mRasterizer.Count("Draw(GEModel)"), 1u);
    EXPECT_EQ(mRasterizer.Last("SetZBuffer").mValues.front(), 3.0);
    EXPECT_EQ(mRasterizer.Calls("SetAlphaTesting").front()->mValues.front(), 0.0);
    EXPECT_EQ(mRasterizer.Last("SetAlphaTesting").mValues.front(), 1.0);
    EXPECT_EQ(mScene.mWorld.mBox->mOpacity, 0.0f);
    EXPECT_EQ(mScene.mWorld.mBox->mPlacementTransformation.GetPosition(), queued);
}

TEST_F(VHE3DTimeWarpTest, SavedRecordRoundTripsThroughItsOwnSavedClass)
{
    VHE3DTimeWarp* const warp = mScene.OnUnit<VHE3DTimeWarp>(kSinkingTimeWarp);
    ASSERT_NE(warp, nullptr);
    mScene.Tick();
    mScene.Tick();
    // The saved-game maker of its type makes a time warp.
    VHUnitEffectTest::ExpectRoundTrip(*warp, [] {
        const VHSavedEffectMaker make = gSavedEffectClasses.Find(VHE3DTimeWarp::kEffectType);
        EXPECT_NE(make, nullptr);
        VHEffect* const made = make != nullptr ? make() : new VHE3DTimeWarp(0);
        EXPECT_NE(dynamic_cast<VHE3DTimeWarp*>(made), nullptr);
        return made;
    });
    VHE3DTimeWarp loaded(VHE3DTimeWarp::kEffectType);
    ASSERT_EQ(VHParticleTest::LoadInto(loaded, VHParticleTest::Saved(*warp)), keseOK);
    EXPECT_EQ(loaded.mElapsed, 200.0f);
    EXPECT_EQ(loaded.mTransformation.GetPosition(), warp->mTransformation.GetPosition());
    EXPECT_EQ(loaded.RepairPointers(), keseOK);
    EXPECT_NE(loaded.mGraphicObject, nullptr);
    // It moves on at its own speed after the load.
    const float z = loaded.mTransformation.GetPosition().z;
    ASSERT_EQ(loaded.Step(), keseOK);
    EXPECT_NEAR(loaded.mTransformation.GetPosition().z, z - 0.15f, 1e-5f);
}

} // namespace
