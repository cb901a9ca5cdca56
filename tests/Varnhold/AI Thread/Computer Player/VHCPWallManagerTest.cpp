#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHAIPathTestWorld.h"
#include "VHArtificialIntelligence.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPTestSupport.h"
#include "VHCPWallManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHMap.h"
#include "VHPathManager.h"
#include "VHPlayerTestSupport.h"
#include "VHTechTree.h"
#include "VHWalls.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;

namespace {

constexpr long kWallClass = 467;
constexpr long kGateClass = 473;
constexpr long kTownClass = 35;
constexpr long kEnemyClass = 300;

// A 20 x 20 land with a band of cliffs over rows 9 to 11, open between columns `gapFrom` and
// `gapTo` (none when gapFrom > gapTo).
Rows CliffBand(long gapFrom, long gapTo)
{
    Rows rows(20, std::string(20, '.'));
    for (long r = 9; r <= 11; ++r) {
        for (long c = 0; c < 20; ++c) {
            if (c < gapFrom || c > gapTo)
                rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
        }
    }
    return rows;
}

// A path-test world with a computer player in slot 3 in the second epoch (wall 467, gate 473),
// its town centre at the top of the map and the centre of player 1 at the bottom.
class WallWorld
{
public:
    explicit WallWorld(const Rows& terrain) : mTree(4), mWorld(terrain)
    {
        for (const long type : {kTownClass, kEnemyClass}) {
            if (gUnitClassTable[type] == nullptr)
                mClasses.Building(type, 1);
        }
        // The wall and the gate are of the wall set (unit set 9).
        mClasses.Unit(kWallClass, 2, true, false)->mInSet9 = true;
        mClasses.Unit(kGateClass, 25, true, false)->mInSet9 = true;
        mTree.Add(2, gUnitClassTable[kWallClass]);
        mTree.Add(2, gUnitClassTable[kGateClass]);
        mPlayer = VHCPEconomyTest::AddComputerPlayer(mWorld);
        mTree.GiveTo(mPlayer, 2);
        mWall = mPlayer->GetCivilizationManager()->GetWallManager();
        mTown = mWorld.PlaceFor(mPlayer, kTownClass, 10, 2);
        mEnemy = mWorld.Place(kEnemyClass, 1, 10, 17);
    }

    VHCPTest::Behaviors mBehaviors;
    VHCPEconomyTest::ExtraClasses mClasses;
    // The tree outlives the world, whose units name its nodes until they are removed.
    VHCPEconomyTest::Tree mTree;
    PathWorld mWorld;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPWallManager* mWall = nullptr;
    VHComplexUnit* mTown = nullptr;
    VHComplexUnit* mEnemy = nullptr;
};

std::vector<unsigned char> Saved(const VHCPWallManager& wall)
{
    FSMemoryFile file(0, true, 4096);
    EXPECT_EQ(wall.Save(0, 231, file), keseOK);
    return VHPlayerTest::FileBytes(file);
}

ESResult LoadInto(VHCPWallManager& wall, const std::vector<unsigned char>& bytes)
{
    return VHCPEconomyTest::LoadFromBytes(bytes,
                                          [&](FSFile& file) { return wall.Load(0, 231, file); });
}

} // namespace

// Rows 0 to 2 search the far part of the route on an open two-player map and the near part on an
// island map or with more than two computer players; rows 6 to 8 the other; rows 3 to 5 the
// middle; the widths go 20, 30, 40 in each set.
TEST(WallManagerSizes, TheRowsFollowTheMapAndTheNumberOfComputerPlayers)
{
    struct Case
    {
        long mMapFlags;
        size_t mComputerPlayers;
        float mFirstFrom;
        float mLastFrom;
    };
    const Case cases[] = {
        {0, 1, 0.45f, 0.15f}, {2, 1, 0.15f, 0.45f}, {0, 3, 0.15f, 0.45f}, {1, 2, 0.45f, 0.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mMapFlags * 10 + static_cast<long>(c.mComputerPlayers));
        WallWorld world(VHAIPathTest::Land(20, 20));
        world.mWorld.Map().mRandomMapFlags = c.mMapFlags;
        const std::vector<VHComputerPlayer*> kept = gArtificialIntelligence.mComputerPlayers;
        gArtificialIntelligence.mComputerPlayers.assign(c.mComputerPlayers, world.mPlayer);
        world.mWall->FillSizes();
        gArtificialIntelligence.mComputerPlayers = kept;
        const VHCPWMWallSize* const rows = world.mWall->mSizes;
        for (long row = 0; row < 9; ++row) {
            SCOPED_TRACE(row);
            const float from = row < 3 ? c.mFirstFrom : row < 6 ? 0.3f : c.mLastFrom;
            EXPECT_EQ(rows[row].mFrom, from);
            EXPECT_FLOAT_EQ(rows[row].mTo, from + 0.1f);
            EXPECT_EQ(rows[row].mWidth, 20 + 10 * (row % 3));
        }
    }
}

