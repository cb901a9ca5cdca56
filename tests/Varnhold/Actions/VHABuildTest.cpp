// The placement actions: the footprint's half offset of a building, the refusals of CanProduce,
// the gate and wall messages, an improvement bought or removed in play and in the editor, and a
// calamity cast over its casters.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "VHABuild.h"
#include "VHACalamity.h"
#include "VHAUpgradeImprovement.h"
#include "VHCalamityClass.h"
#include "VHMConstructionOrders.h"
#include "VHMResearchOrders.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixturePriest;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureWall;

class VHABuildTest : public testing::Test
{
protected:
    // Members are initialised in declaration order, so mWorld already exists when the tree is
    // attached to its player 1.
    VHABuildTest() : mTree(mWorld.Player(1)) {}
    ~VHABuildTest() override
    {
        // The body runs before the members are destroyed, so the recorded messages and the action
        // are released while the world, the tree and the view still exist.
        mComms.Clear();
        mBuild->Dereference();
    }
    // The fake player at index 1, the same seat that mTree belongs to. Tests use it to switch
    // production off (mMayProduce) and to read which producers were asked for (mProduceAsked).
    VHUnitTest::FakePlayer& Local() { return *mWorld.mWorld.mPlayers[1]; }

    VHOrderTest::OrderWorld mWorld;
    VHOrderTest::NodeTree mTree;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    // Held by a raw pointer and released with Dereference in the destructor. Build, BuildGate and
    // BuildWall leave at most a pending message in it, and Virtual4 sends that message.
    VHABuild* mBuild = new VHABuild();
};

TEST_F(VHABuildTest, ABuildingIsPlacedHalfItsFootprintBeforeThePoint)
{
    // The half is a whole number of tiles: 3 gives 1.0 and 11 gives 5.0, not 1.5 and 5.5.
    // Footprints of 0 and 1 are not shifted.
    const struct
    {
        long mTiles;
        float mHalf;
    } rows[] = {{0, 0.0f}, {1, 0.0f}, {2, 1.0f}, {3, 1.0f}, {4, 2.0f}, {5, 2.0f}, {11, 5.0f}};
    for (const auto& row : rows)
        EXPECT_EQ(VHABuild::HalfFootprint(row.mTiles), row.mHalf) << row.mTiles;

    // The house covers 2 x 2 tiles, the barracks 3 x 3, the wall piece 1.
    const struct
    {
        // Expected corners for the point (10, 20): the house (2 / 2 = 1) and the barracks (3 / 2 =
        // 1 after truncation) both start at (9, 19), while the wall piece has offset 0 and stays
        // on the point.
        long mType;
        float mX;
        float mY;
    } buildings[] = {{kFixtureHouse, 9.0f, 19.0f},
                     {kFixtureBarracks, 9.0f, 19.0f},
                     {kFixtureWall, 10.0f, 20.0f}};
    // A new number for each building, 5000 to 5002, keeps their tree nodes apart, so Build finds
    // the type, and from it the footprint, of the right one.
    long technology = 5000;
    for (const auto& building : buildings) {
        // Emptying the record first means that the message read below can only come from this
        // building.
        mComms.Clear();
        mTree.Add(technology, 0, building.mType, {kVHBuilderProducer});
        mBuild->mTechnology = technology;
        mBuild->mQueue = 1;
        // Build only prepares the message, with the offset already taken off the point; it reaches
        // the communications object in Virtual4.
        mBuild->Build(GE2DPoint(10.0f, 20.0f));
        mBuild->Virtual4();
        VHMBuildUnit* const sent = mComms.Only<VHMBuildUnit>();
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->mX, building.mX) << building.mType;
        EXPECT_EQ(sent->mY, building.mY) << building.mType;
        // The message names the technology rather than the building type, so the tree node is
        // needed here to get from one to the other.
        EXPECT_EQ(sent->mTechnology, technology);
        EXPECT_EQ(sent->mQueue, 1);
        ++technology;
    }
    // The builders were asked for.
    ASSERT_FALSE(Local().mProduceAsked.empty());
    // The producer asked about is the one listed in the node given to mTree.Add. The assertion
    // above keeps back() away from an empty list.
    EXPECT_EQ(Local().mProduceAsked.back().second, kVHBuilderProducer);
}

