#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VHCPCombatStrategy.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHCPSelectorTestSupport.h"
#include "VHCPUnitSelector.h"

using namespace VHCPMilitaryTest;

namespace {

class Selector : public Battlefield
{
protected:
    Selector() : mSelector(mPlayer)
    {
        mCommander->mGroups.clear();
        delete mGroup;
        mGroup = nullptr;
        mCommander->mRaisesGroups = false;
        VHCPSelectorTest::TuneForSelection(mPlayer, 1.0f);
    }
    ~Selector() override { mCommander->DeleteGroups(); }

    // A selection against player 1 with a fresh strategy of the purpose and preset size, and the
    // two requirements of an ordinary attack group (special, then counter units).
    std::unique_ptr<VHCPUnitSelectionGroup> Selection(int64_t purpose, int64_t size)
    {
        auto group = std::make_unique<VHCPUnitSelectionGroup>();
        group->mOwner = mPlayer;
        group->mTarget = mWorld.mWorld.GetPlayer(1);
        group->mStrategy = new VHCPCombatStrategy();
        group->mStrategy->mPurpose = purpose;
        group->mStrategy->mGroupSize = size;
        VHCPUnitRequirement requirement;
        requirement.mRole = 2;
        group->mStrategy->mRequirements.push_back(requirement);
        requirement.mRole = 0;
        group->mStrategy->mRequirements.push_back(requirement);
        return group;
    }
    // A unit drawn from a defence group into the selection's pool, with its reference.
    void Pool(VHCPUnitSelectionGroup& group, VHComplexUnit* unit)
    {
        unit->Reference();
        group.mPool.mPooled.push_back(unit);
    }

    VHCPUnitSelector mSelector;
};

struct SizeCase
{
    const char* name;
    int64_t purpose;
    int64_t preset;
    long enemies;
    int64_t room; // the population limit; the player fields no unit yet
    long pooled;
    int64_t size;
    int64_t held; // the count of a held-units requirement put first, 0 for none
    bool requirementsKept;
};

// The group size: the enemy's force (one per enemy unit here) by the attack range, a preset size
// that stands for the scenario purposes and is cut to the room plus the drawable units for an
// attack, and with no room at all only drawn units.
TEST_F(Selector, TheGroupSizeFollowsTheEnemysForceTheRoomAndThePurpose)
{
    const SizeCase cases[] = {
        {"computed from the force", 0, 0, 3, 50, 0, 3, 0, true},
        {"preset attack", 0, 5, 1, 50, 0, 5, 0, true},
        {"preset scenario group without room", 4, 5, 1, 0, 0, 5, 0, true},
        {"preset naval group without room", 5, 5, 1, 0, 0, 5, 0, true},
        {"preset attack cut to the room and the drawn", 0, 5, 1, 3, 1, 4, 1, true},
        {"no room: only drawn units", 0, 5, 1, 0, 2, 2, 2, false},
        {"defence range halves the force", 1, 0, 4, 50, 0, 2, 0, true},
    };
    // Units a defence group could give (whose they are does not matter to the size).
    const std::vector<VHComplexUnit*> drawable{Enemy(kMelee, 30, 30), Enemy(kMelee, 31, 30)};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        mPlayer->mPopulationLimit = c.room;
        mPlayer->mTuning.mDefenseGroupSizeMinPercent = 50;
        mPlayer->mTuning.mDefenseGroupSizeMaxPercent = 50;
        auto group = Selection(c.purpose, c.preset);
        for (long k = 0; k < c.pooled; ++k)
            Pool(*group, drawable[static_cast<size_t>(k)]);
        group->mEnemyFile.mForce = static_cast<float>(c.enemies);
        mSelector.ComputeGroupSize(*group);
        const VHCPCombatStrategy& strategy = *group->mStrategy;
        EXPECT_EQ(strategy.mGroupSize, c.size);
        EXPECT_EQ(strategy.mRemaining, c.size);
        ASSERT_FALSE(strategy.mRequirements.empty());
        if (c.held != 0) {
            EXPECT_EQ(strategy.mRequirements.front().mRole, 1);
            EXPECT_EQ(strategy.mRequirements.front().mMinimum, c.held);
        }
        EXPECT_EQ(strategy.mRequirements.size(), c.requirementsKept ? 2u + (c.held != 0) : 1u);
        EXPECT_EQ(strategy.mFavoriteUnits, c.requirementsKept);
        mSelector.FreeUnits(*group);
    }
}

