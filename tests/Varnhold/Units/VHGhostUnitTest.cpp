/*
 * Drives placement ghosts, the previews of buildings under the pointer, and checks where they
 * land, which squares they report blocked and whether they may be placed. A typical test creates
 * ghosts for a unit type, sets the map point that the fake presentation will report, calls the
 * preview and then reads the world's ghost list. Walls and gates go through their own builders
 * instead, and two helper functions are also checked directly. The viewport rectangle, the changed
 * flag and the override table are globals, so the fixture or the test puts them back for whatever
 * runs next.
 */
#include "VHGhostUnit.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "GEViewport.h"
#include "TSCriticalSection.h"
#include "VHModOverridables.h"
#include "VHMapTestTerrain.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using namespace VHDbDataRoot;

// Serves both as the key of the tech tree node that the wall test edits and as the id it passes to
// the wall builder, so the two uses must agree.
constexpr long kMakesUnit = 1001;

// The interface's picking as the ghosts ask it: the map point under the pointer is set by the
// test, and the unit under it.
class PickingPresentation : public RecordingPresentation
{
public:
    bool PointUnitOrTile(const GE2DPoint&, bool, GE3DPoint& location) override
    {
        location = mLocation;
        return mOnGround;
    }
    VHUnit* PickUnit(const GE2DPoint&) override
    {
        // Each pick hands out one more reference, so a caller that releases the unit it was given
        // does not use up the one the test relies on.
        if (mPicked != nullptr)
            mPicked->Reference();
        return mPicked;
    }

    GE3DPoint mLocation;
    bool mOnGround = true;
    VHUnit* mPicked = nullptr;
};

// A world of three players on a 64 x 64 map (tiles where x + y lies from 63 to 191), a view of
// 800 x 600 pixels and a pointer inside it.
class GhostTest : public ::testing::Test
{
protected:
    GhostTest() : mClasses(true, true, false, true), mWorld(64)
    {
        // The rectangle is a global shared with other tests, so it is saved before the four edges
        // are overwritten and restored in the destructor.
        mSavedView = gViewport.mViewRectangle;
        gViewport.mViewRectangle.left = 0.0f;
        gViewport.mViewRectangle.top = 0.0f;
        gViewport.mViewRectangle.right = 800.0f;
        gViewport.mViewRectangle.bottom = 600.0f;
        gGhostUnitsChanged = false;
        // Every class previewed here may stand on any dry terrain.
        for (long type :
             {kFixtureHouse, kFixtureBarracks, kFixtureDock, kFixtureAirport, kFixtureRunwayPiece,
              kFixtureMill, kFixturePalace, kFixtureFarm, kFixtureWall, kFixtureGate}) {
            VHUnitClass* const unitClass = FixtureClasses::Get(type);
            // Writes every entry, not just the dry ones, so nothing from the fixture's own
            // defaults remains: both water types become false and all other terrain true.
            for (unsigned long t = 0; t < kVHUnitClassMoveBytes; ++t)
                unitClass->mCanMoveOn[t] = t != static_cast<unsigned long>(kRTSTerrainDeepWater) &&
                                           t != static_cast<unsigned long>(kRTSTerrainShallowWater);
        }
    }
    ~GhostTest() override
    {
        // The destructor body runs before the members are destroyed, so the ghosts go while the
        // world and the unit classes they point to still exist.
        mWorld.mWorld.ClearGhostUnits();
        gViewport.mViewRectangle = mSavedView;
        gGhostUnitsChanged = false;
    }

