/*
 * Files, cancels, saves and loads unit orders on a computer player's unit manager and checks the
 * effect in three places: the manager's own list, the food and wood the resource manager counts as
 * needed, and the buildings queued at the build manager. The fixture sets up a one-epoch tree in
 * which archers need a barracks and boats a dock or a yard. Tests read the need before the step
 * under test and compare the difference. None of them runs the manager's update, so a filed order
 * stays where it was put.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSMemoryFile.h"

#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPTestSupport.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

constexpr long kArcher = 502;
// kNoNode gets a class whose mTechnology is kVHNoTechnology, while kMissing gets no class from the
// fixture: two different ways for a type to have no node in the tree.
constexpr long kNoNode = 503;
constexpr long kMissing = 777;
constexpr long kBarracks = 504;
constexpr long kBoat = 505;
constexpr long kDock = 506;
constexpr long kYard = 507;
// Resource numbers, used both as indexes into a node's mCosts and as the argument of GetNeeded.
constexpr long kGold = 5;
constexpr long kFood = 2;
constexpr long kWood = 3;

// The constructor registers the classes first, because each tree node is added from an entry of
// gUnitClassTable, writes the prices next, and hands the tree to the player last.
class UnitOrders : public ::testing::Test
{
protected:
    UnitOrders() : mWorld(Rows(30, std::string(30, '.')))
    {
        // The player's upgrade of the class copies the factor on its price.
        mClasses.Unit(kArcher, 5, true, false)->mUpgradeCostFactor = 1.0f;
        mClasses.Unit(kNoNode, 5, true, false)->mTechnology = kVHNoTechnology;
        mClasses.Building(kBarracks, 2);
        RTSTechTreeNodeData& archer = mTree.Add(0, gUnitClassTable[kArcher], 0, {kBarracks});
        archer.mCosts[kFood] = 30;
        archer.mCosts[kWood] = 20;
        // The barracks can be built: an order of archers asks for one until one stands.
        mTree.Add(0, gUnitClassTable[kBarracks]);
        // A boat is made at a dock or, dearer, at a yard; neither stands.
        mClasses.Unit(kBoat, 4, false, true);
        mClasses.Building(kDock, 2);
        mClasses.Building(kYard, 3);
        mTree.Add(0, gUnitClassTable[kBoat], 0, {kYard, kDock}).mCosts[kWood] = 40;
        mTree.Add(0, gUnitClassTable[kDock]).mCosts[kGold] = 50;
        mTree.Add(0, gUnitClassTable[kYard]).mCosts[kGold] = 200;
        mPlayer = AddComputerPlayer(mWorld);
        // Prices as the tree states them, without the difficulty's factor.
        mPlayer->mCheat = false;
        mTree.GiveTo(mPlayer, 0);
    }

    VHCPUnitManager* Units() const { return mPlayer->GetCivilizationManager()->GetUnitManager(); }
    // Compared as a difference from an earlier reading, so a test does not depend on what the
    // player already needs.
    int64_t Needed(long resource) const
    {
        return mPlayer->GetCivilizationManager()->GetResourceManager()->GetNeeded(resource);
    }

    // The tree's records outlive the world, whose units read their nodes to the end.
    Tree mTree{1};
    // Members are destroyed in reverse order of declaration, so moving mTree below mWorld would
    // end the records first.
    PathWorld mWorld;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

// The second request adds its count to the order already filed and its own place is ignored: 3 at
// town 5 and 2 at continent 9 become 5 at town 5, continent 0. The reservation covers both, 5 * 30
// = 150 food and 5 * 20 = 100 wood.
TEST_F(UnitOrders, TwoRequestsOfAClassMergeAtTheFirstPlaceAndReserveBothPrices)
{
    const int64_t food = Needed(kFood);
    const int64_t wood = Needed(kWood);
    Units()->RequestUnits(kArcher, 3, 5, 0);
    Units()->RequestUnits(kArcher, 2, 0, 9);
    const std::vector<VHCPUMRequest> orders = Units()->GetRequests();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].mCount, 5);
    EXPECT_EQ(orders[0].mTownID, 5);
    EXPECT_EQ(orders[0].mContinent, 0);
    EXPECT_EQ(Needed(kFood), food + 5 * 30);
    EXPECT_EQ(Needed(kWood), wood + 5 * 20);
}

TEST_F(UnitOrders, AClassWithoutANodeOrAProducerIsNotOrderedAndHasNothingReserved)
{
    const int64_t food = Needed(kFood);
    const int64_t wood = Needed(kWood);
    for (const long type : {kNoNode, kMissing}) {
        SCOPED_TRACE(type);
        Units()->RequestUnits(type, 2, 0, 0);
        EXPECT_FALSE(Units()->IsRequested(type));
        EXPECT_FALSE(Units()->CancelRequest(type, 2, 0, 0));
    }
    // Class 0 and a count of 0 are turned away as well; the checks at the end of the test cover
    // them together with the last request.
    Units()->RequestUnits(0, 2, 0, 0);
    Units()->RequestUnits(kArcher, 0, 0, 0);
    // No barracks stands and none can be built.
    mPlayer->GetTechTree()
        ->Get(static_cast<long>(gUnitClassTable[kBarracks]->mTechnology))
        ->mAvailable = 0;
    // With an available barracks node the same request would be filed and a barracks asked for;
    // here neither manager takes anything on.
    Units()->RequestUnits(kArcher, 2, 0, 0);
    EXPECT_TRUE(Units()->GetRequests().empty());
    EXPECT_FALSE(BuildManagerOf(mPlayer)->HasRequests());
    EXPECT_EQ(Needed(kFood), food);
    EXPECT_EQ(Needed(kWood), wood);
}

TEST_F(UnitOrders, AnOrderWhoseProducersAreMissingAsksForEachAndIsFiled)
{
    const int64_t wood = Needed(kWood);
    // No dock stands: the boats' order asks the build manager for the dock and the yard.
    Units()->RequestUnits(kBoat, 2, 0, 0);
    EXPECT_TRUE(Units()->IsRequested(kBoat));
    EXPECT_EQ(Units()->GetRequested(kBoat), 2);
    EXPECT_TRUE(BuildManagerOf(mPlayer)->IsQueued(kDock));
    EXPECT_TRUE(BuildManagerOf(mPlayer)->IsQueued(kYard));
    // The dock and the yard are priced in gold, so the wood needed rises by the boats alone: 2 *
    // 40 = 80.
    EXPECT_EQ(Needed(kWood), wood + 2 * 40);
}

TEST_F(UnitOrders, AnOrderAsksOnlyForTheProducersThatCanBeBuilt)
{
    mPlayer->GetTechTree()
        ->Get(static_cast<long>(gUnitClassTable[kYard]->mTechnology))
        ->mAvailable = 0;
    // One producer that can be built is enough for the order to be filed.
    Units()->RequestUnits(kBoat, 1, 0, 0);
    EXPECT_TRUE(Units()->IsRequested(kBoat));
    EXPECT_TRUE(BuildManagerOf(mPlayer)->IsQueued(kDock));
    EXPECT_FALSE(BuildManagerOf(mPlayer)->IsQueued(kYard));
}

TEST_F(UnitOrders, AnOrderWithAStandingProducerAsksForNone)
{
    VHComplexUnit* const dock = mWorld.PlaceFor(mPlayer, kDock, 10, 10);
    ASSERT_NE(dock, nullptr);
    // Confirms that placing the dock also registered it with the manager, without which the checks
    // below would say nothing about a standing producer.
    ASSERT_EQ(Units()->GetCount(kDock), 1);
    Units()->RequestUnits(kBoat, 1, 0, 0);
    EXPECT_TRUE(Units()->IsRequested(kBoat));
    EXPECT_FALSE(BuildManagerOf(mPlayer)->IsQueued(kDock));
    EXPECT_FALSE(BuildManagerOf(mPlayer)->IsQueued(kYard));
}

// CancelRequest returns true when it finds the full count it was given. Here 3 archers hold 90
// food, taking 2 off leaves 30, and asking for 4 with 1 left removes that one but returns false.
TEST_F(UnitOrders, ACancelReleasesWhatItTookOffTheOrder)
{
    const int64_t food = Needed(kFood);
    Units()->RequestUnits(kArcher, 3, 5, 0);
    EXPECT_FALSE(Units()->CancelRequest(kArcher, 1, 0, 0)) << "filed at another town";
    EXPECT_EQ(Needed(kFood), food + 3 * 30);
    EXPECT_TRUE(Units()->CancelRequest(kArcher, 2, 5, 0));
    EXPECT_EQ(Units()->GetRequested(kArcher), 1);
    EXPECT_EQ(Needed(kFood), food + 30);
    // Only one is left on order and nothing is queued: the one is released, the rest is not
    // cancelled and releases nothing it never reserved.
    EXPECT_FALSE(Units()->CancelRequest(kArcher, 4, 5, 0));
    EXPECT_TRUE(Units()->GetRequests().empty());
    EXPECT_EQ(Needed(kFood), food);
}

TEST_F(UnitOrders, ACancelBeyondTheOrdersDropsQueuedUnitsAndLeavesTheReservations)
{
    VHComplexUnit* const barracks = mWorld.PlaceFor(mPlayer, kBarracks, 4, 4);
    ASSERT_NE(barracks, nullptr);
    const long tech = static_cast<long>(gUnitClassTable[kArcher]->mTechnology);
    // Put into the queue by hand, so these two entries did not pass through RequestUnits and no
    // order stands behind them.
    barracks->mProductionQueue.push_back(VHProductionEntry{tech, 0});
    barracks->mProductionQueue.push_back(VHProductionEntry{tech, 0});
    Units()->RequestUnits(kArcher, 1, 0, 0);
    // Read after the request, so this figure already includes the 30 food of the one archer on
    // order.
    const int64_t food = Needed(kFood);
    EXPECT_TRUE(Units()->CancelRequest(kArcher, 2, 0, 0));
    EXPECT_TRUE(Units()->GetRequests().empty());
    EXPECT_EQ(barracks->mProductionQueue.size(), 1u);
    // The order's unit is released; the dropped entry's refund comes in as income.
    EXPECT_EQ(Needed(kFood), food - 30 - 30);
    // One queued archer is left against a count of 2: it is dropped, and the result is false
    // because the second was not found.
    EXPECT_FALSE(Units()->CancelRequest(kArcher, 2, 0, 0));
    EXPECT_TRUE(barracks->mProductionQueue.empty());
}

TEST_F(UnitOrders, AClassIsInProductionWhileAProducerTrainsOrQueuesIt)
{
    VHComplexUnit* const barracks = mWorld.PlaceFor(mPlayer, kBarracks, 4, 4);
    ASSERT_NE(barracks, nullptr);
    const long tech = static_cast<long>(gUnitClassTable[kArcher]->mTechnology);
    EXPECT_FALSE(Units()->IsInProduction(kArcher));
    barracks->mProductionItem = tech;
    EXPECT_TRUE(Units()->IsInProduction(kArcher));
    barracks->mProductionItem = kVHNoProductionItem;
    barracks->mProductionQueue.push_back(VHProductionEntry{tech, 0});
    EXPECT_TRUE(Units()->IsInProduction(kArcher));
    // The barracks' item is kVHNoProductionItem at this point, so this also shows that a class
    // without technology is not matched with a building that makes nothing.
    EXPECT_FALSE(Units()->IsInProduction(kNoNode));
    // Being queued at a building and being on order are separate states; a queued archer does not
    // make the class requested.
    EXPECT_FALSE(Units()->IsRequested(kArcher));
    Units()->RequestUnits(kArcher, 1, 0, 0);
    EXPECT_TRUE(Units()->IsRequested(kArcher));
    barracks->mProductionQueue.clear();
}

TEST_F(UnitOrders, LoadingDropsRequestsOfUnknownClassesAndOfThreeHundredOrMore)
{
    // PutOrders writes into the lists directly, past the checks of RequestUnits, so that the block
    // can hold orders a request would refuse. Loading keeps counts from 0 to 299: 299 and 0 come
    // back as two separate orders, while 300, -1 and the two types without a node are dropped.
    VHCPTest::PutOrders(*Units(), {{kArcher, 299, 0, 0},
                                   {kArcher, 300, 0, 0},
                                   {kMissing, 2, 0, 0},
                                   {kNoNode, 2, 0, 0},
                                   {kArcher, -1, 0, 0},
                                   {kArcher, 0, 0, 0}});
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(Units()->Save(file), keseOK);
    file.SetPosition(0, 0, false);
    // Emptied before loading, so the orders found afterwards can only have come from the file.
    Units()->Reset();
    ASSERT_EQ(Units()->Load(file), keseOK);
    std::vector<int64_t> counts;
    for (const VHCPUMRequest& request : Units()->GetRequests()) {
        EXPECT_EQ(request.mUnitType, kArcher);
        counts.push_back(request.mCount);
    }
    EXPECT_EQ(counts, (std::vector<int64_t>{299, 0}));
}

} // namespace
