/*
 * Exercises the building unit classes: the way a building faces, its resource stock, how held
 * aircraft and ships are chosen and let go, mining, garrisons and unloading. The tests put units
 * into a small simulated world and call the class methods directly, so no game loop runs between
 * steps. Behaviour lives in class objects shared by all units of a type, while state such as the
 * release slot, the cargo and the timers lives in each unit. A release takes two calls:
 * SelectUnitToRelease writes a unit's ID into mReleaseSelection, then ReleaseUnit acts on that
 * slot and sets it back to -1.
 */
#include "VHUCBuilding.h"

#include <gtest/gtest.h>

#include "VHTile.h"
#include "VHUCFortress.h"
#include "VHUCMiningBuilding.h"
#include "VHUCNavalBuilding.h"
#include "VHUGLocation.h"
#include "VHTestModelGraphic.h"
#include "VHUUUnitValues.h"
#include "VHUnitRoles.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureAirport;
using VHDbDataRoot::kFixtureFortress;
using VHDbDataRoot::kFixtureGoldMine;
using VHDbDataRoot::kFixtureHeldAirplane;
using VHDbDataRoot::kFixtureMiningBuilding;
using VHDbDataRoot::kFixtureNavalYard;
using VHDbDataRoot::kFixtureRider;

// Queue 1 holds the rally orders in these tests, so a building that is given any needs at least
// two queues.
constexpr unsigned long kBuildingQueues = 5;

// Members are built in declaration order and destroyed in reverse, so the world comes last and
// goes first, while the simulation, the presentation and the unit classes still exist.
class VHUCBuildingTest : public ::testing::Test
{
protected:
    // Takes tile coordinates and places the unit in the middle of that tile, for player 1: tile
    // (40, 40) becomes position (40.5, 40.5).
    VHComplexUnit* Make(long type, long x, long y, unsigned long queues = 1)
    {
        return mWorld.Make(type, 1, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                           true, queues);
    }
    // An aircraft held by the airport, at full hit points unless told.
    VHComplexUnit* Hold(VHComplexUnit* airport, bool withGoal)
    {
        VHComplexUnit* const aircraft = Make(kFixtureHeldAirplane, 40, 40, 2);
        if (withGoal)
            aircraft->SetGoal(
                new VHUGLocation(30.5f, 30.5f, 0.0f, true, false, false, 0.0f, false, 0), false, 0);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so cannot be
        // used in a function that returns a pointer. The last argument is false for an ordinary
        // load; true is the saved-game load.
        EXPECT_EQ(airport->LoadCargo(aircraft, true, false), keseOK);
        return aircraft;
    }
    // Returns the class object, not a unit. A field written through it changes every airport unit
    // that uses the class, including those made earlier in the same test.
    VHUCBuilding& Airport() const
    {
        return *static_cast<VHUCBuilding*>(FixtureClasses::Get(kFixtureAirport));
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, true, true};
    UnitWorld mWorld{64};
};

TEST_F(VHUCBuildingTest, ABuildingFacesTheQuarterTowardTheMapCentre)
{
    // The 64-side map's grid has 128 tiles a side: its centre is (64, 64).
    struct Case
    {
        long x;
        long y;
        // The rows fix the meaning of the numbers: 0 faces larger y, 1 smaller y, 2 larger x and 3
        // smaller x. From (64, 50) the centre lies toward larger y, hence 0. On the centre itself
        // there is no direction, and the answer is 2.
        long quarter;
    };
    const Case cases[] = {
        {64, 64, 2},
        {64, 50, 0},
        {64, 80, 1},
        {50, 64, 2},
        {80, 64, 3},
        // On the diagonal the angle is exactly a quarter of pi: quarter 0.
        {60, 60, 0},
        {68, 60, 0},
        // Past the diagonal toward the side.
        {50, 60, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VHUCBuilding::GetFacingQuarter(c.x, c.y), c.quarter) << c.x << "," << c.y;
        // Until a map analysis exists the free function gives the same answers as the class's
        // rule.
        EXPECT_EQ(VHGetFacingQuarter(c.x, c.y), c.quarter) << c.x << "," << c.y;
    }
    // With the map analysis the centre of the tile's continent is the target.
    CoastAnalysis analysis(*mWorld.mWorld.GetMap());
    // Moves the target to x = 30, so the two rules now disagree. From (30, 50) the continent's
    // centre is straight along y, which gives 0, while the map centre is 34 away in x and 14 in y,
    // which gives 2.
    analysis.GetContinentByID(kCoastMainland)->mHull.mCenter = U2DPoint<long>(30, 64);
    // This tile is the target itself, and it gives 2 just as (64, 64) did above.
    EXPECT_EQ(VHGetFacingQuarter(30, 64), 2);
    EXPECT_EQ(VHGetFacingQuarter(30, 50), 0);
    EXPECT_EQ(VHGetFacingQuarter(30, 80), 1);
    // The building's own rule keeps to the map centre.
    EXPECT_EQ(VHUCBuilding::GetFacingQuarter(30, 50), 2);
    EXPECT_EQ(VHUCBuilding::GetFacingQuarter(30, 80), 2);
}

