#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "RTSTile.h"
#include "RTSUnitColumns.h"
#include "VHGhostUnit.h"
#include "VHUnitTestSupport.h"
#include "VHWorldUnitLists.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixturePathMarker;
using VHDbDataRoot::kFixtureRuin;
using VHDbDataRoot::kFixtureSwordsman;
using VHDbDataRoot::kFixtureWaypointMarker;

class VHWorldUnitsTest : public ::testing::Test
{
protected:
    // A unit at tile x (row 10), added to player 1 but not placed.
    VHComplexUnit* At(long x) { return mWorld.Make(kFixtureSwordsman, 1, x + 0.5f, 10.5f, false); }
    // The tile x of the x-sorted list, and its units.
    std::vector<long> SortedX() const
    {
        std::vector<long> xs;
        for (RTSUnit* const unit : mWorld.Sorted())
            xs.push_back(static_cast<long>(unit->mTileX));
        return xs;
    }
    void Place(VHComplexUnit* unit, RTSUnit* near)
    {
        mWorld.mWorld.AddUnitEntry(unit, near);
        mWorld.mWorld.FlushQueuedPlacements();
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld;
};

TEST_F(VHWorldUnitsTest, RequestsAreQueuedOnceAndAppliedActivationFirst)
{
    VHWorld& world = mWorld.mWorld;
    VHComplexUnit* const a = At(9);
    VHComplexUnit* const b = At(10);
    VHComplexUnit* const c = At(11);
    world.UpdateActiveUnits(); // the players' activations of a, b and c
    ASSERT_EQ(world.mActiveUnits.size(), 3u);
    const int64_t referencesA = a->GetReferenceCount();
    const int64_t referencesB = b->GetReferenceCount();
    struct Step
    {
        const char* requests; // A: activate, D: deactivate, per unit letter
        std::vector<VHComplexUnit*> active;
    } steps[] = {
        {"Aa Aa", {a, b, c}}, // twice queued once, already active: nothing changes
        {"Db", {a, c}},       // leaves, the others keep their order
        {"Db", {a, c}},       // not active: only the request's reference goes
        {"Ab Db", {a, c}},    // both in one tick: inactive afterwards
        {"Ab", {a, c, b}},    // back at the end
        {"Da Dc Ac", {b}},    // activation first, then both leave
        {"Aa Ac", {b, a, c}},
    };
    for (const Step& step : steps) {
        VHComplexUnit* units[] = {a, b, c};
        for (const char* p = step.requests; *p != 0; ++p) {
            if (*p != 'A' && *p != 'D')
                continue;
            VHComplexUnit* const unit = units[p[1] - 'a'];
            if (*p == 'A')
                world.ActivateUnit(unit);
            else
                world.DeactivateUnit(unit);
        }
        if (std::string(step.requests) == "Aa Aa") {
            EXPECT_EQ(world.mUnitsToActivate.size(), 1u);
        }
        world.UpdateActiveUnits();
        EXPECT_EQ(std::vector<VHComplexUnit*>(world.mActiveUnits.begin(), world.mActiveUnits.end()),
                  step.active)
            << step.requests;
        EXPECT_EQ(world.mActiveUnitsById.size(), step.active.size());
        EXPECT_TRUE(world.mUnitsToActivate.empty());
        EXPECT_TRUE(world.mUnitsToDeactivate.empty());
    }
    // Each active unit holds two references for the lists, none is left by a request.
    EXPECT_EQ(a->GetReferenceCount(), referencesA);
    EXPECT_EQ(b->GetReferenceCount(), referencesB);
    // Markers and units without an id never enter the queues.
    VHComplexUnit* const marker = mWorld.Make(kFixturePathMarker, 1, 5.5f, 10.5f, false);
    world.ActivateUnit(marker);
    world.DeactivateUnit(marker);
    VHComplexUnit* const loose = VHComplexUnit::Create();
    world.ActivateUnit(loose);
    world.ActivateUnit(nullptr);
    EXPECT_TRUE(world.mUnitsToActivate.empty());
    EXPECT_TRUE(world.mUnitsToDeactivate.empty());
    loose->Reference();
    loose->Release();
}

TEST_F(VHWorldUnitsTest, PlacementLinksAfterTheNearUnitByTileX)
{
    struct Case
    {
        long x;
        long near; // index into the placed units, -1 for none
        std::vector<long> sorted;
    } cases[] = {
        {10, -1, {10}},
        {12, -1, {10, 12}},
        {8, -1, {8, 10, 12}},
        {10, -1, {8, 10, 10, 12}},               // before the first unit whose x is x or more
        {12, 0, {8, 10, 10, 12, 12}},            // near 10, below x: forward past the lower ones
        {10, 1, {8, 10, 10, 10, 12, 12}},        // near 12 above x: back to the last 10
        {7, 1, {7, 8, 10, 10, 10, 12, 12}},      // back to the head
        {12, 4, {7, 8, 10, 10, 10, 12, 12, 12}}, // near with the same x: right after it
    };
    std::vector<VHComplexUnit*> placed;
    for (const Case& c : cases) {
        VHComplexUnit* const unit = At(c.x);
        Place(unit, c.near >= 0 ? placed[static_cast<size_t>(c.near)] : nullptr);
        placed.push_back(unit);
        EXPECT_EQ(SortedX(), c.sorted) << c.x << " near " << c.near;
    }
    // The near unit with the same tile x: the new unit follows it directly.
    const std::vector<RTSUnit*> sorted = mWorld.Sorted();
    const auto nearPosition = std::find(sorted.begin(), sorted.end(), placed[4]);
    ASSERT_NE(nearPosition, sorted.end());
    EXPECT_EQ(*(nearPosition + 1), placed[7]);
    // Placement put every unit on the minimap from off the map.
    EXPECT_EQ(mMiniMap.mMoves.size(), placed.size());
    EXPECT_EQ(mMiniMap.mMoves[0].fromX, kRTSOffMap);
}

TEST_F(VHWorldUnitsTest, ResortingMovesAUnitToItsTileX)
{
    struct Case
    {
        size_t moved; // index of the unit moved
        long toX;
        std::vector<long> sorted;
        std::vector<size_t> order; // the units' indexes in list order
    } cases[] = {
        {0, 10, {10, 10, 14, 18}, {1, 0, 2, 3}}, // first unit, second has the same x: swapped
        {1, 16, {10, 14, 16, 18}, {0, 2, 1, 3}}, // forward past lower ones
        {3, 9, {9, 10, 14, 16}, {3, 0, 2, 1}},   // the last unit back to the head
        {2, 15, {9, 10, 15, 16}, {3, 0, 2, 1}},  // stays between its neighbours
        {3, 30, {10, 15, 16, 30}, {0, 2, 1, 3}}, // from the head to the end
    };
    std::vector<VHComplexUnit*> units;
    for (long x : {10L, 10L, 14L, 18L}) {
        units.push_back(At(x));
        Place(units.back(), nullptr);
    }
    // Units of equal x are placed before the first of their x: 10 (second) goes first.
    std::swap(units[0], units[1]);
    for (const Case& c : cases) {
        // A move to the same tile changes nothing; the re-sort itself is asked then.
        if (units[c.moved]->mTileX == c.toX)
            mWorld.mWorld.ResortUnit(units[c.moved]);
        else
            units[c.moved]->MoveTo(c.toX, 10, true);
        EXPECT_EQ(SortedX(), c.sorted) << c.moved << " to " << c.toX;
        std::vector<RTSUnit*> expected;
        for (size_t index : c.order)
            expected.push_back(units[index]);
        EXPECT_EQ(mWorld.Sorted(), expected) << c.moved << " to " << c.toX;
    }
    // The only unit of a list stays where it is.
    mWorld.mWorld.RemoveAllUnits();
    mWorld.mWorld.UpdateActiveUnits();
    VHComplexUnit* const alone = At(5);
    Place(alone, nullptr);
    alone->MoveTo(25, 10, true);
    EXPECT_EQ(SortedX(), std::vector<long>{25});
}

TEST_F(VHWorldUnitsTest, AOneTileMoveGoesToTheNearEndOfItsNewColumn)
{
    // Units A to F in list order at tile x 10, 10, 10, 11, 11, 12; each row moves one unit and
    // gives the list afterwards.
    struct Case
    {
        char moved;
        long toX;
        const char* order;
    } cases[] = {
        {'B', 11, "ACBDEF"}, // forward past its column: first of the column it enters
        {'E', 10, "ACEBDF"}, // backward past its column: last of the column it enters
        {'F', 11, "ACEBDF"}, // the last unit stays while its previous unit is not above it
        {'A', 11, "CEABDF"}, // the first unit forward past the rest of its column
        {'C', 9, "CEABDF"},  // the first unit stays first below its next unit
        {'E', 9, "CEABDF"},  // stays between a previous unit of its x and a next unit above
        {'C', 10, "ECABDF"}, // the first unit passes a next unit below it
        {'E', 10, "CEABDF"}, // the first unit goes after a next unit of the same x
        {'D', 20, "CEABFD"}, // a long move forward to the end
        {'D', 4, "DCEABF"},  // and back to the head
    };
    std::vector<VHComplexUnit*> placed;
    for (long x : {12L, 11L, 11L, 10L, 10L, 10L}) {
        placed.push_back(At(x));
        Place(placed.back(), nullptr);
    }
    // Equal x are placed before the first unit of their x: the list is the reverse of placing.
    const std::vector<VHComplexUnit*> units(placed.rbegin(), placed.rend());
    ASSERT_EQ(mWorld.Sorted(), std::vector<RTSUnit*>(units.begin(), units.end()));
    const auto letters = [&] {
        std::string order;
        for (RTSUnit* const unit : mWorld.Sorted())
            order += static_cast<char>(
                'A' + (std::find(units.begin(), units.end(), unit) - units.begin()));
        return order;
    };
    for (const Case& c : cases) {
        units[static_cast<size_t>(c.moved - 'A')]->MoveTo(c.toX, 10, true);
        EXPECT_EQ(letters(), c.order) << c.moved << " to " << c.toX;
    }
}

// The list as the re-sort leaves it, taken on a copy of the list: unlink the unit, then walk from
// its old previous and next units as the placement rules say.
void ReferenceResort(std::vector<RTSUnit*>& list, RTSUnit* unit)
{
    const auto found = std::find(list.begin(), list.end(), unit);
    if (found == list.end() || list.size() == 1)
        return;
    const size_t i = static_cast<size_t>(found - list.begin());
    const int64_t x = unit->mTileX;
    list.erase(found);
    const auto tileX = [&](size_t k) { return list[k]->mTileX; };
    const auto forwardFrom = [&](size_t k) {
        while (k + 1 < list.size() && tileX(k + 1) < x)
            ++k;
        return k + 1;
    };
    size_t at = i;
    if (i == 0) {
        at = tileX(0) > x ? 0 : tileX(0) == x ? 1 : forwardFrom(0);
    } else if (tileX(i - 1) > x) {
        at = i - 1;
        while (at > 0 && tileX(at - 1) > x)
            --at;
    } else if (i < list.size() && tileX(i) < x) {
        at = forwardFrom(i);
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), unit);
}

