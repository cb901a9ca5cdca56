#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "VHAIArea.h"
#include "VHAIPathTestWorld.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPIntelligence.h"
#include "VHCPLiveUnits.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHSmallTables.h"
#include "VHTeam.h"
#include "VHUGGather.h"
#include "VHVictoryCondition.h"
#include "VHUnitClass.h"
#include "VHUnitClassTestSupport.h"

using VHAIPathTest::PathWorld;

namespace {

constexpr long kCitizen = 610;
constexpr long kSpearman = 611;
constexpr long kArcher = 612;
constexpr long kScout = 613;
constexpr long kHouse = 614;
constexpr long kTemple = 615;
constexpr long kShip = 616;

// Player 1's classes: a citizen, three land fighters of two AI kinds and two buildings, the
// second of category 19, and a ship; a world of land 30 tiles on a side (or of the side given).
struct IntelligenceScene
{
    explicit IntelligenceScene(long side = 30) : mWorld(VHAIPathTest::Land(side, side))
    {
        Configure(mClasses.Unit(kCitizen, 6, true, false), 7, 1, 0);
        Configure(mClasses.Unit(kSpearman, 5, true, false), 2, 20, 5);
        Configure(mClasses.Unit(kArcher, 5, true, false), 2, 20, 4);
        Configure(mClasses.Unit(kScout, 5, true, false), 2, 30, 3);
        Configure(mClasses.Building(kHouse, 1), 3, 40, 0);
        Configure(mClasses.Building(kTemple, 1), 3, 41, 0);
        gUnitClassTable[kTemple]->mCategory = 19;
        Configure(mClasses.Unit(kShip, 5, false, true), 2, 50, 6);
        gUnitClassTable[kShip]->mPathFlags = kVHPathWater;
    }
    static void Configure(VHUnitClass* unitClass, int64_t family, int64_t aiKind, int64_t attack)
    {
        unitClass->mFamily = family;
        unitClass->mAIKind = aiKind;
        unitClass->mAttack = attack;
        unitClass->mMaxVelocity = attack > 0 ? 1.0f : 0.0f;
        unitClass->mPathFlags = kVHPathLand;
    }
    VHPlayer* Observed() const { return mWorld.mPlayers[1]; }

    VHCPTest::Behaviors mBehaviors;
    VHCPEconomyTest::ExtraClasses mClasses;
    PathWorld mWorld;
};

class IntelligenceWorld : public ::testing::Test, protected IntelligenceScene
{};

} // namespace

// Every live unit counts by AI kind; citizens only there and as citizens; buildings as buildings
// and by unit type; fighters by unit type and in their domain; a dead unit nowhere. Unit types
// run from the least numerous AI kind to the most, the rarest type of a kind first.
TEST_F(IntelligenceWorld, TheFileCountsTheLiveUnitsByKindTypeAndDomain)
{
    mWorld.Place(kCitizen, 1, 2, 2);
    mWorld.Place(kCitizen, 1, 3, 2);
    mWorld.Place(kSpearman, 1, 10, 4);
    mWorld.Place(kSpearman, 1, 11, 4);
    mWorld.Place(kArcher, 1, 12, 4);
    mWorld.Place(kScout, 1, 20, 25);
    mWorld.Place(kHouse, 1, 5, 5);
    mWorld.Place(kSpearman, 1, 13, 4)->mHitPoints = 0;
    VHCPIntelligencePlayerFile file;
    file.Update(Observed());

    EXPECT_EQ(file.mCitizenCount, 2);
    EXPECT_EQ(file.mBuildingCount, 1);
    EXPECT_EQ(file.mCounts[0], 4);
    EXPECT_EQ(file.mCounts[1] + file.mCounts[2] + file.mCounts[3], 0);
    EXPECT_EQ(file.mTotalAttack, 5 + 5 + 4 + 3);
    EXPECT_EQ(file.GetFamilyCount(20), 3);
    EXPECT_EQ(file.GetFamilyCount(1), 2);
    EXPECT_EQ(file.GetFamilyCount(99), 0);
    ASSERT_EQ(file.mFamilyCounts.size(), 4u);
    EXPECT_EQ(file.mFamilyCounts[0].mAIKind, 20);
    EXPECT_EQ(file.mFamilyCounts[1].mAIKind, 1);
    std::vector<int64_t> types;
    for (const VHCPIUnitTypeCount& entry : file.mUnitTypeCounts)
        types.push_back(entry.mUnitType);
    // Neither citizens nor buildings count by type. The scout's kind holds one unit, the
    // fighters' three: the scout first, then the archer before the two spearmen.
    EXPECT_EQ(types, (std::vector<int64_t>{kScout, kArcher, kSpearman}));
    const U2DPoint<long> low = mWorld.Tile(2, 2);
    const U2DPoint<long> high = mWorld.Tile(20, 25);
    EXPECT_EQ(file.mBounds, U2DRectangle<long>(high.mY, low.mX, high.mX, low.mY));
    EXPECT_FLOAT_EQ(file.GetStrength(1.5f, 0.25f), 4 * 1.5f + 2 * 0.25f);

    // A player without units: empty lists, zero counts and box.
    VHCPIntelligencePlayerFile none;
    none.Update(mWorld.mPlayers[2]);
    EXPECT_TRUE(none.mFamilyCounts.empty());
    EXPECT_TRUE(none.mUnitTypeCounts.empty());
    EXPECT_EQ(none.mCitizenCount + none.mBuildingCount + none.mTotalAttack, 0);
    EXPECT_EQ(none.mBounds, U2DRectangle<long>());
}

