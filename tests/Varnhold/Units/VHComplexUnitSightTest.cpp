// Units' sight on the tile map: the ring tables, whole circles against the ring step of a one-tile
// move, the footprint sight of buildings under construction, sight sharers, wonders, nature's
// units, and the hidden state of obstacles next to ground units.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHSightRings.h"
#include "VHTechTree.h"
#include "VHTile.h"
#include "VHUnitTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureSwordsman;
using VHDbDataRoot::kFixtureTree;
using VHUnitTest::FixtureClasses;
using VHUnitTest::UnitWorld;

// A minimap that records the order of the cells counted on and off.
class OrderMiniMap : public VHUnitTest::RecordingMiniMap
{
public:
    void CountCellOn(long x, long y) override { mCells.push_back({true, {x, y}}); }
    void CountCellOff(long x, long y) override { mCells.push_back({false, {x, y}}); }
    long Count(bool on) const
    {
        long count = 0;
        for (const auto& cell : mCells)
            count += cell.first == on ? 1 : 0;
        return count;
    }
    // True when no cell was counted on after the first cell counted off.
    bool AddsBeforeRemoves() const
    {
        bool removing = false;
        for (const auto& cell : mCells) {
            if (!cell.first)
                removing = true;
            else if (removing)
                return false;
        }
        return true;
    }
    std::vector<std::pair<bool, U2DPoint<long>>> mCells;
};

class VHComplexUnitSightTest : public ::testing::Test
{
protected:
    static constexpr long kSide = 16;
    static constexpr long kCentre = 16;

    void SetUp() override
    {
        VHBuildSightRings();
        gSightUpdatesEnabled = 1;
    }

    VHMap* Map() const { return mWorld.mWorld.GetMap(); }

    // The number of sight sources of a player on every tile of the grid, 0 for tiles the player
    // does not see now (unexplored or fogged alike).
    std::vector<long> Seen(long player) const
    {
        std::vector<long> seen;
        const long grid = static_cast<long>(Map()->mGridSize);
        for (long x = 0; x < grid; ++x) {
            for (long y = 0; y < grid; ++y) {
                const VHTile* const tile = Map()->GetTileAtLocation(x, y);
                const long count = tile != nullptr ? tile->GetRawSightCount(player) : 0;
                seen.push_back(count >= 2 ? count - 1 : 0);
            }
        }
        return seen;
    }
    long SeenAt(long player, long x, long y) const
    {
        const long count = Map()->GetTileAtLocation(x, y)->GetRawSightCount(player);
        return count >= 2 ? count - 1 : 0;
    }
    long SeenTiles(long player) const
    {
        long tiles = 0;
        for (const long count : Seen(player))
            tiles += count > 0 ? 1 : 0;
        return tiles;
    }
    // A unit of a type with a line of sight, for a player, placed at a tile; its sight goes on
    // as the game's players do it when they take a unit that stands on a tile.
    VHComplexUnit* Make(long type, long player, float lineOfSight, long x, long y)
    {
        mWorld.mPlayers[player]->GetUnitClassUpgrade(type)->mLineOfSight = lineOfSight;
        VHComplexUnit* const unit =
            mWorld.Make(type, player, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        unit->SightOnHere();
        return unit;
    }

    OrderMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld{kSide};
};

TEST_F(VHComplexUnitSightTest, RingsHoldTheOffsetsOfEachRoundedUpDistanceInOrder)
{
    ASSERT_TRUE(gSightRingsBuilt);
    // Gauss's circle counts: the offsets within distance r.
    const std::pair<long, size_t> circles[] = {{0, 1}, {1, 5}, {2, 13}, {3, 29}, {5, 81}};
    for (const auto& circle : circles) {
        size_t total = 0;
        for (long ring = 0; ring <= circle.first; ++ring)
            total += gSightRings[ring].size();
        EXPECT_EQ(total, circle.second) << "radius " << circle.first;
    }
    ASSERT_EQ(gSightRings[1].size(), 4u);
    const float ring1[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gSightRings[1][i].x, ring1[i][0]);
        EXPECT_EQ(gSightRings[1][i].y, ring1[i][1]);
    }
    // The last ring reaches the axes at 32 and no further.
    EXPECT_EQ(gSightRings[32].front().x, -32.0f);
    EXPECT_EQ(gSightRings[32].front().y, 0.0f);
}

