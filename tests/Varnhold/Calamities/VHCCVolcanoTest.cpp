#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCCVolcano.h"
#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPMTestSupport.h"
#include "VHPhysicsSimulationHost.h"
#include "VHTile.h"
#include "VHUCBuilding.h"
#include "VHUnitGoal.h"

using namespace VHCalamityTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureVolcano;

namespace {

using Effect = std::pair<VHUnit*, VHGraphicEffect*>;

Effect Shown(VHUnit* unit, long effect)
{
    return Effect(unit, VHGraphicEffect::Get(effect));
}

// A volcano cast by a citizen of player 1 at tile (40, 40), with another citizen standing on the
// middle of its site.
class VHCCVolcanoTest : public ::testing::Test
{
protected:
    VHCCVolcanoTest()
    {
        // The fixture map's tiles are of terrain 0, on which the citizens are let walk.
        VHUnitTest::FixtureClasses::Get(kFixtureCitizen)->mCanMoveOn[0] = true;
        mCaster = mScene.mWorld.Make(kFixtureCitizen, 1, 30.5f, 30.5f);
        mBystander = mScene.mWorld.Make(kFixtureCitizen, 2, 40.5f, 40.5f);
        EXPECT_TRUE(mScene.Manager().CreateLocationCalamity(kVolcano, mCaster->mUnitID, 40, 40, 1));
        mCalamity = mScene.ActiveCount() == 1 ? mScene.Active(0) : nullptr;
    }
    void Ticks(long count) { mScene.Ticks(count); }
    VHComplexUnit* Volcano() const
    {
        return dynamic_cast<VHComplexUnit*>(mCalamity->GetTargetUnit());
    }

    VHPMTest::TickTiming mTiming;
    CalamityScene mScene;
    VHUnitTest::RecordingPresentation mPresentation;
    VHComplexUnit* mCaster = nullptr;
    VHComplexUnit* mBystander = nullptr;
    VHCalamity* mCalamity = nullptr;
};

} // namespace

TEST_F(VHCCVolcanoTest, TheVolcanoRisesAtTheEruptionsDelayAndClearsItsSite)
{
    ASSERT_NE(mCalamity, nullptr);
    const GE3DPoint target = mCalamity->mTargetLocation;
    // The eruption effect at the start, a tile and a half before the target.
    ASSERT_EQ(mPresentation.mPlaced.size(), 1u);
    EXPECT_FLOAT_EQ(mPresentation.mPlaced[0].first.x, target.x - 0.5f);
    EXPECT_FLOAT_EQ(mPresentation.mPlaced[0].first.y, target.y - 1.5f);
    EXPECT_EQ(mPresentation.mPlaced[0].second, VHGraphicEffect::Get(6));
    Ticks(4); // 400 ms: the eruption effect's start delay is not yet past
    EXPECT_EQ(mCalamity->GetTargetUnit(), nullptr);
    Ticks(1);
    VHComplexUnit* const volcano = Volcano();
    ASSERT_NE(volcano, nullptr);
    EXPECT_EQ(volcano->GetUnitClass(), VHUnitTest::FixtureClasses::Get(kFixtureVolcano));
    EXPECT_EQ(volcano->mPlayer, mScene.mWorld.mPlayers[1]);
    EXPECT_TRUE(volcano->mIsComplete);
    // Made half its footprint before the target: its corner tile is (39, 39).
    EXPECT_EQ(volcano->mTileX, 39);
    EXPECT_EQ(volcano->mTileY, 39);
    // Volcano effect B, then A, on the new volcano.
    ASSERT_EQ(mPresentation.mEffects.size(), 2u);
    EXPECT_EQ(mPresentation.mEffects[0], Shown(volcano, 8));
    EXPECT_EQ(mPresentation.mEffects[1], Shown(volcano, 7));
    // The bystander left the site of tiles 39 to 41 both ways; the caster far away stayed.
    const bool inside = mBystander->mTileX >= 39 && mBystander->mTileX <= 41 &&
                        mBystander->mTileY >= 39 && mBystander->mTileY <= 41;
    EXPECT_FALSE(inside) << mBystander->mTileX << ", " << mBystander->mTileY;
    EXPECT_EQ(mCaster->mTileX, 30);
    EXPECT_EQ(mCaster->mTileY, 30);
}