// Kinds of one count and types of one count keep the order in which the player's units (in id
// order) first showed them, whatever their numbers: the lists are the same on every machine.
TEST_F(IntelligenceWorld, EqualCountsKeepTheOrderTheyWereFirstMetIn)
{
    struct Case
    {
        long mPlayer;
        std::vector<long> mPlaced;
        std::vector<int64_t> mKinds;
        std::vector<int64_t> mTypes;
    };
    // The fighters' kind (20) holds two units, the others one each.
    const Case cases[] = {
        {1, {kScout, kHouse, kSpearman, kArcher}, {20, 30, 40}, {kScout, kSpearman, kArcher}},
        {2,
         {kHouse, kArcher, kCitizen, kScout, kSpearman},
         {20, 40, 1, 30},
         {kScout, kArcher, kSpearman}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mPlayer);
        long column = 2;
        for (const long type : c.mPlaced) {
            mWorld.Place(type, c.mPlayer, column, 2 * c.mPlayer);
            column += 2;
        }
        VHCPIntelligencePlayerFile file;
        file.Update(mWorld.mPlayers[c.mPlayer]);
        std::vector<int64_t> kinds;
        for (const VHCPIFamilyCount& entry : file.mFamilyCounts)
            kinds.push_back(entry.mAIKind);
        std::vector<int64_t> types;
        for (const VHCPIUnitTypeCount& entry : file.mUnitTypeCounts)
            types.push_back(entry.mUnitType);
        EXPECT_EQ(kinds, c.mKinds);
        EXPECT_EQ(types, c.mTypes);
    }
}

namespace {

// The influence of the land fighters' classes.
void SetInfluences(long spearman, long archer, long scout)
{
    gUnitClassTable[kSpearman]->mInfluence = spearman;
    gUnitClassTable[kArcher]->mInfluence = archer;
    gUnitClassTable[kScout]->mInfluence = scout;
}

// A box from two ASCII tiles of the world.
U2DRectangle<long> BoxOf(const U2DPoint<long>& a, const U2DPoint<long>& b)
{
    return U2DRectangle<long>(std::max(a.mY, b.mY), std::min(a.mX, b.mX), std::max(a.mX, b.mX),
                              std::min(a.mY, b.mY));
}

} // namespace

// A land fighter joins the army whose box lies within 12 tiles of it (a squared distance of 144
// is near, 145 is not); citizens, buildings and fighters that do not move on land are in none.
TEST(IntelligenceArmies, AFighterWithin12TilesOfAnArmysBoxJoinsIt)
{
    struct Case
    {
        long mColumn;
        long mRow;
        size_t mArmies;
    };
    const Case cases[] = {{14, 2, 1}, {14, 3, 2}, {2, 14, 1}, {3, 14, 2}, {10, 9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mColumn << ", " << c.mRow);
        IntelligenceScene scene;
        SetInfluences(2, 3, 4);
        PathWorld& world = scene.mWorld;
        world.Place(kSpearman, 1, 2, 2);
        world.Place(kCitizen, 1, 3, 3);
        world.Place(kHouse, 1, 5, 5);
        world.Place(kShip, 1, 4, 4);
        world.Place(kSpearman, 1, c.mColumn, c.mRow);
        VHCPIntelligencePlayerFile file;
        file.Update(world.mPlayers[1]);
        ASSERT_EQ(file.mArmies.size(), c.mArmies);
        const VHCPIArmy& first = file.mArmies.front();
        EXPECT_EQ(first.mAreaKind, kVHAIAreaArmy);
        if (c.mArmies == 1) {
            EXPECT_EQ(first.mTiles.GetCount(), 2);
            EXPECT_EQ(first.mStrength, 4u);
            EXPECT_EQ(first.mBox, BoxOf(world.Tile(2, 2), world.Tile(c.mColumn, c.mRow)));
        } else {
            EXPECT_EQ(first.mTiles.GetCount(), 1);
            EXPECT_EQ(first.mCenter, world.Tile(2, 2));
            EXPECT_EQ(file.mArmies[1].mCenter, world.Tile(c.mColumn, c.mRow));
            EXPECT_EQ(file.mArmies[1].mStrength, 2u);
        }
    }
}

