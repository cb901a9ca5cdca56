/*
 * Checks how units on a tile affect a placement, and whether a type may be placed, stand or be
 * pushed aside there. The tests go from the standing of a single unit (ignored, movable or
 * blocking) to the lists per tile, then to placement answers that add map edge, terrain, flatness
 * and sight, and last to editor spacing and pushing aside. The fixture sets up the world, the war
 * and the unit sets; a test then edits a class, player, tile or unit and asks again, so a changed
 * answer can be traced to the edit just before it. Order within a test matters, because such edits
 * stay in force for the lines below them.
 */
#include <gtest/gtest.h>

#include "VHMapTestTerrain.h"
#include "VHTile.h"
#include "VHUUPlacement.h"
#include "VHUnitRoles.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHUnitStanding.h"
#include "VHUnitTestSupport.h"

using namespace VHUnitTest;
using namespace VHDbDataRoot;

namespace {

constexpr unsigned long kOverlapSet = 3;

// A 64 x 64 map (tile rows of the diamond from 0 to 127); players 1 and 2 at war. The house and
// the tower may stand on the meadow; set 3 lists the soldier.
class PlacementTest : public ::testing::Test
{
protected:
    // The global set list is copied into mSavedSets here, before the body replaces it. Saving it
    // any later would keep the test's list and lose the one to put back.
    PlacementTest() : mClasses(true, true, true), mWorld(64), mSavedSets(gUnitSetManager.mSets)
    {
        // Stance is kept per direction, so war needs both calls; the table test later changes only
        // player 1's side.
        SetStance(Player(1), Player(2), 1);
        SetStance(Player(2), Player(1), 1);
        for (const long type : {kFixtureHouse, kFixtureTower, kFixtureSoldier})
            FixtureClasses::Get(type)->mCanMoveOn[0] = true;
        // Four null entries, so that index 3 exists and sets 0 to 2 are empty slots.
        gUnitSetManager.mSets.assign(kOverlapSet + 1, nullptr);
        mOverlap.AddUnitType(static_cast<unsigned long>(kFixtureSoldier));
        // The list holds a plain pointer to a member of the fixture. The destructor body puts the
        // old list back before members are destroyed, so the global is not left pointing at a dead
        // set.
        gUnitSetManager.mSets[kOverlapSet] = &mOverlap;
    }
    ~PlacementTest() override { gUnitSetManager.mSets = mSavedSets; }

