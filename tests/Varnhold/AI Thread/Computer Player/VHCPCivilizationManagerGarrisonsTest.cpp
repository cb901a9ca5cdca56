#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VHAIAnalysisTestMap.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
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

constexpr long kCitizen = 32;
constexpr long kBarracks = 34;
constexpr long kDock = 36;
constexpr long kSettlement = 43;
constexpr long kAirport = 66;

// Land on the left, a sea from column 12 to 15, land again on the right.
Rows TwoShores()
{
    Rows rows(24, std::string(24, '.'));
    for (std::string& row : rows) {
        for (size_t c = 12; c < 16; ++c)
            row[c] = '~';
    }
    return rows;
}

class Garrisons : public ::testing::Test
{
protected:
    void Start(PathWorld& world)
    {
        mClasses.Unit(kCitizen, 6, true, false);
        // The fixture table holds a dock and a garrisoned building of the settlement's row.
        for (const long type : {kBarracks, kDock, kSettlement, kAirport}) {
            if (gUnitClassTable[type] == nullptr)
                mClasses.Building(type, 2);
        }
        for (const long type : {kCitizen, kBarracks, kDock, kSettlement, kAirport})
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
    VHComplexUnit* Building(PathWorld& world, long type, long column, long row, double health)
    {
        VHComplexUnit* const building = world.PlaceFor(mPlayer, type, column, row);
        building->mIsComplete = true;
        building->mHitPoints =
            static_cast<int64_t>(health * static_cast<double>(building->GetMaxHitPoints()));
        return building;
    }
    static VHUnit* RepairTarget(const VHComplexUnit* citizen)
    {
        const VHUnitGoal* const goal = citizen->mCurrentGoal;
        if (goal == nullptr || goal->GetKind() != kVHGoalBuildRepair)
            return nullptr;
        return static_cast<const VHUGBuildRepair*>(goal)->GetSite();
    }

    Tree mTree{3};
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
    VHCPCivilizationManager* mCivilization = nullptr;
};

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
    };
    const Case cases[] = {
        {"a dock at 70 %, from across the sea", kDock, 0.7, 0},
        {"a barracks at 79 %, from its own side", kBarracks, 0.79, 1},
        {"a barracks at 80 %", kBarracks, 0.8, -1},
    };
    for (const Case& c : cases) {
        PathWorld world(TwoShores());
        Start(world);
        VHAIAnalysisTest::Analysis analysis(world);
        VHComplexUnit* const building = Building(world, c.type, 17, 10, c.health);
        VHComplexUnit* const citizens[] = {Citizen(world, 10, 10), Citizen(world, 22, 22)};
        EXPECT_EQ(mCivilization->RepairBuildings(), c.repairer < 0 ? 0 : 1) << c.name;
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(RepairTarget(citizens[k]), k == c.repairer ? building : nullptr)
                << c.name << " " << k;
    }
}

TEST_F(Garrisons, TheRepairPassRunsEvery31Seconds)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    Building(world, kBarracks, 10, 10, 0.5);
    VHComplexUnit* const citizen = Citizen(world, 3, 3);
    mCivilization->Update(1000);
    EXPECT_NE(RepairTarget(citizen), nullptr);
    EXPECT_EQ(mCivilization->mNextRepairTime, 32000u);
    citizen->ClearGoalQueue(0);
    mCivilization->Update(31999);
    EXPECT_EQ(RepairTarget(citizen), nullptr);
    mCivilization->Update(32000);
    EXPECT_NE(RepairTarget(citizen), nullptr);
    EXPECT_EQ(mCivilization->mNextRepairTime, 63000u);
}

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

TEST_F(Garrisons, TheAirportProbeIsStaggeredAndThenEvery120Seconds)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    // No site: the probe fails and the player wishes for ships.
    world.mSimulation.mTime = 1000;
    EXPECT_EQ(mCivilization->ChooseTransportClass(), 313);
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
    world.mSimulation.mTime = first + 120000;
    EXPECT_EQ(mCivilization->ChooseTransportClass(), 313);
    EXPECT_EQ(mCivilization->mNextAirportTryTime, first + 120000);
}

TEST_F(Garrisons, CitizensWalkIntoTheGarrisonAndTheRestIsFilledAtOnce)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    gUnitClassTable[kSettlement]->mGarrisonCapacity = 5;
    VHComplexUnit* const settlement = Building(world, kSettlement, 10, 10, 1.0);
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
    EXPECT_EQ(busy->mCurrentGoal, nullptr);
    // Asked again while the two walk, with no one else ready, the places are filled at once;
    // a full garrison takes nothing more.
    mCivilization->FillGarrison(settlement);
    EXPECT_EQ(settlement->mGarrisonCount, 5);
    mCivilization->FillGarrison(settlement);
    EXPECT_EQ(settlement->mGarrisonCount, 5);
    // Letting go stops the walkers and drops the reference.
    settlement->Reference();
    mCivilization->mGarrison = settlement;
    mCivilization->ReleaseGarrison();
    EXPECT_EQ(mCivilization->mGarrison, nullptr);
    for (VHComplexUnit* const walker : walkers) {
        EXPECT_EQ(walker->mCurrentGoal, nullptr);
        walker->mAction = nullptr;
    }
}

TEST_F(Garrisons, AReplacedGarrisonBuildingIsLetGo)
{
    PathWorld world(VHAIPathTest::Land(20, 20));
    Start(world);
    VHComplexUnit* const settlement = Building(world, kSettlement, 10, 10, 1.0);
    VHComplexUnit* const barracks = Building(world, kBarracks, 4, 4, 1.0);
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
    EXPECT_LT(dx * dx + dy * dy, 36.0f);
}

} // namespace