TEST_F(VHUCBuildingTest, AnAirportIsBuiltFacingItsQuarter)
{
    struct Case
    {
        long y;
        long quarter;
        float heading;
    };
    const Case cases[] = {{40, 0, 0.0f}, {90, 1, 3.14159265f}};
    for (const Case& c : cases) {
        VHComplexUnit* const airport = Make(kFixtureAirport, 62, c.y, kBuildingQueues);
        Airport().UnitCreated(airport);
        EXPECT_EQ(airport->mFacingQuarter, c.quarter);
        // Half a turn can come out as plus or minus pi, which is the same heading, so the sign is
        // dropped before comparing.
        EXPECT_NEAR(std::fabs(airport->GetHeading()), c.heading, 1e-5f);
        EXPECT_EQ(airport->mRegenerationTimer, 1000);
    }
}

// The kind decides whether the amount is copied, not the amount itself. The kind is always taken,
// even when it is 0: a unit with 5 and 7 ends with 0 and 7. A class with kind 3 and amount 0 does
// overwrite the 7 with 0.
TEST_F(VHUCBuildingTest, ACreatedBuildingTakesItsClassResourceKindAndAmountOnlyWithAKind)
{
    struct Case
    {
        int64_t classType;
        int64_t classAmount;
        int64_t type;
        int64_t amount;
    };
    // The unit starts with kind 5 and amount 7; a class without a kind leaves the amount.
    const Case cases[] = {{2, 400, 2, 400}, {0, 400, 0, 7}, {3, 0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classType);
        Airport().mResourceType = c.classType;
        Airport().mResourceAmount = c.classAmount;
        VHComplexUnit* const airport = Make(kFixtureAirport, 62, 40, kBuildingQueues);
        // Set after Make and before UnitCreated, so that a value left alone can be told from one
        // that was copied.
        airport->mResourceType = 5;
        airport->mResourceAmount = 7;
        Airport().UnitCreated(airport);
        EXPECT_EQ(airport->mResourceType, c.type);
        EXPECT_EQ(airport->mResourceAmount, c.amount);
    }
}

TEST_F(VHUCBuildingTest, OnlyAircraftAtFullHitPointsWithOrdersAreReleased)
{
    VHComplexUnit* const airport = Make(kFixtureAirport, 62, 40, kBuildingQueues);
    VHComplexUnit* const hurt = Hold(airport, true);
    // One point below the maximum is enough to keep an aircraft inside, even though this one has a
    // goal.
    hurt->mHitPoints = hurt->GetMaxHitPoints() - 1;
    VHComplexUnit* const idle = Hold(airport, false);
    // Neither a hurt aircraft nor one without orders is released.
    EXPECT_FALSE(Airport().SelectUnitToRelease(airport));
    // A failed selection leaves the slot at -1, the value for no choice. The slot is signed for
    // that reason, hence the casts of unit IDs below.
    EXPECT_EQ(airport->mReleaseSelection, -1);
    // A human's rally row 1 (family 5) gives the idle aircraft its orders.
    mWorld.mPlayers[1]->mHuman = true;
    airport->QueueGoal(new VHUGLocation(20.5f, 20.5f, 0.0f, true, false, false, 0.0f, false, 0), 1);
    EXPECT_TRUE(Airport().SelectUnitToRelease(airport));
    EXPECT_EQ(airport->mReleaseSelection, static_cast<int64_t>(idle->mUnitID));
    // In shift mode the row does not count, but an aircraft with a goal of its own goes.
    airport->mReleaseSelection = -1;
    // The rally order is still queued here; the flag alone makes the idle aircraft ineligible
    // again.
    mWorld.mPlayers[1]->mShiftMode = true;
    EXPECT_FALSE(Airport().SelectUnitToRelease(airport));
    VHComplexUnit* const ordered = Hold(airport, true);
    EXPECT_TRUE(Airport().SelectUnitToRelease(airport));
    // The hurt and the idle aircraft were loaded earlier and are still aboard, so selection has to
    // pass over both to reach this one.
    EXPECT_EQ(airport->mReleaseSelection, static_cast<int64_t>(ordered->mUnitID));
}