    FakePlayer* Player(long i) { return mWorld.mPlayers[i]; }
    VHMap& Map() { return *mWorld.mWorld.GetMap(); }
    VHTile* Tile(long x, long y) { return Map().GetTileAtLocation(x, y); }
    VHComplexUnit* Make(long type, long player, long x, long y)
    {
        // The half tile puts the unit in the middle of its tile: tile (40, 64) gives position
        // (40.5, 64.5).
        return mWorld.Make(type, player, static_cast<float>(x) + 0.5f,
                           static_cast<float>(y) + 0.5f);
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    CombatTables mTables;
    std::vector<VHUnitSet*> mSavedSets;
    VHUnitSet mOverlap;
};

struct StandingCase
{
    const char* name;
    long type;
    long owner;
    // 0 in the rows named allied, 1 in the rows named enemy.
    int64_t stance; // of player 1 toward player 2
    long physicsAction;
    bool placingPlayer; // player 1 places, else nobody
    bool letMove;
    // 0 is ignored, 1 movable, 2 blocking.
    long expected;
};

TEST_F(PlacementTest, UnitsOnATileStandIgnoredMovableOrBlocking)
{
    // Neighbouring rows mostly differ in one input. The two busy enemy rows differ only in letMove
    // and go from 2 to 1, while the tower stays at 2 with letMove set, because letting units move
    // does not help with one that cannot.
    const StandingCase cases[] = {
        {"no placing player: a live soldier blocks", kFixtureSoldier, 2, 1, 0, false, false, 2},
        {"allied idle soldier steps aside", kFixtureSoldier, 2, 0, 0, true, false, 1},
        {"enemy idle soldier steps aside", kFixtureSoldier, 2, 1, 0, true, false, 1},
        {"enemy busy soldier blocks", kFixtureSoldier, 2, 1, 3, true, false, 2},
        {"enemy busy soldier moves when units may", kFixtureSoldier, 2, 1, 3, true, true, 1},
        {"allied busy soldier steps aside", kFixtureSoldier, 2, 0, 3, true, false, 1},
        {"own immobile tower blocks", kFixtureTower, 1, 1, 3, true, true, 2},
        {"marker is ignored", kFixturePathMarker, 2, 1, 3, true, false, 0},
    };
    for (const StandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1)->mDiplomaticStance[2] = c.stance;
        VHComplexUnit* const unit = Make(c.type, c.owner, 40, 64);
        unit->mPhysicsAction = c.physicsAction;
        EXPECT_EQ(VHGetTileUnitStanding(unit, c.placingPlayer ? Player(1) : nullptr, kFixtureHouse,
                                        c.letMove),
                  c.expected);
        // The unit goes before the next row makes its own at the same place, so the rows do not
        // pile up on tile (40, 64).
        unit->Kill(false, false, false);
        mWorld.EndTick();
    }
}

TEST_F(PlacementTest, DeadFlyingHarmlessAndOverlappingUnitsDoNotBlock)
{
    VHComplexUnit* const dead = Make(kFixtureSoldier, 2, 40, 64);
    // Hit points are set directly instead of calling Kill, so the pointer can still be asked about
    // afterwards.
    dead->mHitPoints = 0;
    EXPECT_EQ(VHGetTileUnitStanding(dead, Player(1), kFixtureHouse, false), kVHStandingIgnored);
    VHUnit* const stump = mWorld.MakeSimple(kFixtureTree, 0, 41, 64);
    stump->mHitPoints = 0; // a resource still counts
    EXPECT_EQ(VHGetTileUnitStanding(stump, Player(1), kFixtureHouse, false), kVHStandingBlocking);

    VHComplexUnit* const flyer = Make(kFixtureCloaker, 2, 42, 64);
    // Busy on purpose: an idle soldier counts as movable in the table above, and an idle flyer
    // could hide the step from blocking to ignored.
    flyer->mPhysicsAction = 3;
    FixtureClasses::Get(kFixtureCloaker)->mCanFly = true;
    EXPECT_EQ(VHGetTileUnitStanding(flyer, Player(1), kFixtureHouse, false), kVHStandingBlocking);
    // Being able to fly is not enough, as the flyer still blocks on the ground. Only after its
    // position is raised by 5 is it ignored.
    GE3DPoint up = flyer->mPhysicalModel.mTransformation.GetPosition();
    up.z += 5.0f;
    flyer->mPhysicalModel.mTransformation.SetPosition(up);
    EXPECT_EQ(VHGetTileUnitStanding(flyer, Player(1), kFixtureHouse, false), kVHStandingIgnored);

    VHComplexUnit* const soldier = Make(kFixtureSoldier, 2, 43, 64);
    soldier->mPhysicsAction = 3;
    EXPECT_EQ(VHGetTileUnitStanding(soldier, Player(1), kFixtureHouse, false), kVHStandingBlocking);
    // The set is named by the class being placed and lists the types it may overlap. It also holds
    // without a placing player, where a live soldier otherwise blocks.
    FixtureClasses::Get(kFixtureHouse)->mOverlapUnitSet = kOverlapSet;
    EXPECT_EQ(VHGetTileUnitStanding(soldier, Player(1), kFixtureHouse, false), kVHStandingIgnored);
    EXPECT_EQ(VHGetTileUnitStanding(soldier, nullptr, kFixtureHouse, false), kVHStandingIgnored);

    // A harmless family without attack steps aside even where it would block.
    VHComplexUnit* const tower = Make(kFixtureTower, 1, 44, 64);
    EXPECT_EQ(VHGetTileUnitStanding(tower, Player(1), kFixtureSoldier, false), kVHStandingBlocking);
    FixtureClasses::Get(kFixtureTower)->mFamily = 17;
    // Family is read from the class but attack from the player's own upgrade, so both places have
    // to be edited for the tower to count as harmless.
    Player(1)->GetUnitClassUpgrade(kFixtureTower)->mAttack = 0.0f;
    EXPECT_EQ(VHGetTileUnitStanding(tower, Player(1), kFixtureSoldier, false), kVHStandingMovable);

    // A human placer ignores another player's foundation.
    VHComplexUnit* const site = Make(kFixtureHouse, 2, 46, 64);
    site->mFoundation = true;
    site->mPhysicsAction = 3;
    EXPECT_EQ(VHGetTileUnitStanding(site, Player(1), kFixtureSoldier, false), kVHStandingBlocking);
    Player(1)->mHuman = true;
    EXPECT_EQ(VHGetTileUnitStanding(site, Player(1), kFixtureSoldier, false), kVHStandingIgnored);
}

TEST_F(PlacementTest, BlockingAndMovableListsHoldTheUnitsOfTheirStanding)
{
    VHComplexUnit* const idle = Make(kFixtureSoldier, 2, 40, 64);
    idle->mPhysicsAction = 0;
    VHComplexUnit* const busy = Make(kFixtureSoldier, 2, 40, 64);
    busy->mPhysicsAction = 3;
    // Starts with three nulls to show that the call replaces the content of the list instead of
    // adding to it.
    std::vector<VHUnit*> units(3, nullptr);
    EXPECT_TRUE(VHGetBlockingUnits(Player(1), kFixtureHouse, Tile(40, 64), false, units));
    EXPECT_EQ(units, std::vector<VHUnit*>({busy}));
    EXPECT_TRUE(VHGetMovableTileUnits(Player(1), kFixtureHouse, Tile(40, 64), false, units));
    EXPECT_EQ(units, std::vector<VHUnit*>({idle}));
    // With nothing to report the answer is false and the list is emptied, so results of the call
    // before do not linger.
    EXPECT_FALSE(VHGetBlockingUnits(Player(1), kFixtureHouse, Tile(41, 64), false, units));
    EXPECT_TRUE(units.empty());
    EXPECT_EQ(VHGetUnitsOnTile(40, 64, units), 2);
    // A tile off the map counts as holding no units, and the list of two from the line above is
    // cleared.
    EXPECT_EQ(VHGetUnitsOnTile(-1, 64, units), 0);
    EXPECT_TRUE(units.empty());
}

TEST_F(PlacementTest, PlacementNeedsTheTileItsNeighboursTerrainFlatnessAndNoBlocker)
{
    // Starts true so that the false below proves the call wrote it.
    bool stepAside = true;
    EXPECT_TRUE(
        VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 40, 64, false, 0, &stepAside));
    EXPECT_FALSE(stepAside);
    // Row 0 holds tiles 63 and 64 only: each lacks a neighbour.
    ASSERT_NE(Tile(63, 0), nullptr);
    EXPECT_FALSE(VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 63, 0, false, 0, nullptr));
    EXPECT_FALSE(
        VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, -1, 64, false, 0, nullptr));
    EXPECT_FALSE(VHCanPlaceUnitOnTile(Player(1), nullptr, 999, 40, 64, false, 0, nullptr));

    // The fixture opened only terrain 0 to the house, so type 1 refuses it.
    Tile(41, 64)->mTerrainType = 1;
    EXPECT_FALSE(
        VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 41, 64, false, 0, nullptr));

    // Raising the ground at 43 is enough to make tile 42 uneven. The house is refused there until
    // its class may build on elevation.
    VHMapTest::SetHeight(Map(), 43, 64, 3.0f);
    EXPECT_FALSE(
        VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 42, 64, false, 0, nullptr));
    FixtureClasses::Get(kFixtureHouse)->mBuildsOnElevation = true;
    EXPECT_TRUE(VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 42, 64, false, 0, nullptr));

    VHComplexUnit* const idle = Make(kFixtureSoldier, 2, 45, 64);
    idle->mPhysicsAction = 0;
    // Placement succeeds although a unit is there; stepAside reports that it has to make way
    // first. Once the soldier is busy the answer is no and the flag is false again.
    EXPECT_TRUE(
        VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 45, 64, false, 0, &stepAside));
    EXPECT_TRUE(stepAside);
    idle->mPhysicsAction = 3;
    EXPECT_FALSE(
        VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 45, 64, false, 0, &stepAside));
    EXPECT_FALSE(stepAside);
    // The busy soldier is still on the tile, yet with 1 as the last argument the answer is yes;
    // the call above passed 0 there.
    EXPECT_TRUE(VHCanPlaceOnTile(Player(1), kFixtureHouse, 45, 64, false, 1));
}

