/*
 * Builds a small world with one computer player and checks three decisions about that player's own
 * units: which ones to give up for room, when a transport may unload, and which obsolete ones to
 * retire. A shared fixture registers the unit classes and owns the map; each test places units,
 * sets the state a decision reads and calls VHCPPersonnel directly. Room-making is read from the
 * player's list of units to kill, retirement from the hit points left. The fixture has to exist
 * before a test touches the class table entries it fills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPPersonnel.h"
#include "VHCPUnitManager.h"
#include "VHDbDataRoot.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHCPTestSupport.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUCTransport.h"
#include "VHUnitClassTestSupport.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kCitizen = 32;
constexpr long kSoldier = 501;
constexpr long kTransport = 503;
constexpr long kLimit = 20;

// A computer player on open land with the citizen, soldier and transport classes.
class Upkeep
{
public:
    // The analysis is built from the world, so mWorld has to stay declared ahead of mAnalysis. The
    // classes are registered in the body before the player is added and before a test can place a
    // unit.
    Upkeep() : mWorld(Rows(40, std::string(40, '.'))), mAnalysis(mWorld)
    {
        mClasses.Unit(kCitizen, 6, true, false)->mTransportSize = 1;
        VHUnitClass* const soldier = mClasses.Unit(kSoldier, 5, true, false);
        soldier->mTransportSize = 1;
        soldier->mMaxVelocity = 1.0f;
        soldier->mAttack = 2;
        const VHUnitClassRecord record = VHUnitClassTest::Record(kTransport, 4);
        // Made directly as a VHUCTransport and put in the table by hand, where the citizen and
        // soldier come from the helper as plain classes.
        VHUnitClass* const transport = new VHUCTransport(1, &record, nullptr);
        transport->mUnitType = kTransport;
        transport->mTransportSize = 1;
        transport->mMaxVelocity = 1.0f;
        gUnitClassTable[kTransport] = transport;
        mPlayer = AddComputerPlayer(mWorld);
        mPlayer->mPopulationLimit = kLimit;
    }
    // Units of the class in a row of their own.
    void Place(long type, long count, long row)
    {
        // Fills columns 1 to count of the row; the map is 40 columns wide, so a count has to stay
        // below 40. A count of zero places nothing.
        for (long k = 0; k < count; ++k)
            mWorld.PlaceFor(mPlayer, type, 1 + k, row);
    }
    // Counts entries in the kill list, not dead units: a unit listed twice would count twice.
    long Queued(long type) const
    {
        long n = 0;
        for (const VHComplexUnit* const unit : mPlayer->mUnitsToKill)
            n += unit->mUnitClass->mUnitType == type ? 1 : 0;
        return n;
    }

    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

} // namespace

TEST(VHCPPersonnelUpkeepTest, AtThePopulationLimitRoomIsMadeForOrderedTransports)
{
    struct Case
    {
        const char* mName;
        long mCitizens;
        long mSoldiers;
        long mTransports;
        long mTransportsOrdered;
        // Given by hand and independent of the units placed: the first row has ten units but a
        // population of 19.
        long mPopulation;
        float mCitizenShare;
        long mCitizensKilled;
        long mSoldiersKilled;
    };
    // Neighbouring rows differ in one condition to pin each threshold: population 19 against 20,
    // five transports against six. The expected numbers fit population - limit + 5 for room, so 20
    // - 20 + 5 = 5 citizens and 22 - 20 + 5 = 7 soldiers. The last row fits citizens above their
    // share of the limit: 8 - 20 * 0.25 = 3, with no transport ordered.
    const Case cases[] = {
        {"below the limit without a surplus", 8, 2, 0, 1, kLimit - 1, 1.0f, 0, 0},
        {"at the limit with seven citizens or more", 8, 2, 0, 1, kLimit, 1.0f, 5, 0},
        {"no transport ordered", 8, 2, 0, 0, kLimit, 1.0f, 0, 0},
        {"six transports owned", 8, 2, 6, 1, kLimit, 1.0f, 0, 0},
        {"five transports owned", 8, 2, 5, 1, kLimit, 1.0f, 5, 0},
        {"fewer than seven citizens: other units", 3, 9, 0, 1, kLimit + 2, 1.0f, 0, 7},
        {"a citizen surplus below the limit", 8, 2, 0, 0, kLimit - 5, 0.25f, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // A new world for each case, so the kill list starts empty and no order carries over.
        Upkeep upkeep;
        upkeep.Place(kCitizen, c.mCitizens, 2);
        upkeep.Place(kSoldier, c.mSoldiers, 4);
        upkeep.Place(kTransport, c.mTransports, 6);
        VHComputerPlayer& player = *upkeep.mPlayer;
        if (c.mTransportsOrdered > 0)
            VHCPTest::PutOrders(*player.GetCivilizationManager()->GetUnitManager(),
                                {{kTransport, c.mTransportsOrdered, 0, 0}});
        player.mTuning.mCitizenPercentage = c.mCitizenShare;
        // Set after the units are placed, so the case's number stands whatever placing them did to
        // it.
        player.mPopulation = c.mPopulation;
        VHCPPersonnel office(&player);
        office.KillUnitsForMilitary();
        EXPECT_EQ(upkeep.Queued(kCitizen), c.mCitizensKilled);
        EXPECT_EQ(upkeep.Queued(kSoldier), c.mSoldiersKilled);
        EXPECT_EQ(upkeep.Queued(kTransport), 0) << "transports are never killed for room";
    }
}

TEST(VHCPPersonnelUpkeepTest, OnlyALoadedIdleTransportOnTheMapIsSentToUnload)
{
    Upkeep upkeep;
    VHComplexUnit* const empty = upkeep.mWorld.PlaceFor(upkeep.mPlayer, kTransport, 2, 2);
    VHComplexUnit* const citizen = upkeep.mWorld.PlaceFor(upkeep.mPlayer, kCitizen, 4, 2);
    VHComplexUnit* const loaded = upkeep.mWorld.PlaceFor(upkeep.mPlayer, kTransport, 6, 2);
    // Loaded by hand: the citizen keeps its own place on the map, which lets the same unit serve
    // below as the one that is no transport.
    loaded->mCargo.push_back(citizen);
    VHCPPersonnel office(upkeep.mPlayer);
    EXPECT_FALSE(office.UnloadTransport(nullptr));
    EXPECT_FALSE(office.UnloadTransport(empty)) << "no cargo";
    EXPECT_FALSE(office.UnloadTransport(citizen)) << "no transport";
    loaded->mDisabled = true;
    EXPECT_FALSE(office.UnloadTransport(loaded)) << "disabled";
    // Each condition is restored before the next is broken, so a refusal has a single cause.
    loaded->mDisabled = false;
    const int64_t x = loaded->mTileX;
    loaded->mTileX = -10000;
    EXPECT_FALSE(office.UnloadTransport(loaded)) << "off the map";
    loaded->mTileX = x;
    // A land transport has no domain to unload from.
    EXPECT_FALSE(office.UnloadTransport(loaded));
    // A refusal must also leave the transport untouched, with no goal set and still attached to
    // the AI.
    EXPECT_EQ(loaded->mCurrentGoal, nullptr);
    EXPECT_FALSE(loaded->mAIDetached);
    // The citizen is a unit of the world in its own right, so the link made by hand is cut before
    // the world is torn down.
    loaded->mCargo.clear();
}

TEST(VHCPPersonnelUpkeepTest, WithoutHumanPlayersNothingIsRetired)
{
    Upkeep upkeep;
    // Spearmen, a class whose obsolete units are retired.
    upkeep.Place(VHDbDataRoot::kFixtureSpearman, 3, 2);
    VHCPPersonnel office(upkeep.mPlayer);
    office.RetireObsoleteUnits();
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(upkeep.mPlayer, units);
    // Stops the test if the list is short; the loop below would pass on an empty one.
    ASSERT_EQ(units.size(), 3u);
    for (const VHComplexUnit* const unit : units)
        EXPECT_GE(unit->mHitPoints, 1);
}

TEST(VHCPPersonnelUpkeepTest, ObsoleteUnitsOfTheRetiredClassesGoWhereAHumanDoesNotSeeThem)
{
    for (const bool lateEpoch : {true, false}) {
        SCOPED_TRACE(lateEpoch);
        // The tree's records outlive the world, whose units read their nodes to the end.
        Tree tree(12);
        Upkeep upkeep;
        VHComputerPlayer& player = *upkeep.mPlayer;
        auto* const human = new VHCPTest::HumanPlayer(4);
        human->mSaveVisMap = true;
        upkeep.mWorld.mWorld.SetPlayer(4, human);
        // The human sits in slot 4, so the count has to be 5 to take that slot in.
        upkeep.mWorld.mWorld.mNumPlayers = 5;
        VHUnitClass* const spearman = gUnitClassTable[VHDbDataRoot::kFixtureSpearman];
        tree.Add(0, spearman);
        tree.Add(0, gUnitClassTable[kSoldier]);
        // The two passes straddle the threshold: at this epoch the unseen spearman goes, one epoch
        // earlier it stays.
        const long retirement = VHEpochFrom(9);
        tree.GiveTo(&player, lateEpoch ? retirement : retirement - 1);
        // Every node is marked, the soldier's too, so its survival below comes from its class and
        // not from a missing obsolete mark. This runs on the player's own tree, hence after
        // GiveTo.
        for (VHTechTreeEpoch& epoch : player.GetTechTree()->mEpochs)
            for (VHTechTreeNode& node : epoch.mTechnologies)
                node.mObsolete = 1;
        VHComplexUnit* const seen =
            upkeep.mWorld.PlaceFor(&player, VHDbDataRoot::kFixtureSpearman, 2, 2);
        VHComplexUnit* const unseen =
            upkeep.mWorld.PlaceFor(&player, VHDbDataRoot::kFixtureSpearman, 8, 2);
        VHComplexUnit* const other = upkeep.mWorld.PlaceFor(&player, kSoldier, 12, 2);
        // Only the first spearman's tile is given sight for player 4, which makes sight the one
        // difference that matters between the two spearmen.
        upkeep.mWorld.Map()
            .GetTileAtLocation(static_cast<long>(seen->mTileX), static_cast<long>(seen->mTileY))
            ->SetSightCount(4, 2);
        VHCPPersonnel office(&player);
        office.RetireObsoleteUnits();
        EXPECT_GE(seen->mHitPoints, 1) << "a human sees it";
        EXPECT_EQ(unseen->mHitPoints < 1, lateEpoch);
        EXPECT_GE(other->mHitPoints, 1) << "not a retired class";
    }
}
