/*
 * Runs messages that act on a player's selection and saved groups, then reads back the selection,
 * the units' goals, the formations or the camera stops. A test places units, sets the selection
 * with Select and passes a message to Run, which takes player 1 as the sender unless another is
 * given. Saved groups and the selection are separate lists, and the order of their units is
 * checked too. GiveMove and Orders work as a pair: one puts a goal in a unit's queue 0, the other
 * counts that queue, so 0 means the unit was halted.
 */
#include "VHMGroupMessages.h"

#include <gtest/gtest.h>

#include <vector>

#include "VHOrderTestSupport.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

using VHDbDataRoot::kFixtureGunship;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::OrderWorld;

namespace {

class VHMGroupMessagesTest : public ::testing::Test
{
protected:
    VHComplexUnit* Soldier(long player, long x)
    {
        return mWorld.Unit(kFixtureSoldier, player, x, 4);
    }
    // Returns a copy, so a result taken earlier does not follow later changes of the selection.
    std::vector<VHComplexUnit*> Selection(long player = 1) const
    {
        return mWorld.Player(player)->mSelectedGroup->mUnits;
    }
    static void GiveMove(VHComplexUnit* unit)
    {
        unit->SetGoal(new VHUGLocation(OrderWorld::At(9.5f), OrderWorld::At(9.5f), 0.0f, true,
                                       false, false, 0.0f, false, 0),
                      false, 0);
    }
    static size_t Orders(const VHComplexUnit* unit) { return unit->GetQueueGoals(0).size(); }

