/*
 * Runs the citizen class against a small built-up scene and checks its resource searches, gather
 * points, storage choice, work timer, action changes, script conditions and deliveries. The
 * fixture supplies simulation, classes, script and scene; a test places units or terrain, calls
 * one citizen function directly and reads the result from the unit, its goal or its owner. Several
 * of those calls change the citizen as well as answer, so the order of the checks matters. The
 * last test leaves the fixture aside and plays a whole mining run twice to show that equal starts
 * give equal checksums.
 */
#include "VHUCBasicCitizen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VHTile.h"
#include "VHUGBuildRepair.h"
#include "VHUGGather.h"
#include "VHUUGathering.h"
#include "VHUnitGoalTestSupport.h"
#include "VHUnitTestGoal.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureFarmDropSite;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureTownCentre;
using VHDbDataRoot::kFixtureTree;

// A goal whose work counts itself and sets the work timer.
class WorkGoal : public TestGoal
{
public:
    WorkGoal() : TestGoal(nullptr) {}
    void Work(VHComplexUnit* unit) override
    {
        ++mWorks;
        // Work overwrites the timer, so any time carried over from the last interval has to be
        // added by the caller after Work returns. The timer test relies on this: 230 can only come
        // from this 300 less an overshoot of 70.
        unit->mWorkTimer = mNextTimer;
    }
    void Step(VHComplexUnit*) override { ++mSteps; }
    long mWorks = 0;
    long mSteps = 0;
    // Time the goal asks for until its next work, in ms. A test may set it to 0 to act as a goal
    // that asks for none.
    int64_t mNextTimer = 300;
};

// Members are built in the order they are declared and destroyed in reverse. The script looks up a
// fixture class, so it must follow mClasses, and the scene comes last so that its units go before
// the script and classes they use. GoogleTest builds a new fixture for each test, which keeps
// changes to units and classes from one test out of the next.
class VHUCBasicCitizenTest : public ::testing::Test
{
protected:
    VHUCBasicCitizenTest()
    {
        // Runs after all members exist, so the scene's citizen is already there when these class
        // values change. They belong to the class and not to one unit.
        VHUnitClass* const citizen = FixtureClasses::Get(kFixtureCitizen);
        citizen->mGatherTime[2] = 300;
        citizen->mLineOfSight = 1.0f;
    }
    // The cast gives a pointer that is dereferenced unchecked, so the scene's citizen must have a
    // citizen class.
    VHUCBasicCitizen& Citizen() { return *VHAsCitizenClass(mScene.mCitizen->mUnitClass); }
    VHUnit* Find(unsigned long rings, long kind, const std::vector<VHUnit*>& excluded = {},
                 bool hunting = false)
    {
        // The search starts from the citizen's own position and passes no reference resource. That
        // matters for kind 2, which does not match a farm without a reference.
        return Citizen().FindResourceOfKind(mScene.mCitizen, mScene.mCitizen, nullptr, kind, rings,
                                            excluded, hunting);
    }
    void SetTerrain(long x, long y, long terrain) { mScene.Tile(x, y)->mTerrainType = terrain; }
    // The tile of the point from which the citizen works the footprint.
    U2DPoint<long> GatherTile(long x, long y, long size)
    {
        GE3DPoint point;
        // The outcome is read from the point alone. When no place is free the point lies in the
        // footprint's own tile, so a test sees failure as the tile it asked about.
        Citizen().FindGatherPoint(mScene.mCitizen, x, y, size, size, point);
        return U2DPoint<long>(static_cast<long>(std::floor(point.x)),
                              static_cast<long>(std::floor(point.y)));
    }