TEST_F(VHComplexUnitSightTest, CircleRadiusRoundsToNearestAndStopsAtTheLastRing)
{
    VHPlayer* const player = mWorld.mPlayers[2];
    const float centre = static_cast<float>(kCentre) + 0.5f;
    const std::pair<float, long> cases[] = {{0.4f, 1}, {0.6f, 5}, {2.6f, 29}, {3.0f, 29}};
    for (const auto& c : cases) {
        VHAddSightCircle(centre, centre, c.first, player);
        EXPECT_EQ(SeenTiles(2), c.second) << "radius " << c.first;
        VHRemoveSightCircle(centre, centre, c.first, player);
        EXPECT_EQ(SeenTiles(2), 0) << "radius " << c.first;
    }
    VHAddSightCircle(centre, centre, 32.0f, player);
    const std::vector<long> ring32 = Seen(2);
    VHRemoveSightCircle(centre, centre, 32.0f, player);
    VHAddSightCircle(centre, centre, 40.0f, player);
    EXPECT_EQ(Seen(2), ring32);
    VHRemoveSightCircle(centre, centre, 40.0f, player);
    EXPECT_EQ(SeenTiles(2), 0);
}

// A circle's tiles change in the order of its rings, also when it covers more tiles than a pass
// works off at once (here the whole 512-tile map), and each tile on the map exactly once.
TEST_F(VHComplexUnitSightTest, AWholeCircleChangesItsTilesInRingOrder)
{
    const float centre = static_cast<float>(kCentre) + 0.5f;
    std::vector<std::pair<bool, U2DPoint<long>>> expected;
    for (long ring = 0; ring <= kVHSightRingMax; ++ring) {
        for (const VHSightOffset& offset : gSightRings[ring]) {
            const long x = static_cast<long>(std::floor(centre + offset.x));
            const long y = static_cast<long>(std::floor(centre + offset.y));
            if (Map()->GetTileAtLocation(x, y) != nullptr && Map()->GetMeshTile(x, y) != nullptr)
                expected.push_back({true, U2DPoint<long>(x, y)});
        }
    }
    ASSERT_EQ(expected.size(), Map()->GetTileCount());
    mMiniMap.mCells.clear();
    VHAddSightCircle(centre, centre, 32.0f, mWorld.mPlayers[1]);
    ASSERT_EQ(mMiniMap.mCells.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(mMiniMap.mCells[i].first, expected[i].first) << i;
        EXPECT_EQ(mMiniMap.mCells[i].second.mX, expected[i].second.mX) << i;
        EXPECT_EQ(mMiniMap.mCells[i].second.mY, expected[i].second.mY) << i;
    }
    EXPECT_EQ(SeenTiles(1), static_cast<long>(expected.size()));
    VHRemoveSightCircle(centre, centre, 32.0f, mWorld.mPlayers[1]);
    EXPECT_EQ(SeenTiles(1), 0);
}

// A scripted walk: one-tile steps in every direction, a jump and a step back. After each step the
// walker's sight equals a fresh circle at its tile, and the local visible map follows.
TEST_F(VHComplexUnitSightTest, AWalkLeavesTheCountsOfAFreshCircleAtItsEnd)
{
    VHComplexUnit* const walker = Make(kFixtureSwordsman, 1, 3.0f, kCentre, kCentre);
    ASSERT_EQ(SeenTiles(1), 29);
    const long path[][2] = {{17, 16}, {18, 17}, {18, 18}, {17, 19}, {16, 18}, {15, 17},
                            {15, 16}, {18, 13}, {17, 14}, {16, 16}, {16, 15}};
    for (const auto& step : path) {
        walker->MoveTo(step[0], step[1], true);
        VHAddSightCircle(static_cast<float>(step[0]) + 0.5f, static_cast<float>(step[1]) + 0.5f,
                         3.0f, mWorld.mPlayers[2]);
        EXPECT_EQ(Seen(1), Seen(2)) << "at " << step[0] << "," << step[1];
        VHRemoveSightCircle(static_cast<float>(step[0]) + 0.5f, static_cast<float>(step[1]) + 0.5f,
                            3.0f, mWorld.mPlayers[2]);
    }
    // Player 1 is the local player: the display counts are its seen counts plus one.
    const long grid = static_cast<long>(Map()->mGridSize);
    for (long x = 0; x < grid; ++x) {
        for (long y = 0; y < grid; ++y) {
            const GETMTile* const mesh = Map()->GetMeshTile(x, y);
            if (mesh == nullptr || Map()->GetTileAtLocation(x, y) == nullptr)
                continue;
            const long seen = SeenAt(1, x, y);
            if (seen > 0)
                EXPECT_EQ(mesh->mFog, seen + 1) << x << "," << y;
            else
                EXPECT_LE(mesh->mFog, 1) << x << "," << y;
        }
    }
}