    VHMap* Map() { return mWorld.mWorld.GetMap(); }
    VHTile* Tile(long x, long y) { return static_cast<VHTile*>(Map()->GetTile(x, y)); }
    std::vector<VHGhostUnit*>& Ghosts() { return mWorld.mWorld.mGhostUnits; }
    // The pointer over the map point (x, y, 0).
    void PointAt(float x, float y)
    {
        // The location must be set before the preview call, because the preview gets its map point
        // back through PointUnitOrTile. The pixel is kInside every time, so only this point tells
        // one call from another.
        mPresentation.mLocation = GE3DPoint(x, y, 0.0f);
        VHPreviewPlacement(kInside);
    }
    // A wall piece of player 2 that blocks the tile.
    VHComplexUnit* Blocker(long x, long y)
    {
        // Half a tile is added so that the piece stands in the middle of tile (x, y) and not on
        // its corner.
        return mWorld.Make(kFixtureWall, 2, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }

    const GE2DPoint kInside{400.0f, 300.0f};
    PickingPresentation mPresentation;
    FixtureClasses mClasses;
    // Members are destroyed in reverse order, so the world goes before the classes and the
    // presentation declared above it. Keep it below both.
    UnitWorld mWorld;
    GERectangle mSavedView;
};

// The square grid is one row and one column larger than the footprint. A wall in that extra strip
// must mark its square yet leave the ghost placeable, which is what the third and fifth cases
// check.
TEST_F(GhostTest, FootprintSquaresCountOnlyInsideTheFootprint)
{
    struct Case
    {
        const char* name;
        long type;
        float x;
        float y;
        long blockX; // -1: none
        long blockY;
        bool canPlace;
    } cases[] = {
        {"a free house", kFixtureHouse, 70.2f, 70.7f, -1, -1, true},
        {"a house over a wall", kFixtureHouse, 70.2f, 70.7f, 69, 69, false},
        {"a wall beyond the far row", kFixtureHouse, 70.2f, 70.7f, 71, 70, true},
        {"a barracks over a wall at its edge", kFixtureBarracks, 80.5f, 80.5f, 81, 79, false},
        {"a wall in the barracks' extra column", kFixtureBarracks, 80.5f, 80.5f, 82, 80, true},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const wall = c.blockX >= 0 ? Blocker(c.blockX, c.blockY) : nullptr;
        VHGhostUnit::Create(kInside, c.type, mWorld.mPlayers[1], 0.0f, false);
        // Still one ghost on later passes, so Create replaces the previous set rather than adding
        // to it.
        ASSERT_EQ(Ghosts().size(), 1u) << c.name;
        EXPECT_FALSE(gGhostUnitsChanged);
        PointAt(c.x, c.y);
        VHGhostUnit* const ghost = Ghosts()[0];
        const long n = ghost->GetTileSize();
        // The cast drops the fraction, which is the same as rounding down for these positive
        // coordinates: 70.2 and 70.7 both give tile 70.
        const long tx = static_cast<long>(c.x);
        const long ty = static_cast<long>(c.y);
        EXPECT_EQ(ghost->mTileX, tx) << c.name;
        EXPECT_EQ(ghost->mTileY, ty) << c.name;
        EXPECT_EQ(ghost->mCanPlace, c.canPlace) << c.name;
        // An odd footprint stands at its centre tile's middle, an even one on the tile corner.
        const GE3DPoint at = ghost->mTransformation.GetPosition();
        const float half = n % 2 == 1 ? 0.5f : 0.0f;
        EXPECT_FLOAT_EQ(at.x, static_cast<float>(tx) + half) << c.name;
        EXPECT_FLOAT_EQ(at.y, static_cast<float>(ty) + half) << c.name;
        // The first tile is half the size back, in whole-number division. The house with size 2
        // starts at 70 - 1 = 69 and covers 69 to 70; the barracks with size 3 starts at 80 - 1 =
        // 79 and covers 79 to 81.
        const long x0 = tx - n / 2;
        const long y0 = ty - n / 2;
        for (long i = 0; i <= n; ++i)
            for (long j = 0; j <= n; ++j) {
                // Without a wall blockX is -1, which no tile here equals, so all squares are
                // expected to be 1. For the wall at (71, 70) beside the house the match is i = 2,
                // j = 1, in the extra row.
                const bool blocked = x0 + i == c.blockX && y0 + j == c.blockY;
                EXPECT_EQ(ghost->mSquares[i][j], blocked ? 0 : 1) << c.name << " " << i << j;
            }
        // The wall has to be gone before the next case: one left at (69, 69) would block the house
        // that the third case expects to be placeable.
        if (wall != nullptr)
            wall->Kill(false, false, false);
        mWorld.EndTick();
    }
}

TEST_F(GhostTest, HeightsFollowTheVerticesAndWaterShowsLevel)
{
    VHMapTest::SetHeight(*Map(), 70, 70, 0.5f);
    VHMapTest::SetHeight(*Map(), 71, 71, 0.25f);
    Tile(69, 69)->mTerrainType = kRTSTerrainDeepWater;
    // The height under the water is deliberately not zero, so a reading of 0 at [0][0] can come
    // only from the water rule and not from flat ground.
    VHMapTest::SetHeight(*Map(), 69, 69, 0.75f);
    VHGhostUnit::Create(kInside, kFixtureHouse, mWorld.mPlayers[1], 0.0f, false);
    PointAt(70.5f, 70.5f);
    const VHGhostUnit* const ghost = Ghosts()[0];
    // The house covers tiles 69 to 70, so index 0 is vertex 69, index 1 is vertex 70 and index 2
    // is vertex 71.
    EXPECT_FLOAT_EQ(ghost->mHeights[1][1], 0.5f);
    EXPECT_FLOAT_EQ(ghost->mHeights[2][2], 0.25f); // the far vertex row
    EXPECT_FLOAT_EQ(ghost->mHeights[0][0], 0.0f);  // water
    EXPECT_FLOAT_EQ(ghost->mHeights[0][1], 0.0f);
}

TEST_F(GhostTest, ADockNeedsMoreThanTwoLandTilesInItsRing)
{
    // Two and three lie on either side of the limit. Each pass rewrites all twelve ring tiles, so
    // the second pass does not depend on what the first one left.
    for (const long land : {2L, 3L}) {
        // The ring of the dock at (70, 70): tiles 68 to 71 on both axes around 69..70.
        long kept = 0;
        for (long x = 68; x <= 71; ++x)
            for (long y = 68; y <= 71; ++y) {
                const bool inner = x >= 69 && x <= 70 && y >= 69 && y <= 70;
                // The four inner tiles keep their terrain. Of the ring, the first tiles in loop
                // order become land until the count is reached, and the rest become deep water.
                if (!inner)
                    Tile(x, y)->mTerrainType = kept++ < land ? 0 : kRTSTerrainDeepWater;
            }
        VHGhostUnit::Create(kInside, kFixtureDock, mWorld.mPlayers[1], 0.0f, false);
        PointAt(70.0f, 70.0f);
        const VHGhostUnit* const ghost = Ghosts()[0];
        // Too little land is a verdict on the whole dock: all four squares turn 0 together, though
        // no single tile is occupied.
        EXPECT_EQ(ghost->mCanPlace, land > 2) << land;
        for (long i = 0; i < 2; ++i)
            for (long j = 0; j < 2; ++j)
                EXPECT_EQ(ghost->mSquares[i][j], land > 2 ? 1 : 0) << land;
    }
}

TEST_F(GhostTest, AnAirportsRunwayFollowsItAndOneBlockedSquareFailsTheEarlierParts)
{
    VHGhostUnit::Create(kInside, kFixtureAirport, mWorld.mPlayers[1], 0.0f, false);
    ASSERT_EQ(Ghosts().size(), 4u);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(Ghosts()[i]->mUnitClass->mUnitType, kFixtureRunwayPiece);
    PointAt(70.0f, 60.0f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Ghosts()[i]->mCanPlace) << i;
        EXPECT_EQ(Ghosts()[i]->mTileX, 70) << i;
        // The parts line up along y, four tiles apart: 60, 64, 68 and 72.
        EXPECT_EQ(Ghosts()[i]->mTileY, 60 + 4 * static_cast<long>(i)) << i;
    }
    // A wall under the second runway part.
    Blocker(69, 69);
    // The preview has to run again, since the ghosts keep the verdict of the last preview and a
    // wall added afterwards does not change it by itself.
    PointAt(70.0f, 60.0f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(Ghosts()[i]->mCanPlace) << i;
}

TEST_F(GhostTest, AFarmMakingBuildingBringsEightFarmsOnTheSlotsAroundThePointer)
{
    // With the last argument true the building comes alone; with false the eight farms come too.
    VHGhostUnit::Create(kInside, kFixtureMill, mWorld.mPlayers[1], 0.0f, true);
    EXPECT_EQ(Ghosts().size(), 1u);
    VHGhostUnit::Create(kInside, kFixtureMill, mWorld.mPlayers[1], 0.0f, false);
    ASSERT_EQ(Ghosts().size(), 9u);
    PointAt(80.5f, 80.5f);
    EXPECT_EQ(Ghosts()[0]->mTileX, 80);
    EXPECT_EQ(Ghosts()[0]->mTileY, 80);
    // The index in the ghost list is also the slot number, with the building itself at 0. Slot 1
    // around (80, 80), for instance, is tile (78, 82).
    for (long slot = 1; slot <= 8; ++slot) {
        const VHGhostUnit* const farm = Ghosts()[static_cast<size_t>(slot)];
        EXPECT_EQ(farm->mUnitClass->mUnitType, kFixtureFarm);
        U2DPoint<long> tile;
        VHGetSlotTile(U2DPoint<long>(80, 80), slot, tile);
        EXPECT_EQ(farm->mTileX, tile.mX) << slot;
        EXPECT_EQ(farm->mTileY, tile.mY) << slot;
    }
}

TEST_F(GhostTest, ThePointerOffTheViewHidesTheGhostsWithoutDeletingThem)
{
    VHGhostUnit::Create(kInside, kFixtureHouse, mWorld.mPlayers[1], 0.0f, false);
    PointAt(70.5f, 70.5f);
    EXPECT_TRUE(gGhostUnitsChanged);
    // Called directly because PointAt uses a pixel inside the view. Here x = 900 lies beyond the
    // right edge at 800, while the map point stays the valid one from before.
    VHPreviewPlacement(GE2DPoint(900.0f, 300.0f));
    EXPECT_FALSE(gGhostUnitsChanged);
    EXPECT_EQ(Ghosts().size(), 1u);
    // Over no ground: shown where the pointer is, but not placeable.
    mPresentation.mOnGround = false;
    PointAt(70.5f, 70.5f);
    EXPECT_TRUE(gGhostUnitsChanged);
    EXPECT_FALSE(Ghosts()[0]->mCanPlace);
    // Off the map.
    mPresentation.mOnGround = true;
    // The sum 5 + 5 = 10 is below 63, so this point is inside the 64 x 64 square but outside the
    // part of it that has tiles.
    PointAt(5.5f, 5.5f);
    EXPECT_FALSE(Ghosts()[0]->mCanPlace);
}

TEST_F(GhostTest, WallPiecesStandAlongTheirLineAndOffTheMapAtHeightZero)
{
    gEpochCount = 14;
    gEpochChoiceCount = 14;
    VHTechTree tree;
    ASSERT_EQ(LoadFixtureTechTree(tree), keseOK);
    tree.Get(kMakesUnit)->mData->mUnitClass = kFixtureWall;
    // The player takes the tree for the test and gives it back before the tree goes.
    struct Lend
    {
        Lend(FakePlayer* player, VHTechTree* tree)
            : mPlayer(player), mOwn(player->mTechTree), mTree(tree)
        {
            player->mTechTree = tree;
        }
        // The lend object is declared after the tree, so this runs first, also when an ASSERT
        // leaves the test early. The player gets its own tree back before the lent one is
        // unloaded.
        ~Lend()
        {
            mPlayer->mTechTree = mOwn;
            mTree->UnloadAll();
        }
        FakePlayer* mPlayer;
        VHTechTree* mOwn;
        VHTechTree* mTree;
    } lend(mWorld.mPlayers[1], &tree);
    // These four vertices are the corners of tile (72, 70), so the whole tile lies at -0.5 and the
    // third wall piece would sink below 0 without a lower limit.
    VHMapTest::SetHeight(*Map(), 72, 70, -0.5f);
    VHMapTest::SetHeight(*Map(), 73, 70, -0.5f);
    VHMapTest::SetHeight(*Map(), 72, 71, -0.5f);
    VHMapTest::SetHeight(*Map(), 73, 71, -0.5f);
    const std::vector<U2DPoint<long>> tiles = {U2DPoint<long>(70, 70), U2DPoint<long>(71, 70),
                                               U2DPoint<long>(72, 70), U2DPoint<long>(2, 3)};
    // The second list gives the kind of the piece on the tile at the same index. The last tile,
    // (2, 3), is off the map but still gets its ghost.
    VHBuildWallGhosts(tiles, {1, 2, 3, 4}, kMakesUnit, mWorld.mPlayers[1], 0.0f);
    ASSERT_EQ(Ghosts().size(), 4u);
    EXPECT_TRUE(gGhostUnitsChanged);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const VHGhostUnit* const ghost = Ghosts()[i];
        EXPECT_EQ(ghost->mUnitClass->mUnitType, kFixtureWall);
        // Kinds 1 and 2 are straight pieces (animation 9), 3 and 4 diagonal ones (10).
        EXPECT_EQ(ghost->mAnimation, i < 2 ? 9 : 10) << i;
        const GE3DPoint at = ghost->mTransformation.GetPosition();
        EXPECT_FLOAT_EQ(at.x, static_cast<float>(tiles[i].mX) + 0.5f) << i;
        EXPECT_FLOAT_EQ(at.y, static_cast<float>(tiles[i].mY) + 0.5f) << i;
        EXPECT_GE(at.z, 0.0f) << i; // a hole in the terrain: never below 0
    }
    EXPECT_TRUE(Ghosts()[0]->mCanPlace);
    EXPECT_FALSE(Ghosts()[3]->mCanPlace);
    EXPECT_FLOAT_EQ(Ghosts()[3]->mTransformation.GetPosition().z, 0.0f);
    mWorld.mWorld.ClearGhostUnits();
}

