#include "VHUUUnitSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GERectangle.h"
#include "VHTile.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHDbDataRoot;

class VHUUUnitSearchTest : public testing::Test
{
protected:
    VHUnitTest::FixtureClasses mClasses{true, true};
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::UnitWorld mWorld{64};

    static bool SortedByIdWithoutRepeats(const VHUnitList& units, bool ascending)
    {
        for (size_t i = 1; i < units.size(); ++i) {
            const bool inOrder = ascending ? units[i - 1]->mUnitID < units[i]->mUnitID
                                           : units[i - 1]->mUnitID > units[i]->mUnitID;
            if (!inOrder)
                return false;
        }
        return true;
    }
    static long Count(const VHUnitList& units, const VHUnit* unit)
    {
        return static_cast<long>(std::count(units.begin(), units.end(), unit));
    }
};

TEST_F(VHUUUnitSearchTest, AMultiTileBuildingIsFoundOnceInIdOrder)
{
    // The barracks covers 47..49, four region cells; soldiers stand around it.
    VHComplexUnit* const west = mWorld.Make(kFixtureSwordsman, 1, 45.5f, 48.5f);
    VHComplexUnit* const barracks = mWorld.Make(kFixtureBarracks, 1, 47.5f, 47.5f);
    VHComplexUnit* const east = mWorld.Make(kFixtureSwordsman, 2, 51.5f, 48.5f);
    VHUnitList units;
    const U2DRectangle<long> area(52, 44, 52, 44);
    EXPECT_EQ(VHGetUnitsInRectangle(area, units, VHAnyUnit(), true), 3);
    EXPECT_TRUE(SortedByIdWithoutRepeats(units, true));
    EXPECT_EQ(Count(units, barracks), 1);
    EXPECT_EQ(Count(units, west), 1);
    EXPECT_EQ(Count(units, east), 1);
    // Without the id sort the building is met once per cell it lies in... but only cells whose
    // unit tile lies in the area keep it: its own tile is (47, 47), inside, so four times.
    units.clear();
    VHGetUnitsInRectangle(area, units, VHAnyUnit(), false);
    EXPECT_EQ(Count(units, barracks), 4);
    // The same query gives the same order again.
    VHUnitList again;
    VHGetUnitsInRectangle(area, again, VHAnyUnit(), false);
    EXPECT_EQ(again, units);
    // Over the tiles of the building: once, by descending id, with the others.
    VHTileList tiles;
    for (long x = 45; x < 52; ++x)
        tiles.emplace_back(x, 48);
    units.clear();
    EXPECT_EQ(VHGetUnitsOnTiles(tiles, units), 3);
    EXPECT_TRUE(SortedByIdWithoutRepeats(units, false));
    // VHGetUnitsOn keeps every entry: three tiles of the row belong to the building.
    units.clear();
    EXPECT_EQ(VHGetUnitsOn(tiles, units), 5);
    EXPECT_EQ(Count(units, barracks), 3);
}

TEST_F(VHUUUnitSearchTest, GridOrderWithoutMultiTileUnits)
{
    // Cells column by column, each cell's list from its last entry.
    VHComplexUnit* const a = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 40.5f); // cell (13, 13)
    VHComplexUnit* const b = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 41.5f); // cell (13, 13)
    VHComplexUnit* const c = mWorld.Make(kFixtureSwordsman, 1, 43.5f, 40.5f); // cell (14, 13)
    VHComplexUnit* const d = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 43.5f); // cell (13, 14)
    VHUnitList units;
    VHGetUnitsInRectangle(U2DRectangle<long>(50, 30, 50, 30), units, VHAnyUnit(), true);
    EXPECT_EQ(units, (VHUnitList{b, a, d, c}));
    // The circle screen keeps the units within the radius of the point.
    units.clear();
    EXPECT_EQ(VHGetUnitsNear(GE3DPoint(40.5f, 40.5f, 0.0f), 1.0f, units), 2);
    EXPECT_EQ(units, (VHUnitList{b, a}));
    EXPECT_EQ(VHGetUnitsNear(GE3DPoint(40.5f, 40.5f, 0.0f), 3.0f, units), 4);
    units.push_back(a);
    EXPECT_EQ(VHGetUnitsNear(GE3DPoint(43.5f, 43.5f, 0.0f), 0.5f, units), 0); // cleared first
}