// Before the second epoch the manager does nothing; from it on a due queue step starts the next
// plan and waits 30 s for the one after.
TEST(WallManager, ItWaitsForTheSecondEpochThenServesItsQueue)
{
    WallWorld world(VHAIPathTest::Land(20, 20));
    VHCPWallManager& wall = *world.mWall;
    world.mTree.GiveTo(world.mPlayer, 1);
    wall.AddWalls(world.mTown);
    ASSERT_EQ(wall.mWalls.size(), 1u);
    world.mWorld.mSimulation.mTime = 40000;
    wall.Update(40000);
    EXPECT_EQ(wall.mWalls.size(), 1u);
    EXPECT_EQ(wall.mNextTime, 30000);

    world.mTree.GiveTo(world.mPlayer, 2);
    wall.Update(40000);
    EXPECT_TRUE(wall.mWalls.empty());
    EXPECT_EQ(wall.mNextTime, 70000);
    // An empty queue looks again after five minutes.
    wall.Update(70000);
    EXPECT_EQ(wall.mNextTime, 370000);
}

// One plan per enemy with a centre, the farthest first so that the nearest is served first; a
// lost town takes its plans along, a flagged loss changes nothing.
TEST(WallManager, PlansGoFarthestEnemyFirstAndLeaveWithTheirTown)
{
    WallWorld world(VHAIPathTest::Land(20, 20));
    VHCPWallManager& wall = *world.mWall;
    VHComplexUnit* const near = world.mWorld.Place(kEnemyClass, 2, 10, 6);
    world.mWorld.mSimulation.mTime = 5000;
    wall.AddWalls(world.mTown);
    ASSERT_EQ(wall.mWalls.size(), 2u);
    EXPECT_EQ(wall.mWalls[0].mEnemy, world.mEnemy->mPlayer);
    EXPECT_EQ(wall.mWalls[1].mEnemy, near->mPlayer);
    EXPECT_EQ(wall.mNextTime, 35000);
    // Queued again for the town, the plans are replaced, not doubled.
    wall.AddWalls(world.mTown);
    EXPECT_EQ(wall.mWalls.size(), 2u);
    wall.UnitLost(world.mTown, true);
    EXPECT_EQ(wall.mWalls.size(), 2u);
    wall.UnitLost(world.mTown, false);
    EXPECT_TRUE(wall.mWalls.empty());
}

// A wall takes a builder for every ten tiles of its length begun, and one at the least.
TEST(WallManagerBuilders, ATenthOfTheLengthRoundedUp)
{
    struct Case
    {
        U2DPoint<long> mTo;
        long mBuilders;
    };
    const Case cases[] = {{{0, 0}, 1},   {{10, 0}, 1},  {{11, 0}, 2}, {{6, 8}, 1},
                          {{21, 21}, 3}, {{0, -30}, 3}, {{0, 31}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mTo.mX * 100 + c.mTo.mY);
        EXPECT_EQ(VHCPWallManager::BuildersFor(U2DPoint<long>(0, 0), c.mTo), c.mBuilders);
    }
}