TEST_F(GhostTest, GatePartsTurnByOrientationAndFitOnlyAGateSite)
{
    struct Case
    {
        long orientation;
        long part;
        float yaw;
        long animation;
    } cases[] = {
        {1, 0, -1.5707964f, 9},  {2, 0, 0.0f, 9},        {3, 0, 0.7853982f, 10},
        {4, 0, -0.7853982f, 10}, {1, 4, 1.5707964f, 9},  {2, 4, 3.1415927f, 9},
        {3, 4, -2.3561945f, 10}, {4, 4, 2.3561945f, 10},
    };
    // Part 4 is part 0 turned by half a circle, so the two ends face opposite ways. For
    // orientation 3 that is 0.785 + 3.142 = 3.927, written as -2.356 after taking off a full turn.
    for (const Case& c : cases) {
        GETransformation turned;
        GETransformation expected;
        expected.SetOrientationYPR(c.yaw, 0.0f, 0.0f);
        EXPECT_EQ(VHTurnGatePart(turned, c.orientation, c.part), c.animation);
        EXPECT_TRUE(turned == expected) << c.orientation << " " << c.part;
    }
    GETransformation untouched;
    untouched.SetPosition(GE3DPoint(1.0f, 2.0f, 3.0f));
    const GETransformation before = untouched;
    // The middle part, and an orientation outside 1 to 4, give animation 11 and must leave the
    // transformation as it was, position included.
    EXPECT_EQ(VHTurnGatePart(untouched, 2, 2), 11);
    EXPECT_EQ(VHTurnGatePart(untouched, 5, 0), 11);
    EXPECT_TRUE(untouched == before);

    VHGhostUnit::CreateGate(0.0f, FixtureClasses::Get(kFixtureGate), mWorld.mPlayers[1]);
    ASSERT_EQ(Ghosts().size(), 3u);
    EXPECT_EQ(Ghosts()[0]->mAnimation, 9);
    EXPECT_EQ(Ghosts()[1]->mAnimation, 11);
    EXPECT_EQ(Ghosts()[2]->mAnimation, 9);
    EXPECT_FALSE(gGhostUnitsChanged);
    // A wall piece that is not marked as a gate site takes no gate.
    VHComplexUnit* const wall = Blocker(70, 70);
    // The flag belongs to the class, which all walls of this type share, so it is cleared again at
    // the end of the test.
    wall->GetUnitClass()->mIsWallPiece = true;
    mPresentation.mPicked = wall;
    // Passed by reference, so the preview could change it; over a piece that is no gate site it
    // must come back as 1.
    long orientation = 1;
    VHGhostUnit::PreviewGate(kInside, orientation);
    EXPECT_TRUE(gGhostUnitsChanged);
    EXPECT_EQ(orientation, 1);
    for (const VHGhostUnit* const ghost : Ghosts()) {
        EXPECT_FALSE(ghost->mCanPlace);
        EXPECT_EQ(ghost->mTileY, 70);
    }
    // The second, first and third ghosts take the gate's middle, first and last tiles.
    EXPECT_EQ(Ghosts()[1]->mTileX, 70);
    EXPECT_EQ(Ghosts()[0]->mTileX, 68);
    EXPECT_EQ(Ghosts()[2]->mTileX, 72);
    wall->GetUnitClass()->mIsWallPiece = false;
    // The presentation holds this pointer without a reference of its own, so it is not left set
    // once the test is done with the wall.
    mPresentation.mPicked = nullptr;
}