// The volcano is made pending and takes its id when it joins its player: the calamity's checksum
// and dump then name it by that id, as the same calamity loaded from its saved record does.
TEST_F(VHCCVolcanoTest, TheChecksumAndDumpNameTheVolcanoByTheIdItJoinedWith)
{
    ASSERT_NE(mCalamity, nullptr);
    Ticks(5);
    VHComplexUnit* const volcano = Volcano();
    ASSERT_NE(volcano, nullptr);
    const int64_t id = static_cast<int64_t>(volcano->mUnitID);
    ASSERT_NE(static_cast<uint32_t>(id), 0xFFFFFFFFu) << "the volcano has joined its player";
    EXPECT_EQ(mCalamity->GetRecordedTargetID(), id);
    FSMemoryFile file(256, true, 1);
    ASSERT_EQ(mCalamity->Save(0, 30, file), keseOK);
    file.SetPosition(0, 0, false);
    VHCalamity loaded;
    ASSERT_EQ(loaded.Load(0, 30, file), keseOK);
    EXPECT_EQ(loaded.mTargetUnitID, id);
    EXPECT_EQ(loaded.GetOutOfSynchChecksum(), mCalamity->GetOutOfSynchChecksum());
}

TEST_F(VHCCVolcanoTest, TheVolcanoAimsItsEruptionsAtImpactPointsAroundIt)
{
    ASSERT_NE(mCalamity, nullptr);
    Ticks(5);
    VHComplexUnit* const volcano = Volcano();
    ASSERT_NE(volcano, nullptr);
    VHUCBuilding* const building = dynamic_cast<VHUCBuilding*>(volcano->GetUnitClass());
    ASSERT_NE(building, nullptr);
    GE3DPoint centre;
    volcano->GetPosition(centre);
    // The simulation's own seam answers the building's question through the volcano class.
    VHPhysicsSimulationHost host(mTiming.mPhysics);
    VHSetSimulationHost(&host);
    std::vector<GE3DPoint> impacts;
    for (long eruption = 0; eruption < 4; ++eruption) {
        EXPECT_TRUE(building->EruptVolcano(volcano));
        const VHGoalSequence& goals = volcano->GetQueueGoals(0);
        ASSERT_FALSE(goals.empty());
        VHUnitGoal* const goal = *(goals.end() - 1);
        ASSERT_EQ(goal->GetKind(), kVHGoalAttackGround);
        GE3DPoint impact;
        goal->GetGoalLocation(impact);
        impacts.push_back(impact);
    }
    VHSetSimulationHost(&mScene.mSimulation);
    for (const GE3DPoint& impact : impacts) {
        // Between the class's nearest and farthest impact distance (2 and 4 tiles), on the map.
        const float dx = impact.x - centre.x;
        const float dy = impact.y - centre.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        EXPECT_GE(distance, 2.0f - 1e-3f);
        EXPECT_LE(distance, 4.0f + 1e-3f);
        EXPECT_NE(gWorld->GetMap()->GetTileAtLocation(static_cast<long>(std::floor(impact.x)),
                                                      static_cast<long>(std::floor(impact.y))),
                  nullptr);
    }
    EXPECT_FALSE(impacts[0].x == impacts[1].x && impacts[0].y == impacts[1].y);
}

TEST_F(VHCCVolcanoTest, TheVolcanoIsRemovedWhenTheEruptionEffectEnds)
{
    ASSERT_NE(mCalamity, nullptr);
    Ticks(5);
    VHComplexUnit* const volcano = Volcano();
    ASSERT_NE(volcano, nullptr);
    volcano->Reference();
    Ticks(9); // 1400 ms: the effect's start delay and duration
    EXPECT_EQ(mScene.ActiveCount(), 1);
    EXPECT_GT(volcano->GetHitPoints(), 0);
    Ticks(1);
    EXPECT_EQ(mScene.ActiveCount(), 0);
    EXPECT_LT(volcano->GetHitPoints(), 1);
    volcano->Release();
}

TEST_F(VHCCVolcanoTest, AVolcanoThatCannotBeMadeIsTriedAgainOnTheNextUpdate)
{
    ASSERT_NE(mCalamity, nullptr);
    VHCCVolcano* const kind = mScene.mTables.Class<VHCCVolcano>(kVolcano);
    const int64_t volcanoClass = kind->mUnitClassIndex;
    kind->mUnitClassIndex = 9999; // no such unit class
    Ticks(6);
    EXPECT_EQ(mCalamity->GetTargetUnit(), nullptr);
    kind->mUnitClassIndex = volcanoClass;
    Ticks(1);
    EXPECT_NE(mCalamity->GetTargetUnit(), nullptr);
}