TEST_F(VHUUUnitSearchTest, TheRadiusSquareShrinksNearATileEdge)
{
    VHComplexUnit* const here = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 40.5f);
    VHComplexUnit* const next = mWorld.Make(kFixtureSwordsman, 1, 41.5f, 40.5f);
    VHUnitList units;
    // A radius that rounds to 0: the own tile from the middle half, nothing near an edge.
    EXPECT_EQ(VHGetUnitsInRadius(GE2DPoint(40.5f, 40.5f), 0.4f, units), 1);
    EXPECT_EQ(units.front(), here);
    EXPECT_EQ(VHGetUnitsInRadius(GE2DPoint(40.9f, 40.5f), 0.4f, units), 0);
    // Radius 1 from near the east edge: columns 39 to 40 only; from the middle 39 to 41.
    EXPECT_EQ(VHGetUnitsInRadius(GE2DPoint(40.9f, 40.5f), 1.0f, units), 1);
    EXPECT_EQ(VHGetUnitsInRadius(GE2DPoint(40.5f, 40.5f), 1.0f, units), 2);
    EXPECT_EQ(Count(units, next), 1);
    EXPECT_EQ(VHGetUnitsInRadius(GE2DPoint(40.5f, 40.5f), -1.0f, units), 0);
}

TEST_F(VHUUUnitSearchTest, TileAndRectangleAndFanQueries)
{
    VHComplexUnit* const a = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 40.5f);
    VHComplexUnit* const b = mWorld.Make(kFixtureSwordsman, 1, 42.5f, 40.5f);
    VHComplexUnit* const c = mWorld.Make(kFixtureSwordsman, 2, 40.5f, 44.5f);
    VHUnitList units;
    GERectangle rectangle;
    rectangle.left = 39.5f;
    rectangle.right = 42.2f;
    rectangle.bottom = 39.0f;
    rectangle.top = 41.0f;
    EXPECT_EQ(VHGetUnitsInRectangle(rectangle, units), 2);
    // Tiles are visited from the last to the first: column 42 before column 40.
    EXPECT_EQ(units, (VHUnitList{b, a}));
    // Near a point: the units whose centres lie within the radius.
    units.clear();
    EXPECT_EQ(VHGetUnitsNearTile(GE3DPoint(41.5f, 40.5f, 0.0f), 1.2f, units), 2);
    EXPECT_EQ(VHGetUnitsNearTile(GE3DPoint(41.5f, 40.5f, 0.0f), 0.9f, units), 0);
    // A fan towards +y from (40.5, 40.5) reaches c; one towards +x reaches b.
    units.clear();
    EXPECT_EQ(VHGetUnitsInFan(GE2DPoint(40.5f, 40.5f), 5.0f, 1.4f, 1.7f, 3, units), 2);
    EXPECT_EQ(Count(units, c), 1);
    EXPECT_EQ(Count(units, a), 1);
    units.clear();
    VHGetUnitsInFan(GE2DPoint(40.5f, 40.5f), 3.0f, -0.2f, 0.2f, 2, units);
    EXPECT_EQ(Count(units, b), 1);
    EXPECT_EQ(Count(units, c), 0);
    // By owner and type.
    VHTileList tiles = {U2DPoint<long>(40, 40), U2DPoint<long>(42, 40), U2DPoint<long>(40, 44)};
    units.clear();
    EXPECT_EQ(VHGetUnitsOfTypeOnTiles(tiles, mWorld.mPlayers[1], kFixtureSwordsman, units), 2);
    EXPECT_EQ(units, (VHUnitList{a, b}));
    units.clear();
    EXPECT_EQ(VHGetPlayerUnitsOfType(kFixtureSwordsman, 2, units), 1);
    EXPECT_EQ(units.front(), c);
    EXPECT_EQ(VHGetPlayerUnitsOfType(kFixtureSwordsman, 9, units), 0); // an empty slot
}

TEST_F(VHUUUnitSearchTest, TileUnitsOfATypeCountDeadFarms)
{
    VHComplexUnit* const farm = mWorld.Make(kFixtureFarm, 1, 40.5f, 40.5f);
    const U2DPoint<long> tile(41, 41);
    EXPECT_EQ(VHGetTileUnitOfType(tile, kFixtureFarm), farm);
    farm->mHitPoints = 0;
    EXPECT_EQ(VHGetTileUnitOfType(tile, kFixtureFarm), nullptr);
    farm->mUnitClass->mIsFarmResource = true;
    EXPECT_EQ(VHGetTileUnitOfType(tile, kFixtureFarm), farm);
    EXPECT_EQ(VHGetTileUnitOfType(tile, kFixtureHouse), nullptr);
    EXPECT_EQ(VHGetTileUnitOfType(U2DPoint<long>(1, 1), kFixtureFarm), nullptr);
    farm->mUnitClass->mIsFarmResource = false;
    farm->mHitPoints = 1;
}

// Records what it visits.
class Recorder : public VHUUUnitFunctor
{
public:
    void Apply(VHComplexUnit* unit) override { mComplex.push_back(unit); }
    void ApplyToUnit(RTSUnit* unit) override { mUnits.push_back(unit); }
    std::vector<VHComplexUnit*> mComplex;
    std::vector<RTSUnit*> mUnits;
};

