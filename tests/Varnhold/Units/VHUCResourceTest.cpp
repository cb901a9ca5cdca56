/*
 * Checks how resource and ambient unit classes enter units into map tiles, fill new units with
 * class values and rot away. Tile tests put a gold mine on the map and read the tiles' unit lists
 * back through a small mask, so they see what the map holds and not what the unit believes. Other
 * tests call the class methods directly on units made for the purpose. The class objects come from
 * a static lookup and are shared, so a test that changes one puts it back.
 */
#include "VHUCResource.h"

#include <gtest/gtest.h>

#include "VHTile.h"
#include "VHUCAmbient.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureGoldMine;
using VHDbDataRoot::kFixtureGroundAmbient;
using VHDbDataRoot::kFixturePathMarker;
using VHDbDataRoot::kFixtureTree;
using VHDbDataRoot::kFixtureWaypointMarker;

// The economy's classes on a 64 x 64 map.
class VHUCResourceTest : public ::testing::Test
{
protected:
    // Walks the tile's linked unit list and compares pointers. A location without a tile starts
    // with a null node, so it gives false and squares that reach over the map's edge can be asked
    // about.
    bool Holds(long x, long y, const VHUnit* unit) const
    {
        const VHTile* const tile = mWorld.mWorld.GetMap()->GetTileAtLocation(x, y);
        for (const RTSTUnitList* node = tile != nullptr ? tile->mUnitList : nullptr;
             node != nullptr; node = node->mNext) {
            if (node->mUnit == unit)
                return true;
        }
        return false;
    }
    // The tiles of the square from (x, y) with side 3 that hold the unit, as a 3 x 3 mask
    // (column by column).
    std::vector<bool> Mask(long x, long y, const VHUnit* unit) const
    {
        std::vector<bool> mask;
        for (long i = x; i < x + 3; ++i) {
            for (long j = y; j < y + 3; ++j)
                mask.push_back(Holds(i, j, unit));
        }
        return mask;
    }

    // Members are built in this order: the ambient script looks up a class in its initialiser and
    // so needs mClasses first. The world comes last and is therefore destroyed first, while
    // classes and script still exist.
    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, true};
    // The complex ambient unit's actions (idle and rotting).
    TestScript mAmbientScript{FixtureClasses::Get(kFixturePathMarker), {5000, 6002}, {}};
    UnitWorld mWorld{64};
};

TEST_F(VHUCResourceTest, AResourceStandsOnEveryTileOfItsFootprintUntilRemoved)
{
    VHUnit* const mine = mWorld.MakeSimple(kFixtureGoldMine, 0, 60, 70);
    // Entry 3 * column + row of the mask is one tile, so the true entries 0, 1, 3 and 4 are (60,
    // 70), (60, 71), (61, 70) and (61, 71): a 2 x 2 footprint growing from the unit's own tile.
    EXPECT_EQ(Mask(60, 70, mine),
              (std::vector<bool>{true, true, false, true, true, false, false, false, false}));
    VHUnitClass* const mineClass = FixtureClasses::Get(kFixtureGoldMine);
    mineClass->RemoveFromTile(mine);
    EXPECT_EQ(Mask(60, 70, mine), std::vector<bool>(9, false));
    mineClass->AddToTile(mine);
    EXPECT_TRUE(Holds(61, 71, mine));
    // Removed as the world removes a killed unit: gone from all four tiles.
    mWorld.mPlayers[0]->KillUnit(mine, false);
    mWorld.EndTick();
    EXPECT_EQ(Mask(60, 70, mine), std::vector<bool>(9, false));
}

TEST_F(VHUCResourceTest, AFootprintAcrossTheEdgeIsEnteredOnlyInTilesOnTheMap)
{
    // The map is a diamond: (31, 31) lies off it, its three neighbours of the square on it.
    VHUnitClass* const mineClass = FixtureClasses::Get(kFixtureGoldMine);
    ASSERT_EQ(mWorld.mWorld.GetMap()->GetTileAtLocation(31, 31), nullptr);
    // Made with Create and not through the world's helper, so this test itself enters and removes
    // the unit and has to end it with Invalidate and Release.
    VHUnit* const mine = VHUnit::Create(mineClass, 31, 31, mWorld.mPlayers[0]);
    mineClass->AddToTile(mine);
    EXPECT_TRUE(Holds(31, 32, mine));
    EXPECT_TRUE(Holds(32, 31, mine));
    EXPECT_TRUE(Holds(32, 32, mine));
    mineClass->RemoveFromTile(mine);
    EXPECT_FALSE(Holds(31, 32, mine));
    EXPECT_FALSE(Holds(32, 31, mine));
    EXPECT_FALSE(Holds(32, 32, mine));
    mine->Invalidate();
    mine->Release();
}

TEST_F(VHUCResourceTest, AResourceQueuedForDeletionIsEnteredInNoTile)
{
    VHUnit* const mine = mWorld.MakeSimple(kFixtureGoldMine, 0, 60, 60);
    VHUnitClass* const mineClass = FixtureClasses::Get(kFixtureGoldMine);
    mineClass->RemoveFromTile(mine);
    mine->mQueuedForDelete = true;
    mineClass->AddToTile(mine);
    EXPECT_EQ(Mask(60, 60, mine), std::vector<bool>(9, false));
    mine->mQueuedForDelete = false;
    mineClass->AddToTile(mine);
    // The flag is set only after the mine is entered again: it blocks entering but must not block
    // removal, or the tiles would keep a pointer to a deleted unit.
    mine->mQueuedForDelete = true;
    mineClass->RemoveFromTile(mine);
    EXPECT_EQ(Mask(60, 60, mine), std::vector<bool>(9, false)) << "removal still takes it out";
    mine->mQueuedForDelete = false;
}