namespace {

// The site clearing on ground of one kind: a site of footprint 3 at tile (32, 32) (tiles 31 to 33
// both ways) and the ring around it, all land at height 1 or all deep water at depth 2.
class VHCCVolcanoSiteTest : public ::testing::Test
{
protected:
    VHCCVolcanoSiteTest()
        : mClasses(true, false, false, false, false, false, true, true), mWorld(32)
    {}
    void SetGround(bool water)
    {
        VHMap& map = *mWorld.mWorld.GetMap();
        const float height = water ? -2.0f : 1.0f;
        for (long x = 28; x <= 37; ++x) {
            for (long y = 28; y <= 37; ++y) {
                VHMapTest::SetHeight(map, x, y, height);
                if (VHTile* const tile = map.GetTileAtLocation(x, y)) {
                    tile->mTerrainType = water ? kRTSTerrainDeepWater : 0;
                    tile->mElevation = height;
                }
            }
        }
    }

    VHPMTest::ModelTable mModels;
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::FixtureClasses mClasses;
    VHUnitTest::UnitWorld mWorld;
};

} // namespace

TEST_F(VHCCVolcanoSiteTest, TheMovementFlagsDecideWhoLeavesTheSiteAndAtWhatHeight)
{
    using namespace VHDbDataRoot;
    struct Case
    {
        const char* name;
        long type;
        bool water;
        bool moves;
        float height; // after the move
    };
    const Case cases[] = {
        // A land unit stands on the terrain mesh of its new tile.
        {"land unit on land", kFixtureSpearman, false, true, 1.0f},
        {"land unit on water", kFixtureSpearman, true, false, 5.0f},
        // A ship is placed by its class: on the water surface, not on the sea floor.
        {"ship on land", kFixtureWarship, false, false, 5.0f},
        {"ship on water", kFixtureWarship, true, true, 0.0f},
        // A helicopter flies at its cruise altitude over the new tile's ground, never below it.
        {"helicopter on land", kFixtureHelicopter, false, true, 4.0f},
        {"helicopter on water", kFixtureHelicopter, true, true, 3.0f},
        // Airplanes and buildings are not pushed aside.
        {"airplane on land", kFixtureAirplane, false, false, 5.0f},
        {"building on land", kFixtureHouse, false, false, 5.0f},
        {"building on water", kFixtureHouse, true, false, 5.0f},
    };
    VHUnitClass* const site = VHUnitTest::FixtureClasses::Get(kFixtureVolcano);
    ASSERT_EQ(site->mTileSize, 3);
    // The fixture's helicopter row names no terrain; here it may fly over land and deep water.
    VHUnitClass* const helicopter = VHUnitTest::FixtureClasses::Get(kFixtureHelicopter);
    helicopter->mCanMoveOn[0] = true;
    helicopter->mCanMoveOn[kRTSTerrainDeepWater] = true;
    for (const Case& c : cases) {
        SetGround(c.water);
        VHComplexUnit* const unit = mWorld.Make(c.type, 1, 32.5f, 32.5f);
        unit->SetLocation(GE3DPoint(32.5f, 32.5f, 5.0f), true);
        VHCCVolcano::ClearSite(site, 32, 32);
        const bool inside =
            unit->mTileX >= 31 && unit->mTileX <= 33 && unit->mTileY >= 31 && unit->mTileY <= 33;
        EXPECT_EQ(inside, !c.moves) << c.name << ": " << unit->mTileX << ", " << unit->mTileY;
        GE3DPoint at;
        unit->GetPosition(at);
        EXPECT_FLOAT_EQ(at.z, c.height) << c.name;
        if (c.moves) {
            // The nearest ring tile from the site's corner tile (33, 31).
            const int64_t dx = unit->mTileX - 33;
            const int64_t dy = unit->mTileY - 31;
            EXPECT_EQ(dx * dx + dy * dy, 1) << c.name;
        }
        mWorld.mWorld.RemoveAllUnits();
        mWorld.mWorld.UpdateActiveUnits();
    }
}