TEST_F(PlacementTest, SightIsNeededUnlessWaived)
{
    // With this flag set the placement that succeeds in the test above is refused for want of
    // sight. Either the waiving argument or a fully visible world lifts that.
    Player(1)->mSaveVisMap = true;
    EXPECT_FALSE(
        VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 40, 64, false, 0, nullptr));
    EXPECT_TRUE(VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 40, 64, true, 0, nullptr));
    Player(1)->mWorldVisible = true;
    EXPECT_TRUE(VHCanPlaceUnitOnTile(Player(1), nullptr, kFixtureHouse, 40, 64, false, 0, nullptr));
}

TEST_F(PlacementTest, FarmsDoNotBlockAndSpaceTilesNeverTakeAnything)
{
    VHComplexUnit* const tower = Make(kFixtureTower, 2, 40, 64);
    tower->mPhysicsAction = 3;
    EXPECT_FALSE(VHIsTileUnblocked(Player(1), kFixtureSoldier, Tile(40, 64)));
    FixtureClasses::Get(kFixtureTower)->mIsFarmResource = true;
    EXPECT_TRUE(VHIsTileUnblocked(Player(1), kFixtureSoldier, Tile(40, 64)));
    VHComplexUnit* const busy = Make(kFixtureSoldier, 2, 41, 64);
    busy->mPhysicsAction = 3;
    // A busy enemy soldier blocks a house in the standing tests, but leaves the tile unblocked for
    // a soldier here.
    EXPECT_TRUE(VHIsTileUnblocked(Player(1), kFixtureSoldier, Tile(41, 64)));
    EXPECT_TRUE(VHIsTileUnblocked(Player(1), kFixtureSoldier, Tile(42, 64)));
    // The tile is empty and was unblocked one line earlier, so the terrain alone refuses it.
    Tile(42, 64)->mTerrainType = kRTSTerrainSpace;
    EXPECT_FALSE(VHIsTileUnblocked(Player(1), kFixtureSoldier, Tile(42, 64)));
    EXPECT_FALSE(VHIsTileUnblocked(Player(1), kFixtureSoldier, nullptr));
}

