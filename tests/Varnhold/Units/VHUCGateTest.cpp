#include "VHUCGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "VHGhostUnit.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUGBuildRepair.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"
#include "VHWalls.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

typedef U2DPoint<long> Tile;

constexpr long kGateTechnology = 1001;

class VHUCGateTest : public ::testing::Test
{
protected:
    VHUCGateTest() : mTree(*mScene.mWorld.mPlayers[1])
    {
        mTree.Node(kGateTechnology)->mData->mUnitClass = kFixtureGate;
    }

    FakePlayer* Player(long index) { return mScene.mWorld.mPlayers[index]; }
    VHUCGate* GateClass() { return static_cast<VHUCGate*>(FixtureClasses::Get(kFixtureGate)); }
    // A straight run of finished wall pieces of player 1 along x at row y.
    std::vector<VHComplexUnit*> Run(long x0, long x1, long y)
    {
        std::vector<VHComplexUnit*> run;
        for (long x = x0; x <= x1; ++x)
            run.push_back(mScene.Wall(x, y));
        return run;
    }
    bool Fits(const Tile& centre, long orientation)
    {
        std::vector<VHUnit*> walls;
        const bool fits = VHDoesWallGateFit(centre, orientation, kFixtureWall, walls);
        if (fits) {
            EXPECT_EQ(walls.size(), 5u);
        }
        return fits;
    }
    // The gate built on the centre along x; its tail (part 2).
    VHComplexUnit* BuildGate(const Tile& centre)
    {
        EXPECT_TRUE(VHBuildGate(centre, 1, kGateTechnology, 1));
        mScene.mWorld.mWorld.FlushQueuedPlacements();
        Player(1)->TakePendingUnits();
        mScene.mWorld.EndTick();
        VHComplexUnit* tail = nullptr;
        const VHTile* const tile = mScene.Map()->GetTileAtLocation(centre.mX, centre.mY);
        for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext)
            if (node->mUnit->mUnitClass == GateClass())
                tail = node->mUnit->mComplexUnit;
        return tail;
    }
    long ActionOf(const VHComplexUnit* unit)
    {
        return unit->mAction != nullptr ? static_cast<long>(unit->mAction->mID) : 0;
    }

    WallScene mScene;
    InstalledFixtureTree mTree;
};

TEST_F(VHUCGateTest, TheFiveTilesOfEachOrientationRunFromEndToEnd)
{
    struct Case
    {
        long orientation;
        VHTileList tiles;
    } cases[] = {
        {1, {Tile(8, 10), Tile(9, 10), Tile(10, 10), Tile(11, 10), Tile(12, 10)}},
        {2, {Tile(10, 8), Tile(10, 9), Tile(10, 10), Tile(10, 11), Tile(10, 12)}},
        {3, {Tile(12, 8), Tile(11, 9), Tile(10, 10), Tile(9, 11), Tile(8, 12)}},
        {4, {Tile(8, 8), Tile(9, 9), Tile(10, 10), Tile(11, 11), Tile(12, 12)}},
        {0, {}},
        {5, {}},
    };
    for (const Case& c : cases) {
        VHTileList tiles;
        VHGetWallGateTiles(Tile(10, 10), c.orientation, tiles);
        EXPECT_EQ(tiles, c.tiles) << c.orientation;
    }
}

TEST_F(VHUCGateTest, AGateFitsOnFiveIntactPiecesOnLevelGround)
{
    // Each case has a run of its own, rows apart.
    Run(68, 72, 60);
    EXPECT_TRUE(Fits(Tile(70, 60), 1));
    EXPECT_FALSE(Fits(Tile(70, 60), 2));
    EXPECT_FALSE(Fits(Tile(69, 60), 1)); // runs off the wall
    // One piece still under construction, or destroyed.
    Run(68, 72, 63)[4]->mIsComplete = false;
    EXPECT_FALSE(Fits(Tile(70, 63), 1));
    Run(68, 72, 66)[0]->mHitPoints = 0;
    EXPECT_FALSE(Fits(Tile(70, 66), 1));
    // Heights 0.6 apart are level; more are not.
    Run(68, 72, 69);
    mScene.Raise(72, 69, 73, 70, 0.6f);
    EXPECT_TRUE(Fits(Tile(70, 69), 1));
    Run(68, 72, 72);
    mScene.Raise(72, 72, 73, 73, 0.7f);
    std::vector<VHUnit*> walls;
    EXPECT_FALSE(VHDoesWallGateFit(Tile(70, 72), 1, kFixtureWall, walls));
    EXPECT_EQ(walls.size(), 5u); // intact pieces stay listed
    // A tile with one raised corner is not level.
    Run(68, 72, 75);
    VHMapTest::SetHeight(*mScene.Map(), 70, 76, 0.5f);
    EXPECT_FALSE(Fits(Tile(70, 75), 1));
}