TEST_F(VHUCBuildingTest, AReleasedAircraftTakesOffWithItsRallyOrders)
{
    mWorld.mPlayers[1]->mHuman = true;
    VHComplexUnit* const airport = Make(kFixtureAirport, 62, 40, kBuildingQueues);
    airport->mFacingQuarter = 0;
    VHComplexUnit* const aircraft = Hold(airport, false);
    airport->QueueGoal(new VHUGLocation(20.5f, 20.5f, 0.0f, true, false, false, 0.0f, false, 0), 1);
    ASSERT_TRUE(Airport().SelectUnitToRelease(airport));
    // The aircraft is not passed in: ReleaseUnit finds it through the slot that
    // SelectUnitToRelease has just filled.
    Airport().ReleaseUnit(airport);
    EXPECT_TRUE(airport->mCargo.empty());
    EXPECT_EQ(airport->mReleaseSelection, -1);
    EXPECT_EQ(aircraft->mHomeBase, airport);
    // At the footprint's centre (size 4), with the rally order in queue 0.
    EXPECT_EQ(aircraft->mTileX, 64);
    EXPECT_EQ(aircraft->mTileY, 42);
    ASSERT_NE(aircraft->GetQueuedGoal(0), nullptr);
    GE3DPoint place;
    aircraft->GetQueuedGoal(0)->GetGoalLocation(place);
    EXPECT_FLOAT_EQ(place.x, 20.5f);
    // Without any order an aircraft goes back into the building.
    VHComplexUnit* const idle = Hold(airport, false);
    mWorld.mPlayers[1]->mHuman = false;
    // Filled by hand, because SelectUnitToRelease refuses an aircraft without orders. This reaches
    // the case where the orders are missing at the moment of release.
    airport->mReleaseSelection = static_cast<int64_t>(idle->mUnitID);
    Airport().ReleaseUnit(airport);
    EXPECT_EQ(airport->mCargo, std::vector<VHComplexUnit*>{idle});
    // The slot is emptied even though the aircraft went back inside, so the building can make a
    // new choice.
    EXPECT_EQ(airport->mReleaseSelection, -1);
}