TEST_F(VHWorldUnitsTest, ResortingAgreesWithUnlinkAndWalkOverRandomMovesAndUnsortedLists)
{
    // Dense columns make every move pass units of its column. Some tile x change without a
    // re-sort (as a move without a map update does), so the list is not always sorted; the
    // re-sort must still leave exactly the order of the rules.
    std::vector<VHComplexUnit*> units;
    std::vector<int64_t> startX;
    for (long i = 0; i < 64; ++i) {
        units.push_back(At((i * 7) % 12));
        startX.push_back(units.back()->mTileX);
        Place(units.back(), nullptr);
    }
    std::vector<RTSUnit*> expected = mWorld.Sorted();
    uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto draw = [&state](uint64_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % n;
    };
    size_t unsorted = 0;
    for (int step = 0; step < 4000; ++step) {
        VHComplexUnit* const unit = units[draw(units.size())];
        const uint64_t kind = draw(20);
        int64_t x = unit->mTileX;
        if (kind < 14)
            x += draw(2) == 0 ? -1 : 1;
        else
            x = static_cast<int64_t>(draw(16));
        unit->mTileX = std::clamp<int64_t>(x, 0, 15);
        if (kind >= 17) {
            ++unsorted;
            continue;
        }
        mWorld.mWorld.ResortUnit(unit);
        ReferenceResort(expected, unit);
        ASSERT_EQ(mWorld.Sorted(), expected) << "step " << step;
    }
    EXPECT_GT(unsorted, 0u);
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->mTileX = startX[i];
}