TEST_F(VHUUUnitSearchTest, FunctorsVisitThePlayersInSlotOrder)
{
    VHUnit* const tree = mWorld.MakeSimple(kFixtureTree, 0, 30, 40);
    VHComplexUnit* const second = mWorld.Make(kFixtureSwordsman, 2, 40.5f, 40.5f);
    VHComplexUnit* const first = mWorld.Make(kFixtureSwordsman, 1, 41.5f, 40.5f);
    VHUnit* const pine = mWorld.MakeSimple(kFixtureTree, 1, 31, 40);
    const auto listOf = [](VHPlayer* player) {
        std::vector<RTSUnit*> units;
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer)
            units.push_back(unit);
        return units;
    };
    std::vector<RTSUnit*> expected = listOf(mWorld.mPlayers[1]);
    ASSERT_EQ(expected.size(), 2u);
    expected.push_back(second);
    Recorder all;
    VHForEachPlayersUnit(&all);
    EXPECT_EQ(all.mUnits, expected); // slot by slot, no nature unit
    EXPECT_EQ(std::count(all.mUnits.begin(), all.mUnits.end(), tree), 0);
    EXPECT_EQ(all.mComplex.size(), 2u);
    EXPECT_EQ(all.mComplex.back(), second);
    EXPECT_EQ(std::count(all.mComplex.begin(), all.mComplex.end(), first), 1);
    EXPECT_EQ(std::count(all.mUnits.begin(), all.mUnits.end(), pine), 1);
    // One player's units, then its pending units.
    VHUnit* const pending =
        VHUnitTest::FixtureClasses::Get(kFixtureSwordsman)->CreateUnit(35, 40, 1, true, nullptr);
    ASSERT_NE(pending, nullptr);
    Recorder one;
    VHForEachUnitOf(mWorld.mPlayers[1], &one, true);
    std::vector<RTSUnit*> withPending = listOf(mWorld.mPlayers[1]);
    withPending.push_back(pending);
    EXPECT_EQ(one.mUnits, withPending);
    Recorder without;
    VHForEachUnitOf(mWorld.mPlayers[1], &without, false);
    EXPECT_EQ(without.mUnits.size(), 2u);
    VHForEachUnitOf(nullptr, &without, true);
    EXPECT_EQ(without.mUnits.size(), 2u);
}

TEST_F(VHUUUnitSearchTest, SelectionBoundsAndSmallQueries)
{
    VHComplexUnit* const a = mWorld.Make(kFixtureSwordsman, 1, 40.5f, 40.5f);
    VHComplexUnit* const b = mWorld.Make(kFixtureSwordsman, 1, 44.5f, 38.5f);
    VHComplexUnit* const ship = mWorld.Make(kFixtureFrigate, 1, 36.5f, 46.5f);
    GERectangle bounds = GERectangle::FromEdges(1.0f, 2.0f, 3.0f, 4.0f);
    VHGetSelectionBounds(VHUnitList{}, bounds, 0);
    EXPECT_EQ(bounds, GERectangle::FromEdges(1.0f, 2.0f, 3.0f, 4.0f));
    VHGetSelectionBounds(VHUnitList{a, b, ship}, bounds, 0);
    EXPECT_FLOAT_EQ(bounds.left, 36.0f);
    EXPECT_FLOAT_EQ(bounds.right, 44.0f);
    // Land units only: the ship is left out.
    VHGetSelectionBounds(VHUnitList{a, b, ship}, bounds, 1);
    EXPECT_FLOAT_EQ(bounds.left, 40.0f);
    // Deep-water units only; the first unit always counts.
    VHGetSelectionBounds(VHUnitList{a, b, ship}, bounds, 2);
    EXPECT_FLOAT_EQ(bounds.right, 40.0f);
    EXPECT_FLOAT_EQ(bounds.left, 36.0f);
    EXPECT_FLOAT_EQ(VHGetDistanceSquared(a, b), 20.0f);

    long size = -1;
    EXPECT_EQ(VHGetTownCenterLastRing(&size), 8); // no town centre class: size 0
    EXPECT_EQ(size, 0);
    VHUnitClassRecord record = VHUnitClassTest::Record(52, 2);
    record.mTileSize = 4;
    VHUnitClass* const townCenter = new VHUnitClass(1, &record, nullptr);
    VHUnitClass::RegisterUnitClass(townCenter);
    townCenter->Dereference();
    EXPECT_EQ(VHGetTownCenterLastRing(&size), 15);
    EXPECT_EQ(size, 4);
}

} // namespace