    DrivenSimulation mSimulation;
    RecordingPresentation mPresentation;
    FixtureClasses mClasses{false, false, false, false, true};
    // The script has no rows, only the actions that the tests start by hand. A test that starts
    // another action should add its number here.
    std::unique_ptr<TestScript> mScript = std::make_unique<TestScript>(
        FixtureClasses::Get(kFixtureCitizen),
        std::initializer_list<long>{5000, 4002, 4004, 4007, 4021, 4028, 6000, 8017},
        std::initializer_list<TestScript::Row>{});
    EconomyScene mScene;
};

TEST_F(VHUCBasicCitizenTest, TheOutlinesAreShuffledByTheSimulationsGenerator)
{
    struct Case
    {
        unsigned long rings;
        long draws;
    } cases[] = {
        // No ring: nothing found and nothing drawn.
        {0, 0},
        // The first outline of a one-tile footprint has 8 tiles (7 draws), the second 16 (15).
        {1, 7},
        {2, 22},
    };
    for (const Case& c : cases) {
        const long before = mSimulation.mDraws;
        EXPECT_EQ(Find(c.rings, 3), nullptr) << c.rings;
        // Shuffling n tiles takes n - 1 draws, so the count shows how many outlines were walked: 8
        // - 1 = 7 for the first and 16 - 1 = 15 for the second, 22 together. The draws come from
        // the simulation's generator, so a change in their number shifts each later random result
        // of the simulation.
        EXPECT_EQ(mSimulation.mDraws - before, c.draws) << c.rings;
    }
}

TEST_F(VHUCBasicCitizenTest, TheNearestMatchingResourceIsFoundUnlessExcluded)
{
    // Trees two and three tiles from the citizen's tile (66, 70); the stump is empty.
    VHUnit* const near = mScene.mWorld.MakeSimple(kFixtureTree, 0, 68, 70);
    VHUnit* const far = mScene.mWorld.MakeSimple(kFixtureTree, 0, 66, 73);
    // The stump touches the citizen's tile diagonally and so lies in the first outline, nearer
    // than both trees. It would win each wood search below if an empty resource counted.
    VHUnit* const stump = mScene.mWorld.MakeSimple(kFixtureTree, 0, 67, 71);
    stump->mResourceAmount = 0;
    // Felled: citizens gather from trees of nature without hit points.
    for (VHUnit* const tree : {near, far, stump})
        tree->mHitPoints = 0;
    EXPECT_EQ(Find(4, 3), near);
    // With the nearer tree excluded the search goes on to the third outline, where the other tree
    // stands at (66, 73).
    EXPECT_EQ(Find(4, 3, {near}), far);
    EXPECT_EQ(Find(4, 5), nullptr) << "no gold this near";
    EXPECT_EQ(Find(4, kVHAnyResourceKind), near);
    EXPECT_EQ(Find(4, 2), nullptr) << "kind 2 matches only farms and hunted families";
    EXPECT_EQ(Find(2, 3), near) << "two outlines reach the tree two tiles away";
    // The first outline covers x 65 to 67 and y 69 to 71. Only the empty stump is in it.
    EXPECT_EQ(Find(1, 3), nullptr);
}

TEST_F(VHUCBasicCitizenTest, ADeadHuntedAnimalEndsTheSearchAfterItsOutline)
{
    VHUnitClass* const tree = FixtureClasses::Get(kFixtureTree);
    VHUnit* const carcass = mScene.mWorld.MakeSimple(kFixtureTree, 0, 67, 70);
    carcass->mHitPoints = 0;
    // The family is a field of the class, so this turns each tree of the class into a hunted
    // animal, not just the carcass. It is set back to 0 at the end, before the scene is torn down.
    tree->mFamily = kVHFamilyHunted;
    const long before = mSimulation.mDraws;
    EXPECT_EQ(Find(3, 3, {}, false), nullptr) << "without the hunting flag family 17 never matches";
    // The draws of the first search are kept apart, so that the 7 expected below belong to the
    // second search alone.
    const long unhunted = mSimulation.mDraws - before;
    EXPECT_EQ(Find(3, 3, {}, true), carcass);
    EXPECT_EQ(mSimulation.mDraws - before - unhunted, 7) << "only the first outline is walked";
    tree->mFamily = 0;
}

