/*
 * Puts one computer player on small hand-drawn maps and checks how its civilization manager looks
 * after its buildings: repairs, transports, the garrison and fortress it fills with citizens, and
 * morale buildings. Each test makes its world first and then calls Start, which registers the
 * classes and the tech tree and sets the player and manager pointers that the helpers use. The
 * tests then either call one pass directly or drive Update with chosen times in milliseconds.
 * Results are read back from the citizens' current goals, the garrison counts and the manager's
 * own fields and timers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHAreaEffect.h"
#include "VHCPBuildManager.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPResourceCenter.h"
#include "VHCPUnitManager.h"
#include "VHPlayerProductionRules.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHUGBuildRepair.h"
#include "VHUGLoadGarrison.h"
#include "VHUnitAction.h"

using VHAIPathTest::PathWorld;
using VHAIPathTest::Rows;
using namespace VHCPEconomyTest;

namespace {

// These ids index gUnitClassTable directly, so a class must be registered there before a test
// changes its entry or places a unit of it.
constexpr long kCitizen = 32;
constexpr long kBarracks = 34;
constexpr long kTownCentre = 35;
constexpr long kDock = 36;
constexpr long kMoraleBuilding = 37;
constexpr long kSettlement = 43;
constexpr long kAirport = 66;

// Land on the left, a sea from column 12 to 15, land again on the right.
Rows TwoShores()
{
    // The map is 24 by 24 and the water fills columns 12 to 15 in every row, so no land path joins
    // the shores. Columns up to 11 are the left shore and columns from 16 the right one.
    Rows rows(24, std::string(24, '.'));
    for (std::string& row : rows) {
        for (size_t c = 12; c < 16; ++c)
            row[c] = '~';
    }
    return rows;
}

// The world belongs to the test, not to the fixture, so mPlayer and mCivilization are only good
// while that world lives. Tests that loop over cases build a new world and call Start again in
// each round, which replaces both pointers, while the tree and the class table entries carry over.
class Garrisons : public ::testing::Test
{
protected:
    // The order matters: the tree nodes are built from entries of gUnitClassTable, so the classes
    // come first, and the tree can only be given to a player that already exists.
    void Start(PathWorld& world)
    {
        mClasses.Unit(kCitizen, 6, true, false);
        // The fixture table holds a dock and a garrisoned building of the settlement's row.
        for (const long type :
             {kBarracks, kTownCentre, kDock, kMoraleBuilding, kSettlement, kAirport}) {
            // An entry that is already there is kept, whether it comes from the fixture table or
            // from an earlier round of a looping test.
            if (gUnitClassTable[type] == nullptr)
                mClasses.Building(type, 2);
        }
        // The node is kept so that a test can set the citizen's price later. The town centre is
        // named as the place that produces citizens, which the test with citizens on order relies
        // on.
        mCitizenNode = &mTree.Add(0, gUnitClassTable[kCitizen], 0, {kTownCentre});
        for (const long type :
             {kBarracks, kTownCentre, kDock, kMoraleBuilding, kSettlement, kAirport})
            mTree.Add(0, gUnitClassTable[type]);
        mPlayer = AddComputerPlayer(world);
        mPlayer->mSaveVisMap = false;
        mTree.GiveTo(mPlayer, 0);
        mCivilization = mPlayer->GetCivilizationManager();
    }
    VHComplexUnit* Citizen(PathWorld& world, long column, long row)
    {
        VHComplexUnit* const citizen = world.PlaceFor(mPlayer, kCitizen, column, row);
        citizen->mIsComplete = true;
        return citizen;
    }
    // Health is a share of the class's maximum, 0.7 for 70 %, and the product is cut down to whole
    // hit points. The building counts as finished even when damaged, so a test that needs one
    // still going up must clear mIsComplete itself.
    VHComplexUnit* Building(PathWorld& world, long type, long column, long row, double health)
    {
        VHComplexUnit* const building = world.PlaceFor(mPlayer, type, column, row);
        building->mIsComplete = true;
        building->mHitPoints =
            static_cast<int64_t>(health * static_cast<double>(building->GetMaxHitPoints()));
        return building;
    }
    // A resource centre of the player served by the drop site.
    VHCPResourceCenter* Centre(VHComplexUnit* dropSite)
    {
        // The drop site may be null, which gives a centre that no building serves. The centre goes
        // into the player's list, where the garrison, fortress and morale choices find it, and the
        // fixture does not delete it.
        VHCPResourceCenter* const centre = new VHCPResourceCenter(mPlayer, nullptr);
        centre->SetUnit(dropSite);
        mPlayer->mResourceCenters.push_back(centre);
        return centre;
    }
    // Gives the building a citizen is walking into, or null both when it has no goal and when its
    // goal is of another kind. The kind is tested first because the static_cast checks nothing.
    static const VHComplexUnit* ContainerOf(const VHComplexUnit* citizen)
    {
        const VHUnitGoal* const goal = citizen->mCurrentGoal;
        if (goal == nullptr || goal->GetKind() != kVHGoalLoadGarrison)
            return nullptr;
        return static_cast<const VHUGLoadGarrison*>(goal)->GetContainer();
    }
    // Works as ContainerOf does, for repair goals: null means that the citizen is not repairing,
    // whatever else it may be doing.
    static VHUnit* RepairTarget(const VHComplexUnit* citizen)
    {
        const VHUnitGoal* const goal = citizen->mCurrentGoal;
        if (goal == nullptr || goal->GetKind() != kVHGoalBuildRepair)
            return nullptr;
        return static_cast<const VHUGBuildRepair*>(goal)->GetSite();
    }

    Tree mTree{3};
    RTSTechTreeNodeData* mCitizenNode = nullptr;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPCivilizationManager* mCivilization = nullptr;
};

// The building stands at (17, 10) on the right shore. Citizen 0 at (10, 10) is 7 tiles away but
// across the water; citizen 1 at (22, 22) is 13 tiles away on the same side. Distance alone would
// pick citizen 0 each time, so the barracks cases show that the continent decides first, and the
// dock case shows that a dock is exempt from that.
TEST_F(Garrisons, DamagedBuildingsGetTheNearestIdleCitizenOfTheirContinent)
{
    struct Case
    {
        const char* name;
        long type;
        double health;
        // Which citizen repairs: 0 the near one across the sea, 1 the far one on the building's
        // side, -1 none.
        int repairer;
        // The building is carried by a transport (not repaired), or its young-animal link (which
        // says nothing of being carried) is set.
        bool aboard = false;
        bool mothered = false;
    };
    const Case cases[] = {
        {"a dock at 70 %, from across the sea", kDock, 0.7, 0},
        {"a barracks at 79 %, from its own side", kBarracks, 0.79, 1},
        {"a barracks at 80 %", kBarracks, 0.8, -1},
        {"a barracks at 70 % inside a transport", kBarracks, 0.7, -1, true},
        {"a barracks at 70 % with a mother link", kBarracks, 0.7, 1, false, true},
    };
    for (const Case& c : cases) {
        PathWorld world(TwoShores());
        Start(world);
        VHAIAnalysisTest::Analysis analysis(world);
        VHComplexUnit* const building = Building(world, c.type, 17, 10, c.health);
        VHComplexUnit* const citizens[] = {Citizen(world, 10, 10), Citizen(world, 22, 22)};
        VHComplexUnit* const carrier =
            c.aboard || c.mothered ? Building(world, kBarracks, 20, 5, 1.0) : nullptr;
        (c.aboard ? building->mTransport : building->mHolder) = carrier;
        EXPECT_EQ(mCivilization->RepairBuildings(), c.repairer < 0 ? 0 : 1) << c.name;
        // The links were set by hand, without the carrier knowing of a passenger, so both are
        // cleared before the world is torn down.
        building->mTransport = nullptr;
        building->mHolder = nullptr;
        // Both citizens are checked in each case, so a second one sent to the same building would
        // fail the test too.
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(RepairTarget(citizens[k]), k == c.repairer ? building : nullptr)
                << c.name << " " << k;
    }
}

// The pass runs on the first update and sets the next time to 1000 + 31000 = 32000. At 31999
// nothing happens, at 32000 it runs again, so the limit itself counts as due, and the next time
// becomes 63000.
TEST_F(Garrisons, TheRepairPassRunsEvery31Seconds)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    Building(world, kBarracks, 10, 10, 0.5);
    VHComplexUnit* const citizen = Citizen(world, 3, 3);
    mCivilization->Update(1000);
    EXPECT_NE(RepairTarget(citizen), nullptr);
    EXPECT_EQ(mCivilization->mNextRepairTime, 32000u);
    // Without this the goal from the first pass would still be there, and the check at 31999 could
    // not tell whether a new pass had run.
    citizen->ClearGoalQueue(0);
    mCivilization->Update(31999);
    EXPECT_EQ(RepairTarget(citizen), nullptr);
    mCivilization->Update(32000);
    EXPECT_NE(RepairTarget(citizen), nullptr);
    EXPECT_EQ(mCivilization->mNextRepairTime, 63000u);
}

// The epoch is written straight into the tree, so no advance takes place and only the table lookup
// is tested.
TEST_F(Garrisons, TheTransportClassFollowsTheEpochAndTheWishes)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    struct Case
    {
        long epoch;
        bool sea;
        bool air;
        long transport;
    };
    // When both wishes are set, air wins if the epoch has it: epoch 12 gives 376 with both and 113
    // with ships alone. In epoch 1 the air wish finds nothing and the answer falls back to the
    // ship 313. In epoch 10 air is still missing and no ship is wished for, so the result is 0,
    // which means no transport.
    const Case cases[] = {
        {12, true, true, 376}, {12, true, false, 113}, {11, false, true, 376},
        {10, false, true, 0},  {0, true, false, 313},  {1, true, true, 313},
        {2, true, false, 110}, {6, true, false, 111},  {7, true, false, 112},
        {9, true, false, 113}, {13, true, false, 114}, {13, false, false, 0},
    };
    for (const Case& c : cases) {
        mPlayer->GetTechTree()->mCurrentEpoch = c.epoch;
        EXPECT_EQ(mCivilization->GetTransportClass(c.sea, c.air, false), c.transport) << c.epoch;
    }
}

// The probe's clock shows whether a probe was made: it moves on when one runs and stays as it is
// when the call answers without one.
TEST_F(Garrisons, TheAirportProbeIsStaggeredAndThenEvery120Seconds)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    // No site: the probe fails and the player wishes for ships.
    world.mSimulation.mTime = 1000;
    EXPECT_EQ(mCivilization->ChooseTransportClass(), 313);
    // The first wait is 51000 longer than the later ones: 1000 + 120000 + 51000 = 172000. At
    // 171999 the clock stays, and at 172000 it moves on by the plain 120000 to 292000.
    const uint64_t first = 1000 + 120000 + 3 * 17000;
    EXPECT_EQ(mCivilization->mNextAirportTryTime, first);
    world.mSimulation.mTime = first - 1;
    mCivilization->ChooseTransportClass();
    EXPECT_EQ(mCivilization->mNextAirportTryTime, first);
    world.mSimulation.mTime = first;
    mCivilization->ChooseTransportClass();
    EXPECT_EQ(mCivilization->mNextAirportTryTime, first + 120000);
    // On a dry-lowland map without a dock nothing (and no transport base to probe for); with a
    // dock the ships come without a probe.
    world.Map().mDryLowlands = 1;
    EXPECT_EQ(mCivilization->ChooseTransportClass(), 0);
    EXPECT_EQ(mCivilization->mNextClass728TryTime, 0u);
    world.Map().mDryLowlands = 0;
    Building(world, kDock, 5, 5, 1.0);
    // This is exactly when the next probe is due, so a clock that has not moved proves that the
    // dock made the probe unnecessary, not that it was too early.
    world.mSimulation.mTime = first + 120000;
    EXPECT_EQ(mCivilization->ChooseTransportClass(), 313);
    EXPECT_EQ(mCivilization->mNextAirportTryTime, first + 120000);
}

// Of the five places two are kept for the citizens on their way, so the first call fills 5 - 2 = 3
// at once. The second call finds nobody new to send and fills the last two, which brings the count
// to 5.
TEST_F(Garrisons, CitizensWalkIntoTheGarrisonAndTheRestIsFilledAtOnce)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    gUnitClassTable[kSettlement]->mGarrisonCapacity = 5;
    VHComplexUnit* const settlement = Building(world, kSettlement, 10, 10, 1.0);
    // The actions live on the stack and are declared after the world, so they are destroyed before
    // it. The walkers' mAction must therefore be set back to null before the test ends, or the
    // units would be left with dangling pointers.
    VHUnitAction idle(5000);
    VHUnitAction gathering(4026);
    VHComplexUnit* const walkers[] = {Citizen(world, 3, 3), Citizen(world, 4, 4)};
    VHComplexUnit* const busy = Citizen(world, 5, 5);
    walkers[0]->mAction = &idle;
    walkers[1]->mAction = &gathering;
    mCivilization->FillGarrison(settlement);
    EXPECT_EQ(settlement->mGarrisonCount, 3);
    for (VHComplexUnit* const walker : walkers) {
        const VHUnitGoal* const goal = walker->mCurrentGoal;
        ASSERT_NE(goal, nullptr);
        ASSERT_EQ(goal->GetKind(), kVHGoalLoadGarrison);
        EXPECT_EQ(static_cast<const VHUGLoadGarrison*>(goal)->GetContainer(), settlement);
    }
    // This citizen was given no action, neither the idle nor the gathering one, and so it is not
    // taken for the walk although it stands as near as the others.
    EXPECT_EQ(busy->mCurrentGoal, nullptr);
    // Asked again while the two walk, with no one else ready, the places are filled at once;
    // a full garrison takes nothing more.
    mCivilization->FillGarrison(settlement);
    EXPECT_EQ(settlement->mGarrisonCount, 5);
    mCivilization->FillGarrison(settlement);
    EXPECT_EQ(settlement->mGarrisonCount, 5);
    // Letting go stops the walkers and drops the reference.
    settlement->Reference();
    // FillGarrison takes its building as a parameter, so the field is set by hand here to give
    // ReleaseGarrison something to let go.
    mCivilization->mGarrison = settlement;
    mCivilization->ReleaseGarrison();
    EXPECT_EQ(mCivilization->mGarrison, nullptr);
    for (VHComplexUnit* const walker : walkers) {
        EXPECT_EQ(walker->mCurrentGoal, nullptr);
        walker->mAction = nullptr;
    }
}

// The first list names the fortress and then the garrison, yet only the fortress is let go,
// because the walk stops at its first match. It also shows that a building swapped for itself
// counts as replaced. The garrison goes only when a second call names it.
TEST_F(Garrisons, AReplacedGarrisonBuildingIsLetGo)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const settlement = Building(world, kSettlement, 10, 10, 1.0);
    VHComplexUnit* const barracks = Building(world, kBarracks, 4, 4, 1.0);
    // A building stored in mGarrison or mFortress holds a reference that is dropped when it is let
    // go, so a test that sets the field by hand must take one first.
    settlement->Reference();
    mCivilization->mGarrison = settlement;
    barracks->Reference();
    mCivilization->mFortress = barracks;
    // The walk ends at the first swap that names either building.
    mCivilization->UnitsSwapped({{barracks, barracks}, {settlement, barracks}});
    EXPECT_EQ(mCivilization->mFortress, nullptr);
    EXPECT_EQ(mCivilization->mGarrison, settlement);
    mCivilization->UnitsSwapped({{settlement, barracks}});
    EXPECT_EQ(mCivilization->mGarrison, nullptr);
}

// The boat at (13, 6) has docks at (9, 20), about 14.6 tiles off, and at (10, 5), about 3.2 tiles
// off. The farther dock is built first, so taking the first one found would fail.
TEST_F(Garrisons, ADamagedTransportGoesToTheNearestBaseOfItsKind)
{
    PathWorld world(TwoShores());
    Start(world);
    VHAIAnalysisTest::Analysis analysis(world);
    const long kLandTransport = 720;
    const long kNavalTransport = 721;
    mClasses.Unit(kLandTransport, 16, true, false);
    mClasses.Unit(kNavalTransport, 18, false, true);
    VHComplexUnit* const cart = world.PlaceFor(mPlayer, kLandTransport, 5, 5);
    VHComplexUnit* const boat = world.PlaceFor(mPlayer, kNavalTransport, 13, 6);
    // No dock yet: the boat has no base; a land transport never has one.
    EXPECT_FALSE(mPlayer->SendToNearestBase(boat));
    // A refused request must leave the unit under normal control; only a successful one sets
    // mAIDetached.
    EXPECT_FALSE(boat->mAIDetached);
    Building(world, kDock, 9, 20, 1.0);
    VHComplexUnit* const near = Building(world, kDock, 10, 5, 1.0);
    EXPECT_FALSE(mPlayer->SendToNearestBase(cart));
    EXPECT_FALSE(cart->mAIDetached);
    ASSERT_TRUE(mPlayer->SendToNearestBase(boat));
    EXPECT_TRUE(boat->mAIDetached);
    ASSERT_EQ(boat->GetQueueGoals(0).size(), 1u);
    const VHUnitGoal* const goal = boat->GetQueuedGoal(0);
    ASSERT_EQ(goal->GetKind(), kVHGoalLocation);
    // The berth lies beside the nearer dock.
    GE3DPoint berth;
    const_cast<VHUnitGoal*>(goal)->GetGoalLocation(berth);
    GE3DPoint dock;
    near->GetPosition(dock);
    const float dx = berth.x - dock.x;
    const float dy = berth.y - dock.y;
    // The squared distance is compared, so 36 means less than 6 from the dock's position. The goal
    // is a spot near the dock and not the dock itself.
    EXPECT_LT(dx * dx + dy * dy, 36.0f);
}

// The first case is the one that succeeds, and each other case changes one condition of it, so a
// wrong choice points to the condition that was missed.
TEST_F(Garrisons, TheGarrisonChoiceTakesASettlementServingACentreOfTheHomeContinent)
{
    struct Case
    {
        const char* name;
        long column; // the settlement's: home lies left of the sea, at (3, 3)
        bool home;
        bool citizensOrdered;
        // The citizens' price: with no worker and no money the player cannot buy the places.
        int64_t citizenCost;
        bool chosen;
    };
    const Case cases[] = {
        {"a settlement of the home continent", 6, true, false, 0, true},
        {"a settlement across the sea", 20, true, false, 0, false},
        {"no home tile yet", 6, false, false, 0, false},
        {"citizens on order", 6, true, true, 0, false},
        {"few workers and places it cannot buy", 6, true, false, 10, false},
    };
    for (const Case& c : cases) {
        PathWorld world(TwoShores());
        Start(world);
        VHAIAnalysisTest::Analysis analysis(world);
        gUnitClassTable[kSettlement]->mGarrisonCapacity = 2;
        mCitizenNode->mCosts[kVHFirstCostResource] = c.citizenCost;
        // With every amount at zero the price alone decides: places for citizens that cost 0 can
        // be bought, at a price of 10 they cannot.
        for (int64_t& amount : mPlayer->mResources)
            amount = 0;
        // A cheating player has its prices scaled, so the flag is cleared to make the price set
        // above count as it stands.
        mPlayer->mCheat = false;
        // The value kNoHome in the first coordinate marks a home tile that has not been set.
        BuildManagerOf(mPlayer)->mTownCenter =
            c.home ? world.Tile(3, 3) : U2DPoint<long>(VHCPBuildManager::kNoHome, 0);
        VHComplexUnit* const settlement = Building(world, kSettlement, c.column, 10, 1.0);
        // A town centre is no settlement: only the fortress choice takes it.
        Centre(Building(world, kTownCentre, 4, 16, 1.0));
        // The settlement is listed after the town centre, so the choice has to pass over the first
        // centre to reach it.
        Centre(settlement);
        // Citizens are ordered where a producer of theirs stands.
        if (c.citizensOrdered)
            mCivilization->GetUnitManager()->RequestUnits(kCitizen, 1, 0, 0);
        // Makes sure the order was really taken, or the refusal in that case would have no cause
        // to show.
        ASSERT_EQ(mCivilization->GetUnitManager()->IsRequested(kCitizen), c.citizensOrdered);
        mCivilization->ChooseGarrison();
        EXPECT_EQ(mCivilization->mGarrison, c.chosen ? settlement : nullptr) << c.name;
        // No citizen is ready to walk in: the places are filled at once.
        EXPECT_EQ(settlement->mGarrisonCount, c.chosen ? 2 : 0) << c.name;
        // Drops the reference to the settlement while this round's world still exists.
        if (mCivilization->mGarrison != nullptr)
            mCivilization->ReleaseGarrison();
    }
}

// The town centre at column 20 lies across the sea from the home at (3, 3), a place where the
// garrison choice would refuse a settlement. The settlement is listed first and must be passed
// over.
TEST_F(Garrisons, TheFortressChoiceTakesATownCentreOfAnyContinentAndADeadOneIsLetGo)
{
    PathWorld world(TwoShores());
    Start(world);
    VHAIAnalysisTest::Analysis analysis(world);
    gUnitClassTable[kTownCentre]->mGarrisonCapacity = 3;
    BuildManagerOf(mPlayer)->mTownCenter = world.Tile(3, 3);
    Centre(Building(world, kSettlement, 6, 10, 1.0));
    VHComplexUnit* const centre = Building(world, kTownCentre, 20, 10, 1.0);
    Centre(centre);
    mCivilization->ChooseFortress();
    ASSERT_EQ(mCivilization->mFortress, centre);
    EXPECT_EQ(centre->mGarrisonCount, 3);
    EXPECT_EQ(mCivilization->mGarrison, nullptr);
    // While it stands it stays chosen; once dead it is let go, and a dead drop site is never
    // chosen.
    mCivilization->ChooseFortress();
    EXPECT_EQ(mCivilization->mFortress, centre);
    // The dead building still serves a centre in the player's list, so the next call must both let
    // it go and not pick it again. The unchanged count of 3 shows that it is not filled either.
    centre->mHitPoints = 0;
    mCivilization->ChooseFortress();
    EXPECT_EQ(mCivilization->mFortress, nullptr);
    EXPECT_EQ(centre->mGarrisonCount, 3);
}

// Unlike the repair pass, these choices do nothing on the first update except set their clocks.
TEST_F(Garrisons, TheUpgradeChoicesComeOnTheSecondTickOfTheirTimers)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHAIAnalysisTest::Analysis analysis(world);
    mPlayer->mCanBuildRepair = true;
    // The timers are in minutes: 1 gives 1000 + 60000 = 61000 for the garrison and 2 gives 1000 +
    // 120000 = 121000 for the fortress. The different lengths let the test see the garrison chosen
    // while the fortress is still waiting.
    mPlayer->mTownCenterUpgradeTimer = 1;
    mPlayer->mCapitolUpgradeTimer = 2;
    BuildManagerOf(mPlayer)->mTownCenter = world.Tile(3, 3);
    VHComplexUnit* const settlement = Building(world, kSettlement, 10, 10, 1.0);
    VHComplexUnit* const centre = Building(world, kTownCentre, 14, 4, 1.0);
    Centre(settlement);
    Centre(centre);
    // The first pass only sets the clocks.
    mCivilization->Update(1000);
    EXPECT_EQ(mCivilization->mGarrison, nullptr);
    EXPECT_EQ(mCivilization->mFortress, nullptr);
    EXPECT_EQ(mCivilization->mNextGarrisonTime, 61000u);
    EXPECT_EQ(mCivilization->mNextFortressTime, 121000);
    mCivilization->Update(60999);
    EXPECT_EQ(mCivilization->mGarrison, nullptr);
    mCivilization->Update(61000);
    EXPECT_EQ(mCivilization->mGarrison, settlement);
    EXPECT_EQ(mCivilization->mNextGarrisonTime, 121000u);
    EXPECT_EQ(mCivilization->mFortress, nullptr);
    mCivilization->Update(121000);
    EXPECT_EQ(mCivilization->mFortress, centre);
}

// The two citizens differ only in whether mGarrison was set when they were placed.
TEST_F(Garrisons, ANewCitizenWalksIntoTheBuildingBeingFilled)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    gUnitClassTable[kSettlement]->mGarrisonCapacity = 5;
    VHComplexUnit* const settlement = Building(world, kSettlement, 10, 10, 1.0);
    const VHComplexUnit* const before = Citizen(world, 3, 3);
    EXPECT_EQ(ContainerOf(before), nullptr);
    settlement->Reference();
    mCivilization->mGarrison = settlement;
    // Placing the unit is enough: the test calls neither Update nor FillGarrison, so the goal
    // comes from the manager hearing of the new citizen.
    const VHComplexUnit* const after = Citizen(world, 4, 4);
    EXPECT_EQ(ContainerOf(after), settlement);
    mCivilization->ReleaseGarrison();
    EXPECT_EQ(after->mCurrentGoal, nullptr);
}

// The fill is the number of morale buildings going up divided by the most level: 0 of 2 gives 0, 1
// of 2 gives 0.5 and 1 of 1 gives 1. A centre with no drop site, or one without the effect, also
// reports 1, so it never asks for a building. Anything below 1 queues one.
TEST_F(Garrisons, AMoraleBuildingIsQueuedAtTheFirstCentreShortOfMorale)
{
    struct Case
    {
        const char* name;
        bool dropSite;
        // The most level of the drop site's morale from buildings (0: no such effect).
        int64_t most;
        // The player's morale buildings going up by the drop site.
        int unfinished;
        float fill;
    };
    const Case cases[] = {
        {"a centre without a drop site", false, 0, 0, 1.0f},
        {"a drop site without morale from buildings", true, 0, 0, 1.0f},
        {"no morale building yet", true, 2, 0, 0.0f},
        {"one of two going up", true, 2, 1, 0.5f},
        {"the only one going up", true, 1, 1, 1.0f},
    };
    for (const Case& c : cases) {
        // A wood of three trees east of the drop site.
        Rows trees(30, std::string(30, ' '));
        for (const size_t r : {13u, 14u, 15u})
            trees[r][20] = 'T';
        PathWorld world(VHAIPathTest::Land(30, 30), trees);
        Start(world);
        VHAIAnalysisTest::Analysis analysis(world);
        mPlayer->mTuning.mDropOffDistance = 6;
        BuildManagerOf(mPlayer)->mTownCenter = world.Tile(5, 5);
        // The fixture's temple stands on land.
        gUnitClassTable[kMoraleBuilding]->mCanMoveOn[kLand] = true;
        VHComplexUnit* const dropSite =
            c.dropSite ? Building(world, kBarracks, 14, 14, 1.0) : nullptr;
        VHCPResourceCenter* const centre = Centre(dropSite);
        for (const long r : {13L, 14L, 15L})
            centre->AddUnit(world.UnitAt(20, r));
        // A case with a level above 0 must also have a drop site, since the effect is attached to
        // it without a null check.
        if (c.most > 0) {
            VHAreaEffectTemplate* const areaTemplate = new VHAreaEffectTemplate();
            areaTemplate->mMaxLevel = c.most;
            areaTemplate->mRadius = 6.0f;
            VHAEMoraleFromBuildings* const effect = new VHAEMoraleFromBuildings(areaTemplate);
            // Each object starts with its creator's reference, which is given up once the next
            // holder has it: the template passes to the effect, and the effect to the drop site's
            // list.
            areaTemplate->Dereference();
            effect->mPlayer = mPlayer->mPlayerNumber;
            effect->mPosition = GE2DPoint(15.0f, 15.0f);
            dropSite->mAreaEffectsGenerated.Add(effect);
            effect->Dereference();
        }
        // Building marks its unit as finished, so the flag is cleared afterwards. Each further one
        // would stand three rows lower.
        for (int k = 0; k < c.unfinished; ++k)
            Building(world, kMoraleBuilding, 11, 12 + 3 * k, 1.0)->mIsComplete = false;
        EXPECT_FLOAT_EQ(centre->GetMoraleFill(), c.fill) << c.name;
        VHCPBuildManager* const build = BuildManagerOf(mPlayer);
        mCivilization->QueueMoraleBuilding();
        EXPECT_EQ(build->IsQueued(kMoraleBuilding), c.fill < 1.0f) << c.name;
        // At most one waits at a time.
        mCivilization->QueueMoraleBuilding();
        // IsQueued only tells whether a request waits, so the requests are counted over the queues
        // of all epochs to show that the second call added none.
        size_t queued = 0;
        for (const auto& queue : build->mRequests) {
            for (const VHCPBuildRequest& request : queue)
                queued += request.mClass == static_cast<uint64_t>(kMoraleBuilding) ? 1 : 0;
        }
        EXPECT_EQ(queued, c.fill < 1.0f ? 1u : 0u) << c.name;
    }
}

} // namespace
