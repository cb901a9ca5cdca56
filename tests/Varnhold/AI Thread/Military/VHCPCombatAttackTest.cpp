/*
 * Drives the combat manager's orders to subgroups: attacks on a point, the subgroup filter, threat
 * counting, the weighted choice among defend tasks and air cover for a landing. The fixture puts
 * small subgroups into one group of the test world. A test calls the manager and then reads the
 * order back from the subgroup's own task. Orders and threat counts stay in place until the test
 * ends, so later expectations build on the earlier calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAIArea.h"
#include "VHAIContinentManager.h"

#include "VHCPASGLand.h"
#include "VHCPCombatFilters.h"
#include "VHCPMilitaryTestSupport.h"

using namespace VHCPMilitaryTest;

namespace {

class PointAttack : public Battlefield
{
protected:
    PointAttack() { mCombat = mPlayer->GetCombatManager(); }
    // This body runs while mAnalysis and the base fixture's world still exist, so the groups are
    // deleted with their surroundings intact.
    ~PointAttack() override { mCommander->DeleteGroups(); }
    // A subgroup of the kind with one soldier at the tile.
    VHCPAttackSubGroup* At(long column, long row, int64_t kind = 0)
    {
        // The raw pointer is never deleted by a test: the subgroup goes with its group in the
        // destructor.
        VHCPAttackSubGroup* const subGroup = new VHCPASGLeastKind(mGroup, kind);
        mGroup->AddSubGroup(subGroup);
        // Kind 1 gets a ship and kind 2 a plane, while every other kind gets a melee soldier.
        subGroup->AddUnit(Own(kind == 1 ? kShip : (kind == 2 ? kPlane : kMelee), column, row));
        return subGroup;
    }
    // The valid flag counts as much as the point: a withdrawn task that still holds the same point
    // is not an order.
    static bool SentTo(const VHCPAttackSubGroup* subGroup, const U2DPoint<long>& point)
    {
        return subGroup->mTask.mIsValid && subGroup->mTask.mKind == kVHCPTaskAttackAtPoint &&
               subGroup->mTask.mLocation.mPoint == point;
    }

    VHAIAnalysisTest::Analysis mAnalysis{mWorld};
    VHCPCombatManager* mCombat = nullptr;
};

TEST_F(PointAttack, TheNearestSubgroupGoesAndOneComingHomeTakesTheNextAlong)
{
    // In columns and rows the target at (4, 4) is 1 away from nearer, 4 from near and 26 from far.
    VHCPAttackSubGroup* const far = At(30, 30);
    VHCPAttackSubGroup* const near = At(8, 8);
    VHCPAttackSubGroup* const nearer = At(5, 5);
    const U2DPoint<long> point = mWorld.Tile(4, 4);
    EXPECT_TRUE(mCombat->Attack(mPlayer, point, false, false, true, true, true, true));
    EXPECT_TRUE(SentTo(nearer, point));
    EXPECT_FALSE(SentTo(near, point));
    EXPECT_FALSE(SentTo(far, point));

    // The nearest on its way home goes, and the next with it.
    const U2DPoint<long> other = mWorld.Tile(3, 3);
    // The state is written by hand instead of being reached by a march. Since nearer already holds
    // an order, the second attack uses another point, and only a fresh order can match it.
    nearer->mState = 3004;
    mCombat->Attack(mPlayer, other, false, false, true, true, true, true);
    EXPECT_TRUE(SentTo(nearer, other));
    EXPECT_TRUE(SentTo(near, other));
    EXPECT_FALSE(SentTo(far, other));
}

TEST_F(PointAttack, OnlyTheWantedDomainsGoAndOffTheMapNoSubgroupIsRetasked)
{
    // The fifth argument of Attack asks for land units: false leaves this subgroup idle although
    // it stands one tile from the point.
    VHCPAttackSubGroup* const soldiers = At(5, 5);
    const U2DPoint<long> point = mWorld.Tile(4, 4);
    // Land not wanted: the soldiers stay.
    mCombat->Attack(mPlayer, point, false, false, false, true, true, true);
    EXPECT_FALSE(SentTo(soldiers, point));
    // The point is written raw instead of coming from mWorld.Tile, and its negative x lies on no
    // tile. The attack must report false and leave the soldiers' task alone.
    const U2DPoint<long> outside(-5, 400);
    EXPECT_FALSE(mCombat->Attack(mPlayer, outside, true, false, true, true, true, true));
    EXPECT_FALSE(SentTo(soldiers, outside));
}

struct FilterCase
{
    const char* mName;
    int64_t mKind;
    int64_t mState;
    bool mSeaAllowed;
    bool mLand;
    bool mSea;
    bool mAir;
    bool mAccepted;
};

TEST_F(PointAttack, TheSubgroupFilterTakesTheWantedDomainsAndLeavesThoseAboard)
{
    // Kind 5 passes for land alone and for air alone, while kind 3 fails with every domain wanted.
    // The last case repeats the first with only the state changed, so being aboard is enough for a
    // refusal.
    const FilterCase cases[] = {
        {"land wanted", 0, 0, false, true, false, false, true},
        {"land not wanted", 0, 0, false, false, true, true, false},
        {"sea where allowed", 1, 0, true, false, true, false, true},
        {"sea not allowed", 1, 0, false, false, true, false, false},
        {"helicopters for land", 5, 0, false, true, false, false, true},
        {"helicopters for air", 5, 0, false, false, false, true, true},
        {"a transport never", 3, 0, true, true, true, true, false},
        {"aboard a transport", 0, kVHCPASGAboard, false, true, false, false, false},
    };
    VHCPAttackSubGroup* const subGroup = At(5, 5);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.mName);
        subGroup->mKind = c.mKind;
        subGroup->mState = c.mState;
        const VHCPCMSubGroupFilter filter(c.mSeaAllowed, false, c.mLand, c.mSea, c.mAir, false);
        EXPECT_EQ(filter.Accepts(*subGroup), c.mAccepted);
    }
    // The last case leaves the subgroup marked as aboard though no transport carries it, so kind
    // and state are put back before teardown.
    subGroup->mKind = 0;
    subGroup->mState = 0;
}

TEST_F(PointAttack, AThreatCellPast20IsAttackedAtTheUnitsTileAndForgotten)
{
    VHCPAttackSubGroup* const soldiers = At(5, 5);
    VHComplexUnit* const citizen = Own(kMelee, 12, 12);
    const U2DPoint<long> cell = mWorld.Tile(12, 12);
    // Twenty notes bring the cell to exactly 20, which does not yet call for an attack. The 21st
    // does, and the cell is erased, so counting there would start anew.
    for (int k = 0; k < 20; ++k)
        mCombat->NoteThreat(citizen, false);
    EXPECT_EQ(mCombat->mThreatMap.at(cell), 20);
    EXPECT_FALSE(SentTo(soldiers, cell));
    mCombat->NoteThreat(citizen, false);
    EXPECT_EQ(mCombat->mThreatMap.count(cell), 0u);
    EXPECT_TRUE(SentTo(soldiers, cell));
    // Not while threats are not noted, nor for a unit off the map.
    mCombat->mNoteThreats = false;
    mCombat->NoteThreat(citizen, false);
    EXPECT_EQ(mCombat->mThreatMap.count(cell), 0u);
    // Noting is switched on again first, so that the empty map below is due to the unit's position
    // and not to the switch.
    mCombat->mNoteThreats = true;
    citizen->mTileX = -10000;
    mCombat->NoteThreat(citizen, false);
    EXPECT_TRUE(mCombat->mThreatMap.empty());
    citizen->mTileX = cell.mX;
}

TEST_F(PointAttack, CitizensLostAtOneTileAreAThreatThereAndSoldiersLostAreNot)
{
    constexpr long kCitizen = 652;
    mClasses.Unit(kCitizen, 6, true, false);
    VHCPAttackSubGroup* const soldiers = At(5, 5);
    VHComplexUnit* const citizen = Own(kCitizen, 12, 12);
    VHComplexUnit* const soldier = Own(kMelee, 14, 14);
    const U2DPoint<long> cell = mWorld.Tile(12, 12);
    // UnitRemoved only tells the manager of a loss and the test keeps both units, so one citizen
    // can be reported lost again and again. Twenty reports of each leave one cell, the citizen's.
    for (int k = 0; k < 20; ++k) {
        mCombat->UnitRemoved(citizen);
        mCombat->UnitRemoved(soldier);
    }
    EXPECT_EQ(mCombat->mThreatMap.size(), 1u);
    EXPECT_FALSE(SentTo(soldiers, cell));
    mCombat->UnitRemoved(citizen);
    EXPECT_TRUE(SentTo(soldiers, cell));
}

TEST_F(PointAttack, ATaskOnAnAreaWeighsByItsTilesOnTheContinentAndOneOnAUnitOnce)
{
    VHAIContinentManager* const continents = gContinentManager;
    ASSERT_NE(continents, nullptr);
    // The continent is looked up at a tile instead of being assumed, and 0 is ruled out because
    // ChooseTask is expected to find nothing for 0 further down.
    const uint16_t land = continents->GetContinentID(mWorld.Tile(2, 2).mX, mWorld.Tile(2, 2).mY);
    ASSERT_NE(land, 0);
    // A rectangle of 6 by 5 land tiles whose main continent is not recorded.
    auto area = std::make_unique<VHAIRectangleArea>();
    area->mAreaID = 0x5A5A01;
    // Columns 0 to 5 and rows 4 to 8 give the 6 by 5 tiles. The corners are sorted below because
    // map coordinates need not grow along with column and row.
    const U2DPoint<long> a = mWorld.Tile(0, 4);
    const U2DPoint<long> b = mWorld.Tile(5, 8);
    area->mRectangle = U2DRectangle<long>(std::max(a.mY, b.mY), std::min(a.mX, b.mX),
                                          std::max(a.mX, b.mX), std::min(a.mY, b.mY));
    area->mLandTileCount = 30;
    continents->AddArea(area.get());
    VHComplexUnit* const guarded = Own(kMelee, 20, 20);
    mCombat->AddDefendTask(0, area->mAreaID);
    mCombat->AddDefendTask(guarded->mUnitID, 0);
    ASSERT_EQ(mCombat->mDefendTasks.size(), 2u);
    // The list holds indexes into mDefendTasks, and a repeated index acts as a weight: an even
    // draw would take the area 30 times in 31. It is reused without clearing, as each call
    // replaces its content.
    std::vector<size_t> choices;
    mCombat->CollectTaskChoices(true, false, false, land, choices);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), 0u), 30);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), 1u), 1);
    // Only water wanted: the area holds none.
    mCombat->CollectTaskChoices(false, true, false, land, choices);
    EXPECT_EQ(choices, std::vector<size_t>{1});
    // An area on the continent counts once.
    area->mContinentID = land;
    mCombat->CollectTaskChoices(true, false, false, land, choices);
    EXPECT_EQ(choices.size(), 2u);
    VHCPAGTask task;
    EXPECT_FALSE(mCombat->ChooseTask(task, true, false, false, 0));
    EXPECT_TRUE(mCombat->ChooseTask(task, false, true, false, land));
    // The task on a unit is at the unit's tile.
    EXPECT_EQ(task.mLocation.mPoint, mWorld.Tile(20, 20));
    // The tasks go first, so that none still names the area when it is erased. The erasing is
    // needed because the continent manager holds a bare pointer to an area that the unique_ptr
    // frees at the end of the test.
    mCombat->mDefendTasks.clear();
    continents->mAreas.erase(area->mAreaID);
}

TEST_F(PointAttack, AircraftCoverALandingOnTheMapAndSoldiersStayWithTheirTask)
{
    // The soldiers stand one tile from the landing point and the planes 25 away, so the choice of
    // the planes cannot come from distance.
    VHCPAttackSubGroup* const soldiers = At(6, 6);
    VHCPAttackSubGroup* const planes = At(30, 30, 2);
    auto* const landing = new VHCPASGLand(mGroup, 0);
    mGroup->AddSubGroup(landing);
    landing->mUnloadLocation.mPoint = U2DPoint<long>(-3, 9000);
    EXPECT_EQ(mCombat->CoverLanding(landing), 0);
    EXPECT_FALSE(planes->mTask.mIsValid);
    const U2DPoint<long> point = mWorld.Tile(5, 5);
    landing->mUnloadLocation.mPoint = point;
    mCombat->CoverLanding(landing);
    EXPECT_TRUE(SentTo(planes, point));
    EXPECT_FALSE(SentTo(soldiers, point));
    // Not a land subgroup: nothing.
    planes->mTask.mIsValid = false;
    // The planes' order was withdrawn by hand just above, so a valid task after this call could
    // only be a new one.
    mCombat->CoverLanding(soldiers);
    EXPECT_FALSE(planes->mTask.mIsValid);
}

} // namespace