TEST_F(VHUCBasicCitizenTest, ResourceKindsMatchByReference)
{
    VHUnitClass* const tree = FixtureClasses::Get(kFixtureTree);
    VHUnit* const wood = mScene.mTrees[0];
    struct Case
    {
        VHUnit* resource;
        VHUnit* reference;
        long kind;
        bool hunting;
        int64_t family;
        bool matches;
    } cases[] = {
        {wood, nullptr, 3, false, 0, true},
        {wood, nullptr, 5, false, 0, false},
        {wood, nullptr, 1, false, 0, true},
        {wood, nullptr, 2, false, 0, false},
        {mScene.mFarm, mScene.mFarm, 2, false, 0, true},
        {mScene.mFarm, nullptr, 2, false, 0, false},
        // Family 17 (trees made hunted here): both hunted families match each other, but only
        // with the hunting flag.
        {wood, wood, 2, true, kVHFamilyHunted, true},
        {wood, wood, 2, false, kVHFamilyHunted, false},
        {wood, nullptr, 1, false, kVHFamilyHunted, false},
        {wood, wood, 4, false, kVHFamilyHuntedLarge, true},
    };
    for (const Case& c : cases) {
        // In the rows with a reference, resource and reference are the same unit, so one write
        // changes the family on both sides. Each row sets the family anew and none depends on the
        // row before.
        tree->mFamily = c.family;
        EXPECT_EQ(VHIsResourceOfKind(c.resource, c.reference, c.kind, c.hunting), c.matches)
            << c.kind << " family " << c.family;
    }
    tree->mFamily = 0;
}

TEST_F(VHUCBasicCitizenTest, TheGatherPointSkipsCliffsAndHeldTiles)
{
    // The citizen stands at (66, 70); the tree at (70, 70) is worked from (69, 70) when free.
    VHUnit* const tree = mScene.mWorld.MakeSimple(kFixtureTree, 0, 70, 70);
    EXPECT_EQ(GatherTile(70, 70, 1), U2DPoint<long>(69, 70));
    EXPECT_TRUE(Citizen().HasGatherPoint(mScene.mCitizen, tree));
    // The four sides are tried by their distance from the citizen. With the west side closed, (70,
    // 69) and (70, 71) are equally far from (66, 70), and the first of them is taken.
    SetTerrain(69, 70, kRTSTerrainCliff);
    EXPECT_EQ(GatherTile(70, 70, 1), U2DPoint<long>(70, 69)) << "the next nearest side";
    for (const U2DPoint<long>& side :
         {U2DPoint<long>(71, 70), U2DPoint<long>(70, 69), U2DPoint<long>(70, 71)})
        SetTerrain(side.mX, side.mY, kRTSTerrainCliff);
    // No goal (or a gather goal): the footprint's own tile, so the tree has no gather point.
    EXPECT_EQ(GatherTile(70, 70, 1), U2DPoint<long>(70, 70));
    EXPECT_FALSE(Citizen().HasGatherPoint(mScene.mCitizen, tree));
    EXPECT_EQ(Find(5, 3), nullptr) << "a resource without a gather point is never chosen";
    // Another goal tries the corners: (29, 29) and (29, 31) are equally near, the first wins.
    mScene.mCitizen->SetGoal(new TestGoal(nullptr), false, 0);
    // The four sides are still cliffs here, so only the kind of goal has changed the answer from
    // the footprint's own tile to a corner.
    EXPECT_EQ(GatherTile(70, 70, 1), U2DPoint<long>(69, 69));
    // A held tile is no candidate either.
    VHComplexUnit* const house = mScene.mWorld.Make(kFixtureHouse, 1, 68.0f, 68.0f);
    // The house at (68, 68) reaches over (69, 69) but not over (69, 71). The search therefore
    // moves to the other corner at the same distance.
    EXPECT_TRUE(VHUCBasicCitizen::IsTileHeld(U2DPoint<long>(69, 69)));
    EXPECT_FALSE(VHUCBasicCitizen::IsTileHeld(U2DPoint<long>(69, 71)));
    EXPECT_EQ(GatherTile(70, 70, 1), U2DPoint<long>(69, 71));
    // The tile (51, 81) is a corner of the 3 x 3 farm around (50, 80), which spans 49 to 51 and 79
    // to 81. Citizens can thus stand on a farm.
    EXPECT_FALSE(VHUCBasicCitizen::IsTileHeld(U2DPoint<long>(51, 81))) << "a farm holds nothing";
    (void)house;
}