TEST_F(PlacementTest, StandingNeedsTerrainNoEdgeAndPassableUnits)
{
    VHComplexUnit* const walker = Make(kFixtureSoldier, 1, 30, 64);
    EXPECT_TRUE(VHCanStandOn(U2DPoint<long>(40, 64), walker));
    EXPECT_FALSE(VHCanStandOn(U2DPoint<long>(63, 0), walker)); // an edge of the diamond
    EXPECT_FALSE(VHCanStandOn(U2DPoint<long>(-5, 64), walker));
    Tile(41, 64)->mTerrainType = 1;
    EXPECT_FALSE(VHCanStandOn(U2DPoint<long>(41, 64), walker));
    Make(kFixtureTower, 2, 42, 64); // blocks its tile
    EXPECT_FALSE(VHCanStandOn(U2DPoint<long>(42, 64), walker));
    // The overload that takes a tile must agree with the one that takes coordinates.
    EXPECT_FALSE(VHCanStandOn(Tile(42, 64), walker));
    Make(kFixtureSoldier, 2, 43, 64); // soldiers let others pass
    EXPECT_TRUE(VHCanStandOn(U2DPoint<long>(43, 64), walker));

    // A flyer that does not fly over stands anywhere, even off the map.
    FixtureClasses::Get(kFixtureSoldier)->mPathFlags = kVHPathAir;
    // The same place was refused above. The walker was made before the class edit, so path flags
    // are read from the class at the time of the call.
    EXPECT_TRUE(VHCanStandOn(U2DPoint<long>(-5, 64), walker));
}

