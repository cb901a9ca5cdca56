/*
 * Checks effects that give orders to the units listed in a scenario object, either toward another
 * object's units or toward an area. The helpers put the units into new manager objects and point
 * an effect at them by index; after Execute the tests read the orders back from the active group
 * of each unit's owner, or from the unit's own current goal. Plain moves and patrols appear as a
 * group goal, while boarding, garrisoning and unloading are read from the units themselves. The
 * later tests add a tech tree and an event host, because a hall takes a garrison depending on its
 * upgrade.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "RTSUnit.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHDbDataRoot.h"
#include "VHPlayer.h"
#include "VHSMArea.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTestWorld.h"
#include "VHScenarioHost.h"
#include "VHTechTreeNode.h"
#include "VHUGLocation.h"
#include "VHUnitGoal.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using VHSMTest::ScenarioWorld;

// A new object that lists the units, picked on the map; its index.
uint64_t PickedObject(ScenarioWorld& world, const std::vector<VHComplexUnit*>& units)
{
    // Objects are referred to by their index in the manager's list. The index returned is that of
    // the last entry, so it must be read before another object is added.
    VHSMObject* const object = world.Manager().NewObject();
    object->mIsFixed = true;
    for (const VHComplexUnit* const unit : units)
        object->mUnits.push_back(unit->mUnitID);
    return world.Manager().mObjects.size() - 1;
}

// Creates an object for the sources each time, so effects in one test don't share a unit list. A
// target object or an area is left for the caller to set before Execute.
VHSMEffect& TaskEffect(ScenarioWorld& world, uint64_t action, uint64_t mode,
                       const std::vector<VHComplexUnit*>& sources)
{
    VHSMEffect* const effect = world.Manager().NewEffect();
    effect->mType = kVHSMEffectObject;
    effect->mObjectAction = action;
    effect->mTaskMode = mode;
    effect->mObject = PickedObject(world, sources);
    return *effect;
}

// The goal of the group that the unit's owner formed for it, null when none.
const VHUnitGoal* GroupGoal(VHComplexUnit* unit)
{
    // A unit without an owner has no one to hold a group for it, so the owner is checked before it
    // is asked.
    const VHActiveGroup* const group =
        unit->mPlayer != nullptr ? unit->mPlayer->GetActiveGroupOf(unit) : nullptr;
    return group != nullptr ? group->GetGoal() : nullptr;
}

// The tile that the group of the unit moves to, (-1, -1) when it has no move.
U2DPoint<long> MoveTile(VHComplexUnit* unit)
{
    // The kind is tested before the cast, because the location exists on location goals and not on
    // other kinds, such as patrols. The world coordinates are cut to whole numbers to give the
    // tile.
    const VHUnitGoal* const goal = GroupGoal(unit);
    if (goal == nullptr || goal->GetKind() != kVHGoalLocation)
        return U2DPoint<long>(-1, -1);
    const GE3DPoint& location = static_cast<const VHUGLocation*>(goal)->mLocation;
    return U2DPoint<long>(static_cast<long>(location.x), static_cast<long>(location.y));
}

// For a unit that was taken off the map this gives the off-map marker, not its last tile.
U2DPoint<long> TileOf(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

} // namespace

TEST(VHSMEffectTaskingTest, TaskObjectDealsTheSourcesOverTheTargetsInTurn)
{
    struct Case
    {
        size_t mSources;
        size_t mTargets;
        bool mFirstTargetOffMap;
    };
    // More sources than targets, fewer sources than targets, and a first target that can't be
    // reached.
    for (const Case& c : {Case{5, 2, false}, Case{2, 5, false}, Case{4, 2, true}}) {
        ScenarioWorld world;
        std::vector<VHComplexUnit*> sources;
        for (size_t j = 0; j < c.mSources; ++j)
            sources.push_back(
                world.Place(VHDbDataRoot::kFixtureSpearman, 1, 2 + static_cast<long>(j), 4));
        std::vector<VHComplexUnit*> targets;
        for (size_t i = 0; i < c.mTargets; ++i)
            targets.push_back(
                world.Place(VHDbDataRoot::kFixtureGiant, 2, 7 + static_cast<long>(i), 8));
        // Done after placing and before the order, so the object still lists a unit that no longer
        // stands on a tile.
        if (c.mFirstTargetOffMap)
            targets[0]->TakeOffMap();
        VHSMEffect& effect = TaskEffect(world, kVHSMObjectTaskObject, 2, sources);
        effect.mTaskTarget = PickedObject(world, targets);
        effect.Execute(false);
        // The smaller count sets the number of buckets. With 5 sources and 2 targets, sources 0, 2
        // and 4 go to target 0 and sources 1 and 3 to target 1. With 2 sources and 5 targets,
        // targets 2 to 4 get nobody.
        const size_t buckets = std::min(c.mSources, c.mTargets);
        for (size_t j = 0; j < c.mSources; ++j) {
            const size_t bucket = j % buckets;
            // Sources dealt to the off-map target get no move and aren't passed on to another one:
            // of 4 sources, 0 and 2 stay while 1 and 3 go to target 1.
            const U2DPoint<long> expected = bucket == 0 && c.mFirstTargetOffMap
                                                ? U2DPoint<long>(-1, -1)
                                                : TileOf(targets[bucket]);
            EXPECT_EQ(MoveTile(sources[j]), expected) << c.mSources << " " << j;
        }
    }
}

TEST(VHSMEffectTaskingTest, TaskObjectOrdersEachOwnersUnitsInAGroupOfTheirOwn)
{
    ScenarioWorld world;
    VHComplexUnit* const spearman = world.mSpearmen[0];
    VHComplexUnit* const giant = world.mGiants[0];
    // One object lists units of two owners. A group belongs to one player's list, so the single
    // order has to end in two groups with the same destination.
    VHSMEffect& effect = TaskEffect(world, kVHSMObjectTaskObject, 2, {spearman, giant});
    effect.mTaskTarget = PickedObject(world, {world.mHouse});
    effect.Execute(false);
    const VHActiveGroup* const first = world.Player(1)->GetActiveGroupOf(spearman);
    const VHActiveGroup* const second = world.Player(2)->GetActiveGroupOf(giant);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(MoveTile(spearman), TileOf(world.mHouse));
    EXPECT_EQ(MoveTile(giant), TileOf(world.mHouse));
}

TEST(VHSMEffectTaskingTest, TaskObjectGivesTheOrderOfItsModeAndTarget)
{
    struct Case
    {
        uint64_t mMode;
        bool mEnemyTarget;
        uint8_t mGoal;
        int64_t mAction;
    };
    // Mode 0 depends on the target: an attack on the enemy giant, but a plain move to an own unit.
    // Mode 1 patrols and mode 2 moves even when the target is an enemy.
    for (const Case& c :
         {Case{0, true, kVHGoalAttackUnit, 2001}, Case{2, true, kVHGoalLocation, 8000},
          Case{1, true, kVHGoalPatrol, 8013}, Case{0, false, kVHGoalLocation, 8000},
          // An own unit that is no transport and holds no garrison: the units go there.
          Case{3, false, kVHGoalLocation, 8000}, Case{5, false, kVHGoalLocation, 8000}}) {
        ScenarioWorld world;
        // The stance is set before the order is given, because the choice between attack and move
        // depends on how the owner regards the target.
        world.mPath.mWorld.SetDiplomaticStance(1, 2, 1);
        VHComplexUnit* const source = world.mSpearmen[0];
        VHSMEffect& effect = TaskEffect(world, kVHSMObjectTaskObject, c.mMode, {source});
        VHComplexUnit* const target = c.mEnemyTarget ? world.mGiants[0] : world.mSpearmen[2];
        effect.mTaskTarget = PickedObject(world, {target});
        effect.Execute(false);
        // The group stays in its owner's list after its members took their orders.
        const std::vector<VHActiveGroup*>& groups = world.Player(1)->mActiveGroups;
        ASSERT_FALSE(groups.empty()) << c.mMode << c.mEnemyTarget;
        // Reads the last group in the owner's list, which is the one this order formed.
        const VHActiveGroup* const group = groups.back();
        ASSERT_NE(group->GetGoal(), nullptr) << c.mMode << c.mEnemyTarget;
        EXPECT_EQ(group->GetGoal()->GetKind(), c.mGoal) << c.mMode << c.mEnemyTarget;
        EXPECT_EQ(group->mAction, c.mAction) << c.mMode << c.mEnemyTarget;
    }
}

TEST(VHSMEffectTaskingTest, TaskObjectReleasesFrozenUnitsAndSkipsTheDead)
{
    ScenarioWorld world;
    VHComplexUnit* const frozen = world.mSpearmen[0];
    VHComplexUnit* const dead = world.mSpearmen[1];
    // The unit is both disabled and not commandable. These are separate states, and the order has
    // to clear both before the unit can move.
    frozen->SetDisabled(true, 0);
    frozen->mIsCommandable = false;
    // The dead unit stays listed in the object, so it is the effect that has to pass over it: it
    // gets no group, while the other unit still gets its move.
    dead->mHitPoints = 0;
    VHSMEffect& effect = TaskEffect(world, kVHSMObjectTaskObject, 2, {frozen, dead});
    effect.mTaskTarget = PickedObject(world, {world.mHouse});
    effect.Execute(false);
    EXPECT_FALSE(frozen->mDisabled);
    EXPECT_TRUE(frozen->mIsCommandable);
    EXPECT_EQ(MoveTile(frozen), TileOf(world.mHouse));
    EXPECT_EQ(world.Player(1)->GetActiveGroupOf(dead), nullptr);
}

TEST(VHSMEffectTaskingTest, TaskAreaTakesUnitsOffTheMapAndPutsThemBackInTheArea)
{
    ScenarioWorld world;
    const std::vector<VHComplexUnit*> units = {world.mSpearmen[0], world.mSpearmen[1]};
    // The area index is left at its default here, and that choice takes the units off the map.
    TaskEffect(world, kVHSMObjectTaskArea, 0, units).Execute(false);
    for (const VHComplexUnit* const unit : units)
        EXPECT_EQ(unit->mTileX, kRTSOffMap);
    // The manager's second area puts a unit back where it left the map, and orders nothing.
    const U2DPoint<long> left = TileOf(world.mSpearmen[2]);
    TaskEffect(world, kVHSMObjectTaskArea, 0, {world.mSpearmen[2]}).Execute(false);
    VHSMEffect& previous = TaskEffect(world, kVHSMObjectTaskArea, 0, {world.mSpearmen[2]});
    // Index 1 is the second area.
    previous.mTaskArea = 1;
    previous.Execute(false);
    EXPECT_EQ(TileOf(world.mSpearmen[2]), left);
    EXPECT_EQ(GroupGoal(world.mSpearmen[2]), nullptr);

    // These units are still off the map from the first step, so the effect has to place them in
    // the area before it can order them to a tile there.
    VHSMEffect& back = TaskEffect(world, kVHSMObjectTaskArea, 0, units);
    back.mTaskArea = world.mRectangleArea;
    back.Execute(false);
    VHSMArea* const area = world.Manager().mAreas[world.mRectangleArea];
    for (VHComplexUnit* const unit : units) {
        EXPECT_TRUE(area->ContainsTile(TileOf(unit))) << unit->mTileX << " " << unit->mTileY;
        EXPECT_TRUE(area->ContainsTile(MoveTile(unit)));
    }
    // Both go to the same drawn tile.
    EXPECT_EQ(MoveTile(units[0]), MoveTile(units[1]));
}

TEST(VHSMEffectTaskingTest, TaskAreaPatrolsToTheAreaUnloadsThereAndGivesNoOrderToLoad)
{
    // Mode 1 patrols and mode 4 unloads. Modes 3 and 5, the loading modes, need a target to enter,
    // which an area can't give, so no group goal results.
    for (const uint64_t mode : {1, 3, 4, 5}) {
        ScenarioWorld world;
        VHComplexUnit* const unit = world.mSpearmen[0];
        VHSMEffect& effect = TaskEffect(world, kVHSMObjectTaskArea, mode, {unit});
        // Set for each mode, because the default area would take the unit off the map instead.
        effect.mTaskArea = world.mContinentArea;
        effect.Execute(false);
        const VHUnitGoal* const goal = GroupGoal(unit);
        if (mode == 1) {
            ASSERT_NE(goal, nullptr);
            EXPECT_EQ(goal->GetKind(), kVHGoalPatrol);
        } else if (mode == 4) {
            // No transport: the unit goes to the drawn tile itself.
            ASSERT_NE(unit->mCurrentGoal, nullptr);
            EXPECT_EQ(unit->mCurrentGoal->GetKind(), kVHGoalLocation);
            const GE3DPoint& to = static_cast<const VHUGLocation*>(unit->mCurrentGoal)->mLocation;
            EXPECT_TRUE(world.Manager().mAreas[world.mContinentArea]->ContainsTile(
                U2DPoint<long>(static_cast<long>(to.x), static_cast<long>(to.y))));
        } else {
            EXPECT_EQ(goal, nullptr) << mode;
        }
    }
}

TEST(VHSMEffectTaskingTest, TaskAreaOnAnAreaWithoutTilesDoesNothing)
{
    ScenarioWorld world;
    VHSMArea* const empty = world.Manager().NewArea();
    // The rectangle lies wholly at negative coordinates, so no map tile falls inside it.
    empty->mRectangle = GERectangle::FromEdges(-20.0f, -20.0f, -10.0f, -10.0f);
    empty->mRectangleSet = true;
    empty->mAnchor = U2DPoint<long>(0, 0);
    VHComplexUnit* const unit = world.mSpearmen[0];
    const U2DPoint<long> before = TileOf(unit);
    const long draws = world.Draws();
    VHSMEffect& effect = TaskEffect(world, kVHSMObjectTaskArea, 0, {unit});
    // The area just added is the last one in the list.
    effect.mTaskArea = world.Manager().mAreas.size() - 1;
    effect.Execute(false);
    EXPECT_EQ(TileOf(unit), before);
    EXPECT_EQ(GroupGoal(unit), nullptr);
    // The random draw is taken even though there is no tile to choose, so an empty area still
    // moves the random sequence on by one.
    EXPECT_EQ(world.Draws(), draws + 1);
}

TEST(VHSMEffectTaskingTest, LoadBoardsAnOwnTransportAndSendsWhoCannotBoardToItsMeetingPoint)
{
    ScenarioWorld world(true);
    VHComplexUnit* const transport = world.Place(VHDbDataRoot::kFixtureCargoTransport, 1, 3, 6);
    VHComplexUnit* const rider = world.Place(VHDbDataRoot::kFixtureGarrisoner, 1, 7, 3);
    VHComplexUnit* const walker = world.Place(VHDbDataRoot::kFixtureWalker, 1, 8, 2);
    ASSERT_NE(transport, nullptr);
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(walker, nullptr);
    // Mode 3 loads. Both units get the same order, and the difference in the result comes from
    // whether the unit may board.
    VHSMEffect& effect = TaskEffect(world, kVHSMObjectTaskObject, 3, {rider, walker});
    effect.mTaskTarget = PickedObject(world, {transport});
    effect.Execute(false);
    // The transport carries the boarding goal; the rider sets off with its own copy.
    ASSERT_NE(transport->mCurrentGoal, nullptr);
    EXPECT_EQ(transport->mCurrentGoal->GetKind(), kVHGoalLoadTransport);
    ASSERT_NE(rider->mCurrentGoal, nullptr);
    EXPECT_EQ(rider->mCurrentGoal->GetKind(), kVHGoalLoadTransport);
    // The goals have the same kind but must be separate objects, one held by the transport and one
    // by the rider.
    EXPECT_NE(rider->mCurrentGoal, transport->mCurrentGoal);
    // The walker may not board: its group goes to the meeting point instead.
    const VHUnitGoal* const goal = GroupGoal(walker);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->GetKind(), kVHGoalLocation);
}

namespace {

// The same row number is written into the hall technology and answered by the event host, so the
// two uses have to agree.
constexpr long kHallEvent = 77;
constexpr long kHallTechnology = 2000;
constexpr long kGreatHallTechnology = 2001;

// The event table of the hall's technology: its row names the great hall it may become.
class HallEvents : public VHScenarioHost
{
public:
    // Constructing the object installs it and destroying it leaves no host, so it must live for as
    // long as the orders need the event table, and two of them shouldn't overlap.
    HallEvents() { VHSetScenarioHost(this); }
    ~HallEvents() override { VHSetScenarioHost(nullptr); }
    bool HasEvent(long row) override { return row == kHallEvent; }
    void GetEventEffects(long row, std::vector<VHScenarioEffect>& effects) override
    {
        // Cleared before the row is checked, so an unknown row returns an empty list and not what
        // the caller had in it.
        effects.clear();
        if (row != kHallEvent)
            return;
        VHScenarioEffect effect;
        effect.mNewUnitClass = VHDbDataRoot::kFixtureGreatHall;
        effects.push_back(effect);
    }
};

// Task-Object in the "Garrison" mode, the sources to the target.
void Garrison(ScenarioWorld& world, const std::vector<VHComplexUnit*>& sources,
              VHComplexUnit* target)
{
    // Each call makes a new effect with its own source and target objects, so a second call is a
    // separate order to the same hall.
    VHSMEffect& effect = TaskEffect(world, kVHSMObjectTaskObject, 5, sources);
    effect.mTaskTarget = PickedObject(world, {target});
    effect.Execute(false);
}

} // namespace

// The group spreads around the hall's tile first, which keeps its citizens in it: they are the
// units that garrison.
TEST(VHSMEffectTaskingTest, GarrisonLoadsCitizensIntoAnOwnHallAndAddsLaterOnesToItsGoal)
{
    ScenarioWorld world(true);
    HallEvents events;
    VHUnitTest::InstalledFixtureTree tree(*world.Player(1));
    tree.mTree.mCurrentEpoch = 1;
    // Links the hall's technology to the event row whose effect names the great hall. Without this
    // link the orders below would have no upgrade to look up.
    tree.Node(kHallTechnology)->mData->mResearchedEvent = kHallEvent;
    VHComplexUnit* const hall = world.Place(VHDbDataRoot::kFixtureGarrisonHall, 1, 3, 6);
    VHComplexUnit* const first = world.Place(VHDbDataRoot::kFixtureCitizen, 1, 7, 3);
    VHComplexUnit* const second = world.Place(VHDbDataRoot::kFixtureCitizen, 1, 8, 3);
    VHComplexUnit* const later = world.Place(VHDbDataRoot::kFixtureCitizen, 1, 8, 4);
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(later, nullptr);
    // Placed units update the tree: the great hall is made available after them.
    tree.mTree.SetNodeAvailable(kGreatHallTechnology, true);
    Garrison(world, {first, second}, hall);
    // The hall carries the garrison-loading goal; each citizen sets off with its own copy.
    ASSERT_NE(hall->mCurrentGoal, nullptr);
    EXPECT_EQ(hall->mCurrentGoal->GetKind(), kVHGoalLoadGarrison);
    for (VHComplexUnit* const unit : {first, second}) {
        ASSERT_NE(unit->mCurrentGoal, nullptr);
        EXPECT_EQ(unit->mCurrentGoal->GetKind(), kVHGoalLoadGarrison);
        // Pointers are compared to show that a citizen holds a goal object of its own, although
        // the kind is the same as the hall's.
        EXPECT_NE(unit->mCurrentGoal, hall->mCurrentGoal);
    }
    // A later order joins the goal the hall already carries.
    const VHUnitGoal* const carried = hall->mCurrentGoal;
    Garrison(world, {later}, hall);
    EXPECT_EQ(hall->mCurrentGoal, carried);
    ASSERT_NE(later->mCurrentGoal, nullptr);
    EXPECT_EQ(later->mCurrentGoal->GetKind(), kVHGoalLoadGarrison);

    // A hall whose upgrade is not available cannot take the garrison now: the new goal is
    // discarded and nobody is ordered.
    tree.mTree.SetNodeAvailable(kGreatHallTechnology, false);
    VHComplexUnit* const closed = world.Place(VHDbDataRoot::kFixtureGarrisonHall, 1, 12, 12);
    VHComplexUnit* const waiting = world.Place(VHDbDataRoot::kFixtureCitizen, 1, 9, 9);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(waiting, nullptr);
    Garrison(world, {waiting}, closed);
    EXPECT_EQ(closed->mCurrentGoal, nullptr);
    // A citizen may be left with no goal or with one of another kind; what must not appear is the
    // order to garrison.
    EXPECT_TRUE(waiting->mCurrentGoal == nullptr ||
                waiting->mCurrentGoal->GetKind() != kVHGoalLoadGarrison);

    // A target that holds no garrison: the units only go there.
    VHComplexUnit* const walker = world.Place(VHDbDataRoot::kFixtureWalker, 1, 14, 6);
    VHComplexUnit* const mover = world.Place(VHDbDataRoot::kFixtureGarrisoner, 1, 9, 4);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(mover, nullptr);
    Garrison(world, {mover}, walker);
    EXPECT_EQ(MoveTile(mover), TileOf(walker));
    // The event row is reached through a pointer into the node's data, so it is put back to 0
    // before the host that answered it goes away.
    tree.Node(kHallTechnology)->mData->mResearchedEvent = 0;
}