TEST_F(VHABuildTest, ARefusedProductionSendsNothing)
{
    // The node is valid, so the refusal of the player is the only thing that can stop the house.
    mTree.Add(5000, 0, kFixtureHouse, {kVHBuilderProducer});
    mBuild->mTechnology = 5000;
    Local().mMayProduce = false;
    // The three entry points are called in a row under the same refusal. No message may be pending
    // after the last one, and Virtual4 must then cope with having nothing to send.
    mBuild->Build(GE2DPoint(10.0f, 20.0f));
    mBuild->BuildGate(GE2DPoint(3.5f, 4.5f), 2);
    mBuild->BuildWall(GE2DPoint(3.5f, 4.5f), GE2DPoint(8.5f, 4.5f));
    EXPECT_EQ(mBuild->GetMessage(), nullptr);
    mBuild->Virtual4();
    EXPECT_TRUE(mComms.mMessages.empty());
    // A technology the tree does not hold places nothing either.
    Local().mMayProduce = true;
    // Production is allowed again, so this time the missing node is what stops Build: without it
    // there is no building type to place.
    mBuild->mTechnology = 7777;
    mBuild->Build(GE2DPoint(10.0f, 20.0f));
    EXPECT_EQ(mBuild->GetMessage(), nullptr);
}

TEST_F(VHABuildTest, GatesAndWallsCarryTheirPointsAndTheLocalPlayer)
{
    // No node is added for 6001 here. The gate and wall messages take their points as given and
    // need no footprint from the tree.
    mBuild->mTechnology = 6001;
    mBuild->BuildGate(GE2DPoint(3.5f, 4.5f), 3);
    mBuild->Virtual4();
    VHMBuildGate* const gate = mComms.Only<VHMBuildGate>();
    ASSERT_NE(gate, nullptr);
    // The point arrives unchanged at (3.5, 4.5); the half offset that Build takes off is not
    // applied to gates.
    EXPECT_EQ(gate->mX, 3.5f);
    EXPECT_EQ(gate->mY, 4.5f);
    EXPECT_EQ(gate->mOrientation, 3);
    EXPECT_EQ(gate->mTechnology, 6001);
    // No call passes a player; the action fills in the local player's index itself, here 1.
    EXPECT_EQ(gate->mPlayerIndex, 1);
    mComms.Clear();
    // The end differs from the start in both coordinates, so a wall that kept the start's y or
    // mixed up x and y would fail the checks below.
    mBuild->BuildWall(GE2DPoint(3.5f, 4.5f), GE2DPoint(8.5f, 6.5f));
    mBuild->Virtual4();
    VHMBuildWall* const wall = mComms.Only<VHMBuildWall>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->mStartX, 3.5f);
    EXPECT_EQ(wall->mEndX, 8.5f);
    EXPECT_EQ(wall->mEndY, 6.5f);
    EXPECT_EQ(wall->mPlayerIndex, 1);
    // Sent once.
    mBuild->Virtual4();
    // The first Virtual4 gave the message away, so the second finds nothing pending and the count
    // stays at 1. Otherwise one click would order the wall twice.
    EXPECT_EQ(mComms.mMessages.size(), 1u);
}

TEST_F(VHABuildTest, AnImprovementIsAGameMessageInPlayAndADirectChangeInTheEditor)
{
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 0, 0);
    // With the last constructor argument true, mRaise alone decides the message type: raising buys
    // the improvement, lowering removes it.
    const struct
    {
        bool mRaise;
        uint8_t mType;
    } rows[] = {{true, kVHMImproveUnit}, {false, kVHMRemoveImprovement}};
    for (const auto& row : rows) {
        mComms.Clear();
        VHAUpgradeImprovement* const action =
            new VHAUpgradeImprovement(soldier, 2, row.mRaise, true);
        action->Virtual4();
        action->Dereference();
        ASSERT_EQ(mComms.mMessages.size(), 1u);
        EXPECT_EQ(mComms.mMessages[0]->mMessageType, row.mType);
        // Both message types are read through their common order class. The assertion on the count
        // keeps the index valid.
        const auto* const sent = static_cast<VHMUnitTechnologyOrder*>(mComms.mMessages[0]);
        EXPECT_EQ(sent->mTargetID, static_cast<uint32_t>(soldier->mUnitID));
        EXPECT_EQ(sent->mTechnology, 2);
    }

    // In the editor no message goes out; a level below 2 cannot be removed.
    mComms.Clear();
    // The recorder has to exist before the action runs, because the refusal sound is played inside
    // Virtual4.
    VHUnitTest::RecordingSounds sounds;
    // The level is read first and must be below 2. From 2 upwards the removal would be allowed,
    // and the test would no longer reach the refusal.
    const long before = Local().GetImprovementLevel(kFixtureSoldier, 2);
    ASSERT_LT(before, 2);
    // The arguments ask for a removal (false) made directly (false). The refusal shows as an
    // unchanged level and exactly one sound, with nothing sent.
    VHAUpgradeImprovement* const remove = new VHAUpgradeImprovement(soldier, 2, false, false);
    remove->Virtual4();
    remove->Dereference();
    EXPECT_TRUE(mComms.mMessages.empty());
    EXPECT_EQ(Local().GetImprovementLevel(kFixtureSoldier, 2), before);
    EXPECT_EQ(sounds.mOneShots, std::vector<unsigned long>{kVHSoundRefusal});
}

