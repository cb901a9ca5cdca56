#include <gtest/gtest.h>

#include <vector>

#include "VHAIPathTestWorld.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPIntelligence.h"
#include "VHCPTestSupport.h"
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