// Three armies apart (a spearman, a scout and an archer 14 tiles or more from one another) and a
// spearman near all three: the one of most influence (of equals the earliest) keeps its box,
// widened to the spearman, and takes the others' tiles and influence.
TEST(IntelligenceArmies, ThreeArmiesNearOneFighterJoinTheOneOfMostInfluence)
{
    struct Case
    {
        long mScout;
        long mArcher;
        // The kept army's first unit.
        long mColumn;
        long mRow;
    };
    const Case cases[] = {{4, 3, 5, 19}, {3, 3, 5, 19}, {3, 5, 19, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mScout << ", " << c.mArcher);
        IntelligenceScene scene;
        SetInfluences(2, c.mArcher, c.mScout);
        PathWorld& world = scene.mWorld;
        world.Place(kSpearman, 1, 5, 5);
        world.Place(kScout, 1, 5, 19);
        world.Place(kArcher, 1, 19, 12);
        world.Place(kSpearman, 1, 10, 12);
        VHCPIntelligencePlayerFile file;
        file.Update(world.mPlayers[1]);
        ASSERT_EQ(file.mArmies.size(), 1u);
        const VHCPIArmy& army = file.mArmies.front();
        EXPECT_EQ(army.mInfluence, 2 + c.mScout + c.mArcher + 2);
        EXPECT_EQ(army.mStrength, static_cast<uint64_t>(army.mInfluence));
        EXPECT_EQ(army.mTiles.GetCount(), 4);
        EXPECT_EQ(army.mBox, BoxOf(world.Tile(c.mColumn, c.mRow), world.Tile(10, 12)));
        // The centre is the hull's of the four tiles.
        VHAIArea area;
        area.Create({world.Tile(5, 5), world.Tile(5, 19), world.Tile(19, 12), world.Tile(10, 12)});
        EXPECT_EQ(army.mCenter, area.mHull.mCenter);
    }
}

// A fighter off the map adds nothing but leaves an empty army behind, which is near every land
// unit: the next fighter, far away, joins it. Without armies asked for, the file keeps none.
TEST_F(IntelligenceWorld, AFighterOffTheMapLeavesAnEmptyArmyTheNextJoins)
{
    SetInfluences(2, 3, 4);
    VHComplexUnit* const away = mWorld.Place(kSpearman, 1, 3, 3);
    mWorld.Place(kArcher, 1, 25, 25);
    const auto tile = away->mTileX;
    away->mTileX = -10000;
    VHCPIntelligencePlayerFile file;
    file.Update(Observed());
    away->mTileX = tile;
    ASSERT_EQ(file.mArmies.size(), 1u);
    EXPECT_EQ(file.mArmies[0].mTiles.GetCount(), 1);
    EXPECT_EQ(file.mArmies[0].mStrength, 3u);
    EXPECT_EQ(file.mArmies[0].mCenter, mWorld.Tile(25, 25));
    EXPECT_EQ(file.mInfluence[0], 2u + 3u);
    EXPECT_EQ(file.GetTotalInfluence(), 5u);
    file.Count(Observed());
    EXPECT_EQ(file.mArmies.size(), 1u);
}

// Each resource unit that land citizens gather counts once in its kind, however many gather it;
// a fighter's gathering does not count.
TEST_F(IntelligenceWorld, EachGatheredResourceCountsOnceInItsKind)
{
    VHComplexUnit* const mine = mWorld.Place(kHouse, 1, 10, 10);
    VHComplexUnit* const tree = mWorld.Place(kHouse, 2, 20, 20);
    VHComplexUnit* const field = mWorld.Place(kHouse, 2, 25, 10);
    mine->mResourceType = 4;
    tree->mResourceType = 3;
    field->mResourceType = 0;
    for (VHComplexUnit* const resource : {mine, tree, mine})
        mWorld.Place(kCitizen, 1, 2, 2)
            ->SetGoal(new VHUGGather(resource, nullptr, false), false, 0);
    mWorld.Place(kSpearman, 1, 4, 4)->SetGoal(new VHUGGather(field, nullptr, false), false, 0);
    mWorld.Place(kCitizen, 1, 6, 6);
    VHCPIntelligencePlayerFile file;
    file.Update(Observed());
    const std::vector<int64_t> counts(std::begin(file.mGatheredResources),
                                      std::end(file.mGatheredResources));
    EXPECT_EQ(counts, (std::vector<int64_t>{0, 0, 0, 1, 1, 0, 0}));
}