TEST_F(PlacementTest, EditorRulesSpaceSmallUnitsAndSkipTheFreeType)
{
    EXPECT_TRUE(VHEditorCanPlace(Player(1), kFixtureSoldier, GE3DPoint(40.5f, 64.5f, 0), 40, 64));
    EXPECT_FALSE(VHEditorCanPlace(Player(1), kFixtureSoldier, GE3DPoint(63.5f, 0.5f, 0), 63, 0));
    // Type 359 has no class and skips every test but the neighbours.
    EXPECT_TRUE(VHEditorCanPlace(Player(1), 359, GE3DPoint(40.5f, 64.5f, 0), 40, 64));
    EXPECT_FALSE(VHEditorCanPlace(Player(1), 359, GE3DPoint(63.5f, 0.5f, 0), 63, 0));

    Make(kFixtureSoldier, 2, 44, 64); // at (44.5, 64.5); the two spheres give 0.3
    const VHUnitClass* const soldier = FixtureClasses::Get(kFixtureSoldier);
    // The gap is 44.7 - 44.5 = 0.2, under the 0.3 needed; at 44.9 it is 0.4 and clear.
    EXPECT_FALSE(VHIsEditorSpacingClear(soldier, GE3DPoint(44.7f, 64.5f, 0), 44, 64));
    EXPECT_TRUE(VHIsEditorSpacingClear(soldier, GE3DPoint(44.9f, 64.5f, 0), 44, 64));
    EXPECT_FALSE(VHEditorCanPlace(Player(1), kFixtureSoldier, GE3DPoint(44.7f, 64.5f, 0), 44, 64));
    // A house needs only the clear tile; an overlapping type is no neighbour.
    FixtureClasses::Get(kFixtureSoldier)->mOverlapUnitSet = kOverlapSet;
    // The same 0.2 gap passes now, because set 3 lists the soldier and the class being placed
    // names that set.
    EXPECT_TRUE(VHIsEditorSpacingClear(soldier, GE3DPoint(44.7f, 64.5f, 0), 44, 64));

    // With the free camera on, type 359 is accepted even after the terrain becomes type 1. With it
    // off, the soldier is refused on that terrain.
    mPresentation.mFreeCamera = true;
    EXPECT_TRUE(VHCanPlace(Player(1), 359, GE3DPoint(40.5f, 64.5f, 0), 40, 64, false, 0));
    Tile(40, 64)->mTerrainType = 1;
    EXPECT_TRUE(VHCanPlace(Player(1), 359, GE3DPoint(40.5f, 64.5f, 0), 40, 64, false, 0));
    mPresentation.mFreeCamera = false;
    EXPECT_FALSE(
        VHCanPlace(Player(1), kFixtureSoldier, GE3DPoint(40.5f, 64.5f, 0), 40, 64, false, 0));
}

TEST_F(PlacementTest, UnitsArePushedAsideOnlyAliveMobileAndWilling)
{
    VHComplexUnit* const mover = Make(kFixtureSoldier, 1, 40, 64);
    VHComplexUnit* const other = Make(kFixtureSoldier, 1, 41, 64);
    EXPECT_TRUE(VHIsUnitMovable(mover, other));
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 42, 64);
    EXPECT_FALSE(VHIsUnitMovable(mover, tree));
    // A tree is held in place by its class having no speed, not by being a simple unit; given a
    // speed it can be pushed.
    FixtureClasses::Get(kFixtureTree)->mMaxVelocity = 1.0f;
    EXPECT_TRUE(VHIsUnitMovable(mover, tree));
    const long role = VHUnitRoleFind("not_pushed_aside");
    // The role is used as a shift count below, and shifting by a negative number is undefined, so
    // the test stops here if the name is not found.
    ASSERT_GE(role, 0);
    FixtureClasses::Get(kFixtureSoldier)->mRoles |= uint64_t{1} << role;
    EXPECT_FALSE(VHIsUnitMovable(mover, other));
    // The role bit is cleared again so that the last refusal comes from the hit points alone.
    FixtureClasses::Get(kFixtureSoldier)->mRoles &= ~(uint64_t{1} << role);
    other->mHitPoints = 0;
    EXPECT_FALSE(VHIsUnitMovable(mover, other));
}

} // namespace