struct DomainCase
{
    const char* name;
    std::vector<long> candidates;
    float airShare, landShare;
    int64_t air, land;
    int64_t airAfter, landAfter;
};

// A domain with units to allocate but no candidate class hands its count to a domain that has
// candidates and a share; with none, land keeps what it had (counted once).
TEST_F(Selector, ADomainWithoutCandidatesHandsItsCountOn)
{
    ASSERT_EQ(VHCPUSDomainOf(gUnitClassTable[kPlane]), VHCPUSDomain::kAir);
    ASSERT_EQ(VHCPUSDomainOf(gUnitClassTable[kMelee]), VHCPUSDomain::kLand);
    const DomainCase cases[] = {
        {"land to air", {kPlane}, 0.3f, 0.7f, 1, 4, 5, 0},
        {"nowhere to go", {}, 0.3f, 0.7f, 0, 4, 0, 4},
        {"air without share stays with land", {kPlane}, 0.0f, 1.0f, 0, 4, 0, 4},
        {"air to land", {kMelee}, 0.3f, 0.7f, 2, 3, 0, 5},
        {"nothing spare", {kMelee, kPlane}, 0.3f, 0.7f, 2, 3, 2, 3},
    };
    for (const DomainCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = Selection(0, 0);
        for (const long type : c.candidates)
            group->mCandidates[static_cast<long>(gUnitClassTable[type]->mAIKind)].push_back(type);
        VHCPCombatStrategy& strategy = *group->mStrategy;
        strategy.mAirShare = c.airShare;
        strategy.mLandShare = c.landShare;
        strategy.mAirCount = c.air;
        strategy.mLandCount = c.land;
        mSelector.RedistributeDomainCounts(*group);
        EXPECT_EQ(strategy.mAirCount, c.airAfter);
        EXPECT_EQ(strategy.mLandCount, c.landAfter);
    }
}

// Shares that add up to exactly 100 stay as given; before the air epoch the air share is never
// worked out, and without water all of it goes to land.
TEST_F(Selector, DomainSharesStayAtExactlyAHundredAndOtherwiseGoToLandWithoutWaterOrAir)
{
    auto naval = Selection(0, 6);
    naval->mStrategy->mSeaShare = 100.0f;
    naval->mStrategy->mGroupSize = 6;
    mSelector.GetIntelligenceFiles(*naval);
    mSelector.ComputeDomainShares(*naval);
    EXPECT_EQ(naval->mStrategy->mSeaShare, 100.0f);
    EXPECT_EQ(naval->mStrategy->mSeaCount, 6);

    auto almost = Selection(0, 6);
    almost->mStrategy->mSeaShare = 99.99f;
    mSelector.GetIntelligenceFiles(*almost);
    mSelector.ComputeDomainShares(*almost);
    EXPECT_EQ(almost->mStrategy->mSeaShare, 0.0f);
    EXPECT_EQ(almost->mStrategy->mAirShare, 0.0f);
    EXPECT_EQ(almost->mStrategy->mLandShare, 1.0f);
    EXPECT_EQ(almost->mStrategy->mLandCount, 6);
}

// Each kind keeps its classes of the newest epoch only (no transport or kept set here).
TEST_F(Selector, OnlyTheNewestEpochsClassesStayCandidates)
{
    VHUnitClass* const old = mClasses.Unit(645, 2, true, false);
    VHUnitClass* const newer = mClasses.Unit(646, 2, true, false);
    VHUnitClass* const newest = mClasses.Unit(647, 2, true, false);
    old->mEpoch = 1;
    newer->mEpoch = 3;
    newest->mEpoch = 3;
    std::map<long, std::vector<long>> candidates{{5, {645, 646, 647}}, {6, {645}}};
    VHCPUnitSelector::KeepBestClasses(candidates);
    EXPECT_EQ(candidates[5], (std::vector<long>{646, 647}));
    EXPECT_EQ(candidates[6], (std::vector<long>{645}));
}