// The wonder countdown is the largest share left of a countdown running for a team of the player,
// in percent of the wonder delay; 0 without a team, without a countdown or without a delay.
TEST_F(IntelligenceWorld, TheWonderCountdownIsTheLargestShareLeftOfTheTeams)
{
    VHCPTest::ScriptedSimulation simulation;
    simulation.mTime = 35000;
    const std::vector<VHTeam> teams = gWorld->mTeams;
    const uint64_t wonders = gWorld->mNumberOfWondersToWin;
    gWorld->mNumberOfWondersToWin = 1;
    mWorld.mPlayers[1]->mWonderTimes = {10000};
    mWorld.mPlayers[2]->mWonderTimes = {0};
    struct Case
    {
        int32_t mDelay;
        std::vector<std::vector<unsigned long>> mTeams;
        int64_t mFirst;
        int64_t mSecond;
    };
    // 25 s of 100 have passed on player 1's wonder, 35 on player 2's (the older of a team's).
    const Case cases[] = {
        {100, {{1}, {1, 2}}, 75, 65},
        {100, {{1, 2}}, 65, 65},
        {100, {{2}}, 0, 65},
        {0, {{1}, {2}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mTeams.size());
        gWorldTable.mEntries.assign(kVHWonderDelayEntry + 1, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[kVHWonderDelayEntry].mLongValue = c.mDelay;
        gWorld->mTeams.clear();
        for (const std::vector<unsigned long>& members : c.mTeams)
            gWorld->mTeams.emplace_back(members);
        VHCPIntelligencePlayerFile first;
        first.Update(mWorld.mPlayers[1]);
        VHCPIntelligencePlayerFile second;
        second.Update(mWorld.mPlayers[2]);
        EXPECT_EQ(first.mWonderCountdown, c.mFirst);
        EXPECT_EQ(second.mWonderCountdown, c.mSecond);
    }
    gWorldTable.mEntries.clear();
    gWorld->mTeams = teams;
    gWorld->mNumberOfWondersToWin = wonders;
    mWorld.mPlayers[1]->mWonderTimes.clear();
    mWorld.mPlayers[2]->mWonderTimes.clear();
}

// The files walk a player's live units in id order, whatever the order of the player's list: a
// list out of order (units scattered over the map as they are placed) comes back sorted, with
// every live unit once and the dead one left out.
TEST_F(IntelligenceWorld, UnitsComeInIdOrderWhateverTheListsOrder)
{
    constexpr long kPlaced = 300;
    for (long k = 0; k < kPlaced; ++k) {
        const long cell = k * 7 % (15 * 15);
        mWorld.Place(k % 3 == 0 ? kCitizen : kSpearman, 1, cell % 15 * 2, cell / 15 * 2);
    }
    VHComplexUnit* const dead = mWorld.Place(kSpearman, 1, 29, 29);
    dead->mHitPoints = 0;
    const VHPlayer* const player = Observed();
    std::vector<uint64_t> listed;
    for (VHComplexUnit* unit = player->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = player->GetNextComplexUnit(unit))
        listed.push_back(unit->mUnitID);
    ASSERT_EQ(listed.size(), static_cast<size_t>(kPlaced + 1));
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    ASSERT_EQ(units.size(), static_cast<size_t>(kPlaced));
    std::vector<uint64_t> ids;
    for (const VHComplexUnit* const unit : units)
        ids.push_back(unit->mUnitID);
    std::vector<uint64_t> wanted = listed;
    wanted.erase(std::find(wanted.begin(), wanted.end(), dead->mUnitID));
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(ids, wanted);
    // The list itself ran neither up nor down.
    EXPECT_FALSE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_FALSE(std::is_sorted(listed.rbegin(), listed.rend()));
}

// A file counts a player whose list runs out of order as it counts the same units handed over in
// id order: kinds and types of equal counts, and the armies' merges and boxes, follow the ids.
TEST_F(IntelligenceWorld, AListOutOfOrderCountsAsItsUnitsInIdOrder)
{
    // Fifty units of each class: the fighters' kind holds a hundred, every other kind fifty.
    const long classes[] = {kSpearman, kCitizen, kArcher, kHouse, kScout, kTemple};
    for (long k = 0; k < 300; ++k) {
        const long cell = k * 7 % (15 * 15);
        mWorld.Place(classes[k % 6], 1, cell % 15 * 2, cell / 15 * 2);
    }
    std::vector<uint64_t> listed;
    for (VHComplexUnit* unit = Observed()->GetNextComplexUnit(nullptr); unit != nullptr;
         unit = Observed()->GetNextComplexUnit(unit))
        listed.push_back(unit->mUnitID);
    ASSERT_FALSE(std::is_sorted(listed.begin(), listed.end()));
    ASSERT_FALSE(std::is_sorted(listed.rbegin(), listed.rend()));
    VHCPIntelligencePlayerFile walked;
    walked.Update(Observed());
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(Observed(), units);
    VHCPIntelligencePlayerFile ordered;
    ordered.Tally(Observed(), units, true);

    auto kinds = [](const VHCPIntelligencePlayerFile& file) {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const VHCPIFamilyCount& entry : file.mFamilyCounts)
            out.emplace_back(entry.mAIKind, entry.mCount);
        return out;
    };
    auto types = [](const VHCPIntelligencePlayerFile& file) {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const VHCPIUnitTypeCount& entry : file.mUnitTypeCounts)
            out.emplace_back(entry.mUnitType, entry.mCount);
        return out;
    };
    ASSERT_EQ(walked.mFamilyCounts.size(), 5u);
    EXPECT_EQ(kinds(walked), kinds(ordered));
    ASSERT_EQ(walked.mUnitTypeCounts.size(), 3u);
    EXPECT_EQ(types(walked), types(ordered));
    ASSERT_FALSE(walked.mArmies.empty());
    ASSERT_EQ(walked.mArmies.size(), ordered.mArmies.size());
    for (size_t k = 0; k < walked.mArmies.size(); ++k) {
        EXPECT_EQ(walked.mArmies[k].mBox, ordered.mArmies[k].mBox);
        EXPECT_EQ(walked.mArmies[k].mInfluence, ordered.mArmies[k].mInfluence);
        EXPECT_EQ(walked.mArmies[k].mCenter, ordered.mArmies[k].mCenter);
        EXPECT_EQ(walked.mArmies[k].mTiles.GetCount(), ordered.mArmies[k].mTiles.GetCount());
    }
    EXPECT_EQ(walked.mBounds, ordered.mBounds);
    EXPECT_EQ(walked.mTotalAttack, ordered.mTotalAttack);
}