// A finished capitol or town centre has its walls planned; the last finished foundation of the
// wall being built settles the gate tile (the middle of the wall when no gate fits) and ends the
// run.
TEST(WallManager, TheLastFoundationSettlesTheGateTile)
{
    WallWorld world(VHAIPathTest::Land(20, 20));
    VHCPWallManager& wall = *world.mWall;
    wall.AddGates(world.mTown);
    EXPECT_EQ(wall.mWalls.size(), 1u);
    const U2DPoint<long> start = world.mWorld.Tile(4, 8);
    const U2DPoint<long> end = world.mWorld.Tile(12, 8);
    wall.mRunStart = start;
    wall.mRunEnd = end;
    VHComplexUnit* const a = world.mWorld.PlaceFor(world.mPlayer, kWallClass, 4, 8);
    VHComplexUnit* const b = world.mWorld.PlaceFor(world.mPlayer, kWallClass, 5, 8);
    for (VHComplexUnit* const piece : {a, b}) {
        piece->Reference();
        wall.mFoundations.push_back(piece);
    }
    wall.AddGates(a);
    EXPECT_EQ(wall.mFoundations.size(), 1u);
    EXPECT_EQ(wall.mGateTile, U2DPoint<long>(0, 0));
    wall.AddGates(b);
    EXPECT_TRUE(wall.mFoundations.empty());
    std::vector<U2DPoint<long>> line;
    VHGetWallLine(start, end, line);
    EXPECT_EQ(wall.mGateTile, line[line.size() / 2]);
    EXPECT_EQ(wall.mRunStart, U2DPoint<long>(0, 0));
    EXPECT_EQ(wall.mRunEnd, U2DPoint<long>(0, 0));
}

// The wall set's own pieces are the wall's: while a wall is ordered a foundation of the wall
// class joins it, a tower of the set (a special type) or a finished piece does not; a finished
// tower queues no plans, and a finished piece of the wall leaves the list.
TEST(WallManager, OnlyTheWallSetsOwnFoundationsJoinTheWall)
{
    constexpr long kTowerClass = 461;
    struct Case
    {
        long mClass;
        bool mFoundation;
        bool mJoins;
    };
    for (const Case c : {Case{kWallClass, true, true}, Case{kTowerClass, true, false},
                         Case{kWallClass, false, false}}) {
        SCOPED_TRACE(c.mClass * 10 + (c.mFoundation ? 1 : 0));
        WallWorld world(VHAIPathTest::Land(20, 20));
        VHUnitClass* const tower = world.mClasses.Unit(kTowerClass, 2, true, false);
        tower->mInSet9 = true;
        tower->mIsWallPiece = true;
        VHCPWallManager& wall = *world.mWall;
        VHComplexUnit* const piece = world.mWorld.PlaceFor(world.mPlayer, c.mClass, 6, 8);
        piece->SetFoundation(c.mFoundation);
        wall.mBuildingWall = true;
        world.mPlayer->GetCivilizationManager()->UnitAdded(piece);
        wall.mBuildingWall = false;
        ASSERT_EQ(wall.mFoundations.size(), c.mJoins ? 1u : 0u);
        wall.AddGates(piece);
        EXPECT_TRUE(wall.mFoundations.empty());
        EXPECT_TRUE(wall.mWalls.empty());
    }
}

// A lost piece on the wall being built gives the wall up; one elsewhere is queued again at its
// tile.
TEST(WallManager, ALostPieceGivesTheWallUpOrIsRebuilt)
{
    WallWorld world(VHAIPathTest::Land(20, 20));
    VHCPWallManager& wall = *world.mWall;
    wall.mRunStart = world.mWorld.Tile(4, 8);
    wall.mRunEnd = world.mWorld.Tile(12, 8);
    VHComplexUnit* const onRun = world.mWorld.PlaceFor(world.mPlayer, kWallClass, 6, 8);
    VHComplexUnit* const away = world.mWorld.PlaceFor(world.mPlayer, kWallClass, 6, 14);
    onRun->Reference();
    wall.mFoundations.push_back(onRun);
    wall.UnitLost(away, false);
    EXPECT_EQ(wall.mFoundations.size(), 1u);
    const VHCPBuildManager& build = *VHCPEconomyTest::BuildManagerOf(world.mPlayer);
    long queued = 0;
    for (const auto& queue : build.mRequests) {
        for (const VHCPBuildRequest& request : queue)
            queued += request.mClass == static_cast<uint64_t>(kWallClass) ? 1 : 0;
    }
    EXPECT_EQ(queued, 1);
    wall.UnitLost(onRun, false);
    EXPECT_TRUE(wall.mFoundations.empty());
}