TEST_F(VHUCGateTest, BuildingLinksFivePartsIntoAChainWithTheWallsHitPoints)
{
    std::vector<VHComplexUnit*> run = Run(68, 72, 70);
    run[1]->SetHitPoints(static_cast<long>(run[1]->GetMaxHitPoints() / 2));
    VHComplexUnit* const tail = BuildGate(Tile(70, 70));
    ASSERT_NE(tail, nullptr);
    const long xs[5] = {68, 69, 70, 71, 72};
    for (long index = 0; index < 5; ++index) {
        VHComplexUnit* const part = VHUCGate::GetPart(tail, index);
        ASSERT_NE(part, nullptr) << index;
        EXPECT_EQ(part->mTileX, xs[index]) << index;
        EXPECT_EQ(part->mPartIndex, index);
        EXPECT_EQ(part->mGateOrientation, 1);
        EXPECT_EQ(VHUCGate::IsSidePart(part), index == 0 || index == 4) << index;
        EXPECT_EQ(VHUCGate::IsMiddlePart(part), index == 1 || index == 3) << index;
        EXPECT_EQ(ActionOf(part), index == 0 || index == 4 ? 5000 : 15001) << index;
    }
    EXPECT_EQ(VHUCGate::GetPart(tail, 5), nullptr);
    EXPECT_EQ(VHUCGate::GetFourthPart(tail)->mTileX, 71);
    EXPECT_EQ(VHUCGate::GetSecondPart(tail)->mTileX, 69);
    EXPECT_EQ(VHUnitClass::GetLastLinked(tail)->mTileX, 72);
    EXPECT_EQ(VHUnitClass::GetLastLinkedCarrier(tail)->mTileX, 68);
    // The gate keeps the weakest piece's share of its hit points.
    EXPECT_EQ(tail->mHitPoints, (tail->GetMaxHitPoints() + 1) / 2);
    // The posts stand at the same height.
    EXPECT_FLOAT_EQ(VHUCGate::GetPart(tail, 4)->mPhysicalModel.mTransformation.GetPosition().z,
                    VHUCGate::GetPart(tail, 0)->mPhysicalModel.mTransformation.GetPosition().z);
}

TEST_F(VHUCGateTest, ABuildGateCommandIsRefusedWhenTheWallNoLongerFits)
{
    // Turns after the command was given the wall has four pieces, or the command names another
    // place or a technology without a class.
    std::vector<VHComplexUnit*> run = Run(68, 72, 70);
    run[2]->mHitPoints = 0;
    Run(58, 61, 74);
    Run(68, 72, 78);
    struct Case
    {
        Tile centre;
        long technology;
        long orientation;
    } cases[] = {
        {Tile(70, 70), kGateTechnology, 1}, {Tile(60, 74), kGateTechnology, 1},
        {Tile(70, 78), kGateTechnology, 2}, {Tile(70, 78), 99999, 1},
        {Tile(70, 78), kGateTechnology, 7},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(VHBuildGate(c.centre, 1, c.technology, c.orientation)) << c.centre.mX;
        mScene.mWorld.EndTick();
    }
    EXPECT_TRUE(Player(1)->mKilled.empty());
    for (VHComplexUnit* const wall : run)
        EXPECT_EQ(wall->mUnitClass->mUnitType, kFixtureWall);
}