// One land building per influence region is a target, category 19 first whatever its score;
// a player without land buildings offers its units instead.
TEST_F(IntelligenceWorld, TargetsAreOneBuildingPerRegionTemplesFirst)
{
    VHInfluenceTable table(&mWorld.Map(), 3);
    table.Init();
    VHInfluenceTable* const kept = gInfluenceTable;
    gInfluenceTable = &table;
    VHCPIntelligencePlayerFile file;
    std::vector<U2DPoint<long>> targets;
    mWorld.Place(kSpearman, 1, 4, 4);
    file.GetTargets(Observed(), nullptr, targets);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], mWorld.Tile(4, 4));

    // Two houses in one region of 9 tiles, a temple in another.
    const long size = table.GetRegionSize();
    const U2DPoint<long> origin = mWorld.Tile(0, 0);
    const long base = (origin.mX / size + 1) * size - origin.mX;
    mWorld.Place(kHouse, 1, base, base);
    mWorld.Place(kHouse, 1, base + 1, base);
    mWorld.Place(kTemple, 1, base + size, base + size);
    targets.clear();
    file.GetTargets(Observed(), nullptr, targets);
    gInfluenceTable = kept;
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], mWorld.Tile(base + size, base + size));
    EXPECT_EQ(targets[1], mWorld.Tile(base, base));
}