// A building other than an airport launches a held aircraft from the first tag point of its model
// (with its scale), and the aircraft starts drawn at a share of its scale by that point's height.
TEST_F(VHUCBuildingTest, ABuildingWithTagPointsReleasesFromTheFirstOne)
{
    mWorld.mPlayers[1]->mHuman = true;
    VHComplexUnit* const building = Make(kFixtureAirport, 62, 40, kBuildingQueues);
    VHComplexUnit* const aircraft = Hold(building, false);
    building->QueueGoal(new VHUGLocation(20.5f, 20.5f, 0.0f, true, false, false, 0.0f, false, 0),
                        1);
    ASSERT_TRUE(Airport().SelectUnitToRelease(building));
    // Puts the two changed class fields back when the test ends, since the class objects are
    // shared and other units read the same values.
    struct Saved
    {
        Saved(VHUnitClass& building, VHUnitClass& aircraft)
            : mBuilding(building), mAircraft(aircraft), mTraffic(building.mAirTrafficType),
              mCruise(aircraft.mCruiseAltitude)
        {}
        ~Saved()
        {
            mBuilding.mAirTrafficType = mTraffic;
            mAircraft.mCruiseAltitude = mCruise;
        }
        VHUnitClass& mBuilding;
        VHUnitClass& mAircraft;
        int64_t mTraffic;
        float mCruise;
    } saved(Airport(), *aircraft->mUnitClass);
    // With this type at 0 the airport's class takes the path of a building that is not an airport,
    // so no separate fixture is needed.
    Airport().mAirTrafficType = 0;
    aircraft->mUnitClass->mCruiseAltitude = 4.0f;
    const VHTestModelGraphic model(building->GetUpgrade(), "archer.cem", 2.0f);
    // The archer model's first tag point is its chest, 1.1 up: 2.2 at scale 2.
    GE3DPoint launch;
    // The tag point is relative to the building; its transformation turns it into the world
    // position where the aircraft should appear.
    building->mPhysicalModel.mTransformation.Apply(GE3DPoint(0.0f, 0.0f, 2.2f), launch);
    const float scale = VHUUGetScale(aircraft);
    Airport().ReleaseUnit(building);
    EXPECT_TRUE(building->mCargo.empty());
    // The drawn share grows from a half at height 0 to the full scale at the cruise altitude of 4.
    // A launch height of 2.2 gives 2.2 * 0.5 / 4 + 0.5 = 0.775 of the scale.
    EXPECT_NEAR(aircraft->mPhysicalModel.mScale, (launch.z * 0.5f / 4.0f + 0.5f) * scale, 1e-5f);
    const GE3DPoint at = aircraft->mPhysicalModel.mTransformation.GetPosition();
    EXPECT_NEAR(at.x, launch.x, 1e-4f);
    EXPECT_NEAR(at.y, launch.y, 1e-4f);
}

TEST_F(VHUCBuildingTest, AirportTriggersFollowTheReleaseSlot)
{
    VHComplexUnit* const airport = Make(kFixtureAirport, 62, 40, kBuildingQueues);
    struct Case
    {
        unsigned long trigger;
        long answer;
    };
    // With an empty release slot.
    const Case cases[] = {{13001, 0}, {13002, 1}, {13003, 1}, {13000, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Airport().EvaluateCondition(airport, c.trigger), c.answer) << c.trigger;
    // A building that sinks on death has finished dying once it lies below -2.
    ASSERT_TRUE(Airport().HasRole(VHUnitRoleFind("sinks_on_death")));
    EXPECT_EQ(Airport().EvaluateCondition(airport, 6000), 0);
    airport->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(64.0f, 42.0f, -2.5f));
    EXPECT_EQ(Airport().EvaluateCondition(airport, 6000), 1);
    airport->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(64.0f, 42.0f, 0.0f));
    // A chosen aircraft that left the building empties the slot.
    VHComplexUnit* const aircraft = Hold(airport, true);
    // Trigger 13001 is asked with the chosen aircraft both aboard and cleared; the slot is filled
    // directly, without a selection.
    aircraft->mClearanceGranted = true;
    airport->mReleaseSelection = static_cast<int64_t>(aircraft->mUnitID);
    EXPECT_EQ(Airport().EvaluateCondition(airport, 13001), 1);
    airport->ReleaseCargo(aircraft);
    EXPECT_EQ(Airport().EvaluateCondition(airport, 13001), 0);
    EXPECT_EQ(airport->mReleaseSelection, -1);
}

TEST_F(VHUCBuildingTest, WithoutAVolcanoABuildingKeepsItsGoals)
{
    VHComplexUnit* const airport = Make(kFixtureAirport, 62, 40, kBuildingQueues);
    EXPECT_FALSE(Airport().EruptVolcano(airport));
    EXPECT_EQ(Airport().EvaluateCondition(airport, 2030), 1);
    // The refused eruption must not have handed the building a goal as a side effect.
    EXPECT_EQ(airport->mCurrentGoal, nullptr);
}