TEST_F(VHUCGateTest, OpennessMovesByAFifthPerTickAndIsSharedWithThePosts)
{
    Run(68, 72, 70);
    VHComplexUnit* const tail = BuildGate(Tile(70, 70));
    ASSERT_NE(tail, nullptr);
    VHComplexUnit* const head = VHUCGate::GetPart(tail, 4);
    VHComplexUnit* const post = VHUCGate::GetPart(tail, 0);
    tail->StartAction(kVHActionGateOpening);
    GateClass()->ActionChanged(tail);
    EXPECT_EQ(ActionOf(VHUCGate::GetPart(tail, 3)), kVHActionGateOpening);
    EXPECT_EQ(ActionOf(VHUCGate::GetPart(tail, 1)), kVHActionGateOpening);
    const float opening[6] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (const float expected : opening) {
        GateClass()->Update(tail);
        EXPECT_NEAR(tail->mGateTimer, expected, 1e-6f);
        EXPECT_EQ(head->mGateTimer, tail->mGateTimer);
        EXPECT_EQ(post->mGateTimer, tail->mGateTimer);
    }
    EXPECT_EQ(GateClass()->EvaluateCondition(tail, 17000), 1);
    EXPECT_EQ(GateClass()->EvaluateCondition(tail, 17001), 0);
    tail->StartAction(kVHActionGateClosing);
    for (long tick = 0; tick < 5; ++tick)
        GateClass()->Update(tail);
    EXPECT_NEAR(tail->mGateTimer, 0.0f, 1e-6f);
    EXPECT_EQ(GateClass()->EvaluateCondition(tail, 17001), 1);
    // The lock is read by its two triggers.
    tail->mIsLocked = true;
    EXPECT_EQ(GateClass()->EvaluateCondition(tail, 17004), 1);
    EXPECT_EQ(GateClass()->EvaluateCondition(tail, 17005), 0);
}

TEST_F(VHUCGateTest, AnOpenGateLeavesItsDoorsOutOfItsFootprint)
{
    Run(68, 72, 70);
    VHComplexUnit* const tail = BuildGate(Tile(70, 70));
    ASSERT_NE(tail, nullptr);
    VHTileList closed;
    GateClass()->GetSurroundingTiles(tail, closed, 1, false);
    EXPECT_NE(std::find(closed.begin(), closed.end(), Tile(70, 71)), closed.end());
    EXPECT_TRUE(std::is_sorted(closed.begin(), closed.end(), [](const Tile& a, const Tile& b) {
        return a.mX != b.mX ? a.mX < b.mX : a.mY < b.mY;
    }));
    EXPECT_EQ(std::adjacent_find(closed.begin(), closed.end()), closed.end());
    tail->StartAction(kVHActionGateOpen);
    VHTileList open;
    GateClass()->GetSurroundingTiles(tail, open, 1, false);
    EXPECT_EQ(std::find(open.begin(), open.end(), Tile(70, 71)), open.end());
    EXPECT_NE(std::find(open.begin(), open.end(), Tile(67, 70)), open.end());
    EXPECT_FALSE(GateClass()->IsPartLeftOut(VHUCGate::GetPart(tail, 4)));
    EXPECT_TRUE(GateClass()->IsPartLeftOut(VHUCGate::GetPart(tail, 3)));
}

TEST_F(VHUCGateTest, FriendlyUnitsThatCanMoveOpenTheGate)
{
    Run(68, 72, 70);
    VHComplexUnit* const tail = BuildGate(Tile(70, 70));
    ASSERT_NE(tail, nullptr);
    EXPECT_FALSE(VHUCGate::IsPasserNear(tail));
    // A friendly unit (of nature) that stands still does not open it.
    VHComplexUnit* const still = mScene.mWorld.Make(kFixtureSpearman, 0, 70.5f, 71.2f);
    still->mPlayerUnitClass->mMaxVelocity = 0.0f;
    EXPECT_FALSE(VHUCGate::IsPasserNear(tail));
    // An enemy outside the passer set neither opens it nor keeps it shut.
    mScene.mWorld.Make(kFixtureSpearman, 2, 70.5f, 69.8f);
    EXPECT_FALSE(VHUCGate::IsPasserNear(tail));
    EXPECT_FALSE(VHUCGate::AreEnemiesNear(tail));
    EXPECT_EQ(GateClass()->EvaluateCondition(tail, 17003), 1);
    // The owner's own unit that can move does, near any of the three door parts.
    mScene.mWorld.Make(kFixtureSpearman, 1, 71.5f, 71.0f);
    EXPECT_TRUE(VHUCGate::IsPasserNear(tail));
    EXPECT_EQ(GateClass()->EvaluateCondition(tail, 17002), 1);
}