// A one-tile move touches only the tiles that change, adding before removing; a jump adds the
// whole new circle before it removes the whole old one.
TEST_F(VHComplexUnitSightTest, OneTileMovesStepTheRingsAndJumpsMoveWholeCircles)
{
    VHComplexUnit* const walker = Make(kFixtureSwordsman, 1, 3.0f, kCentre, kCentre);
    struct Case
    {
        long toX, toY;
        long changed; // tiles counted on, and as many off
    };
    // Radius 3 (29 tiles): a straight step uncovers 7 tiles, a diagonal one 9 (both circles
    // share 20), a jump of two tiles moves all 29.
    const Case cases[] = {{17, 16, 7}, {18, 17, 9}, {18, 19, 29}};
    for (const Case& c : cases) {
        mMiniMap.mCells.clear();
        walker->MoveTo(c.toX, c.toY, true);
        EXPECT_EQ(mMiniMap.Count(true), c.changed) << c.toX << "," << c.toY;
        EXPECT_EQ(mMiniMap.Count(false), c.changed) << c.toX << "," << c.toY;
        EXPECT_TRUE(mMiniMap.AddsBeforeRemoves()) << c.toX << "," << c.toY;
        EXPECT_EQ(SeenTiles(1), 29);
    }
}

// The local visible map shows an ally's sight only while both share their line of sight.
TEST_F(VHComplexUnitSightTest, TheLocalMapFollowsAnAllyOnlyWhenBothShareSight)
{
    VHUnitTest::FakePlayer* const local = mWorld.mPlayers[1];
    VHUnitTest::FakePlayer* const other = mWorld.mPlayers[2];
    const struct
    {
        int64_t stance;
        bool localShares;
        bool otherShares;
        long shown;
    } cases[] = {{0, true, true, 1}, {1, true, true, 0}, {0, false, true, 0}, {0, true, false, 0}};
    const float centre = static_cast<float>(kCentre) + 0.5f;
    for (const auto& c : cases) {
        VHUnitTest::SetStance(local, other, c.stance);
        VHUnitTest::SetStance(other, local, c.stance);
        local->mSharedLOS = c.localShares;
        other->mSharedLOS = c.otherShares;
        const unsigned long version = Map()->mTerrainMesh.mSightVersion;
        VHAddSightCircle(centre, centre, 1.0f, other);
        EXPECT_EQ(Map()->mTerrainMesh.mSightVersion - version, 5u * c.shown) << c.stance;
        EXPECT_EQ(Map()->GetMeshTile(kCentre, kCentre)->mFog,
                  c.shown != 0 ? 2 : 1); // explored stays
        VHRemoveSightCircle(centre, centre, 1.0f, other);
        EXPECT_EQ(SeenTiles(2), 0);
    }
    local->mSharedLOS = true;
    other->mSharedLOS = true;
    VHUnitTest::SetStance(local, other, 1);
    VHUnitTest::SetStance(other, local, 1);
}

TEST_F(VHComplexUnitSightTest, SightStaysOffForNatureNoSightAndSuspendedUpdates)
{
    VHComplexUnit* const animal = Make(kFixtureSwordsman, 0, 3.0f, kCentre, kCentre);
    animal->MoveTo(kCentre + 1, kCentre, true);
    animal->SightOnHere();
    EXPECT_EQ(SeenTiles(0), 0);

    VHComplexUnit* const blind = Make(kFixtureCitizen, 1, 0.0f, kCentre, kCentre);
    blind->SightOnHere();
    EXPECT_EQ(SeenTiles(1), 0);

    gSightUpdatesEnabled = 0;
    VHComplexUnit* const late = Make(kFixtureSwordsman, 2, 2.0f, kCentre, kCentre);
    EXPECT_EQ(SeenTiles(2), 0);
    gSightUpdatesEnabled = 1;
    late->SightOnHere();
    EXPECT_EQ(SeenTiles(2), 13);
}