    OrderWorld mWorld;
};

TEST_F(VHMGroupMessagesTest, SavedGroupsAreMadeAddedSelectedAndCleared)
{
    VHComplexUnit* const a = Soldier(1, 2);
    VHComplexUnit* const b = Soldier(1, 3);
    VHComplexUnit* const c = Soldier(1, 4);
    VHSavedGroup* const saved = mWorld.Player(1)->GetSavedGroup(3);
    // The order c, a, b differs from the order of creation, so a group that sorted its units would
    // be noticed.
    mWorld.Select(1, {c, a, b});
    VHMSavedGroupCreate create(3);
    mWorld.Run(create);
    EXPECT_EQ(saved->mUnits, (std::vector<VHComplexUnit*>{c, a, b}));
    // An empty selection leaves the saved group as it was; index 20 names no group.
    mWorld.Select(1, {});
    mWorld.Run(create);
    VHMSavedGroupCreate outside(20);
    mWorld.Select(1, {a});
    mWorld.Run(outside);
    EXPECT_EQ(saved->mUnits.size(), 3u);
    // Adding takes only the units not yet selected, in the saved group's order.
    VHMSavedGroupAddSelection add(3);
    // The selection holds a and the saved group c, a, b: a is passed over, then c and b are
    // appended, which gives a, c, b.
    mWorld.Run(add);
    EXPECT_EQ(Selection(), (std::vector<VHComplexUnit*>{a, c, b}));
    EXPECT_EQ(saved->mUnits.size(), 3u);
    // Selecting replaces the selection; the sender's other groups are left alone.
    mWorld.Select(1, {});
    // The second argument asks for the camera to be centred, yet it stays put because
    // mLocalSelectionMessage is not set here.
    VHMSavedGroupSelect select(3, 1);
    mWorld.Run(select);
    EXPECT_EQ(Selection(), (std::vector<VHComplexUnit*>{c, a, b}));
    EXPECT_EQ(mWorld.mPresentation.mCameraStops, 0);
    EXPECT_TRUE(Selection(2).empty());
    VHMSavedGroupClear clear(3);
    mWorld.Run(clear);
    EXPECT_TRUE(saved->mUnits.empty());
}

TEST_F(VHMGroupMessagesTest, TheCentreFlagMovesTheCameraOnlyDuringTheSendersOwnFeedback)
{
    VHComplexUnit* const a = Soldier(1, 2);
    mWorld.Select(1, {a});
    VHMSavedGroupCreate create(0);
    mWorld.Run(create);
    struct Case
    {
        long mPlayer;
        uint8_t mCentre;
        bool mFeedback;
        long mStops;
    };
    // A camera stop needs three things at once: the local player 1 as sender, the centre flag and
    // the feedback flag. Each later row takes away one of them and expects 0.
    const Case cases[] = {{1, 1, true, 1}, {1, 0, true, 0}, {1, 1, false, 0}, {2, 1, true, 0}};
    for (const Case& c : cases) {
        mWorld.mPresentation.mCameraStops = 0;
        mWorld.mWorld.mWorld.mLocalSelectionMessage = c.mFeedback;
        VHMSavedGroupSelect select(0, c.mCentre);
        mWorld.Run(select, c.mPlayer);
        EXPECT_EQ(mWorld.mPresentation.mCameraStops, c.mStops)
            << c.mPlayer << " " << static_cast<int>(c.mCentre) << " " << c.mFeedback;
    }
    mWorld.mWorld.mWorld.mLocalSelectionMessage = false;
}

TEST_F(VHMGroupMessagesTest, HaltAndStopCommandOnlyTheSendersOwnUnits)
{
    struct Case
    {
        const char* mName;
        bool mStop;
        bool mOwnAliveHalted;
        bool mOwnDeadHalted;
    };
    // Halt clears the goals of both own units, the dead one included, while stop passes the dead
    // one by.
    const Case cases[] = {
        {"halt", false, true, true},
        {"stop", true, true, false},
    };
    for (const Case& c : cases) {
        VHComplexUnit* const own = Soldier(1, 2);
        VHComplexUnit* const dead = Soldier(1, 3);
        // A unit that changed hands while selected.
        VHComplexUnit* const converted = Soldier(2, 5);
        for (VHComplexUnit* const unit : {own, dead, converted})
            GiveMove(unit);
        // Set after the move was given, so the dead unit too has one goal that the message can
        // clear or leave.
        dead->mHitPoints = 0;
        // The converted unit heads player 1's selection but belongs to player 2; it must keep its
        // goal without ending the work on the units behind it.
        mWorld.Select(1, {converted, own, dead});
        if (c.mStop) {
            VHMStopActiveGroup stop;
            mWorld.Run(stop);
        } else {
            VHMHaltSelectedGroup halt;
            mWorld.Run(halt);
        }
        EXPECT_EQ(Orders(own), c.mOwnAliveHalted ? 0u : 1u) << c.mName;
        EXPECT_EQ(Orders(dead), c.mOwnDeadHalted ? 0u : 1u) << c.mName;
        EXPECT_EQ(Orders(converted), 1u) << c.mName;
        // Both cases share one world, so this unit is not left at zero hit points for the next
        // round.
        dead->mHitPoints = 100;
    }
}

TEST_F(VHMGroupMessagesTest, AStoppedAircraftIsHeldWhereItIs)
{
    VHComplexUnit* const helicopter = mWorld.Unit(kFixtureGunship, 1, 6, 7);
    GiveMove(helicopter);
    mWorld.Select(1, {helicopter});
    VHMStopActiveGroup stop;
    mWorld.Run(stop);
    // The count is 1 before the stop as well, so the target has to tell the goals apart: the old
    // move led to 9.5, 9.5, while the hold lies at the aircraft's own tile centre, 6.5, 7.5.
    ASSERT_EQ(Orders(helicopter), 1u);
    const VHUnitGoal* const goal = *helicopter->GetQueueGoals(0).begin();
    ASSERT_EQ(goal->GetKind(), kVHGoalLocation);
    const VHUGLocation* const hold = static_cast<const VHUGLocation*>(goal);
    EXPECT_EQ(hold->mLocation.x, OrderWorld::At(6.5f));
    EXPECT_EQ(hold->mLocation.y, OrderWorld::At(7.5f));
    EXPECT_EQ(hold->mLocation.z, 0.0f);
    EXPECT_FALSE(hold->IsPlayerInitiated());
    // An empty selection stops nothing.
    mWorld.Select(1, {});
    mWorld.Run(stop);
    EXPECT_EQ(Orders(helicopter), 1u);
}

TEST_F(VHMGroupMessagesTest, AFormationGoesToTheSelectionAndItsFirstUnitsGroup)
{
    VHComplexUnit* const a = Soldier(1, 2);
    mWorld.Select(1, {a});
    // The soldier needs an active group, since a formation is passed on to the group of the
    // selection's first unit.
    VHActiveGroup* const group = new VHActiveGroup(mWorld.Player(1));
    group->Add(a);
    mWorld.Player(1)->mActiveGroups.push_back(group);
    // No formation has number 8: the selection keeps the one it holds.
    VHFormation* const held = mWorld.Player(1)->mSelectedGroup->GetFormation();
    VHMChangeFormation none(8, 1);
    mWorld.Run(none);
    EXPECT_EQ(mWorld.Player(1)->mSelectedGroup->GetFormation(), held);
    VHMChangeFormation circle(kVHFormationInwardCircle, 0);
    mWorld.Run(circle);
    VHFormation* const formation = mWorld.Player(1)->mSelectedGroup->GetFormation();
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(formation->mType, kVHFormationInwardCircle);
    EXPECT_FALSE(formation->mFlag);
    // Selection and group share one formation object, not two equal ones.
    EXPECT_EQ(group->GetFormation(), formation);
    // An empty selection still takes the formation.
    mWorld.Select(1, {});
    VHMChangeFormation line(kVHFormationLongLine, 1);
    mWorld.Run(line);
    EXPECT_EQ(mWorld.Player(1)->mSelectedGroup->GetFormation()->mType, kVHFormationLongLine);
    // With no first unit there is no group to pass the line to, so this one keeps the circle.
    EXPECT_EQ(group->GetFormation(), formation);
}

TEST_F(VHMGroupMessagesTest, TheCollisionTuningChangesOnlyTheValueItsModeShows)
{
    VHComplexUnit* const a = Soldier(1, 2);
    VHUnitClass* const unitClass = a->mUnitClass;
    mWorld.Select(1, {a});
    struct Case
    {
        long mMode;
        uint8_t mDirection;
        float mOuter;
        float mInner;
    };
    const float outer = unitClass->mOuterCollisionSphere;
    const float inner = unitClass->mInnerCollisionSphere;
    // Mode 9 tunes the outer radius and mode 10 the inner; direction 1 adds 0.05, while 0 and 2
    // subtract it. Changes pile up from row to row, as the rows share one unit class. The sums are
    // spelled out because 0.05f is inexact: adding and subtracting it need not give back the start
    // value, and EXPECT_EQ compares exactly.
    const Case cases[] = {
        {0, 1, outer, inner},
        {9, 1, outer + 0.05f, inner},
        {9, 0, outer + 0.05f - 0.05f, inner},
        {10, 2, outer + 0.05f - 0.05f, inner - 0.05f},
    };
    for (const Case& c : cases) {
        gCollisionSphereMode = c.mMode;
        VHMChangeSelectedUnitCollisionSphere tune(c.mDirection);
        mWorld.Run(tune);
        EXPECT_EQ(unitClass->mOuterCollisionSphere, c.mOuter) << c.mMode;
        EXPECT_EQ(unitClass->mInnerCollisionSphere, c.mInner) << c.mMode;
        if (c.mMode != 0) {
            // The unit's own radius matches the outer sphere in mode 10 as well, where the inner
            // one was tuned.
            EXPECT_EQ(a->mCollisionRadius, unitClass->mOuterCollisionSphere) << c.mMode;
        }
    }
    // The mode is a global, so it is set back for the tests that follow.
    gCollisionSphereMode = 0;
}

TEST_F(VHMGroupMessagesTest, APatrolMarkerOffersItsRouteToTheSendersSelection)
{
    VHPPatrolGroup* const route = new VHPPatrolGroup();
    route->AddPoint(GE2DPoint(OrderWorld::At(3.0f), OrderWorld::At(3.0f)), 1);
    route->AddPoint(GE2DPoint(OrderWorld::At(6.0f), OrderWorld::At(3.0f)), 1);
    mWorld.Player(1)->AddPatrolGroup(route);
    // The player's reference keeps the route alive from here on; the test still reads
    // route->mPoints after giving up its own.
    route->Dereference();
    // The route's markers must be placed in the world before a message can find one by id, and
    // placements are queued, so the flush comes after the adding.
    mWorld.Player(1)->AddPendingUnits(false, true);
    mWorld.mWorld.mWorld.FlushQueuedPlacements();
    // Names the second marker alone, yet the markers of the whole route become the selection.
    VHMSelectPatrolGroup select(OrderWorld::Id(route->mPoints[1]));
    mWorld.Run(select);
    EXPECT_EQ(Selection(), route->mPoints);
    // A unit without a route and a missing unit change nothing.
    VHComplexUnit* const soldier = Soldier(1, 8);
    mWorld.Select(1, {});
    VHMSelectPatrolGroup plain(OrderWorld::Id(soldier));
    mWorld.Run(plain);
    VHMSelectPatrolGroup missing(0x01FFFFFFu);
    mWorld.Run(missing);
    EXPECT_TRUE(Selection().empty());
}

} // namespace