TEST_F(VHUCBuildingTest, AMiningBuildingExtractsOnTheTickAfterItsTimerEnds)
{
    VHUCMiningBuilding& miningClass =
        *static_cast<VHUCMiningBuilding*>(FixtureClasses::Get(kFixtureMiningBuilding));
    TestScript script(&miningClass, {5000, 4004}, {});
    VHComplexUnit* const building = Make(kFixtureMiningBuilding, 40, 40);
    VHUnit* const mine = mWorld.MakeSimple(kFixtureGoldMine, 0, 40, 40);
    building->SetMine(mine);
    // Index 5 is the mined resource here, the same index as the player's stock read below. The
    // time has to be set before ActionChanged, which loads it into the work timer.
    building->GetUpgrade()->mGatherTime[5] = 250;
    building->StartAction(4004);
    miningClass.ActionChanged(building);
    ASSERT_EQ(building->mWorkTimer, 250);
    const int64_t gold = mWorld.mPlayers[1]->mResources[5];
    const int64_t amount = mine->mResourceAmount;
    // Ticks of 100 ms: 150, 50, 0, then the extraction.
    for (int tick = 0; tick < 3; ++tick) {
        // The third tick takes the timer from 50 to 0 and not to -50. Reaching 0 does not extract
        // yet; that waits for the next Update.
        miningClass.Update(building);
        EXPECT_EQ(mine->mResourceAmount, amount) << tick;
    }
    EXPECT_EQ(building->mWorkTimer, 0);
    // This fourth tick finds the timer at 0, moves one unit from the mine to the player and starts
    // again at 250. The overshoot is not carried over, so a time of 250 ms really costs four
    // ticks, or 400 ms.
    miningClass.Update(building);
    EXPECT_EQ(mine->mResourceAmount, amount - 1);
    EXPECT_EQ(mWorld.mPlayers[1]->mResources[5], gold + 1);
    EXPECT_EQ(building->mWorkTimer, 250);
    EXPECT_EQ(miningClass.EvaluateCondition(building, 4008), 0);
    mine->mResourceAmount = 0;
    // Trigger 4008 turns to 1 once the mine is empty.
    EXPECT_EQ(miningClass.EvaluateCondition(building, 4008), 1);
}

TEST_F(VHUCBuildingTest, AFortressCountsItsGarrisonOutOfThePopulation)
{
    VHUCFortress& fortressClass =
        *static_cast<VHUCFortress*>(FixtureClasses::Get(kFixtureFortress));
    VHComplexUnit* const fortress = Make(kFixtureFortress, 40, 40);
    VHComplexUnit* const rider = Make(kFixtureRider, 45, 40);
    FakePlayer& owner = *mWorld.mPlayers[1];
    // Read after both units exist, so that the rider is already part of the number.
    const int64_t population = owner.mPopulation;
    ASSERT_EQ(fortress->LoadCargo(rider, true, false), keseOK);
    EXPECT_EQ(owner.mPopulation, population - 1);
    fortress->UnloadCargoNow(rider);
    EXPECT_EQ(owner.mPopulation, population);
    // A saved game's cargo comes back without a change.
    ASSERT_EQ(fortress->LoadCargo(rider, true, true), keseOK);
    EXPECT_EQ(owner.mPopulation, population);
    EXPECT_EQ(fortressClass.GetUnloadFailedTextID(), 31801);
}

TEST_F(VHUCBuildingTest, AFortressUnloadsAroundItselfOrAnywhereItSees)
{
    VHUCFortress& fortressClass =
        *static_cast<VHUCFortress*>(FixtureClasses::Get(kFixtureFortress));
    VHComplexUnit* const fortress = Make(kFixtureFortress, 40, 40);
    U2DPoint<long> a;
    U2DPoint<long> b;
    U2DPoint<long> c;
    // Unload range 4 from the fortress's position (40.5, 40.5).
    EXPECT_TRUE(fortressClass.CanUnloadAt(fortress, 43, 42));
    EXPECT_FALSE(fortressClass.CanUnloadAt(fortress, 45, 40));
    // The requested tile (50, 50) is out of range and is not used: the tiles come from the
    // fortress's own position.
    fortressClass.FindUnloadTiles(fortress, U2DPoint<long>(50, 50), a, b, c);
    EXPECT_EQ(a, U2DPoint<long>(40, 40));
    EXPECT_EQ(c, U2DPoint<long>(40, 40));
    // With "unloads_anywhere": any tile the owner sees.
    fortressClass.mRoles |= uint64_t{1} << VHUnitRoleFind("unloads_anywhere");
    // The role lifts the range but not the need for sight, and the owner does not see this tile.
    EXPECT_FALSE(fortressClass.CanUnloadAt(fortress, 50, 50));
    fortressClass.FindUnloadTiles(fortress, U2DPoint<long>(50, 50), a, b, c);
    // FindUnloadTiles returns the requested tile although CanUnloadAt has just refused it, so its
    // result is no proof that unloading there is allowed.
    EXPECT_EQ(b, U2DPoint<long>(50, 50));
}