// Under construction a building shows its owner its footprint; once built the footprint sight
// gives way to the circle. A foundation of a land building sees nothing.
TEST_F(VHComplexUnitSightTest, ABuildingUnderConstructionSeesItsFootprintOnly)
{
    mWorld.mPlayers[1]->GetUnitClassUpgrade(kFixtureHouse)->mLineOfSight = 4.0f;
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 1, 16.0f, 16.0f, false);
    house->mIsComplete = false;
    mWorld.mWorld.AddUnitEntry(house, nullptr);
    mWorld.mWorld.FlushQueuedPlacements();
    house->SightOnHere();
    const long x = static_cast<long>(house->mTileX);
    const long y = static_cast<long>(house->mTileY);
    EXPECT_EQ(SeenTiles(1), 4);
    for (long i = 0; i < 2; ++i) {
        for (long j = 0; j < 2; ++j)
            EXPECT_EQ(SeenAt(1, x + i, y + j), 1);
    }
    // Built: off, complete, on again, as the building's completion does it.
    house->SightOffHere();
    house->mIsComplete = true;
    house->SightOnHere();
    EXPECT_EQ(SeenTiles(1), 49); // radius 4 round the centre (x + 1, y + 1)
    EXPECT_EQ(SeenAt(1, x, y), 1);

    house->SightOffHere();
    house->SetFoundation(true);
    house->SightOnHere();
    EXPECT_EQ(SeenTiles(1), 0);
}

TEST_F(VHComplexUnitSightTest, SightSharersSeeTheFootprintOfBuiltBuildings)
{
    VHPlayer* const owner = mWorld.mPlayers[1];
    owner->mSightSharers.push_back(mWorld.mPlayers[2]);
    VHComplexUnit* const house = Make(kFixtureHouse, 1, 2.0f, kCentre, kCentre);
    EXPECT_EQ(SeenTiles(2), 4);
    VHComplexUnit* const soldier = Make(kFixtureSwordsman, 1, 2.0f, kCentre - 4, kCentre);
    (void)soldier;
    EXPECT_EQ(SeenTiles(2), 4);
    house->SightOffHere();
    EXPECT_EQ(SeenTiles(2), 0);
    owner->mSightSharers.clear();
}

// A wonder's footprint is seen by every player of the game, whoever owns it.
TEST_F(VHComplexUnitSightTest, AWondersFootprintIsSeenByEveryPlayer)
{
    FSFileSpec* file = nullptr;
    ASSERT_EQ(VHDbFindFile(mClasses.mPath, kDbTechTreeFile, file), keseOK);
    ASSERT_EQ(VHTechTree::LoadMaster(file), keseOK);
    delete file;
    VHUnitClass* const houseClass = FixtureClasses::Get(kFixtureHouse);
    const int64_t technology = houseClass->mTechnology;
    houseClass->mTechnology = 3001; // a technology of kind 4
    VHComplexUnit* const wonder = Make(kFixtureHouse, 1, 2.0f, kCentre, kCentre);
    EXPECT_EQ(SeenTiles(2), 4);
    EXPECT_EQ(SeenTiles(0), 0);
    // The owner sees its circle and, once more, the footprint.
    const long x = static_cast<long>(wonder->mTileX);
    const long y = static_cast<long>(wonder->mTileY);
    EXPECT_EQ(SeenAt(1, x, y), 2);
    wonder->SightOffHere();
    EXPECT_EQ(SeenTiles(1), 0);
    EXPECT_EQ(SeenTiles(2), 0);
    houseClass->mTechnology = technology;
    gTechTree.UnloadAll();
}

// A dead unit that moves takes its footprint sight along: on at the new tile, off at the old one.
TEST_F(VHComplexUnitSightTest, ADeadUnitMovesItsFootprintSight)
{
    VHComplexUnit* const body = Make(kFixtureSwordsman, 1, 3.0f, kCentre, kCentre);
    body->SightOffHere();
    body->mHitPoints = 0;
    body->SightOnHere();
    EXPECT_EQ(SeenTiles(1), 1);
    mMiniMap.mCells.clear();
    body->MoveTo(kCentre + 2, kCentre, true);
    EXPECT_EQ(SeenTiles(1), 1);
    EXPECT_EQ(SeenAt(1, kCentre + 2, kCentre), 1);
    ASSERT_EQ(mMiniMap.mCells.size(), 2u);
    EXPECT_TRUE(mMiniMap.mCells[0].first);
    EXPECT_FALSE(mMiniMap.mCells[1].first);
}