// A calamity whose default target and answers the test sets, recording whom it was asked about.
class FakeCalamity : public VHCalamityClass
{
public:
    long GetTargetKind() override { return kVHCalamityTargetUnit; }
    // Whatever mTarget holds is the answer, whatever the point and tile; -1 stands for no target,
    // which makes Cast fall back on the tile under the pointer.
    long GetDefaultTarget(GE3DPoint&, uint64_t, uint64_t, bool) override { return mTarget; }
    void Initialize(const VHCalamityData*) override {}
    void Reset(VHCalamity*) override {}
    long Update(VHCalamity*, float) override { return 0; }
    bool Start(VHCalamity*) override { return true; }
    void Stop(VHCalamity*) override {}

    long CanCastAt(VHComplexUnit* caster, GE3DPoint&, uint64_t x, uint64_t y, bool,
                   VHUnit*) override
    {
        // The question is recorded before it is answered, so a caster that refuses also appears in
        // mAsked.
        mAsked.push_back(caster);
        mTiles.push_back({static_cast<long>(x), static_cast<long>(y)});
        // Only the presence of the key counts, not the bool stored with it: an entry set to false
        // would refuse as well.
        return mRefused.count(caster) != 0 ? kVHCastRefused : kVHCastAllowed;
    }
    long mTarget = -1;
    std::vector<VHComplexUnit*> mAsked;
    std::vector<std::pair<long, long>> mTiles;
    std::map<VHComplexUnit*, bool> mRefused;
};

TEST_F(VHABuildTest, ACalamityAimsAtItsTargetOrTheTileAndChecksEachCaster)
{
    FakeCalamity calamity;
    VHACalamity* const cast = new VHACalamity();
    cast->mCalamityClass = &calamity;
    cast->mTechnology = 8000;
    VHComplexUnit* const priest = mWorld.Unit(kFixturePriest, 1, 0, 0);
    VHComplexUnit* const second = mWorld.Unit(kFixturePriest, 1, 1, 0);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 0);
    VHComplexUnit* const enemy = mWorld.Unit(kFixtureSoldier, 2, 6, 7);
    cast->SetCasterID(static_cast<long>(priest->mUnitID));
    // The fake view reports this ground point for the pointer. Dropping the fractions gives tile
    // (24, 25).
    mView.mGround = GE3DPoint(24.5f, 25.5f, 0.0f);

    // No default target: the tile under the pointer.
    cast->Cast(GE2DPoint(100, 100));
    cast->Virtual4();
    VHMCastCalamity* sent = mComms.Only<VHMCastCalamity>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->mCasterID, static_cast<uint32_t>(priest->mUnitID));
    EXPECT_EQ(sent->mTargetID, -1);
    EXPECT_EQ(sent->mTileX, 24);
    EXPECT_EQ(sent->mTileY, 25);
    EXPECT_EQ(sent->mTechnology, 8000);
    ASSERT_EQ(mView.mMarkers.size(), 1u);
    // A target: its tile.
    mComms.Clear();
    // The enemy was placed at test tile (6, 7), which is map tile (26, 27), so its tile cannot be
    // confused with (24, 25) under the pointer.
    calamity.mTarget = static_cast<long>(enemy->mUnitID);
    cast->Cast(GE2DPoint(100, 100));
    cast->Virtual4();
    sent = mComms.Only<VHMCastCalamity>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->mTargetID, static_cast<int32_t>(enemy->mUnitID));
    EXPECT_EQ(sent->mTileX, enemy->mTileX);
    EXPECT_EQ(sent->mTileY, enemy->mTileY);

    // The check asks the casters of the technology in the simulated selection, in order, until
    // one refuses.
    mTree.Add(8000, 0, -1, {kFixturePriest});
    // The soldier comes first in the selection but is no caster of technology 8000, so it must be
    // passed over without a question.
    mWorld.Select(1, {soldier, priest, second});
    VHTechTreeNode* const node = Local().GetTechTree()->Get(8000);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(cast->Check(GE2DPoint(100, 100)), 1);
    EXPECT_EQ(calamity.mAsked, (std::vector<VHComplexUnit*>{priest, second}));
    calamity.mAsked.clear();
    // With the priest refusing, the check gives 0 and the second priest is not asked any more.
    calamity.mRefused[priest] = true;
    EXPECT_EQ(cast->Check(GE2DPoint(100, 100)), 0);
    EXPECT_EQ(calamity.mAsked, std::vector<VHComplexUnit*>{priest});
    // A caster that is gone checks nothing.
    cast->SetCasterID(123456);
    // The priest is still marked as refusing, yet the answer is 1: with an unknown caster ID the
    // check ends before any caster of the selection is asked.
    EXPECT_EQ(cast->Check(GE2DPoint(100, 100)), 1);
    cast->Dereference();
}

} // namespace
