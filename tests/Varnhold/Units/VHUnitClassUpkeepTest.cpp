// Per-tick upkeep: a building's production, release and research, instant building, garrison
// healing, regeneration, cloak detection and the fade of a cloaked unit, and dead animals.
#include <gtest/gtest.h>

#include <cstring>

#include "FSMemoryFile.h"
#include "RTSTechTree.h"
#include "VHDataText.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUGLocation.h"
#include "VHUnitAction.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureShard;
using VHDbDataRoot::kFixtureSpearman;

// The fixture tech tree: technology 1001 makes a unit, 1000 makes none.
constexpr long kMakesUnit = 1001;
constexpr long kResearch = 1000;

// One barracks of player 1 on a 64 x 64 map, whose player uses the fixture's tech tree in place of
// its own. The tests call the upkeep methods directly, so nothing else in the world advances
// between ticks.
class VHUnitClassUpkeepTest : public ::testing::Test
{
protected:
    // Members are initialized in the order of their declaration, not of this list. MakeBarracks
    // needs the classes and the world, so mBarracks has to stay declared after them.
    VHUnitClassUpkeepTest() : mClasses(true, true), mWorld(64), mBarracks(MakeBarracks())
    {
        gEpochCount = 14;
        gEpochChoiceCount = 14;
        EXPECT_EQ(LoadFixtureTechTree(mTree), keseOK);
        // The node's data exist only once the tree is loaded, so the unit it makes is set after
        // the load.
        mTree.Get(kMakesUnit)->mData->mUnitClass = kFixtureSpearman;
        mTree.Get(kResearch)->MakeAvailable();
        mOwnTree = mWorld.mPlayers[1]->mTechTree;
        mWorld.mPlayers[1]->mTechTree = &mTree;
    }
    ~VHUnitClassUpkeepTest() override
    {
        // The player outlives mTree, which is declared after mWorld and so destroyed before it.
        // The player's own tree must be back in place by then, and the units are removed while
        // both trees still exist.
        mWorld.mPlayers[1]->mTechTree = mOwnTree;
        mWorld.mWorld.RemoveAllUnits();
        mWorld.mWorld.UpdateActiveUnits();
        mTree.UnloadAll();
    }
    // A barracks with its unit queue and two rally queues.
    VHComplexUnit* MakeBarracks()
    {
        GETransformation placement;
        placement.SetPosition(GE3DPoint(64.5f, 64.5f, 0.0f));
        VHComplexUnit* const unit = VHComplexUnit::Create(FixtureClasses::Get(kFixtureBarracks),
                                                          placement, mWorld.mPlayers[1], 3);
        unit->mHitPoints = unit->GetMaxHitPoints();
        mWorld.mPlayers[1]->AddUnit(unit, false);
        // Released only after the player has been given the unit; the raw pointer returned is not
        // one the tests release again.
        unit->Release();
        mWorld.mWorld.AddUnitEntry(unit, nullptr);
        mWorld.mWorld.FlushQueuedPlacements();
        return unit;
    }
    // The building's ticks.
    void Tick(long ticks = 1)
    {
        for (long i = 0; i < ticks; ++i)
            mBarracks->mUnitClass->UpdateBuilding(mBarracks);
    }
    // A unit made during a tick first waits in the world's placement queue and among the player's
    // pending units. Both are emptied here, otherwise the walk through the player's list could
    // miss it.
    long Count(long unitType)
    {
        mWorld.mWorld.FlushQueuedPlacements();
        mWorld.mPlayers[1]->TakePendingUnits();
        long count = 0;
        for (RTSUnit* unit = mWorld.mPlayers[1]->GetFirstUnit(); unit != nullptr;
             unit = unit->mNextInPlayer) {
            if (static_cast<VHUnit*>(unit)->mUnitClass->mUnitType == unitType)
                ++count;
        }
        return count;
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    RecordingMiniMap mMiniMap;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHTechTree mTree;
    VHTechTree* mOwnTree = nullptr;
    VHComplexUnit* mBarracks;
};

TEST_F(VHUnitClassUpkeepTest, AFinishedUnitWaitsForRoomInThePopulation)
{
    FakePlayer& player = *mWorld.mPlayers[1];
    // Population 10 over a limit of 5 leaves no room. The timer runs 150, 50 and, on reaching its
    // end, is set to 5000 instead of making the unit. With room again, 50 ticks of 100 ms use up
    // the 5000 and exactly one spearman appears.
    player.mPopulation = 10;
    mWorld.mWorld.mPopulationLimit = 5;
    mBarracks->mProductionItem = kMakesUnit;
    mBarracks->mTimeLeft = 150;
    Tick();
    EXPECT_EQ(mBarracks->mTimeLeft, 50);
    Tick();
    EXPECT_EQ(mBarracks->mTimeLeft, 5000); // try again in 5 s
    EXPECT_EQ(Count(kFixtureSpearman), 0);
    player.mPopulation = 0;
    Tick(50);
    EXPECT_EQ(mBarracks->mTimeLeft, 0);
    EXPECT_EQ(Count(kFixtureSpearman), 1);
    // Nothing more is made once the timer stands at 0.
    Tick(3);
    EXPECT_EQ(Count(kFixtureSpearman), 1);
}

TEST_F(VHUnitClassUpkeepTest, AReleasedUnitGoesToTheRallyPoint)
{
    // The rally point lies 10 tiles along +x from the barracks at 64.5, so the made unit is
    // expected beyond x 66.5 and with this location as its current goal.
    mBarracks->QueueGoal(new VHUGLocation(74.5f, 64.5f, 0.0f, true, false, false, 0.0f, false,
                                          static_cast<unsigned char>(0)),
                         1);
    mBarracks->mProductionItem = kMakesUnit;
    mBarracks->mTimeLeft = 100;
    Tick();
    mWorld.mWorld.FlushQueuedPlacements();
    mWorld.mPlayers[1]->TakePendingUnits();
    VHComplexUnit* made = nullptr;
    for (RTSUnit* unit = mWorld.mPlayers[1]->GetFirstUnit(); unit != nullptr;
         unit = unit->mNextInPlayer) {
        if (static_cast<VHUnit*>(unit)->mUnitClass->mUnitType == kFixtureSpearman)
            made = static_cast<VHUnit*>(unit)->mComplexUnit;
    }
    ASSERT_NE(made, nullptr);
    // Next to the footprint, on the side of the rally point.
    GE3DPoint position;
    made->GetPosition(position);
    EXPECT_GT(position.x, 64.5f + 2.0f);
    ASSERT_NE(made->mCurrentGoal, nullptr);
    EXPECT_EQ(made->mCurrentGoal->mKind, kVHGoalLocation);
    GE3DPoint rally;
    made->mCurrentGoal->GetGoalLocation(rally);
    EXPECT_EQ(rally, GE3DPoint(74.5f, 64.5f, 0.0f));
}

TEST_F(VHUnitClassUpkeepTest, AnAirplaneWaitsForRoomAtTheAirTrafficControl)
{
    // The category is changed on the shared class before production starts, so the finished unit
    // is treated as an airplane. The first attempt finds no room and sets the timer to 1000, which
    // is 10 ticks. The second puts the airplane into the barracks' cargo, off the map, rather than
    // beside the building.
    FixtureClasses::Get(kFixtureShard)->mCategory = kVHCategoryAirplane;
    mTree.Get(kMakesUnit)->mData->mUnitClass = kFixtureShard;
    mBarracks->mProductionItem = kMakesUnit;
    mBarracks->mTimeLeft = 100;
    Tick();
    EXPECT_EQ(mBarracks->mTimeLeft, 1000);
    EXPECT_TRUE(mBarracks->mCargo.empty());
    mSimulation.mAirTrafficRoom = true;
    Tick(10);
    EXPECT_EQ(mBarracks->mTimeLeft, 0);
    ASSERT_EQ(mBarracks->mCargo.size(), 1u);
    VHComplexUnit* const airplane = mBarracks->mCargo[0];
    EXPECT_EQ(airplane->mTransport, mBarracks);
    EXPECT_EQ(airplane->mTileX, kRTSOffMap);
    // Takes the airplane out of the cargo again before the fixture removes the units.
    mBarracks->ReleaseCargo(airplane);
}

TEST_F(VHUnitClassUpkeepTest, ANodeThatMakesNoUnitIsResearched)
{
    bool researched = false;
    bool obsolete = false;
    bool edited = false;
    ASSERT_TRUE(mTree.GetTechIDState(kResearch, researched, obsolete, edited));
    ASSERT_FALSE(researched);
    mBarracks->mProductionItem = kResearch;
    // The timer runs 250, 150, 50 and stops at 0, where the node counts as researched.
    mBarracks->mTimeLeft = 250;
    Tick(2);
    EXPECT_EQ(mBarracks->mTimeLeft, 50);
    Tick();
    EXPECT_EQ(mBarracks->mTimeLeft, 0);
    mTree.GetTechIDState(kResearch, researched, obsolete, edited);
    EXPECT_TRUE(researched);
}

TEST_F(VHUnitClassUpkeepTest, InstantBuildFinishesInTheNextTickWhateverTheTimer)
{
    mWorld.mPlayers[1]->mInstantBuild = true;
    mBarracks->mProductionItem = kResearch;
    mBarracks->mTimeLeft = 600000;
    Tick();
    EXPECT_EQ(mBarracks->mTimeLeft, 0);
    bool researched = false;
    bool obsolete = false;
    bool edited = false;
    mTree.GetTechIDState(kResearch, researched, obsolete, edited);
    EXPECT_TRUE(researched);
    // A cinematic holds production.
    mWorld.mPlayers[1]->mInstantBuild = false;
    mWorld.mWorld.mInCinematic = true;
    mBarracks->mTimeLeft = 300;
    Tick();
    EXPECT_EQ(mBarracks->mTimeLeft, 300);
    mWorld.mWorld.mInCinematic = false;
}

TEST_F(VHUnitClassUpkeepTest, AGarrisonHealsItsUnitsEverySecondUpToTheirMaximum)
{
    // Set on the player's upgrade of the class, which is where healing reads its points, and not
    // on the class itself.
    mBarracks->mPlayerUnitClass->mHealingPoints = 5;
    VHComplexUnit* const a = mWorld.Make(kFixtureSpearman, 1, 70.5f, 70.5f);
    VHComplexUnit* const b = mWorld.Make(kFixtureSpearman, 1, 71.5f, 70.5f);
    const int64_t maximum = a->GetMaxHitPoints();
    a->mHitPoints = 40;
    // Only 3 points are missing while 5 are healed, which shows the stop at the maximum.
    b->mHitPoints = maximum - 3;
    mBarracks->mHeldUnits = {a, b};
    mWorld.mPlayers[1]->mSelected = mBarracks;
    // The first tick heals at once, 40 to 45. Ticks 2 to 10 change nothing, and the 11th, a full
    // second after the first, heals to 50. The barracks is the selected unit, so the first healing
    // also refreshes the selection once.
    Tick();
    EXPECT_EQ(a->mHitPoints, 45);
    EXPECT_EQ(b->mHitPoints, maximum);
    EXPECT_EQ(mPresentation.mSelectionRefreshes, 1);
    Tick(9);
    EXPECT_EQ(a->mHitPoints, 45);
    Tick();
    EXPECT_EQ(a->mHitPoints, 50);
    EXPECT_EQ(b->mHitPoints, maximum);
    mBarracks->mHeldUnits.clear();
}

TEST_F(VHUnitClassUpkeepTest, UnitsRegenerateEverySecondWhileAlive)
{
    VHComplexUnit* const unit = mWorld.Make(kFixtureSpearman, 1, 70.5f, 70.5f);
    unit->mPlayerUnitClass->mRegeneration = 2;
    const int64_t maximum = unit->GetMaxHitPoints();
    // With 2 points a second, the first of the ten calls heals to maximum - 1 and the other nine
    // wait. The 11th would reach maximum + 1 and is held at the maximum.
    unit->mHitPoints = maximum - 3;
    for (long i = 0; i < 10; ++i)
        unit->mUnitClass->Regenerate(unit);
    EXPECT_EQ(unit->mHitPoints, maximum - 1);
    unit->mUnitClass->Regenerate(unit);
    EXPECT_EQ(unit->mHitPoints, maximum);
    unit->mHitPoints = 0;
    for (long i = 0; i < 30; ++i)
        unit->mUnitClass->Regenerate(unit);
    EXPECT_EQ(unit->mHitPoints, 0); // the dead stay dead
}

TEST_F(VHUnitClassUpkeepTest, AnEnemyInsideTheCloakRadiusUncloaksAndTheOpacityFades)
{
    VHUnitClass& cloakerClass = *FixtureClasses::Get(kFixtureSpearman);
    cloakerClass.mCloakRadius = 3;
    VHComplexUnit* const cloaker = mWorld.Make(kFixtureSpearman, 2, 64.5f, 74.5f);
    cloaker->mIsCloakable = true;
    cloaker->mCamouflageTimer = 1.0f;
    // The stance that counts is the one of the cloaker's owner, player 2, towards player 1.
    // Setting it back to 0 at the end is enough to let the unit cloak with the scout still in
    // range.
    mWorld.mPlayers[2]->mDiplomaticStance[1] = 1;
    // Ticks of 50 ms make the fade 15 ticks long: after 14 of them, 700 ms, the opacity is still
    // above 0.6, and the 15th reaches it.
    mSimulation.mTickLength = 50;
    // Nobody near: it cloaks and fades to 0.6 within 750 ms, and leaves the local minimap.
    for (long i = 0; i < 14; ++i)
        cloakerClass.UpdateCamouflageTimer(cloaker);
    EXPECT_TRUE(cloaker->mIsCloaked);
    EXPECT_GT(cloaker->mCamouflageTimer, 0.6f);
    cloakerClass.UpdateCamouflageTimer(cloaker);
    EXPECT_NEAR(cloaker->mCamouflageTimer, 0.6f, 1e-5);
    ASSERT_FALSE(mMiniMap.mMoves.empty());
    EXPECT_EQ(mMiniMap.mMoves.back().toX, kRTSOffMap);
    // An enemy 3.6 away stays unseen; at 3.4 (within 3 + 0.5) it uncloaks in the same tick.
    VHComplexUnit* const scout = mWorld.Make(kFixtureSpearman, 1, 64.5f, 78.1f);
    cloakerClass.UpdateCamouflageTimer(cloaker);
    EXPECT_TRUE(cloaker->mIsCloaked);
    scout->SetLocation(GE3DPoint(64.5f, 77.9f, 0.0f), true);
    // Counted just before the tick, so that exactly one minimap move, from off the map back onto
    // it, can be attributed to the uncloaking.
    const size_t moves = mMiniMap.mMoves.size();
    cloakerClass.UpdateCamouflageTimer(cloaker);
    EXPECT_FALSE(cloaker->mIsCloaked);
    ASSERT_EQ(mMiniMap.mMoves.size(), moves + 1);
    EXPECT_EQ(mMiniMap.mMoves.back().fromX, kRTSOffMap);
    // Together with the tick that uncloaked it these are 15 ticks, or 750 ms, so the fade back to
    // 1 already began in that tick.
    for (long i = 0; i < 14; ++i)
        cloakerClass.UpdateCamouflageTimer(cloaker);
    EXPECT_NEAR(cloaker->mCamouflageTimer, 1.0f, 1e-5);
    // A player at peace does not uncloak it.
    mWorld.mPlayers[2]->mDiplomaticStance[1] = 0;
    cloakerClass.UpdateCamouflageTimer(cloaker);
    EXPECT_TRUE(cloaker->mIsCloaked);
}

TEST_F(VHUnitClassUpkeepTest, ADeadAnimalLosesAResourceEveryFourSecondsAndRotsToZero)
{
    VHComplexUnit* const animal = mWorld.Make(kFixtureSpearman, 0, 80.5f, 70.5f);
    VHUnitAction dead(6001);
    animal->mAction = &dead;
    animal->mResourceAmount = 2;
    animal->mHitPoints = 7;
    animal->mLastHitPoints = 9;
    // 39 ticks are 3.9 s, just short of the first loss; the 40th completes 4 s and takes one
    // resource. The 200 ticks after it would cover five more losses, but only one resource is left
    // and the amount stays at 0.
    for (long i = 0; i < 39; ++i)
        animal->mUnitClass->UpdateAnimal(animal);
    EXPECT_EQ(animal->mResourceAmount, 2);
    // The animal upkeep leaves the previous hit points alone, so 9 stays although the unit now has
    // 7.
    EXPECT_EQ(animal->mLastHitPoints, 9);
    animal->mUnitClass->UpdateAnimal(animal);
    EXPECT_EQ(animal->mResourceAmount, 1);
    for (long i = 0; i < 200; ++i)
        animal->mUnitClass->UpdateAnimal(animal);
    EXPECT_EQ(animal->mResourceAmount, 0);
    VHUnitAction rotting(6002);
    animal->mAction = &rotting;
    // Less than one tick of 50 ms remains, so the subtraction has to stop at 0 rather than give
    // -20.
    animal->mRottingAwayTime = 30;
    mSimulation.mTickLength = 50;
    animal->mUnitClass->UpdateAnimal(animal);
    EXPECT_EQ(animal->mRottingAwayTime, 0);
    // Both actions are locals of this test while the animal lives on in the world, so its pointer
    // is cleared before they go.
    animal->mAction = nullptr;
}

TEST_F(VHUnitClassUpkeepTest, AnAnimalOnTheMapStepsThroughItsMovementModel)
{
    FakeLandModel model;
    VHUnitClass& animalClass = *FixtureClasses::Get(kFixtureSpearman);
    // The class is shared and outlives the local model, so its former model is kept here and put
    // back at the end.
    VHPhysicsModel* const saved = animalClass.mPhysicsModel;
    animalClass.mPhysicsModel = &model;
    VHComplexUnit* const animal = mWorld.Make(kFixtureSpearman, 0, 80.5f, 70.5f);
    animal->AddWaypoint(GE3DPoint(83.5f, 70.5f, 0.0f), false);
    // Velocity 3 and ticks of 100 ms: 0.3 a step.
    for (long i = 0; i < 10; ++i)
        animalClass.UpdateAnimal(animal);
    EXPECT_EQ(model.mSteps, 10);
    // Ten steps of 0.3 lead from 80.5 to 83.5, which is in tile 83 and on the waypoint, so the
    // waypoint is used up.
    EXPECT_EQ(animal->mTileX, 83);
    EXPECT_TRUE(animal->mWaypoints.empty());
    animalClass.mPhysicsModel = saved;
}

} // namespace
