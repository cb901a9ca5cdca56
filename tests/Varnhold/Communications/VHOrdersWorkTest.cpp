// Economy orders carried out end to end: a worker ordered through the gather, smart-farmer and
// repair messages runs its own unit AI script ("Citizen"), asks the real path service for its
// paths and walks them through the land model, inside the simulation's unit update. Gathering
// fills the worker, the drop-off raises the owner's resources, farming works a farm, and repairing
// raises a damaged building's hit points; a second run of the same scene gives the same per-tick
// checksums.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VHMEconomyOrders.h"
#include "VHOrderTestSupport.h"
#include "VHPMTestSupport.h"
#include "VHPathManager.h"
#include "VHUGGather.h"
#include "VHUnitAction.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

using VHDbDataRoot::kFixtureFarm;
using VHDbDataRoot::kFixtureFarmDropSite;
using VHDbDataRoot::kFixtureGoldVein;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixtureStorehouse;
using VHDbDataRoot::kFixtureTree;
using VHDbDataRoot::kFixtureWorker;
using VHOrderTest::OrderWorld;

namespace {

constexpr long kGoldKind = 5;
constexpr long kFoodKind = 2;
constexpr long kWoodKind = 3;

// The resource of the worker's current gather goal, or null.
VHUnit* LastGatherResource(VHComplexUnit* worker)
{
    VHUGGather* const goal = VHAsGatherGoal(worker->mCurrentGoal);
    return goal != nullptr ? goal->GetResource() : nullptr;
}

// The order world with the movement models and the real path service, ticked by the simulation's
// own unit update: every unit's script step, then its class update (and so its movement model).
class WorkScene
{
public:
    WorkScene()
    {
        mWorld.mSimulation.mTickLength = 100;
        // As a game's options give it: five gatherers may share a resource.
        mWorld.Player(1)->mMaxGatherersPerResource = 5;
        // As a game's players start: at war with nature, whose living trees are theirs to fell.
        for (long player = 1; player <= 2; ++player)
            VHUnitTest::SetStance(mWorld.mWorld.mPlayers[player], mWorld.mWorld.mPlayers[0], 1);
        gPathManager = &mPaths;
    }
    ~WorkScene() { gPathManager = nullptr; }
    WorkScene(const WorkScene&) = delete;
    WorkScene& operator=(const WorkScene&) = delete;

    // A unit on the active list; a worker stands idle in its script.
    VHComplexUnit* Unit(long type, long player, long x, long y)
    {
        VHComplexUnit* const unit = mWorld.Unit(type, player, x, y);
        // The resource kind a building takes or holds, and what it holds, as its class gives them
        // when a game makes the unit.
        if (unit->mUnitClass->IsLandBuilding()) {
            unit->mResourceType = unit->mUnitClass->mResourceType;
            unit->mResourceAmount = unit->mUnitClass->mResourceAmount;
        }
        gWorld->ActivateUnit(unit);
        if (type == kFixtureWorker) {
            unit->StartAction(kVHActionIdle);
            unit->mUnitClass->ActionChanged(unit);
            mWorkers.push_back(unit);
        }
        return unit;
    }
    void Tick()
    {
        gWorld->UpdateActiveUnits();
        mPaths.Update();
        mTiming.mPhysics.UpdateUnits();
        mWorld.mSimulation.mTime += mWorld.mSimulation.mTickLength;
    }
    // The workers' checksums and the generator's state after the tick.
    uint64_t Checksum() const
    {
        uint64_t sum = VHPMTest::MotionChecksum(mWorkers);
        for (VHComplexUnit* const worker : mWorkers) {
            sum = sum * 31 + static_cast<uint64_t>(worker->GetActionID());
            sum = sum * 31 + static_cast<uint64_t>(worker->mResourceAmount);
        }
        return sum * 31 + mWorld.mSimulation.mRandom.mState;
    }