namespace {

// An army nears a tile as its box's outline point says: in the box, or that point within the
// distance. Every tile round boxes of a point, a row, a column and a block answers so, the tiles
// far off too, which are answered without the outline search; distances of a square and one
// more, and boxes at the map's corner and at the largest coordinates answered without the search
// and past them.
TEST(IntelligenceArmies, AnArmyIsNearTheTilesItsBoxOutlineReaches)
{
    const U2DRectangle<long> boxes[] = {U2DRectangle<long>(20, 20, 20, 20),
                                        U2DRectangle<long>(20, 10, 30, 20),
                                        U2DRectangle<long>(30, 20, 20, 10),
                                        U2DRectangle<long>(31, 12, 27, 17),
                                        U2DRectangle<long>(3, 0, 2, 0),
                                        U2DRectangle<long>(2047, 2040, 2047, 2044),
                                        U2DRectangle<long>(2050, 2030, 2052, 2046),
                                        U2DRectangle<long>(1500, 1000, 1013, 1490)};
    const VHUnitClassRecord record = VHUnitClassTest::Record(700, 5);
    const VHUnitClass fighterClass(1, &record, nullptr);
    const VHUnitClass* const fighter = &fighterClass;
    // The tiles round a box: those of the first boxes' square, and 25 on every side of the others.
    auto low = [](long edge) { return edge < 100 ? -5L : edge - 25; };
    auto high = [](long edge) { return edge < 100 ? 55L : edge + 25; };
    for (const int64_t reach : {0, 1, 2, 4, 5, 25, 26, 144, 145, 150, 169}) {
        for (const U2DRectangle<long>& box : boxes) {
            VHCPIArmy army;
            army.AddAt(fighter, U2DPoint<long>(box.mLeft, box.mBottom), true);
            ASSERT_TRUE(army.HasTiles());
            army.mBox = box;
            army.mNearDistanceSquared = reach;
            for (long y = low(box.mBottom); y <= high(box.mTop); ++y) {
                for (long x = low(box.mLeft); x <= high(box.mRight); ++x) {
                    const U2DPoint<long> tile(x, y);
                    const bool near = box.Contains(tile) ||
                                      VHAIDistanceSquared(tile, box.GetClosestPoint(tile)) <= reach;
                    ASSERT_EQ(army.IsNearTile(tile), near)
                        << "tile " << x << " " << y << " reach " << reach << " box from "
                        << box.mLeft << " " << box.mBottom;
                }
            }
        }
    }
}

// The two areas hold the same tiles in the same runs, and the same hull and influence bounds.
void ExpectSameArea(const VHAIArea& a, const VHAIArea& b)
{
    std::vector<U2DPoint<long>> aTiles;
    std::vector<U2DPoint<long>> bTiles;
    a.mTiles.BuildPointList(aTiles, 1);
    b.mTiles.BuildPointList(bTiles, 1);
    EXPECT_EQ(aTiles, bTiles);
    EXPECT_EQ(a.mTiles.CountContainerNodes(), b.mTiles.CountContainerNodes());
    EXPECT_EQ(a.mHull.mPoints, b.mHull.mPoints);
    EXPECT_EQ(a.mHull.mBounds, b.mHull.mBounds);
    EXPECT_EQ(a.mInfluenceBounds, b.mInfluenceBounds);
}

// An army's tile set, hull and centre are those of an area made from the tiles that joined it:
// repeats, a crowd of tiles in a small square, and tiles far apart over many more rows than they
// number; tiles that join an army already finished join its set.
TEST(IntelligenceArmies, AnArmysTilesAndHullAreThoseOfAnAreaOfItsTiles)
{
    using Tiles = std::vector<U2DPoint<long>>;
    Tiles crowd;
    uint32_t draw = 12345;
    for (int k = 0; k < 300; ++k) {
        draw = draw * 1103515245u + 12345u;
        crowd.emplace_back(static_cast<long>(draw >> 16) % 23 + 4,
                           static_cast<long>(draw >> 8) % 19 + 30);
    }
    const Tiles cases[] = {{{5, 5}},
                           {{5, 5}, {5, 5}, {6, 5}, {5, 9}, {2, 7}, {6, 5}, {5, 8}},
                           crowd,
                           {{0, 0}, {3, 700}, {9, 1400}, {3, 701}, {0, 0}, {8, 2}}};
    const VHUnitClassRecord record = VHUnitClassTest::Record(700, 5);
    const VHUnitClass fighterClass(1, &record, nullptr);
    const VHUnitClass* const fighter = &fighterClass;
    auto expectArea = [](const VHCPIArmy& army, const Tiles& tiles) {
        VHAIArea area;
        area.Create(tiles);
        ExpectSameArea(army, area);
        EXPECT_EQ(army.mCenter, area.mHull.mCenter);
    };
    for (const Tiles& tiles : cases) {
        SCOPED_TRACE(testing::Message() << tiles.size() << " tiles");
        VHCPIArmy army;
        for (const U2DPoint<long>& tile : tiles)
            army.AddAt(fighter, tile, true);
        army.Finish();
        expectArea(army, tiles);
        // More tiles join the finished army.
        Tiles more = tiles;
        for (const U2DPoint<long>& tile : tiles) {
            more.emplace_back(tile.mX + 1, tile.mY + 2);
            army.AddAt(fighter, more.back(), true);
        }
        army.Finish();
        expectArea(army, more);
    }
}

// A file updated again holds the armies a fresh file gives, whether they stand where they stood
// (they keep their tile sets) or a fighter moved, died, or joined two armies into one.
TEST_F(IntelligenceWorld, AFileUpdatedAgainHoldsTheArmiesOfAFreshFile)
{
    VHInfluenceTable table(&mWorld.Map(), 3);
    table.Init();
    struct Installed
    {
        explicit Installed(VHInfluenceTable* table) : mKept(gInfluenceTable)
        {
            gInfluenceTable = table;
        }
        ~Installed() { gInfluenceTable = mKept; }
        VHInfluenceTable* mKept;
    } installed(&table);
    // A block of spearmen in the north-west and a column of archers 16 tiles east of it.
    std::vector<VHComplexUnit*> fighters;
    for (long k = 0; k < 6; ++k)
        fighters.push_back(mWorld.Place(kSpearman, 1, 2 + k % 3, 2 + k / 3));
    for (long k = 0; k < 4; ++k)
        fighters.push_back(mWorld.Place(kArcher, 1, 20, 14 + k));
    mWorld.Place(kCitizen, 1, 10, 10);
    // The file reads only a unit's tile, so a move sets the tile alone.
    struct Step
    {
        const char* mName;
        std::function<void()> mChange;
        size_t mArmies;
    };
    const Step steps[] = {
        {"first", [] {}, 2},
        {"unchanged", [] {}, 2},
        {"a spearman moves two rows", [&] { fighters[4]->mTileY += 2; }, 2},
        {"an archer dies", [&] { fighters[7]->mHitPoints = 0; }, 2},
        {"a scout near both joins them", [&] { mWorld.Place(kScout, 1, 12, 9); }, 1},
        {"unchanged again", [] {}, 1},
    };
    VHCPIntelligencePlayerFile kept;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mName);
        step.mChange();
        kept.Update(Observed());
        VHCPIntelligencePlayerFile fresh;
        fresh.Update(Observed());
        ASSERT_EQ(fresh.mArmies.size(), step.mArmies);
        ASSERT_EQ(kept.mArmies.size(), fresh.mArmies.size());
        for (size_t k = 0; k < fresh.mArmies.size(); ++k) {
            const VHCPIArmy& a = kept.mArmies[k];
            const VHCPIArmy& b = fresh.mArmies[k];
            ExpectSameArea(a, b);
            EXPECT_EQ(a.mCenter, b.mCenter);
            EXPECT_EQ(a.mBox, b.mBox);
            EXPECT_EQ(a.mInfluence, b.mInfluence);
            EXPECT_EQ(a.mStrength, b.mStrength);
        }
    }
}