TEST_F(VHUCBasicCitizenTest, ABuilderOnWaterWithWaterCornersWorksFromTheFootprintsTile)
{
    SetTerrain(70, 70, kRTSTerrainShallowWater);
    for (const U2DPoint<long>& corner : {U2DPoint<long>(69, 69), U2DPoint<long>(69, 71),
                                         U2DPoint<long>(71, 69), U2DPoint<long>(71, 71)})
        SetTerrain(corner.mX, corner.mY, kRTSTerrainDeepWater);
    EXPECT_EQ(GatherTile(70, 70, 1), U2DPoint<long>(69, 70)) << "without a goal the sides count";
    mScene.mCitizen->SetGoal(
        new VHUGBuildRepair(mScene.mWorld.mPlayers[1], mScene.mTownCentre, false), false, 0);
    // The four sides are still free, yet they are not used: for this goal on a water footprint
    // only the corners count, and all four are deep water.
    EXPECT_EQ(GatherTile(70, 70, 1), U2DPoint<long>(70, 70));
    SetTerrain(69, 71, 3);
    EXPECT_EQ(GatherTile(70, 70, 1), U2DPoint<long>(69, 71)) << "the one dry corner";
}

TEST_F(VHUCBasicCitizenTest, TheStorageIsTheNearestFinishedDropSiteThatTakesTheLoad)
{
    mScene.mCitizen->mResourceType = 5;
    mScene.mCitizen->mResourceAmount = 4;
    // Sets the baseline: the town centre is the only candidate that fits until the test adds
    // nearer buildings one by one.
    EXPECT_EQ(Citizen().FindStorage(mScene.mCitizen, false), mScene.mTownCentre);
    VHComplexUnit* const nearer = mScene.MakeBuilding(kFixtureTownCentre, 1, 66.0f, 73.0f);
    nearer->mIsComplete = false;
    EXPECT_EQ(Citizen().FindStorage(mScene.mCitizen, false), mScene.mTownCentre)
        << "the nearer one is not finished";
    nearer->mIsComplete = true;
    EXPECT_EQ(Citizen().FindStorage(mScene.mCitizen, false), nearer);
    // A farm drop site takes only food; another player's centre is never taken.
    VHComplexUnit* const foodOnly = mScene.MakeBuilding(kFixtureFarmDropSite, 1, 66.0f, 71.0f);
    VHComplexUnit* const foreign = mScene.MakeBuilding(kFixtureTownCentre, 2, 67.0f, 70.0f);
    EXPECT_EQ(Citizen().FindStorage(mScene.mCitizen, false), nearer);
    // Rules out the other reason for passing over this building. It is finished, so only its owner
    // can have kept it from being chosen.
    EXPECT_EQ(foreign->mIsComplete, true) << "nearest of all, but another player's";
    mScene.mCitizen->mResourceType = 2;
    // Only the load has changed from kind 5 to kind 2. The farm drop site one tile away now
    // qualifies and beats the centre three tiles away.
    EXPECT_EQ(Citizen().FindStorage(mScene.mCitizen, false), foodOnly);
    nearer->mHitPoints = 0;
    mScene.mCitizen->mResourceType = 5;
    EXPECT_EQ(Citizen().FindStorage(mScene.mCitizen, false), mScene.mTownCentre)
        << "a dead storage is none";
}