// The list as a placement leaves it, on a copy of the list: from the head or from the near unit,
// walking as the placement rules say.
void ReferencePlace(std::vector<RTSUnit*>& list, RTSUnit* unit, RTSUnit* near)
{
    const int64_t x = unit->mTileX;
    const auto tileX = [&](size_t k) { return list[k]->mTileX; };
    const auto forwardFrom = [&](size_t k) {
        while (k + 1 < list.size() && tileX(k + 1) < x)
            ++k;
        return k + 1;
    };
    const auto found = std::find(list.begin(), list.end(), near);
    size_t at = 0;
    if (near == nullptr || found == list.end()) {
        at = list.empty() || tileX(0) >= x ? 0 : forwardFrom(0);
    } else {
        const size_t n = static_cast<size_t>(found - list.begin());
        if (tileX(n) == x) {
            at = n + 1;
        } else if (tileX(n) < x) {
            at = forwardFrom(n);
        } else {
            at = n;
            while (at > 0 && tileX(at - 1) > x)
                --at;
        }
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), unit);
}

TEST_F(VHWorldUnitsTest, TheColumnIndexKeepsTheWalksOrderOverMovesPlacementsAndRemovals)
{
    // Hundreds of units on a few columns, so that the index answers and every move passes many
    // units. Units move through MoveTo (one tile, far, off the map and back), new units are placed
    // from the head and from near units, units die; a few units change their tile x in place as a
    // move without a re-sort does, in the middle third of the steps, which leaves the list out of
    // order there. After every step the list must be exactly the list of the walks.
    VHWorld& world = mWorld.mWorld;
    uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto draw = [&state](uint64_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (state >> 33) % n;
    };
    // Columns with a tile in row 10, so that every move from one is re-sorted.
    std::vector<long> columns;
    for (long x = 0; x < 26; ++x) {
        if (world.GetMap()->GetTileAtLocation(x, 10) != nullptr)
            columns.push_back(x);
    }
    ASSERT_GE(columns.size(), 8u);
    const auto column = [&] { return columns[draw(columns.size())]; };
    std::vector<VHComplexUnit*> units;
    std::vector<VHComplexUnit*> loose; // moved in place only, given back their x at the end
    std::vector<int64_t> looseX;
    std::vector<RTSUnit*> expected;
    const auto place = [&](RTSUnit* near) {
        VHComplexUnit* const unit = At(column());
        Place(unit, near);
        ReferencePlace(expected, unit, near);
        units.push_back(unit);
    };
    for (int i = 0; i < 400; ++i)
        place(units.empty() || draw(3) == 0 ? nullptr : units[draw(units.size())]);
    ASSERT_EQ(mWorld.Sorted(), expected);
    for (int i = 0; i < 24; ++i) {
        loose.push_back(units[draw(units.size())]);
        if (std::count(loose.begin(), loose.end(), loose.back()) > 1) {
            loose.pop_back();
            continue;
        }
        looseX.push_back(loose.back()->mTileX);
    }
    const auto isLoose = [&](const VHComplexUnit* unit) {
        return std::find(loose.begin(), loose.end(), unit) != loose.end();
    };
    bool answered = false;
    bool walked = false;
    for (int step = 0; step < 3000; ++step) {
        const uint64_t kind = draw(100);
        VHComplexUnit* const unit = units[draw(units.size())];
        const RTSUnitColumns* const index = RTSUnitColumns::IndexOf(expected.front());
        const bool inPlacePhase = step >= 1000 && step < 2000;
        if (step < 1000)
            answered = answered || index->IsAnswering();
        if (inPlacePhase)
            walked = walked || !index->IsExact();
        if (isLoose(unit) && inPlacePhase) {
            // In place; a third of them re-sorted right away.
            unit->mTileX = column();
            if (kind < 33) {
                world.ResortUnit(unit);
                ReferenceResort(expected, unit);
            } else {
                RTSUnitColumns::TileXChanged(unit);
            }
        } else if (isLoose(unit)) {
            continue;
        } else if (kind < 70 || (kind < 80 && unit->mTileX == kRTSOffMap)) {
            const long x = kind < 60 && unit->mTileX != kRTSOffMap
                               ? static_cast<long>(unit->mTileX) + (draw(2) == 0 ? -1 : 1)
                               : column();
            if (world.GetMap()->GetTileAtLocation(x, 10) == nullptr || x == unit->mTileX)
                continue;
            unit->MoveTo(x, 10, true);
            ReferenceResort(expected, unit);
        } else if (kind < 80) {
            unit->MoveTo(kRTSOffMap, kRTSOffMap, true);
            ReferenceResort(expected, unit);
        } else if (kind < 90) {
            place(draw(2) == 0 ? nullptr : units[draw(units.size())]);
        } else if (units.size() > 300) {
            unit->Kill(true, false, false);
            static_cast<FakePlayer*>(unit->mPlayer)->KillUnit(unit, false);
            mWorld.EndTick();
            expected.erase(std::find(expected.begin(), expected.end(), unit));
            units.erase(std::find(units.begin(), units.end(), unit));
        }
        ASSERT_EQ(mWorld.Sorted(), expected) << "step " << step << " kind " << kind;
    }
    EXPECT_TRUE(answered);
    EXPECT_TRUE(walked);
    for (size_t i = 0; i < loose.size(); ++i)
        loose[i]->mTileX = looseX[i];
}

