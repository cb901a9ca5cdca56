// The teleport: its model's start and its two line effects through the unit by the sinking flag,
// the model's movement and the end after its duration, the depth-only draw in pass 4 and its
// saved record.
#include "VHE3DTeleport.h"

#include <gtest/gtest.h>

#include <vector>

#include "GERecordingRasterizer.h"
#include "VHE2DParticle.h"
#include "VHUnitEffectTestSupport.h"

namespace {

using namespace VHDbDataRoot;

class VHE3DTeleportTest : public ::testing::Test
{
protected:
    VHE3DTeleportTest()
    {
        mScene.GiveBoxModel();
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
    }
    ~VHE3DTeleportTest() override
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

TEST_F(VHE3DTeleportTest, StartsItsModelAndLinesByItsFlagMovesAndEndsAfterItsDuration)
{
    GE3DPoint unit;
    mScene.mUnit->GetPosition(unit);
    // The rows: size 2 (the model's height 1 x 2), lines of length 3, 1.5 units a second.
    struct Case
    {
        long row;
        float startZ;    // the model's height over the unit's
        size_t lines;    // line effects made
        float lineZ;     // their start over the unit
        float lineSpeed; // their vertical velocity
        float perTick;   // the model's movement per tick of 100 ms
    };
    const Case cases[] = {
        {kTeleport, -2.0f, 2, 0.0f, 3.0f, 0.15f},
        {kSinkingTeleport, 0.0f, 2, 2.0f, -3.0f, -0.15f},
        {kStillTeleport, -2.0f, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The box, 1 unit high, again after the last case's effects let it go.
        mScene.GiveBoxModel();
        VHEffectID id = 0;
        VHE3DTeleport* const teleport = mScene.OnUnit<VHE3DTeleport>(c.row, nullptr, &id);
        ASSERT_NE(teleport, nullptr);
        EXPECT_EQ(teleport->mRadius, 2.0f);
        const GE3DPoint start = teleport->mTransformation.GetPosition();
        EXPECT_EQ(start, GE3DPoint(unit.x, unit.y, unit.z + c.startZ));
        const std::vector<VHE2DParticle*> lines = Lines();
        ASSERT_EQ(lines.size(), c.lines);
        for (VHE2DParticle* const line : lines) {
            EXPECT_EQ(line->mPosition, GE3DPoint(unit.x, unit.y, unit.z + c.lineZ));
            EXPECT_EQ(line->Flight().Velocity(), GEVector(0.0f, 0.0f, c.lineSpeed));
        }
        // Ten ticks make its second; the eleventh ends it.
        for (int tick = 1; tick <= 10; ++tick) {
            mScene.Tick();
            ASSERT_EQ(mScene.mManager->GetEffect(id), teleport) << tick;
            EXPECT_NEAR(teleport->mTransformation.GetPosition().z,
                        start.z + c.perTick * static_cast<float>(tick), 1e-5f)
                << tick;
        }
        EXPECT_FLOAT_EQ(teleport->mElapsed, 1000.0f);
        mScene.Tick();
        EXPECT_EQ(mScene.mManager->GetEffect(id), nullptr);
        mScene.mManager->ClearEffects();
    }
}

TEST_F(VHE3DTeleportTest, FillsOnlyTheDepthInPassFourAtItsQueuedPlace)
{
    VHE3DTeleport* const teleport = mScene.OnUnit<VHE3DTeleport>(kTeleport);
    ASSERT_NE(teleport, nullptr);
    mScene.Tick();
    EXPECT_EQ(VHParticleTest::QueuedPass(*teleport), 4u);
    const GE3DPoint queued = teleport->mTransformation.GetPosition();
    EXPECT_EQ(teleport->mDrawnPosition, queued);
    // A step after the queue moves the model, not the drawn place.
    mScene.Tick();
    mRasterizer.ClearCalls();
    ASSERT_EQ(teleport->DrawPass4(), keseOK);
    const std::vector<std::string> names = mRasterizer.Names();
    const auto at = [&](const std::string& name) {
        size_t i = 0;
        while (i < names.size() && names[i] != name)
            ++i;
        return i;
    };
    ASSERT_LT(at("Draw(GEModel)"), names.size());
    EXPECT_EQ(mRasterizer.Last("SetZBuffer").mValues.front(), 3.0) << "depth test and write";
    EXPECT_EQ(mRasterizer.Calls("SetAlphaTesting").front()->mValues.front(), 0.0);
    EXPECT_LT(at("SetAlphaTesting"), at("Draw(GEModel)"));
    EXPECT_EQ(mRasterizer.Last("SetAlphaTesting").mValues.front(), 1.0) << "on again after";
    const GERecordedCall& draw = mRasterizer.Last("Draw(GEModel)");
    EXPECT_EQ(draw.mObject, mScene.mWorld.mBox);
    EXPECT_EQ(mScene.mWorld.mBox->mScale, 2.0f);
    EXPECT_EQ(mScene.mWorld.mBox->mOpacity, 0.0f) << "the model stays invisible";
    EXPECT_EQ(mScene.mWorld.mBox->mPlacementTransformation.GetPosition(), queued);
}

TEST_F(VHE3DTeleportTest, SavedRecordRoundTripsAndACutRecordDoesNotLoad)
{
    VHE3DTeleport* const teleport = mScene.OnUnit<VHE3DTeleport>(kSinkingTeleport);
    ASSERT_NE(teleport, nullptr);
    mScene.Tick();
    mScene.Tick();
    VHUnitEffectTest::ExpectRoundTrip(*teleport,
                                      [] { return static_cast<VHEffect*>(new VHE3DTeleport(63)); });
    const std::vector<uint8_t> bytes = VHParticleTest::Saved(*teleport);
    VHE3DTeleport loaded(VHE3DTeleport::kEffectType);
    ASSERT_EQ(VHParticleTest::LoadInto(loaded, bytes), keseOK);
    EXPECT_EQ(loaded.mElapsed, 200.0f);
    EXPECT_EQ(loaded.mTransformation.GetPosition(), teleport->mTransformation.GetPosition());
    EXPECT_EQ(loaded.RepairPointers(), keseOK);
    EXPECT_NE(loaded.mGraphicObject, nullptr) << "the graphic object is taken again";
    VHE3DTeleport cut(VHE3DTeleport::kEffectType);
    EXPECT_EQ(VHParticleTest::LoadInto(cut, std::vector<uint8_t>(bytes.begin(), bytes.end() - 2)),
              keseEndOfFile);
}

} // namespace