TEST_F(VHUCBasicCitizenTest, AFarmersStorageIsTheNearerOfTheFarmsDropSites)
{
    // The farm at (50, 80), footprint 3: drop sites three tiles west and east of it.
    VHComplexUnit* const west = mScene.MakeBuilding(kFixtureFarmDropSite, 1, 47.0f, 80.0f);
    VHComplexUnit* const east = mScene.MakeBuilding(kFixtureFarmDropSite, 1, 53.0f, 80.0f);
    mScene.mCitizen->SetLocation(GE3DPoint(54.5f, 84.5f, 0.0f), true);
    // The goal names the town centre as its storage, but the search below still returns a drop
    // site beside the farm.
    mScene.mCitizen->SetGoal(new VHUGGather(mScene.mFarm, mScene.mTownCentre, false), false, 0);
    // A load of wood is dropped for the drop site's food.
    mScene.mCitizen->mResourceType = 3;
    mScene.mCitizen->mResourceAmount = 6;
    // Measured from the citizen at (54.5, 84.5), the east site is about 4.7 away and the west site
    // about 8.7. The call also alters the citizen: its 6 wood are lost and its load becomes food,
    // so FindStorage is not a pure query.
    EXPECT_EQ(Citizen().FindStorage(mScene.mCitizen, false), east);
    EXPECT_EQ(mScene.mCitizen->mResourceType, 2);
    EXPECT_EQ(mScene.mCitizen->mResourceAmount, 0);
    mScene.mCitizen->SetLocation(GE3DPoint(46.5f, 84.5f, 0.0f), true);
    // From (46.5, 84.5) the order is reversed, about 4.5 to the west site and 7.9 to the east one.
    // The choice follows the farmer's present place and is not kept from the first call.
    EXPECT_EQ(Citizen().FindStorage(mScene.mCitizen, true), west);
}

TEST_F(VHUCBasicCitizenTest, TheWorkTimerPacesTheGoalsWork)
{
    // The tick is taken from the timer first. Timer 30 less tick 100 leaves -70, the goal works
    // and sets 300, and 300 - 70 = 230 remains. With a tick of 400 the sum is 300 - 370 = -70,
    // which is raised to 1. A timer that was already 0 carries nothing over and keeps the full
    // 300.
    struct Case
    {
        int64_t timer;
        unsigned long tick;
        long action;
        int64_t nextTimer;
        long works;
        int64_t after;
    } cases[] = {
        {-1, 100, 4004, 300, 0, -1}, // a negative timer waits
        {0, 100, 4004, 300, 1, 300}, // at 0 the goal works at once
        {250, 100, 4004, 300, 0, 150},
        {30, 100, 4004, 300, 1, 230}, // the overshoot of 70 ms is carried over
        {30, 100, 4002, 300, 1, 230},
        {30, 400, 4004, 300, 1, 1}, // carried over, at least 1
        {30, 100, 4004, 0, 1, 0},   // a goal that sets no timer keeps it at 0
        {30, 100, 5000, 300, 0, 0}, // other actions only count down
        {5, 0, 4004, 300, 0, 4},    // a tick of 0 counts as 1 ms
    };
    for (const Case& c : cases) {
        WorkGoal* const goal = new WorkGoal();
        goal->mNextTimer = c.nextTimer;
        mScene.mCitizen->SetGoal(goal, false, 0);
        mScene.mCitizen->StartAction(c.action);
        mSimulation.mTickLength = c.tick;
        // Set after the goal and the action, so that nothing those calls do to the timer can
        // disturb the starting value of the case.
        mScene.mCitizen->mWorkTimer = c.timer;
        Citizen().UpdateCitizen(mScene.mCitizen);
        EXPECT_EQ(goal->mWorks, c.works) << c.timer << " " << c.action;
        EXPECT_EQ(mScene.mCitizen->mWorkTimer, c.after) << c.timer << " " << c.action;
    }
}