// A saved game keeps the list's order: units of one column come back in it, whatever the order
// of their placements; a unit the ids do not name keeps to its column after the named ones.
TEST_F(VHWorldUnitsTest, TheSortedOrderOfASavedGameIsRestored)
{
    std::vector<VHComplexUnit*> units;
    for (long x : {10L, 10L, 10L, 12L, 12L}) {
        units.push_back(At(x));
        Place(units.back(), nullptr);
    }
    const std::vector<RTSUnit*> placed = mWorld.Sorted();
    const auto idOf = [&](size_t i) { return units[i]->mUnitID; };
    const auto unitsOf = [&](const std::vector<size_t>& order) {
        std::vector<RTSUnit*> list;
        for (const size_t i : order)
            list.push_back(units[i]);
        return list;
    };
    struct Case
    {
        const char* what;
        std::vector<size_t> named;
        bool restored;
        std::vector<size_t> order;
    } cases[] = {
        {"every unit named", {1, 0, 2, 4, 3}, true, {1, 0, 2, 4, 3}},
        {"a unit of column 10 not named", {2, 0, 4, 3}, true, {2, 0, 1, 4, 3}},
        {"a unit named twice", {0, 1, 1, 2, 3, 4}, false, {}},
    };
    for (const Case& c : cases) {
        // Every case starts from the placements' order.
        ASSERT_TRUE(mWorld.mWorld.RestoreSortedOrder([&] {
            std::vector<uint64_t> ids;
            for (RTSUnit* const unit : placed)
                ids.push_back(unit->mUnitID);
            return ids;
        }()));
        ASSERT_EQ(mWorld.Sorted(), placed);
        std::vector<uint64_t> ids;
        for (const size_t i : c.named)
            ids.push_back(idOf(i));
        // An id of no unit is passed over.
        ids.push_back(0x7FFFFFF0u);
        EXPECT_EQ(mWorld.mWorld.RestoreSortedOrder(ids), c.restored) << c.what;
        EXPECT_EQ(mWorld.Sorted(), c.restored ? unitsOf(c.order) : placed) << c.what;
        if (c.restored) {
            EXPECT_EQ(SortedX(), (std::vector<long>{10, 10, 10, 12, 12})) << c.what;
        }
        std::vector<uint64_t> listed;
        for (RTSUnit* const unit : mWorld.Sorted())
            listed.push_back(unit->mUnitID);
        EXPECT_EQ(mWorld.mWorld.GetSortedUnitIDs(), listed) << c.what;
    }
    // The column index follows the new order: a unit placed in column 10 goes after its last one.
    ASSERT_TRUE(mWorld.mWorld.RestoreSortedOrder({idOf(2), idOf(1), idOf(0), idOf(3), idOf(4)}));
    VHComplexUnit* const late = At(11);
    Place(late, units[2]);
    EXPECT_EQ(mWorld.Sorted(),
              (std::vector<RTSUnit*>{units[2], units[1], units[0], late, units[3], units[4]}));
}

