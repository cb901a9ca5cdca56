// A mixed selection of twenty walkers ordered to move through the order message: the group plans
// once, its found route becomes auto waypoints ahead of every member's formation slot, and the
// walkers' own script ("Mover") and the land model carry the order out. The driver plays the
// path service's part only: a unit preparing to move gets a straight path of tile centres to its
// current goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "VHActiveGroup.h"
#include "VHGroupCluster.h"
#include "VHGroupPathRequest.h"
#include "VHMMovementOrders.h"
#include "VHOrderTestSupport.h"
#include "VHPMTestSupport.h"
#include "VHPathManager.h"
#include "VHUGLocation.h"
#include "VHUnitGoal.h"
#include "VHUnitStanding.h"

using VHDbDataRoot::kFixtureGroupRunner;
using VHDbDataRoot::kFixtureGroupWalker;
using VHOrderTest::OrderWorld;

namespace {

class GroupMoveScene
{
public:
    GroupMoveScene() { mWorld.mSimulation.mTickLength = 100; }

    // The path service's part: a unit that prepares to move without a path is given the tile
    // centres on the straight line to its goal, its own position first.
    static void GivePath(VHComplexUnit* unit)
    {
        if (unit->mAction == nullptr || unit->mAction->mID != kVHActionPrepareToMove ||
            !unit->mWaypoints.empty() || unit->mCurrentGoal == nullptr)
            return;
        GE3DPoint from;
        GE3DPoint to;
        unit->GetPosition(from);
        unit->mCurrentGoal->GetDestination(unit, to);
        unit->AddWaypoint(GE3DPoint(from.x, from.y, 0.0f), true);
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        const long steps = static_cast<long>(std::fmax(std::fabs(dx), std::fabs(dy)));
        for (long i = 1; i < steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            unit->AddWaypoint(GE3DPoint(std::floor(from.x + dx * t) + 0.5f,
                                        std::floor(from.y + dy * t) + 0.5f, 0.0f),
                              true);
        }
        unit->AddWaypoint(GE3DPoint(to.x, to.y, 0.0f), true);
    }
    // One tick: every unit's script step, then its movement model, in the order they were made.
    void Tick()
    {
        for (VHComplexUnit* const unit : mUnits) {
            GivePath(unit);
            unit->AIStep();
            GivePath(unit);
            static_cast<VHPMModel*>(unit->mUnitClass->mPhysicsModel)->Step(unit);
        }
        ++mWorld.mSimulation.mTime;
    }

    // Four idle walkers two tiles apart, selected and ordered a few tiles away: their group.
    VHActiveGroup* OrderFourWalkers()
    {
        for (long i = 0; i < 4; ++i)
            mUnits.push_back(mWorld.Unit(kFixtureGroupWalker, 1, 2 + 2 * (i % 2), 2 + 2 * (i / 2)));
        for (VHComplexUnit* const unit : mUnits) {
            unit->StartAction(kVHActionIdle);
            unit->mUnitClass->ActionChanged(unit);
        }
        mWorld.Select(1, mUnits);
        VHMPathTo order(OrderWorld::At(8.5f), OrderWorld::At(3.5f), 0);
        mWorld.Run(order);
        return mUnits[0]->mActiveGroup;
    }

