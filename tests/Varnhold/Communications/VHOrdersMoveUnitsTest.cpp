// Orders given through the messages and carried out by the real movement models: the order world
// of the message tests with the models installed before its unit classes. The driver plays the
// unit AI's part: a unit walks straight to its first order's point (open ground, no path search),
// and an attacker halts once its target is in reach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "VHMMovementOrders.h"
#include "VHOrderTestSupport.h"
#include "VHPMTestSupport.h"
#include "VHPPatrolGroup.h"
#include "VHUnitGoal.h"

using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureSteeredWalker;
using VHOrderTest::OrderWorld;
using VHPMTest::MovementScene;

namespace {

class OrderedMovement
{
public:
    OrderedMovement() { mWorld.mSimulation.mTickLength = 100; }

    VHComplexUnit* Unit(long type, long player, long x, long y)
    {
        VHComplexUnit* const unit = mWorld.Unit(type, player, x, y);
        mUnits.push_back(unit);
        return unit;
    }
    // The point of the unit's first order.
    static bool OrderedPoint(VHComplexUnit* unit, GE3DPoint& point)
    {
        const VHGoalSequence& goals = unit->GetQueueGoals(0);
        if (goals.empty())
            return false;
        goals.front()->GetDestination(unit, point);
        return true;
    }
    // The units walk to their first orders' points.
    static void Follow(const std::vector<VHComplexUnit*>& units)
    {
        for (VHComplexUnit* const unit : units) {
            GE3DPoint point;
            if (OrderedPoint(unit, point))
                MovementScene::Walk(unit, point.x, point.y);
        }
    }
    void Tick()
    {
        VHPMTest::StepUnits(mUnits);
        ++mWorld.mSimulation.mTime;
    }