TEST_F(VHWorldUnitsTest, RemoveAllUnitsKillsEveryUnitAndEmptiesTheLists)
{
    VHWorld& world = mWorld.mWorld;
    for (long x = 4; x < 12; ++x)
        Place(At(x), nullptr);
    world.AddUnitEntry(At(20), nullptr);
    world.UpdateActiveUnits();
    UMemoryPool<VHComplexUnit>& pool = VHComplexUnit::GetPool();
    world.RemoveAllUnits();
    EXPECT_FALSE(world.mClearing);
    EXPECT_FALSE(gWorldClearing);
    EXPECT_EQ(world.mDummyUnit.mFirst, nullptr);
    EXPECT_TRUE(world.mUnitEntries.empty());
    EXPECT_EQ(mWorld.mPlayers[1]->mUnitCount, 0);
    EXPECT_EQ(mWorld.mPlayers[1]->GetFirstUnit(), nullptr);
    // The active list gives its references back at the next update.
    world.UpdateActiveUnits();
    EXPECT_TRUE(world.mActiveUnits.empty());
    EXPECT_EQ(pool.GetObjectsOut(), 0u);
}

TEST_F(VHWorldUnitsTest, RebuildTakesPlacedLivingUnitsInListOrder)
{
    VHWorld& world = mWorld.mWorld;
    VHComplexUnit* const a = At(12);
    VHComplexUnit* const b = At(8);
    VHComplexUnit* const ruin = mWorld.Make(kFixtureRuin, 1, 9.5f, 10.5f, false);
    VHComplexUnit* const part = At(10);
    VHComplexUnit* const offMap = At(11);
    for (VHComplexUnit* const unit : {a, b, ruin, part, offMap})
        Place(unit, nullptr);
    a->Reference();
    part->mLinkedPart = a;
    offMap->MoveTo(kRTSOffMap, kRTSOffMap, false);
    world.ActivateUnit(offMap);
    world.RebuildActiveUnits();
    EXPECT_TRUE(world.mUnitsToActivate.empty());
    EXPECT_EQ(std::vector<VHComplexUnit*>(world.mActiveUnits.begin(), world.mActiveUnits.end()),
              (std::vector<VHComplexUnit*>{b, a}));
    EXPECT_EQ(world.mActiveUnitsById.size(), 2u);
    part->mLinkedPart = nullptr;
    a->Release();
}

