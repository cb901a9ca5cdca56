#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPIntelligence.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHInfluenceTable.h"
#include "VHMap.h"
#include "VHUnitClass.h"

using VHAIPathTest::PathWorld;

namespace {

constexpr long kCitizen = 610;
constexpr long kSpearman = 611;
constexpr long kArcher = 612;
constexpr long kScout = 613;
constexpr long kHouse = 614;
constexpr long kTemple = 615;

// Player 1's classes: a citizen, three land fighters of two AI kinds and two buildings, the
// second of category 19.
class IntelligenceWorld : public ::testing::Test
{
protected:
    IntelligenceWorld() : mWorld(VHAIPathTest::Land(30, 30))
    {
        Configure(mClasses.Unit(kCitizen, 6, true, false), 7, 1, 0);
        Configure(mClasses.Unit(kSpearman, 5, true, false), 2, 20, 5);
        Configure(mClasses.Unit(kArcher, 5, true, false), 2, 20, 4);
        Configure(mClasses.Unit(kScout, 5, true, false), 2, 30, 3);
        Configure(mClasses.Building(kHouse, 1), 3, 40, 0);
        Configure(mClasses.Building(kTemple, 1), 3, 41, 0);
        gUnitClassTable[kTemple]->mCategory = 19;
    }
    static void Configure(VHUnitClass* unitClass, int64_t family, int64_t aiKind, int64_t attack)
    {
        unitClass->mFamily = family;
        unitClass->mAIKind = aiKind;
        unitClass->mAttack = attack;
        unitClass->mMaxVelocity = attack > 0 ? 1.0f : 0.0f;
    }
    VHPlayer* Observed() const { return mWorld.mPlayers[1]; }

    VHCPTest::Behaviors mBehaviors;
    VHCPEconomyTest::ExtraClasses mClasses;
    PathWorld mWorld;
};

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

// The military units gather into one army per cell of 16 by 16 tiles, the cells in row order,
// each at the mean tile of its units with the sum of their influence; citizens and buildings are
// in none, and the land total holds every fighter's influence.
TEST_F(IntelligenceWorld, ArmiesAreTheFightersOfEachCellInRowOrder)
{
    gUnitClassTable[kSpearman]->mInfluence = 2;
    gUnitClassTable[kArcher]->mInfluence = 3;
    gUnitClassTable[kScout]->mInfluence = 4;
    // `a` is the ASCII column (and row) of a tile whose coordinate starts a cell; `o` one in the
    // cell before it, or in the cell after it when there is none before.
    const long origin = mWorld.Tile(0, 0).mX;
    const long a =
        (VHCPIntelligencePlayerFile::kArmyCell - origin % VHCPIntelligencePlayerFile::kArmyCell) %
        VHCPIntelligencePlayerFile::kArmyCell;
    const bool before = a > 0;
    const long o = before ? a - 1 : a + VHCPIntelligencePlayerFile::kArmyCell;
    mWorld.Place(kSpearman, 1, a, a);
    mWorld.Place(kSpearman, 1, a + 3, a + 1);
    mWorld.Place(kArcher, 1, o, a);
    mWorld.Place(kScout, 1, a, o);
    mWorld.Place(kCitizen, 1, a + 1, a + 1);
    mWorld.Place(kHouse, 1, a + 2, a + 2);
    VHCPIntelligencePlayerFile file;
    file.Update(Observed());
    struct Army
    {
        U2DPoint<long> mCenter;
        uint64_t mStrength;
    };
    const Army archer{mWorld.Tile(o, a), 3};
    const Army scout{mWorld.Tile(a, o), 4};
    // The mean of (a, a) and (a + 3, a + 1), rounded toward zero.
    const U2DPoint<long> first = mWorld.Tile(a, a);
    const Army mean{U2DPoint<long>((2 * first.mX + 3) / 2, (2 * first.mY + 1) / 2), 4};
    const std::vector<Army> expected =
        before ? std::vector<Army>{scout, archer, mean} : std::vector<Army>{mean, archer, scout};
    ASSERT_EQ(file.mArmies.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(file.mArmies[k].mCenter, expected[k].mCenter);
        EXPECT_EQ(file.mArmies[k].mStrength, expected[k].mStrength);
    }
    EXPECT_EQ(file.mInfluence[0], 2u + 2u + 3u + 4u);
    EXPECT_EQ(file.GetTotalInfluence(), 11u);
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