TEST_F(VHUCBasicCitizenTest, EnteringAStorageSearchWithoutAGoalMayGiveOne)
{
    VHComplexUnit* const citizen = mScene.mCitizen;
    // Nothing carried: nothing happens.
    citizen->StartAction(4007);
    // The citizen has no goal and no load, so there is nothing to store and no goal is made.
    Citizen().ActionChanged(citizen);
    EXPECT_EQ(citizen->mCurrentGoal, nullptr);
    citizen->mResourceType = 5;
    citizen->mResourceAmount = 3;
    citizen->StartAction(4021);
    Citizen().ActionChanged(citizen);
    // The new goal knows where to bring the load but has no resource, since the citizen was only
    // carrying something and had no known place to gather more. Code that uses such a goal must
    // expect a null resource.
    VHUGGather* const goal = VHAsGatherGoal(citizen->mCurrentGoal);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetStorage(), mScene.mTownCentre);
    EXPECT_EQ(goal->GetResource(), nullptr);
    // Dying drops the load.
    citizen->StartAction(6000);
    Citizen().ActionChanged(citizen);
    EXPECT_EQ(citizen->mResourceAmount, 0);
}

TEST_F(VHUCBasicCitizenTest, GatheringAndBuildingActionsStepTheCurrentGoal)
{
    WorkGoal* const goal = new WorkGoal();
    mScene.mCitizen->SetGoal(goal, false, 0);
    // Read after SetGoal, so a step made while the goal is being set is not counted.
    const long before = goal->mSteps;
    for (const long action : {4002L, 4004L, 8017L, 4007L, 4021L}) {
        mScene.mCitizen->StartAction(action);
        Citizen().ActionChanged(mScene.mCitizen);
    }
    // One step for each of the five ActionChanged calls. StartAction adds none of its own, or the
    // difference would be larger.
    EXPECT_EQ(goal->mSteps - before, 5);
    // The smart-citizen task steps only for a human owner.
    mScene.mCitizen->StartAction(4028);
    Citizen().ActionChanged(mScene.mCitizen);
    EXPECT_EQ(goal->mSteps - before, 5);
    // Only the owner changes between the two calls; action and goal stay the same. The sixth step
    // is therefore due to the human flag.
    mScene.mWorld.mPlayers[1]->mHuman = true;
    Citizen().ActionChanged(mScene.mCitizen);
    EXPECT_EQ(goal->mSteps - before, 6);
}

TEST_F(VHUCBasicCitizenTest, TheBuildQueueConditionsAndTheGoalConditions)
{
    VHComplexUnit* const citizen = mScene.mCitizen;
    VHUCBasicCitizen& citizenClass = Citizen();
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 4032), 1) << "BuildQueueEmpty";
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 4033), 0) << "no current goal";
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 4024), 0) << "nothing to build";
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 4009), 0) << "no goal answers";
    citizen->AddBuildTarget(mScene.mTownCentre);
    // From here on the order of the checks is part of the test. The queue holds one target now and
    // is empty at the last check, with only condition calls and getters in between, so evaluating
    // a condition can itself consume the queue.
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 4032), 0);
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 4024), 1);
    EXPECT_EQ(citizen->GetActionID(), 8017);
    // Stops the test here if there is no goal, because the next check dereferences it.
    ASSERT_NE(citizen->mCurrentGoal, nullptr);
    EXPECT_EQ(citizen->mCurrentGoal->GetKind(), kVHGoalBuildRepair);
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 5011), 1) << "GoalIsRepairSite";
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 4033), 1);
    EXPECT_EQ(citizenClass.EvaluateCondition(citizen, 4032), 1);
}