// A saved game's active list and queues come back in their saved order. An id of a unit that the
// loaded world does not hold (one that was leaving the game when it was saved) is passed over and
// the others keep their order; a unit named twice refuses the whole restore.
TEST_F(VHWorldUnitsTest, TheSavedActiveListsComeBackInOrderPassingOverUnitsThatLeft)
{
    VHWorld& world = mWorld.mWorld;
    VHComplexUnit* const a = At(12);
    VHComplexUnit* const b = At(8);
    VHComplexUnit* const c = At(10);
    for (VHComplexUnit* const unit : {a, b, c})
        Place(unit, nullptr);
    world.UpdateActiveUnits();
    const uint64_t gone = 0x02000077; // no unit of the world
    const uint64_t ia = a->mUnitID, ib = b->mUnitID, ic = c->mUnitID;
    struct Case
    {
        const char* name;
        VHWorldActiveLists saved;
        bool restored;
        std::vector<VHComplexUnit*> active;
        size_t toActivate;
        size_t toDeactivate;
    } cases[] = {
        {"in the saved order", {{ic, ia, ib}, {}, {}}, true, {c, a, b}, 0, 0},
        {"a unit that left is passed over", {{ic, gone, ia, ib}, {}, {}}, true, {c, a, b}, 0, 0},
        {"first and last too", {{gone, ib, ic, ia, gone + 1}, {}, {}}, true, {b, c, a}, 0, 0},
        {"and in the queues", {{ia, ib}, {gone, ic}, {gone, ib}}, true, {a, b}, 1, 1},
        {"a unit named twice refuses it", {{ib, ia, ib}, {}, {}}, false, {a, c}, 0, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(VHRestoreWorldActiveLists(world, test.saved), test.restored) << test.name;
        EXPECT_EQ(std::vector<VHComplexUnit*>(world.mActiveUnits.begin(), world.mActiveUnits.end()),
                  test.active)
            << test.name;
        EXPECT_EQ(world.mActiveUnitsById.size(), test.active.size()) << test.name;
        EXPECT_EQ(world.mUnitsToActivate.size(), test.toActivate) << test.name;
        EXPECT_EQ(world.mUnitsToDeactivate.size(), test.toDeactivate) << test.name;
        // Saved again, the lists are the restored ones: the next save writes what this one read.
        const VHWorldActiveLists again = VHWorldActiveListsOf(world);
        EXPECT_EQ(again.mActive.size(), test.active.size()) << test.name;
        world.UpdateActiveUnits();
    }
}

TEST_F(VHWorldUnitsTest, ResourceUsersAndQueuedMarkers)
{
    VHWorld& world = mWorld.mWorld;
    VHUnit* const tree = mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, 9, 9);
    EXPECT_EQ(world.GetResourceUsers(tree), 0u);
    EXPECT_EQ(world.mResourceUsers.count(tree), 1u); // the entry was made with 0
    world.ReleaseResourceUser(tree);
    EXPECT_EQ(world.GetResourceUsers(tree), 0u);
    world.AddResourceUser(tree);
    world.AddResourceUser(tree);
    world.ReleaseResourceUser(tree);
    EXPECT_EQ(world.GetResourceUsers(tree), 1u);

    VHComplexUnit* const owner = At(3);
    VHComplexUnit* const marker = mWorld.Make(kFixtureWaypointMarker, 1, 7.5f, 8.5f, false);
    marker->mHitPoints = static_cast<int64_t>(owner->mUnitID);
    VHComplexUnit* const otherType = mWorld.Make(kFixtureCitizen, 1, 7.5f, 8.5f, false);
    otherType->mHitPoints = static_cast<int64_t>(owner->mUnitID);
    world.AddUnitEntry(otherType, nullptr);
    world.AddUnitEntry(marker, nullptr);
    EXPECT_EQ(world.FindQueuedUnitAt(7, 8, static_cast<unsigned long>(owner->mUnitID)), marker);
    EXPECT_EQ(world.FindQueuedUnitAt(7, 8, static_cast<unsigned long>(owner->mUnitID) + 1),
              nullptr);
    EXPECT_EQ(world.FindQueuedUnitAt(8, 8, static_cast<unsigned long>(owner->mUnitID)), nullptr);
    world.FlushQueuedPlacements();

    // Blocked tiles lie below the water level; coordinates off the grid are not blocked.
    gWorld->GetMap()->GetTile(9, 9)->mElevation = -0.5f;
    EXPECT_TRUE(world.IsTileBlocked(9, 9));
    EXPECT_FALSE(world.IsTileBlocked(10, 9));
    EXPECT_FALSE(world.IsTileBlocked(100000, 9));
}