// A foundation of the wall being built destroyed before it was raised stays in the world
// without hit points and never comes to AddGates: the next update takes it out of the wall and
// keeps the others while they stand; when the last foundation is gone, finished or destroyed,
// the gate tile settles (the middle of the line: no gate fits here) and the run ends, so the
// manager is free for its next wall.
TEST(WallManager, ADestroyedFoundationLeavesTheWallWhoseRestGetsTheGate)
{
    struct Case
    {
        const char* mName;
        bool mOtherFinishedFirst;
    };
    for (const Case c :
         {Case{"the other finished after", false}, Case{"the other finished before", true}}) {
        SCOPED_TRACE(c.mName);
        WallWorld world(VHAIPathTest::Land(20, 20));
        VHCPWallManager& wall = *world.mWall;
        const U2DPoint<long> start = world.mWorld.Tile(4, 8);
        const U2DPoint<long> end = world.mWorld.Tile(12, 8);
        wall.mRunStart = start;
        wall.mRunEnd = end;
        std::vector<VHComplexUnit*> pieces;
        for (const long column : {4L, 5L}) {
            VHComplexUnit* const piece =
                world.mWorld.PlaceFor(world.mPlayer, kWallClass, column, 8);
            piece->SetHitPoints(1);
            piece->Reference();
            wall.mFoundations.push_back(piece);
            pieces.push_back(piece);
        }
        wall.Update(1000);
        EXPECT_EQ(wall.mFoundations.size(), 2u);
        if (c.mOtherFinishedFirst)
            wall.AddGates(pieces[0]);
        pieces[1]->Kill(false, false, false);
        ASSERT_LT(pieces[1]->mHitPoints, 1);
        wall.Update(2000);
        if (!c.mOtherFinishedFirst) {
            ASSERT_EQ(wall.mFoundations.size(), 1u);
            EXPECT_EQ(wall.mFoundations[0], pieces[0]);
            EXPECT_EQ(wall.mGateTile, U2DPoint<long>(0, 0));
            wall.AddGates(pieces[0]);
        }
        EXPECT_TRUE(wall.mFoundations.empty());
        std::vector<U2DPoint<long>> line;
        VHGetWallLine(start, end, line);
        EXPECT_EQ(wall.mGateTile, line[line.size() / 2]);
        EXPECT_EQ(wall.mRunStart, U2DPoint<long>(0, 0));
    }
}

// A stretch across the route: with a gap of seven open tiles in the band of cliffs the wall
// closes the gap from cliff to cliff; with a gap of four no run takes a gate, and the runs are
// kept for a wall near the gates.
TEST(WallManager, PlanWallClosesTheGapAcrossTheRoute)
{
    struct Case
    {
        long mGapFrom;
        long mGapTo;
        bool mPlanned;
    };
    for (const Case c : {Case{7, 13, true}, Case{8, 11, false}}) {
        SCOPED_TRACE(c.mGapTo - c.mGapFrom + 1);
        WallWorld world(CliffBand(c.mGapFrom, c.mGapTo));
        VHAIAnalysisTest::Analysis analysis(world.mWorld);
        VHAIPathTest::InstalledPathManager paths;
        VHCPWallManager& wall = *world.mWall;
        wall.FillSizes();
        auto* const request = new VHAutoPathRequest(1, 1, world.mWorld.Tile(10, 17),
                                                    world.mWorld.Tile(10, 2), nullptr);
        request->mRoute = {world.mWorld.Tile(10, 17), world.mWorld.Tile(10, 2)};
        request->mDone = true;
        wall.mPathRequest = request;
        world.mTown->Reference();
        wall.mTownUnit = world.mTown;
        world.mEnemy->Reference();
        wall.mTarget = world.mEnemy;
        wall.mPlanning = true;
        // The first row searches 0.45 to 0.55 of the route from the town: the band of cliffs.
        wall.mAttempt = 0;
        EXPECT_EQ(wall.PlanWall(), c.mPlanned);
        EXPECT_FALSE(wall.mWallPath.empty());
        if (c.mPlanned) {
            const U2DPoint<long> start = world.mWorld.Ascii(wall.mRunStart);
            const U2DPoint<long> end = world.mWorld.Ascii(wall.mRunEnd);
            EXPECT_EQ(start.mY, end.mY);
            EXPECT_GE(start.mY, 9);
            EXPECT_LE(start.mY, 11);
            EXPECT_EQ(std::min(start.mX, end.mX), c.mGapFrom);
            EXPECT_EQ(std::max(start.mX, end.mX), c.mGapTo);
        } else {
            EXPECT_FALSE(wall.mRunsNearGates.empty());
        }
        wall.ClearRequest();
    }
}