// The posts at the ends of a gate stand like wall pieces for everyone; the doors between them
// let everyone through while open and, closed, only the owner's units while unlocked.
TEST_F(VHUCGateTest, APostNeverLetsAUnitThroughAndAClosedDoorOnlyTheOwnersUnlocked)
{
    Run(68, 72, 70);
    VHComplexUnit* const tail = BuildGate(Tile(70, 70));
    ASSERT_NE(tail, nullptr);
    // The parts stand finished, not as foundations, as the wall pieces they replace stood.
    for (const long index : {4L, 0L, 3L, 1L, 2L})
        EXPECT_FALSE(VHUCGate::GetPart(tail, index)->IsFoundation()) << index;
    VHComplexUnit* const own = mScene.mWorld.Make(kFixtureSpearman, 1, 70.5f, 72.5f);
    VHComplexUnit* const enemy = mScene.mWorld.Make(kFixtureSpearman, 2, 70.5f, 68.5f);
    struct Case
    {
        long part;
        long action;
        bool locked;
        VHComplexUnit* mover;
        bool passable;
    } cases[] = {
        {4, kVHActionGateClosed, false, own, false},
        {0, kVHActionGateClosed, false, own, false},
        {4, kVHActionGateOpen, false, own, false},
        {0, kVHActionGateOpen, false, enemy, false},
        {0, kVHActionGateOpen, false, nullptr, false},
        {2, kVHActionGateClosed, false, own, true},
        {3, kVHActionGateClosed, false, own, true},
        {1, kVHActionGateClosed, true, own, false},
        {2, kVHActionGateClosed, false, enemy, false},
        {3, kVHActionGateClosed, false, nullptr, false},
        {2, kVHActionGateOpen, false, enemy, true},
        {1, kVHActionGateOpen, true, enemy, true},
    };
    for (const Case& c : cases) {
        tail->StartAction(c.action);
        GateClass()->ActionChanged(tail);
        for (const long index : {3L, 1L, 2L})
            VHUCGate::GetPart(tail, index)->mIsLocked = c.locked;
        EXPECT_EQ(VHUCGate::GetPart(tail, c.part)->IsPassableBy(c.mover), c.passable)
            << "part " << c.part << " action " << c.action << " locked " << c.locked;
    }
}

// The gate class's own script runs the cycle: the owner's unit near opens an unlocked gate, the
// lock keeps it shut and closes it when open, and an enemy near never opens it.
TEST_F(VHUCGateTest, TheGateClassesScriptOpensForTheOwnerOnlyWhileUnlocked)
{
    ASSERT_NE(GateClass()->mScript, nullptr);
    Run(68, 72, 70);
    VHComplexUnit* const tail = BuildGate(Tile(70, 70));
    ASSERT_NE(tail, nullptr);
    VHComplexUnit* const doors[] = {tail, VHUCGate::GetPart(tail, 1), VHUCGate::GetPart(tail, 3)};
    const auto step = [&](long ticks) {
        for (long tick = 0; tick < ticks; ++tick) {
            GateClass()->Update(tail);
            tail->AIStep();
        }
    };
    const auto expectDoors = [&](long action, const char* when) {
        for (VHComplexUnit* const door : doors)
            EXPECT_EQ(ActionOf(door), action) << when;
    };
    expectDoors(kVHActionGateClosed, "built");
    VHComplexUnit* const enemy = mScene.mWorld.Make(kFixtureSpearman, 2, 70.5f, 69.8f);
    step(3);
    expectDoors(kVHActionGateClosed, "with an enemy near");
    enemy->SetLocationXY(60.5f, 60.5f, true);
    VHComplexUnit* const own = mScene.mWorld.Make(kFixtureSpearman, 1, 71.5f, 71.0f);
    tail->mIsLocked = true;
    step(3);
    expectDoors(kVHActionGateClosed, "locked with the owner's unit near");
    tail->mIsLocked = false;
    step(1);
    expectDoors(kVHActionGateOpening, "unlocked");
    step(6);
    expectDoors(kVHActionGateOpen, "after six ticks of opening");
    EXPECT_EQ(tail->mGateTimer, 1.0f);
    EXPECT_TRUE(tail->IsPassableBy(enemy));
    tail->mIsLocked = true;
    step(1);
    expectDoors(kVHActionGateClosing, "locked while open");
    step(6);
    expectDoors(kVHActionGateClosed, "after six ticks of closing");
    EXPECT_FALSE(tail->IsPassableBy(enemy));
    EXPECT_FALSE(tail->IsPassableBy(own));
}