TEST_F(VHWorldUnitsTest, GhostsAreDeletedFromTheBack)
{
    struct Ghost : VHGhostUnit
    {
        Ghost(std::vector<int>& log, int id) : VHGhostUnit(0, nullptr, true), mLog(log), mId(id) {}
        ~Ghost() override { mLog.push_back(mId); }
        std::vector<int>& mLog;
        int mId;
    };
    std::vector<int> deleted;
    mWorld.mWorld.AddGhostUnit(new Ghost(deleted, 1));
    mWorld.mWorld.AddGhostUnit(new Ghost(deleted, 2));
    mWorld.mWorld.ClearGhostUnits();
    EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
    EXPECT_TRUE(mWorld.mWorld.mGhostUnits.empty());
}

// A few hundred units made, moved, hit, killed and removed over scripted ticks: every unit comes
// back to the pool, every request is matched by a return, and the sorted list stays in order.
TEST_F(VHWorldUnitsTest, ReferenceAndPoolCountsBalanceOverScriptedTicks)
{
    UMemoryPool<VHComplexUnit>& pool = VHComplexUnit::GetPool();
    const int64_t requests = pool.GetRequests();
    const int64_t returns = pool.GetDeletions();
    VHWorld& world = mWorld.mWorld;
    std::vector<VHComplexUnit*> alive;
    for (int tick = 0; tick < 30; ++tick) {
        mSimulation.mTime += 100;
        world.UpdateActiveUnits();
        for (int i = 0; i < 12; ++i) {
            const long x = 4 + mSimulation.GetRandom(0L, 24L);
            const long player = 1 + (i % 2);
            VHComplexUnit* const unit = mWorld.Make(kFixtureSwordsman, player, x + 0.5f, 16.5f);
            alive.push_back(unit);
        }
        for (VHComplexUnit* const unit : alive) {
            const long x = static_cast<long>(unit->mTileX) + mSimulation.GetRandom(-1L, 1L);
            if (gWorld->GetMap()->GetTileAtLocation(x, 16) != nullptr)
                unit->MoveTo(x, 16, true);
        }
        // Every third unit is hit hard by an enemy; the killed ones leave after the tick.
        for (size_t i = 0; i + 1 < alive.size(); i += 3)
            alive[i]->TakeHit(alive[i + 1], 60,
                              static_cast<unsigned long>(alive[i + 1]->mPlayer->mPlayerNumber), 0);
        for (VHComplexUnit* const unit : alive) {
            if (unit->mHitPoints == 0)
                static_cast<FakePlayer*>(unit->mPlayer)->KillUnit(unit, false);
        }
        alive.erase(std::remove_if(alive.begin(), alive.end(),
                                   [](VHComplexUnit* unit) { return unit->mHitPoints == 0; }),
                    alive.end());
        mWorld.EndTick();
        const std::vector<long> xs = SortedX();
        EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << "tick " << tick;
        EXPECT_EQ(xs.size(), alive.size());
        EXPECT_EQ(world.mActiveUnits.size(), alive.size());
    }
    EXPECT_GT(pool.GetRequests() - requests, 300);
    world.RemoveAllUnits();
    world.UpdateActiveUnits();
    EXPECT_EQ(pool.GetObjectsOut(), 0u);
    EXPECT_EQ(pool.GetRequests() - requests, pool.GetDeletions() - returns);
    EXPECT_EQ(pool.GetNormalNews(), pool.GetNormalDeletes());
}

} // namespace
namespace {

// Two thousand active units with two hundred arrivals and departures per tick keep the order that
// appending and erasing one by one gives.
TEST(VHWorldActiveListTest, ManyRequestsKeepTheOrderOfTheOthers)
{
    VHUnitClassRecord record = VHUnitClassTest::Record(10, 5);
    VHUnitClass* const unitClass = new VHUnitClass(1, &record, nullptr);
    std::vector<VHComplexUnit*> units;
    {
        VHWorld world;
        GETransformation placement;
        for (uint32_t i = 0; i < 2200; ++i) {
            VHComplexUnit* const unit = VHComplexUnit::Create(unitClass, placement, nullptr, 1);
            unit->mUnitID = (1u << 24) + i;
            units.push_back(unit);
        }
        std::vector<VHComplexUnit*> expected(units.begin(), units.begin() + 2000);
        for (VHComplexUnit* const unit : expected)
            world.ActivateUnit(unit);
        world.UpdateActiveUnits();
        std::vector<VHComplexUnit*> waiting(units.begin() + 2000, units.end());
        for (int tick = 0; tick < 40; ++tick) {
            std::vector<VHComplexUnit*> leaving;
            for (size_t i = 0; i < 200; ++i)
                leaving.push_back(world.mActiveUnits[(i * 10 + 3 + static_cast<size_t>(tick)) %
                                                     world.mActiveUnits.size()]);
            for (VHComplexUnit* const unit : leaving)
                world.DeactivateUnit(unit);
            for (VHComplexUnit* const unit : waiting)
                world.ActivateUnit(unit);
            world.UpdateActiveUnits();
            expected.insert(expected.end(), waiting.begin(), waiting.end());
            for (VHComplexUnit* const unit : leaving)
                expected.erase(std::find(expected.begin(), expected.end(), unit));
            ASSERT_EQ(
                std::vector<VHComplexUnit*>(world.mActiveUnits.begin(), world.mActiveUnits.end()),
                expected)
                << "tick " << tick;
            waiting = leaving;
        }
        for (VHComplexUnit* const unit : units)
            EXPECT_EQ(unit->mActiveListMarks, 0);
    }
    for (VHComplexUnit* const unit : units) {
        EXPECT_EQ(unit->GetReferenceCount(), 1);
        unit->Invalidate();
        unit->Release();
    }
    unitClass->Dereference();
}

} // namespace