TEST_F(VHUCResourceTest, ANewResourceTakesTheClassesKindAndAmount)
{
    struct Case
    {
        int64_t classKind;
        int64_t expectedKind;
        int64_t expectedAmount;
    } cases[] = {{5, 5, 400}, {0, 0, 77}};
    VHUnitClass* const mineClass = FixtureClasses::Get(kFixtureGoldMine);
    for (const Case& c : cases) {
        // Class kind 5 gives the unit kind 5 and the amount 400. Class kind 0 still overwrites the
        // unit's kind, from 9 to 0, but leaves its amount at 77.
        mineClass->mResourceType = c.classKind;
        VHUnit* const unit = VHUnit::Create(mineClass, 50, 50, mWorld.mPlayers[0]);
        // Values that no expected kind or hit point total matches, so a field that
        // SimpleUnitCreated fails to set shows up.
        unit->mResourceType = 9;
        unit->mResourceAmount = 77;
        unit->mHitPoints = 0;
        mineClass->SimpleUnitCreated(unit);
        EXPECT_EQ(unit->mHitPoints, unit->GetMaxHitPoints()) << c.classKind;
        EXPECT_EQ(unit->mResourceType, c.expectedKind) << c.classKind;
        EXPECT_EQ(unit->mResourceAmount, c.expectedAmount) << c.classKind;
        unit->Invalidate();
        unit->Release();
    }
    // The last case left kind 0 on the shared class.
    mineClass->mResourceType = 5;
}

TEST_F(VHUCResourceTest, TheKindsAnswersForPickingSelectingAndTheirSlot)
{
    struct Case
    {
        long unitType;
        bool pickable;
        bool selectable;
        long slot70;
    } cases[] = {
        {kFixtureGoldMine, true, true, 2},        {kFixtureTree, true, true, 2},
        {kFixturePathMarker, false, true, 0},     {kFixtureWaypointMarker, false, false, 0},
        {kFixtureGroundAmbient, false, false, 0},
    };
    for (const Case& c : cases) {
        VHUnitClass* const unitClass = FixtureClasses::Get(c.unitType);
        ASSERT_NE(unitClass, nullptr) << c.unitType;
        VHUnit* const unit = VHUnit::Create(unitClass, 50, 50, mWorld.mPlayers[0]);
        EXPECT_EQ(unitClass->IsPickable(), c.pickable) << c.unitType;
        EXPECT_EQ(unitClass->IsSelectable(unit), c.selectable) << c.unitType;
        EXPECT_EQ(unitClass->Virtual70(), c.slot70) << c.unitType;
        unit->Invalidate();
        unit->Release();
    }
}

TEST_F(VHUCResourceTest, TheGroundLevelAmbientStandsAtHeightZero)
{
    mWorld.mWorld.mCameraDirection = GE3DPoint(0.0f, 1.0f, -2.0f);
    struct Case
    {
        long unitType;
        float height;
        long tileX;
        long tileY;
    } cases[] = {
        // (10.2, 20.7, 4) along (0, 1, -2) reaches height 0 at y 22.7.
        {kFixtureGroundAmbient, 0.0f, 10, 22},
        // Any other ambient type keeps the point and leaves the tile as it was.
        {kFixtureWaypointMarker, 4.0f, -1, -1},
    };
    for (const Case& c : cases) {
        VHUnitClass* const unitClass = FixtureClasses::Get(c.unitType);
        GE3DPoint point(10.2f, 20.7f, 4.0f);
        unitClass->GroundLocation(point);
        EXPECT_EQ(point.z, c.height) << c.unitType;
        // Minus one marks an output that was not written, which is what the waypoint marker's case
        // expects.
        long x = -1;
        long y = -1;
        unitClass->LocationToTile(GE3DPoint(10.2f, 20.7f, 4.0f), x, y);
        EXPECT_EQ(x, c.tileX) << c.unitType;
        EXPECT_EQ(y, c.tileY) << c.unitType;
    }
}

TEST_F(VHUCResourceTest, AComplexAmbientUnitRotsWithItsLinkedParts)
{
    VHComplexUnit* const head = mWorld.Make(kFixturePathMarker, 0, 50.5f, 50.5f);
    VHComplexUnit* const tail = mWorld.Make(kFixturePathMarker, 0, 51.5f, 50.5f);
    VHComplexUnit* const other = mWorld.Make(kFixturePathMarker, 0, 52.5f, 50.5f);
    head->LinkPart(tail);
    // Either of the two may be the one that holds the link after LinkPart, so the test finds the
    // holder and updates that one.
    VHComplexUnit* const rotting = head->mLinkedPart == tail ? head : tail;
    VHComplexUnit* const linked = rotting == head ? tail : head;
    ASSERT_EQ(rotting->mLinkedPart, linked);
    rotting->mRottingAwayTime = 130;
    linked->mRottingAwayTime = 900;
    other->mRottingAwayTime = 900;
    VHUnitClass* const ambient = FixtureClasses::Get(kFixturePathMarker);
    rotting->StartAction(5000);
    ambient->Update(rotting);
    EXPECT_EQ(rotting->mRottingAwayTime, 130) << "only while rotting";
    rotting->StartAction(6002);
    // Each update takes 100 off and stops at zero: 130, 30, 0, 0. The linked part goes from 900
    // straight to 30, so it is given the holder's time and does not count down its own, which
    // would give 800.
    for (const int64_t expected : {30, 0, 0}) {
        ambient->Update(rotting);
        EXPECT_EQ(rotting->mRottingAwayTime, expected);
        EXPECT_EQ(linked->mRottingAwayTime, expected);
    }
    EXPECT_EQ(other->mRottingAwayTime, 900);
    // Undoes the link by hand before the world is cleared.
    head->LinkPart(nullptr);
}

} // namespace