TEST_F(VHComplexUnitSightTest, SetCloakableFalseAlsoUncloaks)
{
    VHComplexUnit* const unit = Make(kFixtureSwordsman, 1, 0.0f, kCentre, kCentre);
    const struct
    {
        bool cloaked;
        bool cloakable;
        bool cloakedAfter;
    } cases[] = {{true, false, false}, {true, true, true}, {false, true, false}};
    for (const auto& c : cases) {
        unit->mIsCloaked = c.cloaked;
        unit->SetCloakable(c.cloakable);
        EXPECT_EQ(unit->mIsCloakable, c.cloakable);
        EXPECT_EQ(unit->mIsCloaked, c.cloakedAfter);
    }
}

// Hidden state: a ground unit that moved marks the obstacles just behind it; an obstacle keeps its
// mark at its due check while a unit stands in front of it, and loses it during a cinematic.
class VHComplexUnitHiddenTest : public VHComplexUnitSightTest
{
protected:
    VHUnitTest::DrivenSimulation mSimulation;
};

TEST_F(VHComplexUnitHiddenTest, AMovedGroundUnitMarksTheObstaclesBehindIt)
{
    VHUnit* const behind = mWorld.MakeSimple(kFixtureTree, 0, kCentre + 1, kCentre - 1);
    VHUnit* const aside = mWorld.MakeSimple(kFixtureTree, 0, kCentre - 1, kCentre);
    VHComplexUnit* const walker = Make(kFixtureSwordsman, 1, 0.0f, kCentre, kCentre);
    ASSERT_TRUE(walker->mCanBeHidden);
    mSimulation.mTime = 4000; // phase ((4000 + 2) / 1000) % 3 = 1
    walker->mUnitFlags = static_cast<uint8_t>(walker->mUnitFlags | kVHUnitPositionChanged);
    walker->UpdateHidden();
    EXPECT_EQ(behind->mUnitFlags & (kVHUnitHidden | kVHUnitHiddenPhaseMask), kVHUnitHidden | 1);
    EXPECT_EQ(aside->mUnitFlags & kVHUnitHidden, 0);
    EXPECT_EQ(walker->mUnitFlags & kVHUnitPositionChanged, 0);

    // A cloaked enemy of the local player marks nothing.
    behind->mUnitFlags = 0;
    VHComplexUnit* const spy = Make(kFixtureSwordsman, 2, 0.0f, kCentre, kCentre);
    spy->mIsCloakable = true;
    spy->mIsCloaked = true;
    spy->mUnitFlags = static_cast<uint8_t>(spy->mUnitFlags | kVHUnitPositionChanged);
    spy->UpdateHidden();
    EXPECT_EQ(behind->mUnitFlags & kVHUnitHidden, 0);
}

TEST_F(VHComplexUnitHiddenTest, AMarkedObstacleIsRecheckedWhenItsPhaseIsDue)
{
    mWorld.mPlayers[1]->GetUnitClassUpgrade(kFixtureHouse)->mLineOfSight = 0.0f;
    VHComplexUnit* const house = mWorld.Make(kFixtureHouse, 1, 16.0f, 16.0f);
    const long x = static_cast<long>(house->mTileX);
    const long y = static_cast<long>(house->mTileY);
    house->mUnitFlags = static_cast<uint8_t>(kVHUnitHidden | 2);
    // Phase 2 is due from second 2 of every three.
    mSimulation.mTime = 1000;
    EXPECT_TRUE(house->UpdateHidden());
    EXPECT_EQ(house->mUnitFlags & kVHUnitHiddenPhaseMask, 2);
    // Due, with nobody in front: the mark goes.
    mSimulation.mTime = 2000;
    EXPECT_FALSE(house->UpdateHidden());
    // A soldier on the row in front keeps it, with the current phase.
    Make(kFixtureSwordsman, 2, 0.0f, x + 1, y + 2);
    house->mUnitFlags = static_cast<uint8_t>(kVHUnitHidden);
    mSimulation.mTime = 5000;
    EXPECT_TRUE(house->UpdateHidden());
    EXPECT_EQ(house->mUnitFlags & kVHUnitHiddenPhaseMask, 2);
    // A cinematic clears it at the due check.
    mWorld.mWorld.mInCinematic = true;
    house->mUnitFlags = static_cast<uint8_t>(kVHUnitHidden);
    EXPECT_FALSE(house->UpdateHidden());
    mWorld.mWorld.mInCinematic = false;
}

} // namespace