// The places of entries in id order, whichever way their ids come: rising or falling (no sort),
// scrambled within a narrow range (a table) or a wide one (a radix sort), and repeated ids of a
// narrow range keep their order as the radix sort has it.
TEST(IntelligenceOrder, EntriesAreOrderedByTheirIds)
{
    struct Case
    {
        const char* name;
        std::vector<uint64_t> ids;
        std::vector<uint32_t> order;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"rising", {5, 9, 40}, {0, 1, 2}},
        {"falling", {40, 9, 5}, {2, 1, 0}},
        {"narrow", {0x2000005, 0x2000001, 0x2000003, 0x2000002}, {1, 3, 2, 0}},
        {"wide", {0x100000000ull, 7, 0x3000000000ull, 0x2000}, {1, 3, 0, 2}},
        {"repeated", {8, 3, 8, 1}, {3, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> order = {99};
        VHCPOrderByUnitID(
            c.ids.size(), [&c](size_t k) { return c.ids[k]; }, order);
        EXPECT_EQ(order, c.order);
    }
}

} // namespace

namespace {

// The armies as a walk over every army gives them: the player's land fighters join in id order,
// each one near the armies the walk finds from the last army to the first; one near several joins
// them into the one of most influence (of equals the earliest), the others go; then each army is
// finished, from the last to the first.
std::vector<VHCPIArmy> WalkArmies(const VHPlayer* player)
{
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    std::vector<VHCPIArmy> armies;
    for (const VHComplexUnit* unit : units) {
        const long type = unit->mUnitClass != nullptr ? unit->mUnitClass->mUnitType : 0;
        if (unit->mHitPoints < 1 || (type != kSpearman && type != kArcher && type != kScout))
            continue;
        std::vector<size_t> near;
        for (size_t k = armies.size(); k-- > 0;) {
            if (armies[k].IsNear(unit))
                near.push_back(k);
        }
        if (near.empty()) {
            armies.emplace_back().AddUnit(unit);
            continue;
        }
        size_t main = near.front();
        for (const size_t k : near) {
            if (armies[k].mInfluence > armies[main].mInfluence ||
                (armies[k].mInfluence == armies[main].mInfluence && k < main))
                main = k;
        }
        for (const size_t k : near) {
            if (k != main)
                armies[main].Merge(armies[k]);
        }
        armies[main].AddUnit(unit);
        for (const size_t k : near) {
            if (k != main)
                armies.erase(armies.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    for (auto army = armies.rbegin(); army != armies.rend(); ++army)
        army->Finish();
    return armies;
}

struct SquadLayout
{
    const char* mName;
    // Squads of 3 by 2 fighters, this many on a side, this far apart.
    long mSquadsPerSide;
    long mSpacing;
    // Fighters placed after the squads halfway between two squads of a row, in every row of
    // this step (0: none): they join the two squads and, along a row, the row's squads.
    long mBridgeRows;
    // Fighters on drawn tiles after the squads, and the one of them that stands off the map
    // (0: none), which leaves an army without tiles that every later fighter joins.
    long mCrowd;
    long mOffMap;
};

} // namespace

// Over many squads of mixed fighters (of three influences) that stay apart, that later fighters
// join row by row, or that a crowd joins (one of it off the map), a file's armies are those of a
// walk over every army: the same boxes, influences, tiles, centres and strengths in the same
// order, whether the file is fresh or updated again.
TEST(IntelligenceArmies, ManySquadsJoinAsAWalkOverEveryArmyJoinsThem)
{
    const SquadLayout layouts[] = {
        {"squads apart", 6, 17, 0, 0, 0},
        {"every row bridged", 5, 20, 1, 0, 0},
        {"every other row bridged", 6, 18, 2, 0, 0},
        {"a crowd joins them", 5, 22, 0, 200, 0},
        {"a crowd with a fighter off the map", 5, 22, 3, 120, 40},
        {"squads within reach of each other", 8, 14, 0, 0, 0},
    };
    for (const SquadLayout& layout : layouts) {
        SCOPED_TRACE(layout.mName);
        IntelligenceScene scene(120);
        SetInfluences(2, 5, 3);
        PathWorld& world = scene.mWorld;
        const long classes[] = {kSpearman, kArcher, kScout};
        long placed = 0;
        // The classes in an uneven cycle, so that the squads differ in influence.
        auto place = [&](long column, long row) {
            const long unitClass = classes[placed * 7 / 5 % 3];
            ++placed;
            return world.Place(unitClass, 1, column, row);
        };
        for (long squad = 0; squad < layout.mSquadsPerSide * layout.mSquadsPerSide; ++squad) {
            const long left = 2 + squad % layout.mSquadsPerSide * layout.mSpacing;
            const long top = 2 + squad / layout.mSquadsPerSide * layout.mSpacing;
            for (long k = 0; k < 6; ++k)
                place(left + k % 3, top + k / 3);
        }
        for (long row = 0; layout.mBridgeRows > 0 && row < layout.mSquadsPerSide;
             row += layout.mBridgeRows) {
            for (long column = 0; column + 1 < layout.mSquadsPerSide; ++column)
                place(2 + column * layout.mSpacing + 1 + layout.mSpacing / 2,
                      2 + row * layout.mSpacing);
        }
        VHComplexUnit* away = nullptr;
        for (long k = 0; k < layout.mCrowd; ++k) {
            // Distinct tiles of the 110 by 110 square: 7919 is prime to its 12100 tiles.
            const long cell = (k + 1) * 7919 % 12100;
            VHComplexUnit* const unit = place(cell % 110 + 1, cell / 110 + 1);
            if (layout.mOffMap > 0 && k == layout.mOffMap)
                away = unit;
        }
        const auto column = away != nullptr ? away->mTileX : 0;
        if (away != nullptr)
            away->mTileX = -10000;
        const std::vector<VHCPIArmy> walked = WalkArmies(world.mPlayers[1]);
        VHCPIntelligencePlayerFile kept;
        kept.Update(world.mPlayers[1]);
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "updated again" : "fresh");
            if (again)
                kept.Update(world.mPlayers[1]);
            ASSERT_EQ(kept.mArmies.size(), walked.size());
            for (size_t k = 0; k < walked.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "army " << k);
                const VHCPIArmy& a = kept.mArmies[k];
                const VHCPIArmy& b = walked[k];
                EXPECT_EQ(a.mBox, b.mBox);
                EXPECT_EQ(a.mInfluence, b.mInfluence);
                EXPECT_EQ(a.mStrength, b.mStrength);
                EXPECT_EQ(a.mCenter, b.mCenter);
                ExpectSameArea(a, b);
            }
        }
        if (away != nullptr)
            away->mTileX = column;
    }
}