    VHPMTest::ModelTable mModels;
    VHPMTest::TickTiming mTiming;
    OrderWorld mWorld;
    std::vector<VHComplexUnit*> mUnits;
};

float Distance(const GE3DPoint& a, float x, float y)
{
    const float dx = a.x - x;
    const float dy = a.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

// Twenty walkers, ordered in a formation of the given type, walk a found route to its end.
void WalkTheRoute(long formationType, bool onSlotTile, float near)
{
    GroupMoveScene scene;
    for (long i = 0; i < 20; ++i)
        scene.mUnits.push_back(scene.mWorld.Unit(
            i % 2 == 0 ? kFixtureGroupWalker : kFixtureGroupRunner, 1, 1 + i % 5, 1 + i / 5));
    // The walkers stand idle in their script.
    for (VHComplexUnit* const unit : scene.mUnits) {
        unit->StartAction(kVHActionIdle);
        unit->mUnitClass->ActionChanged(unit);
        ASSERT_NE(unit->mAction, nullptr);
    }
    scene.mWorld.Select(1, scene.mUnits);
    VHFormation* const formation = VHFormation::Create(formationType);
    scene.mWorld.Player(1)->mSelectedGroup->SetFormation(formation);
    formation->Dereference();
    // A move with the facing dragged out: the units move as a group.
    VHMPathTo order(OrderWorld::At(20.5f), OrderWorld::At(20.5f), 0);
    order.mUseGroupMovement = 1;
    scene.mWorld.Run(order);

    // One group holds every walker, moving at the slowest member's speed.
    VHActiveGroup* const group = scene.mUnits[0]->mActiveGroup;
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetNumUnits(), 20);
    std::vector<GE3DPoint> slots;
    for (VHComplexUnit* const unit : scene.mUnits) {
        EXPECT_EQ(unit->mActiveGroup, group);
        EXPECT_EQ(unit->GetMaxVelocity(), 2.0f);
        const VHGoalSequence& goals = unit->GetQueueGoals(0);
        ASSERT_FALSE(goals.empty());
        GE3DPoint slot;
        goals.back()->GetGoalLocation(slot);
        slots.push_back(slot);
    }
    std::set<std::pair<float, float>> distinct;
    for (const GE3DPoint& slot : slots)
        distinct.insert({slot.x, slot.y});
    EXPECT_EQ(distinct.size(), slots.size());

    // The walkers stand close together: one cluster shares one route search. The route found
    // for it runs north and bends east at (3, 16); its inner points become each member's auto
    // waypoints ahead of its slot.
    std::vector<VHComplexUnit*> members = group->mUnits;
    std::vector<VHGroupCluster*> clusters;
    VHGroup::MakeClusters(members, clusters, 10, true);
    ASSERT_EQ(clusters.size(), 1u);
    std::vector<int64_t> ids;
    for (size_t i = clusters[0]->mUnits.size(); i-- > 0;)
        ids.push_back(static_cast<int64_t>(clusters[0]->mUnits[i]->mUnitID));
    for (VHGroupCluster* const cluster : clusters)
        delete cluster;
    const auto tile = [](long x, long y) {
        return U2DPoint<long>(OrderWorld::Tile(x), OrderWorld::Tile(y));
    };
    const U2DPoint<long> corner = tile(3, 16);
    VHAutoPathRequest* const found =
        new VHAutoPathRequest(77, 1, tile(3, 2), tile(20, 20), nullptr);
    found->mRoute = {tile(3, 2), tile(3, 9), corner, tile(11, 19), tile(20, 20)};
    found->mDone = true;
    group->mPathRequests[77] = new VHGroupPathRequest(found, ids, 0);
    found->Dereference();
    group->Validate();
    EXPECT_TRUE(group->mPathRequests.empty());
    for (VHComplexUnit* const unit : scene.mUnits) {
        const VHGoalSequence& goals = unit->GetQueueGoals(0);
        ASSERT_GE(goals.size(), 2u);
        EXPECT_TRUE(goals.front()->IsAutoWaypoint());
        EXPECT_FALSE(goals.back()->IsAutoWaypoint());
    }

    // Walked out: every member passes near the corner, keeps its place in the formation while
    // it travels (the members stay within a few tiles of each other), never leaves standable
    // tiles and stops on its own slot's tile (a walker whose last step is blocked ends its move
    // on the goal's tile) or, in a line whose slots touch, near its slot.
    std::vector<float> nearestToCorner(scene.mUnits.size(), 1000.0f);
    const float cornerX = static_cast<float>(corner.mX) + 0.5f;
    const float cornerY = static_cast<float>(corner.mY) + 0.5f;
    float widestSpread = 0.0f;
    float fastest = 0.0f;
    std::vector<long> arrival(scene.mUnits.size(), -1);
    for (long tick = 0; tick < 900; ++tick) {
        scene.Tick();
        GE3DPoint low(1e9f, 1e9f, 0.0f);
        GE3DPoint high(-1e9f, -1e9f, 0.0f);
        for (size_t i = 0; i < scene.mUnits.size(); ++i) {
            GE3DPoint position;
            scene.mUnits[i]->GetPosition(position);
            ASSERT_TRUE(VHCanStandOn(
                U2DPoint<long>(scene.mUnits[i]->mTileX, scene.mUnits[i]->mTileY), scene.mUnits[i]))
                << "tick " << tick << " unit " << i;
            fastest = std::fmax(fastest, scene.mUnits[i]->mVelocity);
            if (arrival[i] < 0 && scene.mUnits[i]->GetQueueGoals(0).empty())
                arrival[i] = tick;
            nearestToCorner[i] =
                std::fmin(nearestToCorner[i], Distance(position, cornerX, cornerY));
            low.x = std::fmin(low.x, position.x);
            low.y = std::fmin(low.y, position.y);
            high.x = std::fmax(high.x, position.x);
            high.y = std::fmax(high.y, position.y);
        }
        widestSpread = std::fmax(widestSpread, std::fmax(high.x - low.x, high.y - low.y));
    }
    EXPECT_LT(widestSpread, 12.0f);
    // No runner walks faster than the walkers, and they arrive within a few seconds of each other.
    EXPECT_LE(fastest, 2.0f);
    const auto [first, last] = std::minmax_element(arrival.begin(), arrival.end());
    EXPECT_GE(*first, 0);
    EXPECT_LT(*last - *first, 80);
    for (size_t i = 0; i < scene.mUnits.size(); ++i) {
        VHComplexUnit* const unit = scene.mUnits[i];
        GE3DPoint position;
        unit->GetPosition(position);
        EXPECT_LT(nearestToCorner[i], 4.0f) << i;
        if (onSlotTile) {
            EXPECT_EQ(std::floor(position.x), std::floor(slots[i].x)) << i;
            EXPECT_EQ(std::floor(position.y), std::floor(slots[i].y)) << i;
        } else {
            EXPECT_LT(Distance(position, slots[i].x, slots[i].y), near) << i;
        }
        EXPECT_EQ(unit->mVelocity, 0.0f) << i;
        EXPECT_TRUE(unit->GetQueueGoals(0).empty()) << i;
    }
}

TEST(VHGroupMoveSceneTest, AMixedSelectionKeepsFormationSharesASpeedFollowsItsRouteAndArrives)
{
    struct Case
    {
        const char* name;
        long formation;
        // Each walker ends on its slot's tile; else within this distance of its slot.
        bool onSlotTile;
        float near;
    };
    const Case cases[] = {
        // A loose line: its slots lie a tile apart, so members standing in them do not touch.
        {"loose line", kVHFormationLooseLine, true, 0.0f},
        // The default short line: its slots lie 0.5 apart, just the touch of two walkers, and
        // those arriving later push the ones standing in their way aside.
        {"short line", kVHFormationShortLine, false, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkTheRoute(c.formation, c.onSlotTile, c.near);
    }
}

// A path service that only notes which units asked for a tile path of their own.
class NotingPaths : public VHPathManager
{
public:
    NotingPaths() { gPathManager = this; }
    ~NotingPaths() override { gPathManager = nullptr; }
    void RequestUnitPath(VHComplexUnit* unit, const U2DPoint<long>&, const U2DPoint<long>&, bool,
                         long, bool, VHAIGraphPathGoalModifierBase*, bool) override
    {
        mAsked.insert(unit);
    }
    void CancelPaths(VHComplexUnit*, bool) override {}
    std::set<VHComplexUnit*> mAsked;
};

// A goal a few tiles away lies in the walkers' own sectors: the group's route search answers
// with no legs. Every walker whose slot is off its tile then asks for its own tile path, which
// the group's planning did not ask for; one that waited for the group's route would stand.
TEST(VHGroupMoveSceneTest, WalkersOfARouteWithoutLegsAskForTheirOwnPaths)
{
    GroupMoveScene scene;
    VHActiveGroup* const group = scene.OrderFourWalkers();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetNumUnits(), 4);

    NotingPaths paths;
    std::vector<int64_t> ids;
    for (size_t i = group->mUnits.size(); i-- > 0;)
        ids.push_back(static_cast<int64_t>(group->mUnits[i]->mUnitID));
    const U2DPoint<long> start(OrderWorld::Tile(2), OrderWorld::Tile(2));
    const U2DPoint<long> goal(OrderWorld::Tile(8), OrderWorld::Tile(3));
    for (const std::vector<U2DPoint<long>>& route :
         {std::vector<U2DPoint<long>>{}, std::vector<U2DPoint<long>>{goal}}) {
        SCOPED_TRACE(route.size());
        paths.mAsked.clear();
        VHAutoPathRequest* const found = new VHAutoPathRequest(78, 1, start, goal, nullptr);
        found->mRoute = route;
        found->mDone = true;
        group->mPathRequests[78] = new VHGroupPathRequest(found, ids, 0);
        found->Dereference();
        group->Validate();
        EXPECT_TRUE(group->mPathRequests.empty());
        for (long tick = 0; tick < 3; ++tick) {
            for (VHComplexUnit* const unit : scene.mUnits)
                unit->AIStep();
        }
        for (size_t i = 0; i < scene.mUnits.size(); ++i) {
            VHComplexUnit* const unit = scene.mUnits[i];
            ASSERT_NE(unit->mCurrentGoal, nullptr) << i;
            GE3DPoint slot;
            unit->mCurrentGoal->GetGoalLocation(slot);
            const bool away = std::floor(slot.x) != static_cast<float>(unit->mTileX) ||
                              std::floor(slot.y) != static_cast<float>(unit->mTileY);
            ASSERT_TRUE(away) << i;
            EXPECT_EQ(paths.mAsked.count(unit), 1u) << i;
        }
    }
}

// Ordered a few tiles away, a walker whose formation place lies on the tile it stands on (a
// point of that tile away from it, and exactly its own point) gets no legs from the group's
// route and needs no path: it finishes its goal and stands, like the walkers that walk to
// their places, instead of keeping the goal at speed 0 for ever.
TEST(VHGroupMoveSceneTest, AWalkerWhosePlaceIsItsOwnTileFinishesItsGoal)
{
    for (const float offset : {0.25f, 0.0f}) {
        SCOPED_TRACE(offset);
        GroupMoveScene scene;
        VHActiveGroup* const group = scene.OrderFourWalkers();
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetNumUnits(), 4);
        VHComplexUnit* const still = scene.mUnits[0];
        auto* const place = dynamic_cast<VHUGLocation*>(still->mCurrentGoal);
        ASSERT_NE(place, nullptr);
        GE3DPoint own;
        still->GetPosition(own);
        place->mLocation = GE3DPoint(own.x + offset, own.y, own.z);
        const U2DPoint<long> ownTile(static_cast<long>(still->mTileX),
                                     static_cast<long>(still->mTileY));

        std::vector<int64_t> ids;
        for (size_t i = group->mUnits.size(); i-- > 0;)
            ids.push_back(static_cast<int64_t>(group->mUnits[i]->mUnitID));
        const U2DPoint<long> goal(OrderWorld::Tile(8), OrderWorld::Tile(3));
        VHAutoPathRequest* const found = new VHAutoPathRequest(79, 1, ownTile, goal, nullptr);
        found->mDone = true;
        group->mPathRequests[79] = new VHGroupPathRequest(found, ids, 0);
        found->Dereference();
        group->Validate();
        EXPECT_TRUE(group->mPathRequests.empty());
        // The path service answers the others; the walker on its place's tile asks for none.
        NotingPaths paths;
        for (long tick = 0; tick < 200; ++tick) {
            for (VHComplexUnit* const unit : scene.mUnits) {
                if (unit != still)
                    GroupMoveScene::GivePath(unit);
                unit->AIStep();
                if (unit != still)
                    GroupMoveScene::GivePath(unit);
                static_cast<VHPMModel*>(unit->mUnitClass->mPhysicsModel)->Step(unit);
            }
            ++scene.mWorld.mSimulation.mTime;
        }
        EXPECT_EQ(paths.mAsked.count(still), 0u);
        for (size_t i = 0; i < scene.mUnits.size(); ++i) {
            VHComplexUnit* const unit = scene.mUnits[i];
            EXPECT_TRUE(unit->GetQueueGoals(0).empty()) << i;
            EXPECT_EQ(unit->mVelocity, 0.0f) << i;
        }
        EXPECT_EQ(
            U2DPoint<long>(static_cast<long>(still->mTileX), static_cast<long>(still->mTileY)),
            ownTile);
    }
}

} // namespace