// Deliveries: the load times the gather factor (1 while no game variant is in force), raised by
// the garrison of the drop site when the last resource lies near it.
TEST_F(VHUCBasicCitizenTest, DeliveriesCountTheGarrisonBonusAndTheStatistics)
{
    VHComplexUnit* const dropSite = mScene.MakeBuilding(kFixtureFarmDropSite, 1, 81.0f, 83.0f);
    VHComplexUnit* const farDropSite = mScene.MakeBuilding(kFixtureTownCentre, 1, 90.0f, 90.0f);
    VHComplexUnit* const nearCentre = mScene.MakeBuilding(kFixtureTownCentre, 1, 82.0f, 80.0f);
    VHComplexUnit* const farm = mScene.MakeBuilding(VHDbDataRoot::kFixtureFarm, 1, 80.0f, 82.0f);
    // The bonus adds up over the garrison: the first two units give 0.5 each, the third 0.25 and
    // the fourth 0.1. With four inside, a load of 20 is multiplied by 1 + 1.35 and 47 is credited;
    // with three, 20 x 2.25 gives 45.
    struct Case
    {
        int64_t kind;
        int64_t load;
        VHComplexUnit* dropSite;
        VHUnit* last;
        int64_t garrison;
        int64_t credited;
        long statistic;
    } cases[] = {
        {5, 10, nearCentre, mScene.mMine, 0, 10, 9},   // an empty garrison gives no bonus
        {5, 10, nearCentre, mScene.mMine, 1, 15, 9},   // one in the first shelter tier: 0.5
        {4, 20, nearCentre, mScene.mMine, 4, 47, 10},  // 2 x 0.5 + 1 x 0.25 + 1 x 0.1
        {6, 10, farDropSite, mScene.mMine, 2, 10, 11}, // the mine is too far from it
        {3, 10, nearCentre, mScene.mMine, 3, 10, 8},   // wood has no bonus
        {2, 20, dropSite, farm, 3, 45, 7},             // farm food: 2 x 0.5 + 1 x 0.25
        {2, 20, nearCentre, farm, 3, 20, 7},           // only at a farm drop site
        {5, 0, nearCentre, mScene.mMine, 2, 0, 9},     // a load of 0 still records
    };
    FakePlayer* const owner = mScene.mWorld.mPlayers[1];
    for (const Case& c : cases) {
        VHComplexUnit* const citizen = mScene.mCitizen;
        citizen->mResourceType = c.kind;
        citizen->mResourceAmount = c.load;
        // The bonus depends on this resource as well as on the load. The same mine earns it at the
        // near centre but not at the one at (90, 90).
        citizen->SetLastResource(c.last);
        c.dropSite->mGarrisonCount = c.garrison;
        // The stock grows from case to case, so the credit is measured as a difference.
        const int64_t stock = owner->mResources[c.kind];
        // Removing the entry lets the count check show that this delivery wrote it, even when the
        // amount is 0. That check must come before the lookup by index, which would create a
        // missing entry itself.
        owner->mStatistics.erase(c.statistic);
        VHDepositLoad(citizen, c.dropSite);
        EXPECT_EQ(owner->mResources[c.kind] - stock, c.credited) << c.kind << " " << c.garrison;
        ASSERT_EQ(owner->mStatistics.count(c.statistic), 1u) << c.kind;
        EXPECT_EQ(owner->mStatistics[c.statistic], c.credited) << c.kind;
        EXPECT_EQ(citizen->mResourceAmount, 0);
        // The same building serves several cases, so its garrison is emptied before the next one.
        c.dropSite->mGarrisonCount = 0;
    }
    mScene.mCitizen->SetLastResource(nullptr);
}