// Runs nearest the town first by bands of squared distance as wide as the width squared (20 x 20
// here), within a band the shorter line first, and runs of one band and length in the order they
// came in: the order is the same whichever machine sorts.
TEST(WallManager, RunsGoByDistanceBandThenLengthThenListOrder)
{
    const U2DPoint<long> town(0, 0);
    // Middles (2, 10), (1, 12), (1, 15), (1, 19) and (0, 25): squared distances 104, 145, 226,
    // 362 (band 0) and 625 (band 1); lines of 5, 3, 3, 2 and 1 tiles.
    const RTSMapTileRun a(U2DPoint<long>(0, 10), U2DPoint<long>(4, 10));
    const RTSMapTileRun b(U2DPoint<long>(0, 12), U2DPoint<long>(2, 12));
    const RTSMapTileRun c(U2DPoint<long>(0, 15), U2DPoint<long>(2, 15));
    const RTSMapTileRun d(U2DPoint<long>(0, 19), U2DPoint<long>(1, 19));
    const RTSMapTileRun e(U2DPoint<long>(0, 25), U2DPoint<long>(0, 25));
    struct Case
    {
        std::vector<RTSMapTileRun> mRuns;
        std::vector<RTSMapTileRun> mOrder;
    };
    const Case cases[] = {
        {{a, e, c, b, d}, {d, c, b, a, e}},
        {{e, d, b, c, a}, {d, b, c, a, e}},
        {{b, c}, {b, c}},
        {{c, b}, {c, b}},
        {{}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mRuns.size());
        std::vector<RTSMapTileRun> sorted;
        VHCPWallManager::OrderRuns(k.mRuns, town, 20, sorted);
        EXPECT_EQ(sorted, k.mOrder);
    }
    // A width of 0 puts every distance in a band of its own.
    std::vector<RTSMapTileRun> sorted;
    VHCPWallManager::OrderRuns({d, a, b}, town, 0, sorted);
    EXPECT_EQ(sorted, (std::vector<RTSMapTileRun>{a, b, d}));
}

// The record saved, loaded into a new manager and restored saves the same bytes; loaded and
// saved again before the restore it does too.
TEST(WallManagerRecord, SaveLoadRestoreSaveGivesTheSameBytes)
{
    WallWorld world(VHAIPathTest::Land(20, 20));
    VHCPWallManager& wall = *world.mWall;
    world.mWorld.mSimulation.mTime = 10000;
    wall.AddWalls(world.mTown);
    VHComplexUnit* const piece = world.mWorld.PlaceFor(world.mPlayer, kWallClass, 6, 8);
    piece->Reference();
    wall.mFoundations.push_back(piece);
    wall.mGateTile = U2DPoint<long>(7, 9);
    wall.mRunStart = world.mWorld.Tile(4, 8);
    wall.mRunEnd = world.mWorld.Tile(12, 8);
    wall.mAttempt = 4;
    wall.mRunsNearGates = {RTSMapTileRun(U2DPoint<long>(1, 2), U2DPoint<long>(5, 2))};
    wall.mSavedFloatB = 2.5f;
    world.mWorld.mSimulation.mTime = 25000;
    const std::vector<unsigned char> first = Saved(wall);

    VHCPWallManager loaded(world.mPlayer);
    loaded.mCivilizationManager = world.mPlayer->GetCivilizationManager();
    ASSERT_EQ(LoadInto(loaded, first), keseOK);
    EXPECT_EQ(Saved(loaded), first);
    world.mWorld.mSimulation.mTime = 30000;
    EXPECT_EQ(loaded.Restore(0, 231), 0);
    ASSERT_EQ(loaded.mWalls.size(), 1u);
    EXPECT_EQ(loaded.mWalls[0].mTown, world.mTown);
    EXPECT_EQ(loaded.mWalls[0].mEnemy, world.mEnemy->mPlayer);
    ASSERT_EQ(loaded.mFoundations.size(), 1u);
    EXPECT_EQ(loaded.mFoundations[0], piece);
    // The 15 s left at saving are left after loading.
    EXPECT_EQ(loaded.mNextTime, 45000);
    EXPECT_EQ(Saved(loaded), first);
}

