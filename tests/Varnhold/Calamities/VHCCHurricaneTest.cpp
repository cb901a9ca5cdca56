#include <gtest/gtest.h>

#include <vector>

#include "VHCCHurricane.h"
#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"
#include "VHCalamityChunkTestSupport.h"
#include "VHPMTestSupport.h"

using namespace VHCalamityTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureStorm;

namespace {

// A hurricane cast by a citizen of player 1 at tile (32, 32), its storm a unit of the data root's
// storm class that the land model moves.
class VHCCHurricaneTest : public ::testing::Test
{
protected:
    VHCCHurricaneTest()
    {
        mCaster = mScene.mWorld.Make(kFixtureCitizen, 1, 25.5f, 25.5f);
        EXPECT_TRUE(
            mScene.Manager().CreateLocationCalamity(kHurricane, mCaster->mUnitID, 32, 32, 1));
        mHurricane = mScene.ActiveCount() == 1 ? mScene.Active(0) : nullptr;
    }
    void Ticks(long count) { mScene.Ticks(count); }
    VHComplexUnit* Storm() const
    {
        return dynamic_cast<VHComplexUnit*>(mHurricane->GetTargetUnit());
    }

    // The models exist before the fixture's classes take theirs.
    VHPMTest::ModelTable mModels;
    VHPMTest::TickTiming mTiming;
    CalamityScene mScene;
    VHUnitTest::RecordingPresentation mPresentation;
    VHComplexUnit* mCaster = nullptr;
    VHCalamity* mHurricane = nullptr;
};

} // namespace

TEST_F(VHCCHurricaneTest, TheStormIsAUnitOfItsClassThatComesAfterTheStartEffect)
{
    ASSERT_NE(mHurricane, nullptr);
    const GE3DPoint target = mHurricane->mTargetLocation;
    Ticks(3); // the start effect's 300 ms
    EXPECT_EQ(mHurricane->GetTargetUnit(), nullptr);
    Ticks(1);
    VHComplexUnit* const storm = Storm();
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->GetUnitClass(), VHUnitTest::FixtureClasses::Get(kFixtureStorm));
    EXPECT_EQ(storm->mPlayer, mScene.mWorld.mPlayers[1]);
    // Half its footprint before the target, at the storm effect's height; built, and its owner
    // may not delete it although its class is deletable.
    GE3DPoint at;
    storm->GetPosition(at);
    EXPECT_FLOAT_EQ(at.x, target.x - 0.5f);
    EXPECT_FLOAT_EQ(at.y, target.y - 0.5f);
    EXPECT_FLOAT_EQ(at.z, 2.0f);
    EXPECT_TRUE(storm->GetUnitClass()->mIsDeletable);
    EXPECT_FALSE(storm->mDeletable);
    EXPECT_TRUE(storm->mIsComplete);
    // The storm effect is shown on it.
    ASSERT_FALSE(mPresentation.mEffects.empty());
    EXPECT_EQ(mPresentation.mEffects.front().first, storm);
    EXPECT_EQ(mPresentation.mEffects.front().second, VHGraphicEffect::Get(4));
}

TEST_F(VHCCHurricaneTest, TheStormMovesByItsModelAndTheCalamityFollowsIt)
{
    ASSERT_NE(mHurricane, nullptr);
    Ticks(4);
    VHComplexUnit* const storm = Storm();
    ASSERT_NE(storm, nullptr);
    storm->GetUnitClass()->mCanMoveOn[0] = true;
    ASSERT_NE(storm->GetUnitClass()->mPhysicsModel, nullptr);
    GE3DPoint start;
    storm->GetPosition(start);
    VHPMTest::MovementScene::Walk(storm, start.x + 6.0f, start.y);
    for (long t = 0; t < 10; ++t) {
        VHPMTest::StepUnits({storm});
        mScene.Tick(100.0f);
        GE3DPoint at;
        storm->GetPosition(at);
        EXPECT_EQ(mHurricane->mTargetLocation.x, at.x) << t;
        EXPECT_EQ(mHurricane->mTargetLocation.y, at.y) << t;
    }
    GE3DPoint end;
    storm->GetPosition(end);
    EXPECT_GT(end.x, start.x + 1.0f);
    EXPECT_NEAR(end.y, start.y, 0.5f);
}