    VHPMTest::ModelTable mModels;
    VHPMTest::TickTiming mTiming;
    OrderWorld mWorld;
    std::vector<VHComplexUnit*> mUnits;
};

float Distance(const VHComplexUnit* unit, float x, float y)
{
    GE3DPoint position;
    unit->GetPosition(position);
    const float dx = position.x - x;
    const float dy = position.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

TEST(VHOrdersMoveUnitsTest, MixedSelectionsOfTwoPlayersWalkToTheirOrdersAndStopThere)
{
    OrderedMovement scene;
    struct Case
    {
        long mPlayer;
        long mType;
        long mX;
        long mY;
        float mToX;
        float mToY;
    };
    // Each player's selection goes to one point, where the group's formation gives every member a
    // slot of its own near the point; the driver walks each member to its slot.
    const Case cases[] = {
        {1, kFixtureSteeredWalker, 2, 2, 9.5f, 3.5f},
        {1, kFixtureArcher, 2, 4, 9.5f, 3.5f},
        {1, kFixtureSteeredWalker, 2, 6, 9.5f, 3.5f},
        {2, kFixtureSteeredWalker, 20, 20, 14.5f, 16.5f},
        {2, kFixtureArcher, 22, 20, 14.5f, 16.5f},
    };
    std::vector<VHComplexUnit*> selections[3];
    for (const Case& c : cases)
        selections[c.mPlayer].push_back(scene.Unit(c.mType, c.mPlayer, c.mX, c.mY));
    for (long player = 1; player <= 2; ++player) {
        const Case& first = cases[player == 1 ? 0 : 3];
        scene.mWorld.Select(player, selections[player]);
        VHFormation* const formation = VHFormation::Create(kVHFormationShortLine);
        scene.mWorld.Player(player)->mSelectedGroup->SetFormation(formation);
        formation->Dereference();
        VHMPathTo order(OrderWorld::At(first.mToX), OrderWorld::At(first.mToY), 0);
        scene.mWorld.Run(order, player);
    }
    struct Walk
    {
        float mFromX, mFromY, mToX, mToY, mFurthest;
    };
    std::vector<Walk> walks;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Case& first = cases[c.mPlayer == 1 ? 0 : 3];
        VHComplexUnit* const unit = scene.mUnits[i];
        GE3DPoint ordered;
        ASSERT_TRUE(OrderedMovement::OrderedPoint(unit, ordered)) << i;
        EXPECT_LT(std::fabs(ordered.x - OrderWorld::At(first.mToX)), 3.0f) << i;
        EXPECT_LT(std::fabs(ordered.y - OrderWorld::At(first.mToY)), 3.0f) << i;
        for (const Walk& other : walks)
            EXPECT_FALSE(other.mToX == ordered.x && other.mToY == ordered.y) << i;
        const Walk walk{OrderWorld::At(static_cast<float>(c.mX) + 0.5f),
                        OrderWorld::At(static_cast<float>(c.mY) + 0.5f), ordered.x, ordered.y,
                        0.0f};
        walks.push_back(walk);
        MovementScene::Walk(unit, walk.mToX, walk.mToY);
    }
    for (long tick = 0; tick < 300; ++tick) {
        scene.Tick();
        for (size_t i = 0; i < walks.size(); ++i) {
            Walk& walk = walks[i];
            GE3DPoint position;
            scene.mUnits[i]->GetPosition(position);
            const float lx = walk.mToX - walk.mFromX;
            const float ly = walk.mToY - walk.mFromY;
            const float length = std::sqrt(lx * lx + ly * ly);
            const float along =
                ((position.x - walk.mFromX) * lx + (position.y - walk.mFromY) * ly) / length;
            walk.mFurthest = std::fmax(walk.mFurthest, along - length);
        }
    }
    for (size_t i = 0; i < walks.size(); ++i) {
        VHComplexUnit* const unit = scene.mUnits[i];
        EXPECT_LT(Distance(unit, walks[i].mToX, walks[i].mToY), 0.05f) << i;
        EXPECT_LE(walks[i].mFurthest, 0.01f) << "overshoot of unit " << i;
        EXPECT_EQ(unit->mVelocity, 0.0f) << i;
        EXPECT_EQ(unit->mPhysicsAction, kVHMovePhaseHalt) << i;
        EXPECT_TRUE(unit->mWaypoints.empty()) << i;
    }
}

TEST(VHOrdersMoveUnitsTest, AnAttackOrderBringsTheAttackerIntoReachAndNoCloser)
{
    OrderedMovement scene;
    VHComplexUnit* const archer = scene.Unit(kFixtureArcher, 1, 2, 10);
    VHComplexUnit* const target = scene.mWorld.Unit(kFixtureSoldier, 2, 18, 10);
    ASSERT_FALSE(archer->IsInReach(target));
    // The archer's arrows hurt the target, so the order keeps it.
    VHUnitTest::CombatTables tables;
    scene.mWorld.Select(1, {archer});
    VHMAttackUnit attack(OrderWorld::Id(target), 0);
    scene.mWorld.Run(attack);
    ASSERT_FALSE(archer->GetQueueGoals(0).empty());
    EXPECT_EQ(archer->GetQueueGoals(0).front()->GetKind(), kVHGoalAttackUnit);
    OrderedMovement::Follow(scene.mUnits);
    long reached = -1;
    for (long tick = 0; tick < 300; ++tick) {
        scene.Tick();
        if (reached < 0 && archer->IsInReach(target)) {
            reached = tick;
            archer->DropPath();
            archer->mPhysicsAction = kVHMovePhaseHalt;
        }
    }
    ASSERT_GE(reached, 0);
    EXPECT_TRUE(archer->IsInReach(target));
    EXPECT_EQ(archer->mVelocity, 0.0f);
    // A range of 6: the archer stops near the edge of its reach, not at the target.
    GE3DPoint at;
    target->GetPosition(at);
    EXPECT_GT(Distance(archer, at.x, at.y), 4.0f);
}

// Two players' orders in a fixed script carried out by the models: the motion checksum of every
// tick.
std::vector<uint64_t> PlayScript()
{
    VHUnitGoal::sGoalCounter = 0;
    VHPPatrolGroup::ResetIDs();
    OrderedMovement scene;
    std::vector<VHComplexUnit*> units[3];
    for (long player = 1; player <= 2; ++player) {
        for (long i = 0; i < 3; ++i) {
            const long type = i == 1 ? kFixtureArcher : kFixtureSteeredWalker;
            units[player].push_back(scene.Unit(type, player, player == 1 ? 2 : 20, 4 + 3 * i));
        }
    }
    std::vector<uint64_t> sums;
    for (long tick = 0; tick < 160; ++tick) {
        if (tick % 40 == 0) {
            const float round = static_cast<float>(tick / 40);
            for (long player = 1; player <= 2; ++player) {
                // The players' paths cross the middle of the map, so their units meet.
                const float x = player == 1 ? 18.5f - round : 4.5f + round;
                scene.mWorld.Select(player, units[player]);
                VHMPathTo move(OrderWorld::At(x), OrderWorld::At(7.5f + round), 0);
                scene.mWorld.Run(move, player);
                OrderedMovement::Follow(units[player]);
            }
        }
        scene.Tick();
        sums.push_back(VHPMTest::MotionChecksum(scene.mUnits));
    }
    sums.push_back(static_cast<uint64_t>(scene.mWorld.mSimulation.mDraws));
    sums.push_back(scene.mWorld.mSimulation.mRandom.mState);
    return sums;
}

TEST(VHOrdersMoveUnitsTest, AScriptedSequenceOfOrdersRunTwiceGivesEqualChecksumsEveryTick)
{
    const std::vector<uint64_t> first = PlayScript();
    ASSERT_EQ(first.size(), 162u);
    // The units moved: the checksums are not all alike.
    EXPECT_NE(first[0], first[159]);
    EXPECT_EQ(PlayScript(), first);
}

} // namespace