namespace {

using namespace VHUnitTest;

// The ids and tile x of the x-sorted list after each of a number of scripted ticks of units made,
// moved and killed with the simulation's draws.
std::vector<std::vector<std::pair<uint64_t, long>>> ScriptedRun(uint32_t seed)
{
    DrivenSimulation simulation(seed);
    FixtureClasses classes;
    UnitWorld world;
    std::vector<std::vector<std::pair<uint64_t, long>>> trace;
    std::vector<VHComplexUnit*> alive;
    for (int tick = 0; tick < 12; ++tick) {
        simulation.mTime += 100;
        world.mWorld.UpdateActiveUnits();
        for (int i = 0; i < 6; ++i) {
            const long x = 4 + simulation.GetRandom(0L, 24L);
            alive.push_back(
                world.Make(VHDbDataRoot::kFixtureSwordsman, 1 + (i % 2), x + 0.5f, 16.5f));
        }
        for (VHComplexUnit* const unit : alive) {
            const long x = static_cast<long>(unit->mTileX) + simulation.GetRandom(-2L, 2L);
            if (gWorld->GetMap()->GetTileAtLocation(x, 16) != nullptr)
                unit->MoveTo(x, 16, true);
        }
        for (size_t i = 0; i < alive.size(); i += 4) {
            if (simulation.GetRandom(0L, 1L) == 1) {
                alive[i]->Kill(true, false, false);
                static_cast<FakePlayer*>(alive[i]->mPlayer)->KillUnit(alive[i], false);
            }
        }
        alive.erase(std::remove_if(alive.begin(), alive.end(),
                                   [](VHComplexUnit* unit) { return unit->mHitPoints == 0; }),
                    alive.end());
        world.EndTick();
        std::vector<std::pair<uint64_t, long>> sorted;
        for (RTSUnit* const unit : world.Sorted())
            sorted.push_back({unit->mUnitID, static_cast<long>(unit->mTileX)});
        trace.push_back(sorted);
    }
    return trace;
}

TEST(VHWorldDeterminismTest, TheSameScriptGivesTheSameSortedListsTickByTick)
{
    const auto first = ScriptedRun(77);
    const auto second = ScriptedRun(77);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, ScriptedRun(78));
    for (const auto& tick : first) {
        for (size_t i = 1; i < tick.size(); ++i)
            EXPECT_LE(tick[i - 1].second, tick[i].second);
    }
}

TEST(VHAirportTest, ADyingAirportLeavesItsOwnersAirTrafficControl)
{
    DrivenSimulation simulation;
    FixtureClasses classes;
    UnitWorld world;
    VHComplexUnit* const airport = world.Make(VHDbDataRoot::kFixtureAirport, 1, 12.0f, 12.0f);
    VHComplexUnit* const house = world.Make(VHDbDataRoot::kFixtureHouse, 1, 6.0f, 12.0f);
    house->Kill(true, false, false);
    airport->Kill(true, false, false);
    EXPECT_EQ(simulation.mAirportsRemoved, std::vector<VHComplexUnit*>{airport});
}

} // namespace