TEST_F(VHCCHurricaneTest, TheStormDiesWithItsCalamityAndLeavesTheSelection)
{
    ASSERT_NE(mHurricane, nullptr);
    Ticks(4);
    VHComplexUnit* const storm = Storm();
    ASSERT_NE(storm, nullptr);
    storm->Reference();
    Ticks(25); // the life time of 3000 ms ends with the 30th update
    EXPECT_EQ(mScene.ActiveCount(), 1);
    EXPECT_GT(storm->GetHitPoints(), 0);
    Ticks(1);
    EXPECT_EQ(mScene.ActiveCount(), 0);
    EXPECT_LT(storm->GetHitPoints(), 1);
    storm->Release();
}

TEST_F(VHCCHurricaneTest, TheStormComesBackFromTheChunkAsItsCalamitysTarget)
{
    ASSERT_NE(mHurricane, nullptr);
    Ticks(6);
    VHComplexUnit* const storm = Storm();
    ASSERT_NE(storm, nullptr);
    const std::vector<uint8_t> bytes = SavedChunk();
    const int64_t checksum = mScene.Manager().GetOutOfSynchChecksum();
    // The game is loaded into the same world: the hurricane that was saved lets its storm go, so
    // that its end does not kill the storm the loaded one takes over.
    mHurricane->SetTargetUnit(nullptr);
    auto file = VHDbFake::File(bytes);
    VHPCalamityHelper loaded;
    ASSERT_EQ(loaded.Load(0, 231, *file), keseOK);
    ASSERT_EQ(loaded.RepairPointers(0, 231), keseOK);
    mScene.Manager().RestorePending();
    ASSERT_EQ(mScene.ActiveCount(), 1);
    VHCalamity* const restored = mScene.Active(0);
    EXPECT_EQ(restored->GetTargetUnit(), storm);
    EXPECT_EQ(restored->GetCasterUnit(), mCaster);
    EXPECT_EQ(mScene.Manager().GetOutOfSynchChecksum(), checksum);
    EXPECT_EQ(SavedChunk(), bytes);
    // The restored hurricane goes on with the same storm and kills it at its end.
    storm->Reference();
    Ticks(30);
    EXPECT_EQ(mScene.ActiveCount(), 0);
    EXPECT_LT(storm->GetHitPoints(), 1);
    storm->Release();
}

TEST_F(VHCCHurricaneTest, AStormIsCastOnlyWhereItsClassAllows)
{
    VHCCHurricane* const hurricane = mScene.mTables.Class<VHCCHurricane>(kHurricane);
    ASSERT_NE(hurricane, nullptr);
    VHMap* const map = gWorld->GetMap();
    // The first tile of row 32 from the west: the storm's area (half size 1) reaches off the map.
    long edge = 0;
    while (map->GetTileAtLocation(edge, 32) == nullptr)
        ++edge;
    map->GetTileAtLocation(36, 36)->mElevation = -1.0f; // water: the world reports it blocked
    map->GetTileAtLocation(38, 38)->mTerrainType = 12;
    struct Case
    {
        const char* name;
        bool needsBlocked;
        long x;
        long y;
        bool valid;
    };
    const Case cases[] = {
        {"open land", false, 32, 32, true},
        {"open land, blocked tile needed", true, 32, 32, false},
        {"water, blocked tile needed", true, 36, 36, true},
        {"terrain 12", false, 38, 38, false},
        {"area off the map", false, edge, 32, false},
        {"area on the map", false, edge + 1, 32, true},
    };
    for (const Case& c : cases) {
        hurricane->mNeedsBlockedTile = c.needsBlocked;
        EXPECT_EQ(hurricane->IsValidLocation(mCaster, static_cast<uint64_t>(c.x),
                                             static_cast<uint64_t>(c.y)),
                  c.valid)
            << c.name;
    }
}
