/*
 * Puts a computer player's subgroup on a map of two islands split by water and checks what depends
 * on continents and path sub-sectors: splitting, following a route, judging arrival and choosing
 * an area group's continent. The fixture links a commander, a group and an empty subgroup, and
 * each test adds the soldiers it needs through Add. Expected values are mostly worked out from
 * gContinentManager, because continent ids and sub-sector links come from the map analysis. Two
 * further tests cover restoring a subgroup whose units are gone and disbanding one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "VHAIAnalysisTestMap.h"
#include "VHDbDataRoot.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHAIContinentManager.h"
#include "VHAIPathSector.h"
#include "VHCPASGFactories.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHComputerPlayer.h"
#include "VHPathManager.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"
#include "../Computer Player/VHCPEconomyTestSupport.h"

namespace {

constexpr long kSoldier = VHDbDataRoot::kFixtureMilitaryMelee;

using VHCPMilitaryTest::TwoIslands;

class Islands : public ::testing::Test
{
protected:
    Islands() : mWorld(TwoIslands()), mAnalysis(mWorld)
    {
        // The tests make further subgroups by kind number through VHCPCreateSubGroup, so the kinds
        // are registered before that.
        VHRegisterAttackSubGroupClasses();
        mPlayer = VHCPEconomyTest::AddComputerPlayer(mWorld);
        mCommander = mPlayer->GetCombatManager()->GetAttackCommander();
        mGroup = new VHCPAttackGroup(mCommander);
        mCommander->mGroups.push_back(mGroup);
        // The least form: these tests are of the base's splits and routes.
        mSubGroup = new VHCPASGLeastKind(mGroup, 0);
        mGroup->AddSubGroup(mSubGroup);
    }
    // Places a soldier at a column and row of the ASCII map and enrols it in the fixture's
    // subgroup, not in one that a test made itself.
    VHComplexUnit* Add(long column, long row)
    {
        VHComplexUnit* const unit = mWorld.PlaceFor(mPlayer, kSoldier, column, row);
        mSubGroup->AddUnit(unit);
        return unit;
    }

    VHAIPathTest::PathWorld mWorld;
    // Built from mWorld, so it must stay declared after it: members are constructed in the order
    // of their declaration.
    VHAIAnalysisTest::Analysis mAnalysis;
    VHCPEconomyTest::ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPAttackCommander* mCommander = nullptr;
    VHCPAttackGroup* mGroup = nullptr;
    VHCPAttackSubGroup* mSubGroup = nullptr;
};

TEST_F(Islands, AContinentSplitTakesTheMembersOfTheSmallerContinentId)
{
    Add(2, 3);
    Add(3, 3);
    VHComplexUnit* const across = Add(18, 3);
    const uint16_t west =
        gContinentManager->GetContinentID(mWorld.Tile(2, 3).mX, mWorld.Tile(2, 3).mY);
    const uint16_t east = gContinentManager->GetContinentID(across);
    ASSERT_NE(west, east);
    std::map<uint16_t, std::vector<VHCPAttackSubGroupUnit*>*> groups;
    EXPECT_EQ(mSubGroup->GroupUnitsByContinent(groups, true), 2);
    // The lists in the map are left to the caller to delete.
    for (auto& entry : groups)
        delete entry.second;
    // Reason 7 makes PickSplitUnits choose by continent.
    mSubGroup->mSplitReason = 7;
    std::vector<VHComplexUnit*> leaving;
    mSubGroup->PickSplitUnits(leaving);
    // Two members stand in the west and one in the east, so two leave if the west has the smaller
    // id, otherwise one.
    EXPECT_EQ(leaving.size(), west < east ? 2u : 1u);
    // The west still holds two of the three members, whichever side was picked: picking fills the
    // list and leaves the membership as it was.
    EXPECT_EQ(mSubGroup->GetMainContinent(), west);
    // A continent split does not count against the line of splits.
    VHCPAttackSubGroup* const other = VHCPCreateSubGroup(mGroup, 0);
    mGroup->AddSubGroup(other);
    EXPECT_TRUE(mSubGroup->SplitInto(other, leaving));
    EXPECT_EQ(mSubGroup->mSplitCount, 0);
}

TEST_F(Islands, AllOnOneContinentGiveNoContinentSplit)
{
    Add(2, 3);
    Add(4, 5);
    mSubGroup->mSplitReason = 7;
    std::vector<VHComplexUnit*> leaving;
    mSubGroup->PickSplitUnits(leaving);
    EXPECT_TRUE(leaving.empty());
}

TEST_F(Islands, AFinishedRouteBecomesPathPoints)
{
    Add(2, 3);
    const U2DPoint<long> route[] = {mWorld.Tile(2, 3), mWorld.Tile(6, 6), mWorld.Tile(8, 20)};
    // The second pass runs on a subgroup that still has the path of the first, so the sizes below
    // also show that a new route replaces the old path.
    for (const size_t length : {2u, 3u}) {
        uint8_t flags[kVHAutoPathFlagCount] = {};
        auto* const request = new VHAutoPathRequest(1, 3, route[0], route[length - 1], flags);
        request->mRoute.assign(route, route + length);
        request->mDone = true;
        mSubGroup->mPathRequest = request;
        mSubGroup->ApplyPathResult();
        EXPECT_EQ(mSubGroup->mPathRequest, nullptr);
        const VHAIPathSubSector* const first = gContinentManager->GetPathSubSectorAt(route[0]);
        // A route of three or more points loses its first one unless that lies in a sub-sector of
        // kind 13. Two points therefore stay two, and three become two or stay three.
        const bool dropped = length >= 3 && first != nullptr && first->mKind != 13;
        ASSERT_EQ(mSubGroup->mPath.size(), length - (dropped ? 1 : 0)) << length;
        const VHAIPathSubSector* const last =
            gContinentManager->GetPathSubSectorAt(route[length - 1]);
        ASSERT_NE(last, nullptr);
        // A path point takes the location of the sub-sector that the route tile lies in, not the
        // tile itself.
        EXPECT_EQ(mSubGroup->mPath.back().mX, last->mLocation.mX);
        // The destination is the next point to head for, not the end of the route.
        EXPECT_EQ(mSubGroup->mDestination.mPoint.mX, mSubGroup->mPath.front().mX);
    }
}

TEST_F(Islands, ARestoreOfASubgroupWhoseUnitsDiedLeavesNoMembers)
{
    Add(2, 3);
    Add(3, 3);
    FSMemoryFile file(0, true, 4096);
    ASSERT_EQ(mSubGroup->Save(0, 231, file), keseOK);
    for (VHCPAttackSubGroupUnit* const member : mSubGroup->mUnits)
        mWorld.Lift(member->mUnit);
    // The ids are moved after the save, so the ids in the saved record no longer match these
    // units.
    for (const auto& placed : mWorld.mPlaced)
        placed.second->mUnitID += 0x100;
    // Saving left the position at the end of the record; loading has to start at its beginning.
    file.SetPosition(0, 0, false);
    VHCPAttackSubGroup* const loaded = new VHCPASGLeastKind(mGroup, 0);
    mGroup->AddSubGroup(loaded);
    ASSERT_EQ(loaded->Load(0, 231, file), keseOK);
    // Missing units are no error: the load succeeds, and the restore returns 0 with an empty
    // member list.
    EXPECT_EQ(loaded->Restore(0, 231), 0);
    EXPECT_TRUE(loaded->mUnits.empty());
    // The ids are put back so that the fixture is torn down with the ones it gave out.
    for (const auto& placed : mWorld.mPlaced)
        placed.second->mUnitID -= 0x100;
}

TEST_F(Islands, DisbandingAnAreaGroupsSubgroupHandsCombatUnitsToTheCommander)
{
    Add(2, 3);
    Add(3, 3);
    // A continent other than 0 makes this an area group; with 0 it would be a task group.
    mGroup->mContinent = 1;
    // Counted rather than placed, so that the test sees the hand-over alone.
    mCommander->mRaisesGroups = false;
    const long taken = mCommander->mUnitsTaken;
    mSubGroup->Disband();
    EXPECT_EQ(mCommander->mUnitsTaken, taken + 2);
    EXPECT_TRUE(mSubGroup->mUnits.empty());
}

} // namespace

namespace {

TEST_F(Islands, ARouteFinishedLaterIsTakenAtTheNextUpdate)
{
    Add(2, 3);
    uint8_t flags[kVHAutoPathFlagCount] = {};
    auto* const request = new VHAutoPathRequest(1, 3, mWorld.Tile(2, 3), mWorld.Tile(8, 20), flags);
    mSubGroup->mPathRequest = request;
    mSubGroup->mState = 5000;
    // The request is not done yet, so the update leaves it in place and makes no path.
    mSubGroup->Update(1000);
    EXPECT_EQ(mSubGroup->mPathRequest, request);
    EXPECT_TRUE(mSubGroup->mPath.empty());
    request->mRoute = {mWorld.Tile(2, 3), mWorld.Tile(8, 20)};
    request->mDone = true;
    mSubGroup->Update(3000);
    EXPECT_EQ(mSubGroup->mPathRequest, nullptr);
    // Both points stay, because a route of two does not lose its first.
    EXPECT_EQ(mSubGroup->mPath.size(), 2u);
}

} // namespace

// A place eight tiles away straight (squared distance 64) counts as reached even across the
// channel; eight tiles away diagonally (128) only when the sub-sectors are the same or linked
// and every unit has settled, which the other island's never are.
TEST_F(Islands, APlaceEightTilesAwayDiagonallyIsReachedOnlyFromTheSameOrALinkedSubSector)
{
    Add(6, 2);
    const VHCPILocation straight(mWorld.Tile(14, 2));
    const VHCPILocation diagonal(mWorld.Tile(14, 10));
    // Makes sure that the refusal below does not come merely from a place without a sub-sector.
    ASSERT_NE(diagonal.GetPathSubSector(), nullptr);
    EXPECT_TRUE(mSubGroup->IsAt(straight));
    EXPECT_FALSE(mSubGroup->IsAt(diagonal));
    // On the same island the idle unit has settled.
    mSubGroup->ReleaseUnits();
    Add(1, 1);
    // Gives the unit just placed time to count as settled, without which the diagonal place could
    // not be reached.
    mWorld.mSimulation.mTime += 5000;
    const VHCPILocation near(mWorld.Tile(9, 9));
    const VHAIPathSubSector* const own = VHCPILocation(mWorld.Tile(1, 1)).GetPathSubSector();
    const VHAIPathSubSector* const there = near.GetPathSubSector();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(there, nullptr);
    // This place is 8 columns and 8 rows away, 64 + 64 = 128 again, so the answer rests on the
    // sub-sectors, and the expected value is read from the map.
    EXPECT_EQ(mSubGroup->IsAt(near), own == there || own->HasNeighbor(there));
}

// An area group follows its units: the continent that most of them stand on, the lower id when
// two hold as many.
TEST_F(Islands, AnAreaGroupTakesTheContinentHoldingMostOfItsUnits)
{
    Add(2, 3);
    Add(3, 3);
    VHCPAttackSubGroup* const east = VHCPCreateSubGroup(mGroup, 0);
    mGroup->AddSubGroup(east);
    for (const long column : {16L, 17L, 18L})
        east->AddUnit(mWorld.PlaceFor(mPlayer, kSoldier, column, 3));
    const uint16_t west = mSubGroup->GetMainContinent();
    const uint16_t eastID = east->GetMainContinent();
    // 0 has to be ruled out because it marks a task group, which Update leaves alone.
    ASSERT_NE(west, 0);
    ASSERT_NE(eastID, 0);
    ASSERT_NE(west, eastID);
    // Starts on the side with fewer units, two against three, so that the update has something to
    // change.
    mGroup->mContinent = west;
    mGroup->Update();
    EXPECT_EQ(mGroup->mContinent, eastID);
    mSubGroup->AddUnit(mWorld.PlaceFor(mPlayer, kSoldier, 4, 3));
    mGroup->Update();
    // The added soldier makes it three against three, and the tie goes to the lower id, even if
    // that means leaving the continent just taken.
    EXPECT_EQ(mGroup->mContinent, std::min(west, eastID));
    // A task group stays one.
    mGroup->mContinent = 0;
    mGroup->Update();
    EXPECT_EQ(mGroup->mContinent, 0);
}
