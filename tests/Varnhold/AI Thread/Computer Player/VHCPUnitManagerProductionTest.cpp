/*
 * Follows unit orders from the manager's lists into the queues of the barracks, and through a
 * saved block and back. The fixture provides two lands, a two-epoch tree whose units are all
 * trained at barracks, and ample food. Tests start orders either directly with StartProduction or
 * through Update, then count what each barracks trains or holds queued, in the order the barracks
 * were made. Population room, the barracks' queues and the manager's mInProduction carry over from
 * one step to the next, so tests that loop over cases restore what they depend on at the top of
 * each pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FSMemoryFile.h"

#include "VHAIAnalysisTestMap.h"
#include "VHCPBlockIO.h"
#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceManager.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

constexpr long kArcher = 502;
constexpr long kBarracks = 504;
constexpr long kKnight = 505;
constexpr long kSpear = 506;
// Index into a node's mCosts and into the player's mResources.
constexpr long kFood = 2;

// A computer player with barracks that train archers (population 1), knights (population 2),
// citizens (class 32, wanted by none while the citizen share is 0) and spearmen of the next
// epoch, and the resources to pay for them.
class Production : public ::testing::Test
{
protected:
    Production() : mWorld(TwoLands()), mAnalysis(mWorld)
    {
        // mTransportSize is the population a unit takes up, so two knights need a room of 4 where
        // two archers need 2.
        mClasses.Unit(kArcher, 5, true, false)->mTransportSize = 1;
        mClasses.Unit(kKnight, 5, true, false)->mTransportSize = 2;
        mClasses.Unit(kSpear, 5, true, false)->mTransportSize = 1;
        mClasses.Citizen(kVHCPFirstCitizenClass)->mTransportSize = 1;
        mClasses.Building(kBarracks, 1);
        mTree.Add(0, gUnitClassTable[kArcher], 0, {kBarracks}).mCosts[kFood] = 10;
        mTree.Add(0, gUnitClassTable[kKnight], 0, {kBarracks}).mCosts[kFood] = 10;
        // The spearman sits in epoch 1 and is given no price, so orders for it leave the food
        // needed unchanged; the test of later epochs relies on this in its sums.
        mTree.Add(1, gUnitClassTable[kSpear], 0, {kBarracks});
        mTree.Add(0, gUnitClassTable[kBarracks]);
        mTree.Add(0, gUnitClassTable[kVHCPFirstCitizenClass], 0, {kBarracks}).mCosts[kFood] = 10;
        mPlayer = AddComputerPlayer(mWorld);
        mPlayer->mCheat = false;
        mTree.GiveTo(mPlayer, 0);
        // Enough that no entry is refused for want of food; the test that wants a refusal sets it
        // to 0.
        mPlayer->mResources[kFood] = 100000;
        mPlayer->mTuning.mCitizenPercentage = 0.0f;
        Units()->mProductionEnabled = true;
    }

    VHCPUnitManager* Units() const { return mPlayer->GetCivilizationManager()->GetUnitManager(); }
    // Production items and queue entries hold a technology number, not a class number, so every
    // comparison with them goes through this.
    long Tech(long type) const { return static_cast<long>(gUnitClassTable[type]->mTechnology); }
    // A built barracks, idle or busy training a knight with one more queued.
    VHComplexUnit* Barracks(long column, long row, bool busy = false)
    {
        VHComplexUnit* const barracks = mWorld.PlaceFor(mPlayer, kBarracks, column, row);
        // Set by hand because a building that is not complete is passed over as a producer.
        barracks->mIsComplete = true;
        mBarracks.push_back(barracks);
        if (busy)
            Busy(barracks);
        return barracks;
    }
    // Replaces whatever was queued, so the building ends up with exactly two knights, one in
    // training and one waiting.
    void Busy(VHComplexUnit* barracks)
    {
        barracks->mProductionItem = Tech(kKnight);
        barracks->mTimeLeft = 1000;
        barracks->mProductionQueue.assign(1, VHProductionEntry{Tech(kKnight), 0});
    }
    // Clears the buildings only. The manager's mInProduction keeps its value, and a test that
    // needs it at zero sets it itself.
    void Idle()
    {
        for (VHComplexUnit* const barracks : mBarracks) {
            barracks->mProductionQueue.clear();
            barracks->mProductionItem = kVHNoProductionItem;
            barracks->mTimeLeft = 0;
        }
    }
    // The units of the class each barracks trains or holds queued, in the order the barracks
    // were made; the archers.
    std::vector<size_t> Trained(long type) const
    {
        std::vector<size_t> counts;
        for (const VHComplexUnit* const barracks : mBarracks) {
            // The unit in training has to be counted beside the queue, since an idle barracks may
            // start an archer at once and then shows an empty queue.
            size_t n = barracks->mProductionItem == Tech(type) ? 1 : 0;
            for (const VHProductionEntry& entry : barracks->mProductionQueue)
                n += entry.mID == Tech(type) ? 1 : 0;
            counts.push_back(n);
        }
        return counts;
    }
    std::vector<size_t> Archers() const { return Trained(kArcher); }
    // The population room of the player: its limit, with nothing counted yet.
    void Room(long room)
    {
        mPlayer->mPopulationLimit = room;
        mPlayer->mPopulation = 0;
    }
    // The body runs before any member is destroyed, so the barracks are still there to be emptied
    // and the world is torn down with none of them producing.
    ~Production() override
    {
        for (VHComplexUnit* const barracks : mBarracks) {
            barracks->mProductionQueue.clear();
            barracks->mProductionItem = kVHNoProductionItem;
        }
    }

    // The tree's records outlive the world, whose units read their nodes to the end.
    Tree mTree{2};
    // mAnalysis is built from mWorld and so has to be declared after it; it is then also destroyed
    // before it.
    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    std::vector<VHComplexUnit*> mBarracks;
};

TEST_F(Production, AnOrderIsQueuedRoundItsProducersTheLeastBusyFirst)
{
    // Three and one queued entries: an order of three goes to the one with one, then the
    // other, then the first again.
    VHComplexUnit* const crowded = Barracks(3, 3);
    VHComplexUnit* const quiet = Barracks(5, 3);
    crowded->mProductionQueue.assign(3, VHProductionEntry{Tech(kKnight), 0});
    quiet->mProductionQueue.assign(1, VHProductionEntry{Tech(kKnight), 0});
    // Both buildings are in the middle of a knight, so the archers join the queues behind the
    // knights already there.
    crowded->mProductionItem = quiet->mProductionItem = Tech(kKnight);
    crowded->mTimeLeft = quiet->mTimeLeft = 1000;
    VHCPUMRequest order{kArcher, 3, 0, 0};
    int64_t started = 0;
    ASSERT_TRUE(Units()->StartProduction(order, started));
    EXPECT_EQ(started, 3);
    // StartProduction reports through started how many it handed out and leaves taking them off
    // the order to its caller.
    EXPECT_EQ(order.mCount, 3) << "the order is the caller's to change";
    EXPECT_EQ(Archers(), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(Units()->mInProduction, 3);
    // An idle producer comes before busy ones; equal queues keep the registry's order.
    Idle();
    // The busy barracks is first in the registry and would get an archer if order alone decided.
    // The two archers go to the idle ones at indexes 1 and 2 instead.
    Barracks(7, 3);
    Busy(mBarracks[0]);
    VHCPUMRequest two{kArcher, 2, 0, 0};
    ASSERT_TRUE(Units()->StartProduction(two, started));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(Archers(), (std::vector<size_t>{0, 1, 1}));
}

// started counts the entries handed to producers, not those accepted. Without food both archers
// are refused and the queues stay empty, yet started and mInProduction are both 2, so neither
// number can be read as the length of the queues.
TEST_F(Production, AQueueEntryABuildingRefusesStillCountsAsStarted)
{
    Barracks(3, 3);
    Barracks(5, 3);
    mPlayer->mResources[kFood] = 0;
    VHCPUMRequest order{kArcher, 2, 0, 0};
    int64_t started = 0;
    EXPECT_TRUE(Units()->StartProduction(order, started));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(Archers(), (std::vector<size_t>{0, 0}));
    EXPECT_EQ(Units()->mInProduction, 2);
}

TEST_F(Production, AnOrderTrainsAtItsTownOrContinentElseWhereMostProducersStand)
{
    Barracks(3, 3);
    Barracks(20, 3);
    Barracks(22, 3);
    Barracks(24, 3);
    mBarracks[3]->mIsComplete = false; // not built: no producer
    const uint16_t left = gContinentManager->GetContinentID(mBarracks[0]);
    const uint16_t right = gContinentManager->GetContinentID(mBarracks[1]);
    // The cases below tell the lands apart by these numbers and would prove nothing if they were
    // equal.
    ASSERT_NE(left, right);
    struct Case
    {
        const char* name;
        VHCPUMRequest order;
        std::vector<size_t> archers;
    };
    // A town takes precedence over a continent. The last order names town 7, where no producer
    // stands, and also the left continent, yet it goes to the right land, where two built barracks
    // stand against one.
    const Case cases[] = {
        {"anywhere: the continent of most producers", {kArcher, 2, 0, 0}, {0, 1, 1, 0}},
        {"the left continent", {kArcher, 2, 0, left}, {1, 0, 0, 0}},
        {"a town without producers", {kArcher, 2, 7, left}, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries left from the previous case would be counted again and would change which
        // producer is least busy.
        Idle();
        VHCPUMRequest order = c.order;
        int64_t started = 0;
        EXPECT_TRUE(Units()->StartProduction(order, started));
        EXPECT_EQ(Archers(), c.archers);
    }
    // Without a built producer nothing starts and nothing changes.
    for (VHComplexUnit* const barracks : mBarracks)
        barracks->mIsComplete = false;
    VHCPUMRequest order{kArcher, 2, 0, 0};
    // Starts at 5 so that the check for 0 shows the call wrote the value even though it failed.
    int64_t started = 5;
    const int64_t before = Units()->mInProduction;
    EXPECT_FALSE(Units()->StartProduction(order, started));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(Units()->mInProduction, before);
}

// Shows which part of an order starts when the room is short. Two knights want 4 of a room of 2
// and both stay on order, although one would fit; three want 6 of a room of 5 and one starts,
// leaving two. Three archers want 3 of 5 and all start.
TEST_F(Production, TheUpdateStartsOrdersWithinThePopulationRoom)
{
    for (const long column : {3, 5, 7})
        Barracks(column, 3);
    struct Case
    {
        const char* name;
        long room;
        long type;
        int64_t count;
        int64_t left; // on order after the update
    };
    const Case cases[] = {
        {"two knights of two each in a room of two", 2, kKnight, 2, 2},
        {"one knight in a room of two", 2, kKnight, 1, 0},
        {"three knights in a room of five: one by one", 5, kKnight, 3, 2},
        {"three archers in a room of five", 5, kArcher, 3, 0},
        {"no room", 0, kArcher, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset empties the manager, so the standing barracks have to be registered again before
        // an order can find them. mInProduction is zeroed by hand so that units started in an
        // earlier case do not weigh on this one.
        Units()->Reset();
        Units()->AddAllUnits();
        Units()->mInProduction = 0;
        Idle();
        Room(c.room);
        Units()->RequestUnits(c.type, static_cast<long>(c.count), 0, 0);
        Units()->Update(1000);
        EXPECT_EQ(Units()->GetRequested(c.type), c.left);
        int64_t queued = 0;
        for (const VHComplexUnit* const barracks : mBarracks)
            queued += static_cast<int64_t>(barracks->mProductionQueue.size()) +
                      (barracks->mProductionItem != kVHNoProductionItem ? 1 : 0);
        // Nothing is lost or doubled on the way: what left the order is exactly what the barracks
        // now hold. Three knights with two left on order give one in the barracks.
        EXPECT_EQ(queued, c.count - c.left);
    }
}

TEST_F(Production, TheProductionSwitchStopsOnlyTheCitizenTopUp)
{
    // Off, the orders filed are still reserved and started; only the citizens missing from the
    // wanted share are not ordered. The barracks are busy, so what starts waits in their queue.
    Barracks(3, 3, true);
    mPlayer->mTuning.mCitizenPercentage = 0.5f; // ten of a room of twenty
    VHCPResourceManager* const resources = mPlayer->GetCivilizationManager()->GetResourceManager();
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "switch on" : "switch off");
        Units()->Reset();
        Units()->AddAllUnits();
        Units()->mInProduction = 0;
        Idle();
        Busy(mBarracks[0]);
        Room(20);
        Units()->mProductionEnabled = enabled;
        // Read again in each pass, since the previous pass may have changed what the player needs.
        const int64_t need = resources->GetNeeded(kFood);
        Units()->RequestUnits(kArcher, 2, 0, 0);
        EXPECT_EQ(resources->GetNeeded(kFood), need + 20);
        Units()->Update(1000);
        EXPECT_FALSE(Units()->IsRequested(kArcher));
        EXPECT_EQ(Archers(), (std::vector<size_t>{2}));
        EXPECT_EQ(Trained(kVHCPFirstCitizenClass), (std::vector<size_t>{enabled ? 10u : 0u}));
        // With the switch on, half of the room of 20 makes 10 citizens, and the 2 archers bring
        // the count to 12; with it off, the archers are the only ones started.
        EXPECT_EQ(Units()->mInProduction, enabled ? 12 : 2);
        // An order placed while it waits is served at the next update all the same.
        Units()->RequestUnits(kArcher, 1, 0, 0);
        Units()->Update(2000);
        EXPECT_EQ(Archers(), (std::vector<size_t>{3}));
    }
}

// A built barracks stands and the room is 50, so the later epoch is the one thing that holds the
// spearmen back at the update.
TEST_F(Production, OrdersOfALaterEpochWaitAndObsoleteOnesLeaveWithTheirReservation)
{
    Barracks(3, 3);
    Room(50);
    VHCPResourceManager* const resources = mPlayer->GetCivilizationManager()->GetResourceManager();
    const int64_t need = resources->GetNeeded(kFood);
    Units()->RequestUnits(kSpear, 2, 0, 0);
    EXPECT_TRUE(Units()->HasLaterEpochRequests());
    Units()->Update(1000);
    EXPECT_EQ(Units()->GetRequested(kSpear), 2);
    Units()->RequestUnits(kArcher, 2, 0, 0);
    EXPECT_EQ(resources->GetNeeded(kFood), need + 20);
    // Makes the archers obsolete from epoch 0 on, so entering epoch 1 drops their order and gives
    // back 2 * 10 = 20 food. The spearmen belong to the epoch being entered and keep theirs.
    mPlayer->GetTechTree()->Get(Tech(kArcher))->mObsoleteEpoch = 0;
    Units()->DropObsoleteRequests(1);
    EXPECT_FALSE(Units()->IsRequested(kArcher));
    EXPECT_EQ(resources->GetNeeded(kFood), need);
    EXPECT_EQ(Units()->GetRequested(kSpear), 2) << "orders of the epoch entered stay";
}

TEST_F(Production, ACompletedBuildingTakesItsShareOfTheQueuedUnitsWithoutAnotherPayment)
{
    // Three barracks of the class, two on the left land; five entries queued there.
    VHComplexUnit* const busy = Barracks(3, 3, true);
    busy->mProductionQueue.clear();
    Barracks(22, 3);
    VHComplexUnit* const completed = Barracks(5, 3);
    for (long k = 0; k < 5; ++k)
        busy->mProductionQueue.push_back(
            VHProductionEntry{k < 3 ? Tech(kArcher) : Tech(kSpear), 0});
    completed->mProductionItem = kVHNoProductionItem;
    completed->mTimeLeft = 1000;
    const int64_t food = mPlayer->mResources[kFood];
    // The queue holds three archers and then two spearmen. The divisor counts all three barracks,
    // including the one across the sea, which takes no part: busy gets one spearman, completed
    // gets the other, and the three archers left over go to completed too, which ends with four.
    Units()->BalanceProduction(completed);
    // 5 / 3 = 1 each, from the end of the list; the completed one takes the rest as well, from
    // the end too.
    ASSERT_EQ(busy->mProductionQueue.size(), 1u);
    EXPECT_EQ(busy->mProductionQueue[0].mID, Tech(kSpear));
    EXPECT_TRUE(mBarracks[1]->mProductionQueue.empty()) << "across the sea";
    std::vector<int64_t> ids;
    for (const VHProductionEntry& entry : completed->mProductionQueue)
        ids.push_back(entry.mID);
    EXPECT_EQ(ids,
              (std::vector<int64_t>{Tech(kSpear), Tech(kArcher), Tech(kArcher), Tech(kArcher)}));
    // The entries only change buildings, so the move neither charges for them again nor refunds
    // them.
    EXPECT_EQ(mPlayer->mResources[kFood], food);
}

// Saves the orders, loads them into a second manager and saves that one in turn. The two blocks
// must match byte for byte, so a value that Save writes and Load loses shows up even where no
// single check names it.
TEST_F(Production, OrdersKeepTheirTownAndContinentThroughTheBlockAndABadEpochFails)
{
    Barracks(3, 3);
    Units()->RequestUnits(kArcher, 3, 12, 4);
    Units()->RequestUnits(kSpear, 1, 0, 2);
    VHCPBlockWriter out;
    Units()->Save(out);
    FSMemoryFile file(64, true, 1);
    ASSERT_EQ(out.WriteTo(file), keseOK);
    // Copied out before the file is rewound and read, to be compared with the second block at the
    // end.
    const std::vector<unsigned char> saved(file.GetData(), file.GetData() + file.GetDataLength());
    // A separate manager of the same player that holds no orders yet, so what it reports
    // afterwards came from the file.
    VHCPUnitManager loaded(mPlayer);
    file.SetPosition(0, 0, false);
    ASSERT_EQ(loaded.Load(file), keseOK);
    const std::vector<VHCPUMRequest> orders = loaded.GetRequests();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].mTownID, 12);
    EXPECT_EQ(orders[0].mContinent, 4);
    // The list runs epoch by epoch, so the spearman of epoch 1 follows the archers of epoch 0.
    EXPECT_EQ(orders[1].mUnitType, kSpear);
    EXPECT_EQ(loaded.mRequestedCounts, Units()->mRequestedCounts);
    EXPECT_EQ(loaded.mTotalRequested, 4);
    VHCPBlockWriter again;
    loaded.Save(again);
    FSMemoryFile againFile(64, true, 1);
    ASSERT_EQ(again.WriteTo(againFile), keseOK);
    EXPECT_EQ(std::vector<unsigned char>(againFile.GetData(),
                                         againFile.GetData() + againFile.GetDataLength()),
              saved);
}

TEST_F(Production, SoldiersAreOrderedOneAtATimeCountingThoseInTraining)
{
    // The archer is the only class to which this test gives a velocity and an attack, and it is
    // the class the combat manager orders.
    gUnitClassTable[kArcher]->mMaxVelocity = 1.0f;
    gUnitClassTable[kArcher]->mAttack = 2;
    Barracks(3, 3);
    Room(20);
    mPlayer->mTuning.mMilitaryUnitPercentage = 0.5f; // ten wanted
    VHCPCombatManager* const combat = mPlayer->GetCombatManager();
    combat->Tick(1000);
    EXPECT_EQ(Units()->GetRequested(kArcher), 1);
    combat->Tick(1001);
    EXPECT_EQ(Units()->GetRequested(kArcher), 1) << "one waits on order";
    // The update moves the waiting archer from the order into the barracks, so from here on it
    // counts as in training.
    Units()->Update(1002);
    ASSERT_EQ(Archers(), (std::vector<size_t>{1}));
    combat->Tick(1003);
    EXPECT_FALSE(Units()->IsRequested(kArcher)) << "one is in training";
    // Idle leaves mInProduction as it was, yet the next tick orders again: units in training are
    // counted from what the producers hold, not from that number.
    Idle();
    combat->Tick(1004);
    EXPECT_EQ(Units()->GetRequested(kArcher), 1);
    // Nine standing and one queued make up what it wants.
    Units()->CancelRequest(kArcher, 1, 0, 0);
    for (long k = 0; k < 9; ++k)
        mWorld.PlaceFor(mPlayer, kArcher, 4 + k, 8);
    combat->Tick(1005);
    EXPECT_EQ(Units()->GetRequested(kArcher), 1) << "nine stand";
    // Cancelled before the tenth archer is placed, so the last check cannot be answered by an
    // order that was still waiting.
    Units()->CancelRequest(kArcher, 1, 0, 0);
    mWorld.PlaceFor(mPlayer, kArcher, 4, 9);
    combat->Tick(1006);
    EXPECT_FALSE(Units()->IsRequested(kArcher)) << "ten stand";
}

// Writes the block by hand, since the manager would not file orders under an epoch the game does
// not have. An unknown epoch with no orders is accepted, while a single order under it fails the
// whole load.
TEST_F(Production, OrdersSavedUnderAnEpochTheGameLacksFailTheBlock)
{
    // Two saved epochs, the second one the game does not have.
    VHTechTree::sSavedEpochs = {0, 99};
    for (const uint32_t orders : {0u, 1u}) {
        SCOPED_TRACE(orders);
        // These four zero bytes are the order count of the first saved epoch; the count written
        // next belongs to epoch 99.
        std::vector<unsigned char> bytes(4, 0);
        // Appends the lowest size bytes of the value, low byte first: 2 in four bytes becomes 2,
        // 0, 0, 0.
        const auto put = [&bytes](uint32_t value, size_t size) {
            for (size_t k = 0; k < size; ++k)
                bytes.push_back(static_cast<unsigned char>(value >> (8 * k)));
        };
        put(orders, 4);
        for (uint32_t k = 0; k < orders; ++k) {
            put(kArcher, 4);
            put(2, 4);
            put(0, 2);
            put(0, 4);
        }
        put(0, 4); // no ordered counts
        put(0, 4); // no total
        put(1, 1); // the switch
        put(0, 4); // none in production
        put(0, 4); // no registry
        FSMemoryFile file(64, true, 1);
        unsigned long written = 0;
        file.Write(bytes.data(), static_cast<unsigned long>(bytes.size()), written);
        file.SetPosition(0, 0, false);
        VHCPUnitManager loaded(mPlayer);
        EXPECT_EQ(loaded.Load(file), orders == 0 ? keseOK : keseBadData);
        // The block carries the switch as on, while a new manager has it off, so the flag shows
        // whether anything was taken over from the block.
        EXPECT_EQ(loaded.mProductionEnabled, orders == 0) << "a failed block changes nothing";
    }
    // The list is static and outlives the test; left filled, it would still be there when a later
    // test loads a block.
    VHTechTree::sSavedEpochs.clear();
}

} // namespace