TEST_F(VHUCGateTest, OnlyPlacesWhereAnOddNumberOfOrientationsFitAreHighlighted)
{
    // A run of seven along x: the pieces at 68, 69 and 70 each take a gate along x. A cross of
    // two runs of five at (80, 70): its centre takes one either way and is left alone.
    Run(66, 72, 70);
    for (long x = 78; x <= 82; ++x)
        mScene.Wall(x, 76);
    for (long y = 74; y <= 78; ++y)
        if (y != 76)
            mScene.Wall(80, y);
    VHHighlightGateWalls(1, kFixtureWall);
    long orientation = 0;
    for (long x = 66; x <= 72; ++x) {
        const bool lit = x >= 68 && x <= 70;
        EXPECT_EQ(VHFindGateWall(Tile(x, 70), orientation), lit) << x;
        if (lit) {
            EXPECT_EQ(orientation, 1);
        }
    }
    EXPECT_FALSE(VHFindGateWall(Tile(80, 76), orientation));
    VHClearGateHighlights(1, kFixtureWall);
    for (long x = 66; x <= 72; ++x)
        EXPECT_FALSE(VHFindGateWall(Tile(x, 70), orientation)) << x;
}

} // namespace

namespace {

// A wall planned and built, a gate cut into it and opened for three ticks; the sum of the unit
// checksums, the gate's openness by its bits, and the animations of the pieces.
unsigned long WallAndGateRun()
{
    WallScene scene;
    InstalledFixtureTree tree(*scene.mWorld.mPlayers[1]);
    tree.Node(kGateTechnology)->mData->mUnitClass = kFixtureGate;
    scene.Raise(70, 60, 80, 80, 0.5f);
    std::vector<VHComplexUnit*> pieces;
    VHPlanWall(GE2DPoint(64.5f, 70.5f), GE2DPoint(72.5f, 70.5f), FixtureClasses::Get(kFixtureWall),
               scene.mWorld.mPlayers[1], false, true, pieces);
    scene.mWorld.mWorld.FlushQueuedPlacements();
    scene.mWorld.mPlayers[1]->TakePendingUnits();
    unsigned long sum = static_cast<unsigned long>(pieces.size());
    for (VHComplexUnit* const piece : pieces)
        sum = sum * 31 + static_cast<unsigned long>(piece->mAnimation);
    EXPECT_TRUE(VHBuildGate(U2DPoint<long>(66, 70), 1, kGateTechnology, 1));
    scene.mWorld.mWorld.FlushQueuedPlacements();
    scene.mWorld.mPlayers[1]->TakePendingUnits();
    scene.mWorld.EndTick();
    VHUCGate* const gate = static_cast<VHUCGate*>(FixtureClasses::Get(kFixtureGate));
    for (RTSUnit* unit = scene.mWorld.mPlayers[1]->GetFirstUnit(); unit != nullptr;
         unit = unit->mNextInPlayer) {
        VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->mComplexUnit;
        if (complex == nullptr || complex->mUnitClass != gate || complex->mLinkedPart != nullptr)
            continue;
        complex->StartAction(kVHActionGateOpening);
        for (long tick = 0; tick < 3; ++tick)
            gate->Update(complex);
        uint32_t bits = 0;
        std::memcpy(&bits, &complex->mGateTimer, sizeof bits);
        sum = sum * 31 + bits;
    }
    for (RTSUnit* unit = scene.mWorld.mPlayers[1]->GetFirstUnit(); unit != nullptr;
         unit = unit->mNextInPlayer)
        sum = sum * 31 + static_cast<VHUnit*>(unit)->GetChecksum(0);
    return sum;
}

TEST(VHWallAndGateDeterminismTest, TheSameSequenceRunTwiceGivesTheSameChecksum)
{
    const unsigned long first = WallAndGateRun();
    EXPECT_EQ(WallAndGateRun(), first);
}

} // namespace