// Counters weigh 3, 2 and 1 for an enemy class's three counter kinds, each only for a kind the
// player can use; every enemy class counts once.
TEST_F(Selector, CountersWeighThreeTwoAndOneForKindsThePlayerCanUse)
{
    VHUnitClass* const enemy = mClasses.Unit(648, 2, true, false);
    enemy->mCounterKind1 = 11;
    enemy->mCounterKind2 = 12;
    enemy->mCounterKind3 = 13;
    std::map<long, long> weights;
    const std::map<long, std::vector<long>> candidates{{11, {kMelee}}, {13, {kRanged}}};
    VHCPUnitSelector::WeighCounters(enemy, weights, candidates);
    EXPECT_EQ(weights, (std::map<long, long>{{11, 3}, {13, 1}}));
    VHCPUnitSelector::WeighCounters(enemy, weights, candidates);
    EXPECT_EQ(weights, (std::map<long, long>{{11, 6}, {13, 2}}));
}

// Held units never exceed their domain's count; a shortfall lowers the units still to allocate.
TEST_F(Selector, HeldUnitsAreGivenWithinTheDomainCounts)
{
    auto group = Selection(0, 4);
    VHCPCombatStrategy& strategy = *group->mStrategy;
    strategy.mRemaining = 4;
    strategy.mLandCount = 2;
    strategy.mAirCount = 0;
    // Only attacking or defending movers (and transports) are given.
    gUnitClassTable[kMelee]->mIsAttackUnit = true;
    gUnitClassTable[kPlane]->mIsAttackUnit = true;
    std::vector<VHComplexUnit*> melee;
    for (long k = 0; k < 3; ++k) {
        melee.push_back(Own(kMelee, 2 + k, 2));
        Pool(*group, melee.back());
    }
    Pool(*group, Own(kPlane, 8, 8));
    VHCPUnitRequirement held;
    held.mRole = 1;
    held.mMinimum = 3;
    mSelector.AllocateHeldUnits(*group, held);
    EXPECT_EQ(group->mUnits.size(), 2u);
    EXPECT_EQ(strategy.mLandCount, 0);
    EXPECT_EQ(held.mMinimum, 1);
    // Two given, one short: 4 - 2 - 1.
    EXPECT_EQ(strategy.mRemaining, 1);
    EXPECT_EQ(group->mPool.mPooled.size(), 2u);
    mSelector.FreeUnits(*group);
}

// The favourite fill: an available favourite fills its domain's count; a domain whose favourite
// is unavailable and that has no qualifying candidate hands its count to land.
TEST_F(Selector, FavouritesFillEachDomainAndLandTakesWhatFindsNoUnit)
{
    const VHCPSelectorTest::Armed armed(mPlayer, {kMelee, kPlane}, 1.0f);
    mPlayer->mFavoriteAirType = kPlane;
    mPlayer->mFavoriteSeaType = kShip; // no node in the player's tree
    auto group = Selection(0, 6);
    VHCPCombatStrategy& strategy = *group->mStrategy;
    strategy.mAirCount = 2;
    strategy.mSeaCount = 1;
    strategy.mLandCount = 3;
    mSelector.AllocateFavoriteUnits(*group);
    EXPECT_EQ(group->mClasses,
              (std::vector<int64_t>{kPlane, kPlane, kMelee, kMelee, kMelee, kMelee}));
    EXPECT_EQ(strategy.mAirCount + strategy.mSeaCount + strategy.mLandCount, 0);
}

// The whole selection: an attack on an enemy of two units is sized two, filled with the
// favourite class, and the player's idle unit of that class answers one of the two; the same
// world and seed select alike.
TEST_F(Selector, ASelectionTakesIdleUnitsOfTheChosenClassesFirst)
{
    const VHCPSelectorTest::Armed armed(mPlayer, {kMelee}, 1.0f);
    Enemy(kMelee, 30, 30);
    Enemy(kRanged, 31, 30);
    VHComplexUnit* const idle = Own(kMelee, 2, 2);
    Own(kRanged, 3, 2);
    auto group = Selection(0, 0);
    mSelector.Select(*group);
    EXPECT_EQ(group->mUnits, (std::vector<uint64_t>{idle->mUnitID}));
    EXPECT_EQ(group->mClasses, (std::vector<int64_t>{kMelee}));
    EXPECT_TRUE(group->mCandidates.empty());
    EXPECT_TRUE(group->mPool.mPooled.empty());
}

} // namespace