// A wait already past is saved as none and the queue is due at once after loading; a wait above
// 2^31 (a past wait that wrapped) reads as due now as well.
TEST(WallManagerRecord, APastWaitLoadsAsDueNow)
{
    WallWorld world(VHAIPathTest::Land(20, 20));
    VHCPWallManager& wall = *world.mWall;
    wall.mNextTime = 5000;
    world.mWorld.mSimulation.mTime = 90000;
    std::vector<unsigned char> bytes = Saved(wall);
    for (const uint32_t wait : {0u, 0xFFFFEC78u}) {
        SCOPED_TRACE(wait);
        // The wait stands behind the mark, the two empty lists, the tiles, the kept values and
        // the building flag.
        constexpr size_t kWaitAt = 4 + 4 + 4 + 24 + 12 + 1;
        uint32_t saved = 1;
        std::memcpy(&saved, bytes.data() + kWaitAt, 4);
        if (wait == 0) {
            EXPECT_EQ(saved, 0u);
        }
        std::memcpy(bytes.data() + kWaitAt, &wait, 4);
        VHCPWallManager loaded(world.mPlayer);
        ASSERT_EQ(LoadInto(loaded, bytes), keseOK);
        loaded.Restore(0, 231);
        EXPECT_EQ(loaded.mNextTime, 90000);
    }
}

// The older record, the gate tile alone, still loads.
TEST(WallManagerRecord, TheOlderRecordOfTheGateTileLoads)
{
    WallWorld world(VHAIPathTest::Land(20, 20));
    const std::vector<unsigned char> older = {5, 0, 0, 0, 6, 0, 0, 0};
    VHCPWallManager loaded(world.mPlayer);
    ASSERT_EQ(LoadInto(loaded, older), keseOK);
    EXPECT_EQ(loaded.mGateTile, U2DPoint<long>(5, 6));
    EXPECT_TRUE(loaded.mWalls.empty());
}

// Every cut of a record fails, and so does a plan count beyond the bytes that follow; the
// manager is left as made.
TEST(WallManagerRecord, ADamagedRecordFailsAndChangesNothing)
{
    WallWorld world(VHAIPathTest::Land(20, 20));
    VHCPWallManager& wall = *world.mWall;
    wall.AddWalls(world.mTown);
    wall.mRunsNearGates = {RTSMapTileRun(U2DPoint<long>(1, 2), U2DPoint<long>(5, 2))};
    const std::vector<unsigned char> saved = Saved(wall);
    const std::vector<unsigned char> made = Saved(VHCPWallManager(world.mPlayer));
    // The count of plans, behind the mark, claims more plans than bytes follow.
    std::vector<unsigned char> huge = saved;
    const uint32_t count = 0x7FFFFFFFu;
    std::memcpy(huge.data() + 4, &count, 4);
    VHCPWallManager damaged(world.mPlayer);
    EXPECT_EQ(LoadInto(damaged, huge), keseBadData);
    EXPECT_EQ(Saved(damaged), made);
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        VHCPWallManager target(world.mPlayer);
        EXPECT_NE(LoadInto(target, std::vector<unsigned char>(
                                       saved.begin(), saved.begin() + static_cast<long>(cut))),
                  keseOK)
            << cut;
        EXPECT_EQ(Saved(target), made) << cut;
    }
}