TEST_F(GhostTest, SlotTilesLieTwoTilesAround)
{
    const long dx[8] = {-2, 0, 2, -2, 2, -2, 0, 2};
    const long dy[8] = {2, 2, 2, 0, 0, -2, -2, -2};
    // Slots 0 and 9 lie just outside the valid range and must give the centre tile itself. Inside
    // it the slots run by rows from y + 2 down to y - 2, skipping the centre: slot 4 around (10,
    // 20) is (8, 20).
    for (long slot = 0; slot <= 9; ++slot) {
        U2DPoint<long> tile;
        VHGetSlotTile(U2DPoint<long>(10, 20), slot, tile);
        const bool ring = slot >= 1 && slot <= 8;
        EXPECT_EQ(tile.mX, 10 + (ring ? dx[slot - 1] : 0)) << slot;
        EXPECT_EQ(tile.mY, 20 + (ring ? dy[slot - 1] : 0)) << slot;
    }
}

// A ghost's fill that first asks, from another thread, whether the world's ghost lock is free.
long sProbes = 0;
long sLockFree = 0;
void FillWhileProbingTheLock(VHGhostUnit* ghost)
{
    TSCriticalSection* const lock = gWorld->mGhostLock;
    bool taken = false;
    // The probe needs its own thread, because a lock that its owner may enter twice would look
    // free from the thread that already holds it. If it does get in, that same thread must leave
    // again.
    std::thread probe([lock, &taken] {
        taken = lock->TryEnter();
        if (taken)
            lock->Leave();
    });
    // Joining first means the result is written before it is read and the captured local outlives
    // the thread.
    probe.join();
    ++sProbes;
    sLockFree += taken ? 1 : 0;
    // The normal fill still runs, so the ghosts end up filled as they would be without the probe.
    VHGhostUnit::FillSquareBody(ghost);
}

TEST_F(GhostTest, PreviewsFillTheirGhostsUnderTheGhostLock)
{
    sProbes = 0;
    sLockFree = 0;
    // The cast removes the function's type, so the compiler cannot check it: the replacement has
    // to keep the signature of the function it stands in for.
    ASSERT_TRUE(gVHModOverridables.Replace(
        "VHGhostUnit::FillSquare", reinterpret_cast<VHModFunction>(&FillWhileProbingTheLock)));
    VHGhostUnit::Create(kInside, kFixtureMill, mWorld.mPlayers[1], 0.0f, false);
    PointAt(80.5f, 80.5f);
    // Restored before the checks, so the probe is out of the table whatever they find.
    gVHModOverridables.RestoreDefaults();
    // One fill for each ghost: the building and its eight farms. The count also proves that the
    // replacement was really called, without which zero free locks would mean nothing.
    EXPECT_EQ(sProbes, 9);
    EXPECT_EQ(sLockFree, 0);
    // Outside the operations the lock is free.
    ASSERT_TRUE(mWorld.mWorld.mGhostLock->TryEnter());
    mWorld.mWorld.mGhostLock->Leave();
}

} // namespace