    VHPMTest::ModelTable mModels;
    VHPMTest::TickTiming mTiming;
    OrderWorld mWorld;
    VHPathManager mPaths;
    std::vector<VHComplexUnit*> mWorkers;
};

// One worker's order followed for a number of ticks: the per-tick checksums, the most the worker
// carried, the owner's stock of one resource kind gained, and the actions the worker went through.
struct WorkRun
{
    std::vector<uint64_t> mSums;
    int64_t mMostCarried = 0;
    int64_t mStockGained = 0;
    int64_t mHitPointsGained = 0;
    std::vector<int64_t> mActions;
};

std::string Actions(const std::vector<int64_t>& actions)
{
    std::string text;
    for (const int64_t action : actions)
        text += std::to_string(action) + " ";
    return text;
}

// Ticks the scene, recording into the run; `kind` is the resource kind whose stock is counted and
// `building` the unit whose hit points are (either may be absent).
void Follow(WorkScene& scene, VHComplexUnit* worker, long ticks, long kind, VHUnit* building,
            WorkRun& run)
{
    VHPlayer* const owner = scene.mWorld.Player(1);
    const int64_t stock = kind >= 0 ? owner->mResources[kind] : 0;
    const int64_t hitPoints = building != nullptr ? building->mHitPoints : 0;
    for (long tick = 0; tick < ticks; ++tick) {
        scene.Tick();
        run.mSums.push_back(scene.Checksum());
        if (worker->mResourceAmount > run.mMostCarried)
            run.mMostCarried = worker->mResourceAmount;
        const int64_t action = worker->GetActionID();
        if (run.mActions.empty() || run.mActions.back() != action)
            run.mActions.push_back(action);
    }
    run.mStockGained = kind >= 0 ? owner->mResources[kind] - stock : 0;
    run.mHitPointsGained = building != nullptr ? building->mHitPoints - hitPoints : 0;
}

// A worker ordered to gather from a resource of a class, with a storehouse south of it.
WorkRun GatherFrom(long resourceClass, long kind, long ticks)
{
    VHUnitGoal::sGoalCounter = 0;
    WorkScene scene;
    VHComplexUnit* const worker = scene.Unit(kFixtureWorker, 1, 2, 2);
    scene.Unit(kFixtureStorehouse, 1, 2, 8);
    VHUnit* const resource = scene.mWorld.Simple(resourceClass, 0, 9, 3);
    scene.mWorld.Select(1, {worker});
    VHMGatherResource order(OrderWorld::Id(resource), 0);
    scene.mWorld.Run(order);
    WorkRun run;
    Follow(scene, worker, ticks, kind, nullptr, run);
    return run;
}

WorkRun GatherGold(long ticks)
{
    return GatherFrom(kFixtureGoldVein, kGoldKind, ticks);
}

// A tree of a forest: the worker stands on the side of a tile next to it that faces it, the only
// place from which a citizen of its size reaches a tree.
WorkRun GatherWood(long ticks)
{
    return GatherFrom(kFixtureTree, kWoodKind, ticks);
}

// A worker sent to the farms of a food drop site: it takes the free farm beside the site, farms
// it and carries the food to the site.
WorkRun Farm(long ticks)
{
    VHUnitGoal::sGoalCounter = 0;
    WorkScene scene;
    // Collision spheres as the game's data give them: the farm's puts its tiles in a farmer's
    // reach, the drop site's gives the farmers a place to hand their load in.
    VHUnitTest::FixtureClasses::Get(kFixtureFarm)->mInnerCollisionSphere = 2.0f;
    VHUnitTest::FixtureClasses::Get(kFixtureFarmDropSite)->mInnerCollisionSphere = 1.5f;
    VHComplexUnit* const worker = scene.Unit(kFixtureWorker, 1, 2, 2);
    // The farm lies west of the site: the site's farm slot two tiles west is one of its tiles,
    // and the site's tile is three tiles east of the farm's.
    VHComplexUnit* const site = scene.Unit(kFixtureFarmDropSite, 1, 8, 8);
    VHComplexUnit* const farm = scene.Unit(kFixtureFarm, 1, 5, 8);
    // The fixture's farm row yields kind 6; these farms grow food, which the site takes.
    farm->mResourceType = kFoodKind;
    scene.mWorld.Select(1, {worker});
    VHMSmartFarmers order(OrderWorld::Id(site), 0);
    scene.mWorld.Run(order);
    WorkRun run;
    EXPECT_EQ(LastGatherResource(worker), farm);
    Follow(scene, worker, ticks, kFoodKind, nullptr, run);
    return run;
}

TEST(VHOrdersWorkTest, GatheringFillsTheWorkerAndEachDropOffRaisesTheOwnersStock)
{
    struct Case
    {
        const char* mName;
        WorkRun (*mScene)(long ticks);
    };
    const Case cases[] = {{"gold vein", GatherGold}, {"tree", GatherWood}, {"smart farmer", Farm}};
    for (const Case& c : cases) {
        const WorkRun run = c.mScene(600);
        const std::string actions = Actions(run.mActions);
        // The worker carries its capacity of 5 and delivers it more than once.
        EXPECT_EQ(run.mMostCarried, 5) << c.mName << ": " << actions;
        EXPECT_GE(run.mStockGained, 10) << c.mName << ": " << actions;
        EXPECT_EQ(run.mStockGained % 5, 0) << c.mName << ": " << actions;
        for (const long action : {kVHActionGatherResource, kVHActionAddResourceToStorage})
            EXPECT_NE(actions.find(std::to_string(action)), std::string::npos)
                << c.mName << ": " << actions;
        const WorkRun again = c.mScene(600);
        EXPECT_EQ(run.mSums, again.mSums) << c.mName;
    }
}

// A gather goal whose way to the resource came as a route the path manager planned keeps that
// route's mark; the way to the storage and the way back are legs of their own, each asked for
// anew. With the mark left on, the worker would stand full at the resource for ever.
TEST(VHOrdersWorkTest, AfterAPlannedRouteTheWorkerStillCarriesEachLoadToTheStorage)
{
    VHUnitGoal::sGoalCounter = 0;
    WorkScene scene;
    VHComplexUnit* const worker = scene.Unit(kFixtureWorker, 1, 2, 2);
    scene.Unit(kFixtureStorehouse, 1, 2, 8);
    VHUnit* const vein = scene.mWorld.Simple(kFixtureGoldVein, 0, 9, 3);
    scene.mWorld.Select(1, {worker});
    VHMGatherResource order(OrderWorld::Id(vein), 0);
    scene.mWorld.Run(order);
    const int64_t stock = scene.mWorld.Player(1)->mResources[kGoldKind];
    bool marked = false;
    for (long tick = 0; tick < 800; ++tick) {
        scene.Tick();
        // Once the worker gathers, its goal carries the mark of a planned route.
        if (!marked && worker->GetActionID() == kVHActionGatherResource) {
            ASSERT_NE(worker->mCurrentGoal, nullptr);
            worker->mCurrentGoal->mPathPlanned = true;
            marked = true;
        }
    }
    ASSERT_TRUE(marked);
    const int64_t delivered = scene.mWorld.Player(1)->mResources[kGoldKind] - stock;
    EXPECT_GE(delivered, 10);
    EXPECT_EQ(delivered % 5, 0);
}

// A worker ordered to a tree that holds 7 wood, with a second tree nearby: the first load empties
// the tree before it is full, and the worker looks for the next tree of the kind.
struct DepletionRun
{
    WorkRun mRun;
    int64_t mFirstTreeLeft = -1;
    int64_t mSecondTreeTaken = 0;
    bool mOnSecondTree = false;
};

DepletionRun GatherUntilTheTreeIsGone(long ticks)
{
    VHUnitGoal::sGoalCounter = 0;
    WorkScene scene;
    VHComplexUnit* const worker = scene.Unit(kFixtureWorker, 1, 2, 2);
    scene.Unit(kFixtureStorehouse, 1, 2, 8);
    VHUnit* const first = scene.mWorld.Simple(kFixtureTree, 0, 9, 3);
    VHUnit* const second = scene.mWorld.Simple(kFixtureTree, 0, 10, 6);
    first->mResourceAmount = 7;
    const int64_t secondHeld = second->mResourceAmount;
    scene.mWorld.Select(1, {worker});
    VHMGatherResource order(OrderWorld::Id(first), 0);
    scene.mWorld.Run(order);
    DepletionRun result;
    Follow(scene, worker, ticks, kWoodKind, nullptr, result.mRun);
    result.mFirstTreeLeft = first->mResourceAmount;
    result.mSecondTreeTaken = secondHeld - second->mResourceAmount;
    result.mOnSecondTree = LastGatherResource(worker) == second;
    return result;
}

TEST(VHOrdersWorkTest, AnEmptiedTreeSendsTheWorkerToTheNextTree)
{
    const DepletionRun result = GatherUntilTheTreeIsGone(800);
    const std::string actions = Actions(result.mRun.mActions);
    EXPECT_EQ(result.mFirstTreeLeft, 0) << actions;
    EXPECT_TRUE(result.mOnSecondTree) << actions;
    EXPECT_NE(actions.find(std::to_string(kVHActionFindNewResource)), std::string::npos) << actions;
    // The 2 wood left over from the first tree complete a load at the second: deliveries stay
    // whole loads, and everything taken from the trees is delivered or carried.
    EXPECT_GE(result.mRun.mStockGained, 10) << actions;
    EXPECT_EQ(result.mRun.mStockGained % 5, 0) << actions;
    EXPECT_GE(result.mSecondTreeTaken, 3) << actions;
    const DepletionRun again = GatherUntilTheTreeIsGone(800);
    EXPECT_EQ(result.mRun.mSums, again.mRun.mSums);
}

// Two players' workers, each with a storehouse and a tree. Player 1's selection also holds player
// 2's worker (a player may select another's units to look at them); player 1 orders it to its
// tree, player 2 orders its own worker to the other tree.
struct TwoPlayerRun
{
    std::vector<uint64_t> mSums;
    int64_t mWoodGained[3] = {};
    bool mForeignWorkerIdleAfterTheFirstOrder = false;
    VHUnit* mTrees[3] = {};
    const RTSUnit* mWorked[3] = {};
};

TwoPlayerRun GatherForTwoPlayers(long ticks)
{
    VHUnitGoal::sGoalCounter = 0;
    WorkScene scene;
    scene.mWorld.Player(2)->mMaxGatherersPerResource = 5;
    VHComplexUnit* const workers[3] = {nullptr, scene.Unit(kFixtureWorker, 1, 2, 2),
                                       scene.Unit(kFixtureWorker, 2, 24, 24)};
    scene.Unit(kFixtureStorehouse, 1, 2, 8);
    scene.Unit(kFixtureStorehouse, 2, 22, 17);
    TwoPlayerRun run;
    run.mTrees[1] = scene.mWorld.Simple(kFixtureTree, 0, 9, 3);
    run.mTrees[2] = scene.mWorld.Simple(kFixtureTree, 0, 17, 24);
    const int64_t stock[3] = {0, scene.mWorld.Player(1)->mResources[kWoodKind],
                              scene.mWorld.Player(2)->mResources[kWoodKind]};
    scene.mWorld.Select(1, {workers[2], workers[1]});
    VHMGatherResource first(OrderWorld::Id(run.mTrees[1]), 0);
    scene.mWorld.Run(first, 1);
    run.mForeignWorkerIdleAfterTheFirstOrder =
        workers[2]->mCurrentGoal == nullptr && workers[2]->GetActionID() == kVHActionIdle;
    scene.mWorld.Select(2, {workers[2]});
    VHMGatherResource second(OrderWorld::Id(run.mTrees[2]), 0);
    scene.mWorld.Run(second, 2);
    for (long tick = 0; tick < ticks; ++tick) {
        scene.Tick();
        run.mSums.push_back(scene.Checksum());
    }
    for (long player = 1; player <= 2; ++player) {
        run.mWoodGained[player] =
            scene.mWorld.Player(player)->mResources[kWoodKind] - stock[player];
        run.mWorked[player] = workers[player]->mLastResource;
    }
    return run;
}

TEST(VHOrdersWorkTest, AMixedSelectionGathersOnlyWithTheSendersWorkers)
{
    const TwoPlayerRun run = GatherForTwoPlayers(600);
    EXPECT_TRUE(run.mForeignWorkerIdleAfterTheFirstOrder);
    for (long player = 1; player <= 2; ++player) {
        EXPECT_EQ(run.mWorked[player], run.mTrees[player]) << player;
        EXPECT_GE(run.mWoodGained[player], 10) << player;
        EXPECT_EQ(run.mWoodGained[player] % 5, 0) << player;
    }
    const TwoPlayerRun again = GatherForTwoPlayers(600);
    EXPECT_EQ(run.mSums, again.mSums);
}

// A worker ordered to repair a house that lost half its hit points.
WorkRun Repair(long ticks)
{
    VHUnitGoal::sGoalCounter = 0;
    WorkScene scene;
    VHOrderTest::NodeTree tree(scene.mWorld.Player(1));
    // A house whose inner collision sphere puts the tiles beside it in a builder's reach.
    VHUnitTest::FixtureClasses::Get(kFixtureHouse)->mInnerCollisionSphere = 3.0f;
    VHComplexUnit* const worker = scene.Unit(kFixtureWorker, 1, 2, 2);
    VHComplexUnit* const house = scene.Unit(kFixtureHouse, 1, 9, 4);
    tree.Add(static_cast<long>(house->mUnitClass->mTechnology), 0, kFixtureHouse, {});
    house->SetHitPoints(250);
    scene.mWorld.Select(1, {worker});
    VHMRepairUnit order(OrderWorld::Id(house), 0);
    scene.mWorld.Run(order);
    WorkRun run;
    Follow(scene, worker, ticks, -1, house, run);
    EXPECT_EQ(house->mHitPoints, house->GetMaxHitPoints()) << Actions(run.mActions);
    EXPECT_EQ(worker->GetActionID(), kVHActionIdle) << Actions(run.mActions);
    return run;
}

TEST(VHOrdersWorkTest, ARepairOrderWalksTheWorkerToTheHouseAndRestoresItsHitPoints)
{
    const WorkRun run = Repair(400);
    EXPECT_EQ(run.mHitPointsGained, 250) << Actions(run.mActions);
    EXPECT_NE(Actions(run.mActions).find("4002"), std::string::npos) << Actions(run.mActions);
    const WorkRun again = Repair(400);
    EXPECT_EQ(run.mSums, again.mSums);
}

} // namespace