TEST_F(VHUCBasicCitizenTest, TheResourceIndexOfALoad)
{
    // Kinds 3 to 6 map to 0 to 3. Food depends on its source: 4 for a unit on the map, 5 for one
    // off the map and 6 for a farm. Other kinds give -1, which callers must not use as an index.
    struct Case
    {
        int64_t kind;
        bool offMap;
        long index;
    } cases[] = {{3, false, 0}, {4, false, 1}, {5, false, 2},  {6, false, 3},
                 {2, false, 4}, {2, true, 5},  {1, false, -1}, {7, false, -1}};
    VHUnit* const unit =
        VHUnit::Create(FixtureClasses::Get(kFixtureTree), 3, 3, mScene.mWorld.mPlayers[0]);
    for (const Case& c : cases) {
        unit->mResourceType = c.kind;
        unit->mTileX = c.offMap ? kRTSOffMap : 3;
        EXPECT_EQ(VHGetResourceIndex(unit), c.index) << c.kind;
    }
    // Puts the unit back on its real tile before it is invalidated and released.
    unit->mTileX = 3;
    mScene.mFarm->mResourceType = 2;
    EXPECT_EQ(VHGetResourceIndex(mScene.mFarm), 6) << "food of a farm";
    unit->Invalidate();
    unit->Release();
}

// The scene: a citizen mines the 2 x 2 gold mine and carries its loads to the town centre.
struct EconomyRun
{
    std::vector<unsigned long> checksums;
    int64_t gold = 0;
    long statistic = 0;
    long deliveries = 0;
};

// Builds everything as locals, so each call starts from a new simulation and scene. The class
// values are set before the scene is made, and the scene is destroyed before the script and
// classes its units use.
EconomyRun RunEconomy(long ticks)
{
    EconomyRun run;
    DrivenSimulation simulation;
    RecordingPresentation presentation;
    FixtureClasses classes(false, false, false, false, true);
    VHUnitClass* const citizenClass = FixtureClasses::Get(kFixtureCitizen);
    citizenClass->mGatherTime[2] = 300;
    citizenClass->mInnerCollisionSphere = 0.5f;
    FixtureClasses::Get(kFixtureTownCentre)->mInnerCollisionSphere = 3.0f;
    FixtureClasses::Get(VHDbDataRoot::kFixtureGoldMine)->mInnerCollisionSphere = 1.0f;
    const std::unique_ptr<TestScript> script = MakeGatherScript(citizenClass);
    EconomyScene scene;
    VHComplexUnit* const citizen = scene.mCitizen;
    citizen->SetLocation(GE3DPoint(76.5f, 76.5f, 0.0f), true);
    StraightPaths paths;
    WalkingModel model;
    model.mSpeed = 0.5f;
    VHUGGather* const goal = new VHUGGather(scene.mMine, scene.mTownCentre, true);
    citizen->SetGoal(goal, false, 0);
    // Start comes after SetGoal, so the citizen already holds the goal when it begins.
    goal->Start(citizen);
    run.deliveries = RunGatherTicks(citizen, simulation.mTime, simulation.mTickLength, ticks, paths,
                                    model, run.checksums);
    // Resource 5 and statistic 9 are the pair that the delivery cases above use for gold.
    run.gold = scene.mWorld.mPlayers[1]->mResources[5];
    run.statistic = scene.mWorld.mPlayers[1]->mStatistics[9];
    return run;
}

// Uses plain TEST, because RunEconomy makes its own simulation and classes and the fixture would
// hold a second set beside them.
TEST(VHUCBasicCitizenSceneTest, CitizensGatherAndDeliverTheSameWayTwice)
{
    const EconomyRun first = RunEconomy(600);
    EXPECT_GE(first.deliveries, 2);
    EXPECT_GE(first.gold, 20) << "two full loads of 10";
    // The statistic counts only deliveries, so it equals the stock only while the player starts
    // with no gold and spends none.
    EXPECT_EQ(first.statistic, first.gold);
    const EconomyRun second = RunEconomy(600);
    // Compares the number of checksums and each value in order. Both runs share one process, so
    // state left over from the first run that affects the second would show up here.
    EXPECT_EQ(second.checksums, first.checksums);
    EXPECT_EQ(second.gold, first.gold);
}

} // namespace