TEST_F(VHUCBuildingTest, KindsAnswerWhatKindOfBuildingTheyAre)
{
    VHUnitClass* const airport = FixtureClasses::Get(kFixtureAirport);
    VHUnitClass* const yard = FixtureClasses::Get(kFixtureNavalYard);
    VHUnitClass* const fortress = FixtureClasses::Get(kFixtureFortress);
    // Other tests reach this class through an unchecked static_cast, which is valid only if the
    // fixture really builds the derived type.
    ASSERT_NE(dynamic_cast<VHUCNavalBuilding*>(yard), nullptr);
    ASSERT_NE(dynamic_cast<VHUCMiningBuilding*>(FixtureClasses::Get(kFixtureMiningBuilding)),
              nullptr);
    EXPECT_TRUE(airport->IsLandBuilding());
    EXPECT_FALSE(yard->IsLandBuilding());
    EXPECT_TRUE(yard->IsBuilding());
    EXPECT_TRUE(fortress->IsLandBuilding());
    EXPECT_TRUE(airport->IsPickable());
    airport->mInSet138 = true;
    // Being in the set turns off both picking and selection, although the class is still a
    // building.
    EXPECT_FALSE(airport->IsPickable());
    EXPECT_FALSE(airport->IsSelectable(nullptr));
    GE3DPoint point(1.0f, 2.0f, 3.0f);
    yard->GroundLocation(point);
    EXPECT_FLOAT_EQ(point.z, 0.0f);
}

} // namespace

namespace {

// Riders serve as the ships, so the selection tested here depends on hit points, owner and orders
// and not on the cargo being a vessel.
TEST_F(VHUCBuildingTest, ANavalYardReleasesAHumansShipWithAnOrderAndArrivesNearItsWaypoint)
{
    VHUCNavalBuilding& yardClass =
        *static_cast<VHUCNavalBuilding*>(FixtureClasses::Get(kFixtureNavalYard));
    VHComplexUnit* const yard = Make(kFixtureNavalYard, 40, 40, kBuildingQueues);
    VHComplexUnit* const hurt = Make(kFixtureRider, 45, 40, 2);
    VHComplexUnit* const ship = Make(kFixtureRider, 46, 40, 2);
    ASSERT_EQ(yard->LoadCargo(hurt, true, false), keseOK);
    ASSERT_EQ(yard->LoadCargo(ship, true, false), keseOK);
    // The hurt unit was loaded first, so a selection that simply took the first cargo would fail
    // the ID check below.
    hurt->mHitPoints = hurt->GetMaxHitPoints() - 1;
    yard->QueueGoal(new VHUGLocation(20.5f, 20.5f, 0.0f, true, false, false, 0.0f, false, 0), 1);
    // A computer's ship without a computer player and without a goal stays.
    EXPECT_FALSE(yardClass.SelectUnitToRelease(yard));
    EXPECT_EQ(yardClass.EvaluateCondition(yard, 16000), 1);
    // Nothing else changes between the refusal and the success: for a human owner the yard's rally
    // order counts as the ship's order.
    mWorld.mPlayers[1]->mHuman = true;
    EXPECT_TRUE(yardClass.SelectUnitToRelease(yard));
    EXPECT_EQ(yard->mReleaseSelection, static_cast<int64_t>(ship->mUnitID));
    EXPECT_EQ(yardClass.EvaluateCondition(yard, 13000), 1);
    // Arrival: close enough, or on the tile of the next waypoint.
    EXPECT_TRUE(yardClass.HasArrived(yard, 0.05f));
    EXPECT_FALSE(yardClass.HasArrived(yard, 1.0f));
    // The point (40.7, 40.2) lies on tile (40, 40), where the yard stands, so the same distance of
    // 1.0 now counts as arrived.
    yard->AddWaypoint(GE3DPoint(40.7f, 40.2f, 0.0f), true);
    EXPECT_TRUE(yardClass.HasArrived(yard, 1.0f));
}

} // namespace
