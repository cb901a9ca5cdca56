// Active groups in the order world: membership and its links, the shared speed, reservations, the
// per-tick validation, planning per order, the formation layout and splitting around a target.
#include "VHActiveGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "VHFormation.h"
#include "VHGameLayerHost.h"
#include "VHGroupPathRequest.h"
#include "VHModHost.h"
#include "VHOrderTestSupport.h"
#include "VHSmallTables.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGExplore.h"
#include "VHUGGather.h"
#include "VHUGHealUnit.h"
#include "VHUGLocation.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSetManager.h"
#include "UMFastMath.h"

using VHDbDataRoot::kFixtureAnimal;
using VHDbDataRoot::kFixtureArcher;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureGoldMine;
using VHDbDataRoot::kFixtureGunship;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixturePriest;
using VHDbDataRoot::kFixtureSoldier;
using VHOrderTest::OrderWorld;
using VHOrderTest::RecordingGameLayer;
using VHUnitTest::FixtureClasses;

namespace {

// The unit actions the members were asked to start, last one per unit.
class ActionRecorder : public VHModHost
{
public:
    // Being alive makes this the mod host. The destructor sets the host to null and does not bring
    // back an earlier one, so two recorders must not overlap.
    ActionRecorder() { VHSetModHost(this); }
    ~ActionRecorder() override { VHSetModHost(nullptr); }
    // Answers yes for the one event that is recorded, the change of a unit's action.
    bool HandlesEvent(long event) override { return event == kVHModEventUnitActionChanging; }
    void AnnounceUnitActionChanging(VHComplexUnit* unit, long action) override
    {
        // Assignment overwrites an earlier entry of the same unit, which is why a test reads the
        // latest action and not the first.
        mStarted[unit] = action;
    }
    long Started(VHComplexUnit* unit) const
    {
        // Looked up with find, so that asking about a unit adds no entry; -1 means that no action
        // was announced for it.
        const auto found = mStarted.find(unit);
        return found != mStarted.end() ? found->second : -1;
    }
    std::map<VHComplexUnit*, long> mStarted;
};

// The world table's speed-factor entry for a test; the table found is put back at the end.
class SpeedFactor
{
public:
    // The copy is made in the initialiser list, before the body replaces the table; the other way
    // round the destructor would put back the test's own entries.
    explicit SpeedFactor(float factor) : mSaved(gWorldTable.mEntries)
    {
        // Fifty entries make index 49 the last valid one. The others hold default values while the
        // object lives, so code that reads them sees no real settings.
        gWorldTable.mEntries.assign(50, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[49].mFloatValue = factor;
    }
    ~SpeedFactor() { gWorldTable.mEntries = mSaved; }
    // A copy would restore the table a second time when it ends, perhaps over values set since.
    SpeedFactor(const SpeedFactor&) = delete;
    SpeedFactor& operator=(const SpeedFactor&) = delete;
    std::vector<VHDTRecords::VHWorldTableEntry> mSaved;
};

// Fixture for groups of player 1 in a small world. Groups made by a test are kept in mGroups,
// while those the code under test splits off wait in the players' pending lists, and the
// destructor releases both kinds.
class VHActiveGroupTest : public ::testing::Test
{
protected:
    // Members are unlinked before the group's reference is dropped, since each link holds one too
    // and would keep the group alive. A group must stand in one of the two places at most: a test
    // that takes a pending group into mGroups has to empty the pending list, or it would be
    // released twice.
    ~VHActiveGroupTest() override
    {
        for (VHActiveGroup* const group : mGroups) {
            group->Clear();
            group->Dereference();
        }
        for (VHPlayer* const player : {mWorld.Player(1), mWorld.Player(2)}) {
            for (VHActiveGroup* const group : player->mPendingActiveGroups) {
                group->Clear();
                group->Dereference();
            }
            player->mPendingActiveGroups.clear();
        }
    }
    // The creation reference stays with mGroups and is dropped by the destructor, so tests do not
    // release the returned group. Units join in the order given, which later shows in mUnits.
    VHActiveGroup* Group(const std::vector<VHComplexUnit*>& units)
    {
        VHActiveGroup* const group = new VHActiveGroup(mWorld.Player(1));
        for (VHComplexUnit* const unit : units)
            group->Add(unit);
        mGroups.push_back(group);
        return group;
    }
    VHComplexUnit* Unit(long type, long x, long y) { return mWorld.Unit(type, 1, x, y); }
    // Takes fixture coordinates, which OrderWorld::At turns into world ones, at height 0. Expected
    // places must go through the same conversion to compare equal.
    static GE3DPoint Point(float x, float y)
    {
        return GE3DPoint(OrderWorld::At(x), OrderWorld::At(y), 0.0f);
    }
    // The tests hand the new goal straight to SetGoal and do not release it themselves, unlike a
    // formation, which they dereference after SetFormation.
    static VHUGLocation* Move(float x, float y, bool together = false)
    {
        const GE3DPoint at = Point(x, y);
        VHUGLocation* const goal = new VHUGLocation(&at, true, false, false, 0.0f, false, 0);
        goal->mUseGroupMovement = together;
        return goal;
    }
    // Looks at the unit's last order, not its front goal: with work queued the two differ, and it
    // is the newly given order that the tests ask about.
    static VHUGLocation* Order(VHComplexUnit* unit)
    {
        return VHAsLocationGoal(VHOrderTest::LastOrder(unit));
    }

    // The selection's formation, which Fill gives the group.
    void SelectInFormation(const std::vector<VHComplexUnit*>& units)
    {
        mWorld.Select(1, units);
        VHFormation* const formation = VHFormation::Create(kVHFormationShortLine);
        mWorld.Player(1)->mSelectedGroup->SetFormation(formation);
        // Drops the creation reference; the selected group goes on using the formation.
        formation->Dereference();
    }

    // The two recorders stand before the world, so they are destroyed after it and are still there
    // for whatever the world reports while it goes down.
    RecordingGameLayer mLayer;
    ActionRecorder mActions;
    OrderWorld mWorld;
    std::vector<VHActiveGroup*> mGroups;
};

TEST_F(VHActiveGroupTest, MembersPointAtTheirGroupUntilTheyLeaveIt)
{
    VHComplexUnit* const a = Unit(kFixtureSoldier, 1, 1);
    VHComplexUnit* const b = Unit(kFixtureCitizen, 2, 1);
    VHActiveGroup* const first = Group({a, b});
    EXPECT_EQ(a->mActiveGroup, first);
    // Gives the unit a reserved place, so the check below can tell that leaving the group frees
    // it.
    first->TellGroup(a, Point(5.0f, 5.0f));
    // The player's list gets a reference of its own, as it would hold for a group in play; both
    // are undone at the end of the test.
    mWorld.Player(1)->mActiveGroups.push_back(first);
    first->Reference();
    // Leaving the old group through AddMember drops the link, the reservation and the member.
    VHActiveGroup* const second = Group({});
    second->AddMember(a, true);
    EXPECT_EQ(a->mActiveGroup, second);
    EXPECT_FALSE(first->Contains(a));
    EXPECT_TRUE(first->mReservations.empty());
    // A unit without hit points does not join.
    b->mHitPoints = 0;
    second->AddMember(b, false);
    EXPECT_FALSE(second->Contains(b));
    // Clearing the first group cuts the link of its remaining member and must leave alone the unit
    // that has moved on to the second group.
    first->Clear();
    EXPECT_EQ(b->mActiveGroup, nullptr);
    EXPECT_EQ(a->mActiveGroup, second);
    mWorld.Player(1)->mActiveGroups.clear();
    first->Dereference();
}

// A group that tells when it is freed.
class WatchedGroup : public VHActiveGroup
{
public:
    // The flag is held by reference, so the variable behind it has to outlive the group.
    WatchedGroup(VHPlayer* player, bool& freed) : VHActiveGroup(player), mFreed(freed) {}
    ~WatchedGroup() override { mFreed = true; }
    bool& mFreed;
};

// Each member's link holds a reference on its group: the group outlives its creator's release
// while members link to it, and the last member to leave or die frees it.
TEST_F(VHActiveGroupTest, EveryMemberLinkHoldsItsGroupAndTheLastReleaseFreesIt)
{
    VHComplexUnit* const a = Unit(kFixtureSoldier, 1, 1);
    VHComplexUnit* const b = Unit(kFixtureSoldier, 2, 1);
    VHComplexUnit* const c = Unit(kFixtureCitizen, 3, 1);
    bool freed = false;
    // Not kept in mGroups: the test releases this group itself, and the fixture would otherwise
    // touch it again after it is freed.
    VHActiveGroup* const group = new WatchedGroup(mWorld.Player(1), freed);
    for (VHComplexUnit* const unit : {a, b, c})
        group->Add(unit);
    // One reference from the creation and three from the links of a, b and c.
    EXPECT_EQ(group->GetReferenceCount(), 4);
    // Linking the same group again takes no second reference.
    c->SetActiveGroup(group);
    EXPECT_EQ(group->GetReferenceCount(), 4);
    // The creator lets go and the three links remain, so the group stays; with a gone the count is
    // 2, for b and c.
    group->Dereference();
    EXPECT_FALSE(freed);
    // Leaving.
    group->RemoveUnit(a);
    EXPECT_EQ(a->mActiveGroup, nullptr);
    EXPECT_EQ(group->GetReferenceCount(), 2);
    // Dying: the next validation drops the member and its link.
    b->mHitPoints = 0;
    // Losing the hit points does not cut the link by itself; the validation does, and leaves c's
    // reference as the last.
    group->Validate();
    EXPECT_EQ(b->mActiveGroup, nullptr);
    EXPECT_EQ(group->GetReferenceCount(), 1);
    EXPECT_FALSE(freed);
    // The last member joins another group, which takes it out of this one: that frees it.
    VHActiveGroup* const next = Group({});
    mWorld.Select(1, {c});
    // The old group is destroyed inside this call, so its pointer must not be used from here on.
    // The new one ends with two references, that of mGroups and c's link.
    next->Fill(mWorld.Player(1)->mSelectedGroup, kVHFillSortSelection, kVHDomainAll);
    EXPECT_TRUE(freed);
    EXPECT_EQ(c->mActiveGroup, next);
    EXPECT_EQ(next->GetReferenceCount(), 2);
}

// The shared speed is the smaller of the members' average and the factor times the slowest. For
// speeds 6 and 2 with factor 1.5 the average is 4 and the cap 3, so 3 is used; for 4 and 2 with
// factor 2 the average 3 lies under the cap 4.
TEST_F(VHActiveGroupTest, TheSharedSpeedIsTheAverageCappedByTheFactorTimesTheSlowest)
{
    struct Case
    {
        float mFactor;
        float mFast;
        float mSlow;
        float mShared;
    };
    const Case cases[] = {
        {1.5f, 6.0f, 2.0f, 3.0f}, // the cap: 1.5 x 2
        {2.0f, 4.0f, 2.0f, 3.0f}, // the average stays under the cap
        {1.0f, 3.0f, 3.0f, 3.0f}, // equal members
        {0.0f, 3.0f, 2.0f, 0.0f}, // a factor 0 stops the group
    };
    for (const Case& c : cases) {
        // In place before the group is made, because the shared speed is already worked out when
        // Group returns.
        SpeedFactor factor(c.mFactor);
        VHComplexUnit* const fast = Unit(kFixtureSoldier, 1, 1);
        VHComplexUnit* const slow = Unit(kFixtureSoldier, 2, 1);
        // Each member gets its own class values.
        VHUnitClassUpgrade* const shared = fast->mPlayerUnitClass;
        // Two soldiers of one player share one set of class values, so different speeds need two
        // separate objects, built from the same unit class.
        VHUnitClassUpgrade fastValues(shared->GetUnitClass());
        VHUnitClassUpgrade slowValues(shared->GetUnitClass());
        fastValues.Init();
        slowValues.Init();
        fastValues.mMaxVelocity = c.mFast;
        slowValues.mMaxVelocity = c.mSlow;
        // The units now point at locals of this loop turn. They get the shared object back before
        // the turn ends, or the world would keep pointers to destroyed values.
        fast->mPlayerUnitClass = &fastValues;
        slow->mPlayerUnitClass = &slowValues;
        VHActiveGroup* const group = Group({fast, slow});
        EXPECT_FLOAT_EQ(group->mAverageMaxVelocity, c.mShared) << c.mFactor;
        EXPECT_EQ(group->mSmallestMaxVelocity, c.mSlow);
        EXPECT_EQ(group->mLargestMaxVelocity, c.mFast);
        // Members move at their own speed until the group moves together.
        EXPECT_EQ(fast->GetMaxVelocity(), c.mFast);
        // This flag alone switches the members over: their own GetMaxVelocity then asks the group
        // they link to, with nothing stored in the unit.
        group->mUseGroupSpeed = true;
        EXPECT_FLOAT_EQ(fast->GetMaxVelocity(), c.mShared);
        EXPECT_FLOAT_EQ(slow->GetMaxVelocity(), c.mShared);
        // A shared speed of 3 gives 1/3. For speed 0 the reciprocal is defined as 0, so no
        // division by zero takes place.
        EXPECT_FLOAT_EQ(fast->GetInverseMaxVelocity(), c.mShared > 0.0f ? 1.0f / c.mShared : 0.0f);
        // With the link gone the unit falls back to its own speed, although the group's flag is
        // still set.
        group->Clear();
        EXPECT_EQ(fast->GetMaxVelocity(), c.mFast);
        fast->mPlayerUnitClass = shared;
        slow->mPlayerUnitClass = shared;
    }
    // The empty group: averages and reciprocals 0, the smallest values the largest float.
    VHActiveGroup* const empty = Group({});
    EXPECT_EQ(empty->mAverageMaxVelocity, 0.0f);
    EXPECT_EQ(empty->mInverseAngularAcceleration, 0.0f);
    // The largest float is the starting value of a search for a minimum: any member's value would
    // replace it, and without members it stays.
    EXPECT_EQ(empty->mSmallestAngularAcceleration, 3.4028235e38f);
}

// Sorting uses speed first and hit points among units of one class. The two soldiers at 3 come
// before the citizen at 4, and the one with 10 hit points comes before the unhurt one; the dead
// soldier is left out.
TEST_F(VHActiveGroupTest, FillBySpeedPutsTheSlowestFirstAndOneClassByHitPoints)
{
    VHComplexUnit* const citizen = Unit(kFixtureCitizen, 1, 1); // velocity 4
    VHComplexUnit* const strong = Unit(kFixtureSoldier, 2, 1);  // velocity 3
    VHComplexUnit* const weak = Unit(kFixtureSoldier, 3, 1);
    VHComplexUnit* const dead = Unit(kFixtureSoldier, 4, 1);
    weak->mHitPoints = 10;
    dead->mHitPoints = 0;
    mWorld.Select(1, {citizen, strong, weak, dead});
    VHActiveGroup* const group = Group({});
    // Some action other than the default, so the check below shows that filling resets it.
    group->mAction = kVHGroupActionMove;
    group->Fill(mWorld.Player(1)->mSelectedGroup, kVHFillSortBySpeed, kVHDomainAll);
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{weak, strong, citizen}));
    EXPECT_EQ(group->mAction, kVHGroupDefaultAction);
    // Pointers are compared: the group takes over the selection's formation object itself, not one
    // of the same type.
    EXPECT_EQ(group->mFormation, mWorld.Player(1)->mSelectedGroup->GetFormation());
}

TEST_F(VHActiveGroupTest, FillTakesOnlyTheUnitsOfTheGroupsPlayer)
{
    VHComplexUnit* const foreign = mWorld.Unit(kFixtureSoldier, 2, 1, 1);
    VHComplexUnit* const own = Unit(kFixtureSoldier, 2, 1);
    VHComplexUnit* const other = mWorld.Unit(kFixtureCitizen, 2, 3, 1);
    // Player 1's selection holds player 2's units too, the first of them in front.
    mWorld.Select(1, {foreign, own, other});
    VHActiveGroup* const group = Group({});
    group->Fill(mWorld.Player(1)->mSelectedGroup, kVHFillSortSelection, kVHDomainAll);
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{own}));
    EXPECT_EQ(foreign->mActiveGroup, nullptr);
    EXPECT_EQ(other->mActiveGroup, nullptr);
}

TEST_F(VHActiveGroupTest, KindFiltersAndKeepFilters)
{
    VHComplexUnit* const citizen = Unit(kFixtureCitizen, 1, 1);
    VHComplexUnit* const soldier = Unit(kFixtureSoldier, 2, 1);
    VHComplexUnit* const house = Unit(kFixtureHouse, 6, 6);
    struct Case
    {
        long mFilter;
        VHComplexUnit* mUnit;
        bool mPasses;
    };
    // Filter 0 lets the house and the citizen through, 1 takes the citizen but not the soldier,
    // and 2 takes the soldier and the house but not the citizen. The citizen does not pass 5 or 6.
    const Case cases[] = {
        {0, house, true}, {1, citizen, true},  {1, soldier, false}, {2, soldier, true},
        {2, house, true}, {2, citizen, false}, {5, citizen, false}, {6, citizen, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHActiveGroup::IsInFormationSlot(c.mUnit, c.mFilter), c.mPasses) << c.mFilter;
    VHActiveGroup* const group = Group({citizen, soldier, house});
    // The two filters are applied one after the other to the same group: the first drops the
    // house, the second the citizen, whose link is cut as well.
    group->KeepMobileUnits();
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{citizen, soldier}));
    group->KeepNonCitizens();
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{soldier}));
    EXPECT_EQ(citizen->mActiveGroup, nullptr);
}

// Two tests of different grain: IsReserved asks for the small sphere around a reserved point,
// IsCellTaken for the three-tile cell it lies in. For 30.2 the cell is 30 to just under 33, so
// 32.9 is taken and 33.1 is not.
TEST_F(VHActiveGroupTest, ReservationsByPointSphereAndRegionCell)
{
    VHComplexUnit* const a = Unit(kFixtureArcher, 1, 1);
    VHActiveGroup* const group = Group({a});
    const GE3DPoint reserved(30.2f, 30.2f, 0.0f);
    group->TellGroup(a, reserved);
    // The nearby probe lies at half of this distance. If the class has no collision sphere the
    // probe falls on the reserved point itself and the exact comparison still has to be
    // considered, hence the condition in the table.
    const float half = a->mUnitClass->mInnerCollisionSphere * 0.5f;
    struct Case
    {
        GE3DPoint mPoint;
        bool mReserved;
        bool mCellTaken;
    };
    const Case cases[] = {
        {reserved, true, true},
        {GE3DPoint(30.2f + half * 0.5f, 30.2f, 0.0f), half > 0.0f, true},
        {GE3DPoint(32.9f, 31.0f, 0.0f), false, true}, // tiles 30 to 32 share a cell
        {GE3DPoint(33.1f, 31.0f, 0.0f), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(group->IsReserved(c.mPoint), c.mReserved) << c.mPoint.x;
        EXPECT_EQ(group->IsCellTaken(c.mPoint), c.mCellTaken) << c.mPoint.x;
    }
    // A reservation belongs to its unit and goes with it, which frees the whole cell here as it
    // was the only one.
    group->RemoveUnit(a);
    EXPECT_FALSE(group->IsCellTaken(reserved));
}

TEST_F(VHActiveGroupTest, ValidateDropsTheDeadAndFinishesAnEmptyGroup)
{
    VHComplexUnit* const a = Unit(kFixtureSoldier, 1, 1);
    VHComplexUnit* const b = Unit(kFixtureSoldier, 2, 1);
    VHActiveGroup* const group = Group({a, b});
    // The goal is there to be lost: a group that finishes for want of members drops it, while one
    // that still has members keeps going.
    group->SetGoal(Move(8.0f, 8.0f), false);
    group->Validate();
    EXPECT_EQ(group->GetNumUnits(), 2);
    EXPECT_FALSE(group->mIsFinished);
    b->mHitPoints = 0;
    // One of two members is dead, so the group shrinks and carries on; after the next validation
    // nobody is left and it finishes.
    group->Validate();
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{a}));
    EXPECT_EQ(b->mActiveGroup, nullptr);
    a->mHitPoints = 0;
    group->Validate();
    EXPECT_TRUE(group->mIsFinished);
    EXPECT_EQ(group->GetGoal(), nullptr);
}

TEST_F(VHActiveGroupTest, AMemberLeavesItsPathRequestWhichIsCancelledWhenEmpty)
{
    VHComplexUnit* const a = Unit(kFixtureSoldier, 1, 1);
    VHComplexUnit* const b = Unit(kFixtureSoldier, 2, 1);
    VHActiveGroup* const group = Group({a, b});
    // Path requests name their members by unit id, not by pointer, so the expected lists are built
    // from ids.
    const std::vector<int64_t> ids = {static_cast<int64_t>(a->mUnitID),
                                      static_cast<int64_t>(b->mUnitID)};
    // The request has no path behind it, which is enough here: the test looks only at its id list
    // and at its removal under key 7.
    group->mPathRequests[7] = new VHGroupPathRequest(nullptr, ids, 0);
    group->RemoveUnit(a);
    ASSERT_EQ(group->mPathRequests.size(), 1u);
    EXPECT_EQ(group->mPathRequests[7]->mUnitIDs,
              (std::vector<int64_t>{static_cast<int64_t>(b->mUnitID)}));
    // The last id leaves the request, and an empty request is taken out of the map instead of
    // staying there with nobody to serve.
    group->RemoveUnit(b);
    EXPECT_TRUE(group->mPathRequests.empty());
}

// One order per row: the members' front goal kind and current action after Plan.
TEST_F(VHActiveGroupTest, PlanHandsEachCommandableMemberItsOrderByAction)
{
    struct Case
    {
        const char* mName;
        long mAction;
        long mType;
        uint8_t mKind;
        long mStarted;
    };
    const Case cases[] = {
        {"move", kVHGroupActionMove, kFixtureSoldier, kVHGoalLocation, kVHGroupActionMove},
        {"move together", kVHGroupActionMoveTogether, kFixtureSoldier, kVHGoalLocation,
         kVHGroupActionMove},
        {"attack", kVHGroupActionAttackUnit, kFixtureSoldier, kVHGoalAttackUnit,
         kVHGroupActionFight},
        {"attack the ground", kVHGroupActionAttackGround, kFixtureGunship, kVHGoalAttackGround,
         kVHGroupActionMove},
        {"gather", kVHGroupActionGather, kFixtureCitizen, kVHGoalGather, kVHGroupActionGatherStart},
        {"explore", kVHGroupActionExplore, kFixtureSoldier, kVHGoalExplore, kVHGroupActionExplore},
    };
    // Player 2's unit is the target of the attack row, and the mine belongs to player 0; both are
    // shared by the rows of the table.
    VHComplexUnit* const enemy =
        mWorld.mWorld.Make(kFixtureSoldier, 2, OrderWorld::At(9.5f), OrderWorld::At(9.5f));
    VHUnit* const mine = mWorld.Simple(kFixtureGoldMine, 0, 12, 2);
    long row = 0;
    for (const Case& c : cases) {
        // Units of earlier rows stay in the world, so each row stands on a line of its own.
        VHComplexUnit* const a = Unit(c.mType, 1, 2 + row);
        VHComplexUnit* const b = Unit(c.mType, 2, 2 + row);
        VHComplexUnit* const idle = Unit(c.mType, 3, 2 + row);
        // This member cannot be commanded and must get no order for the attack, gather and explore
        // rows.
        idle->mIsCommandable = false;
        VHActiveGroup* const group = Group({a, b, idle});
        VHUnitGoal* goal = nullptr;
        // Each action needs a goal of the matching kind; both move actions share the default one,
        // whose destination shifts with the row.
        switch (c.mAction) {
        case kVHGroupActionAttackUnit: goal = new VHUGAttackUnit(a, enemy, true, false); break;
        case kVHGroupActionAttackGround:
            goal = new VHUGAttackGround(Point(9.0f, 9.0f), true);
            break;
        case kVHGroupActionGather: goal = new VHUGGather(mine, nullptr, true); break;
        case kVHGroupActionExplore: goal = new VHUGExplore(true); break;
        default: goal = Move(10.0f, 2.0f + static_cast<float>(row)); break;
        }
        group->SetGoal(goal, false);
        group->mAction = c.mAction;
        group->Plan();
        for (VHComplexUnit* const unit : {a, b}) {
            ASSERT_FALSE(unit->GetQueueGoals(0).empty()) << c.mName;
            EXPECT_EQ(unit->GetQueueGoals(0).front()->GetKind(), c.mKind) << c.mName;
            EXPECT_EQ(mActions.Started(unit), c.mStarted) << c.mName;
        }
        // For the two move actions the condition is met whatever the queue holds, so the test says
        // nothing about this member there.
        EXPECT_TRUE(idle->GetQueueGoals(0).empty() || c.mAction == kVHGroupActionMove ||
                    c.mAction == kVHGroupActionMoveTogether)
            << c.mName;
        // Of the actions in the table, moving together is the one that turns on the shared speed.
        EXPECT_EQ(group->mUseGroupSpeed, c.mAction == kVHGroupActionMoveTogether) << c.mName;
        ++row;
    }
    // Stop: the group finishes and the members keep what they do.
    VHComplexUnit* const a = Unit(kFixtureSoldier, 1, 12);
    VHActiveGroup* const group = Group({a});
    group->SetGoal(Move(3.0f, 3.0f), false);
    // Stopping hands out nothing: the goal set above does not reach the member, whose queue stays
    // empty.
    group->mAction = kVHGroupActionStop;
    group->Plan();
    EXPECT_TRUE(group->mIsFinished);
    EXPECT_TRUE(a->GetQueueGoals(0).empty());
}

TEST_F(VHActiveGroupTest, QueuedOrdersGoBehindCurrentWorkAndRequestNoPathWhenAllAreBusy)
{
    VHComplexUnit* const a = Unit(kFixtureSoldier, 1, 1);
    VHComplexUnit* const b = Unit(kFixtureSoldier, 2, 1);
    // The first order gives both units current work, without which the second would have nothing
    // to wait behind.
    VHActiveGroup* const first = Group({a, b});
    first->SetGoal(Move(6.0f, 6.0f), false);
    first->mAction = kVHGroupActionMove;
    first->Plan();
    VHActiveGroup* const second = Group({a, b});
    // The second argument asks for queueing; the order then joins the goals a unit has instead of
    // replacing them.
    second->SetGoal(Move(12.0f, 12.0f), true);
    second->mAction = kVHGroupActionMove;
    second->Plan();
    for (VHComplexUnit* const unit : {a, b}) {
        // Two goals are the running move and the queued one. The queued one is still in path state
        // 0 and unplanned, since where the unit will start from is not known until the first ends.
        ASSERT_EQ(unit->GetQueueGoals(0).size(), 2u);
        const VHUGLocation* const queued = Order(unit);
        EXPECT_EQ(queued->mGroupPathState, 0);
        EXPECT_FALSE(queued->mPathPlanned);
    }
    EXPECT_TRUE(second->mPathRequests.empty());
}

TEST_F(VHActiveGroupTest, EachMemberTakesItsOwnSlotAndTheSlowestPicksFirstNearby)
{
    // Members standing around the destination: the near assignment gives each the nearest free
    // slot, slow members first.
    std::vector<VHComplexUnit*> units;
    // Soldiers at speed 3 alternate with citizens at 4 in a row through the destination, so both
    // speeds and both sides compete for the near slots.
    for (long i = 0; i < 5; ++i)
        units.push_back(Unit(i % 2 == 0 ? kFixtureSoldier : kFixtureCitizen, 4 + i, 4));
    VHActiveGroup* const group = Group(units);
    group->SetGoal(Move(6.5f, 4.5f), false);
    group->mAction = kVHGroupActionMove;
    group->Plan();
    // Sets drop duplicates: if two members got the same place or the same slot index, a set would
    // be smaller than the number of units.
    std::set<std::pair<float, float>> slots;
    std::set<int64_t> indexes;
    for (VHComplexUnit* const unit : units) {
        const VHUGLocation* const goal = Order(unit);
        ASSERT_NE(goal, nullptr);
        EXPECT_TRUE(goal->mPathPlanned);
        // Made in state 1; the path step of the started move takes it on to 2.
        EXPECT_GE(goal->mGroupPathState, 1);
        slots.insert({goal->mLocation.x, goal->mLocation.y});
        indexes.insert(unit->mFormationSlot);
        // Integer division spreads the five slots over the quarters: slots 0 and 1 give 0, then 2,
        // 3 and 4 give 1, 2 and 3.
        EXPECT_EQ(unit->mFormationQuarter, unit->mFormationSlot * 4 / 5);
    }
    EXPECT_EQ(slots.size(), units.size());
    EXPECT_EQ(indexes.size(), units.size());
    // A far group of equal units keeps its order across the direction of travel: the line of
    // soldiers walking north lands in a line with the same left-to-right order.
    std::vector<VHComplexUnit*> line;
    for (long i = 0; i < 4; ++i)
        line.push_back(Unit(kFixtureSoldier, 2 + i, 10));
    // Joined in scrambled order, so the left-to-right order found at the destination comes from
    // where the units stand and not from the member list.
    VHActiveGroup* const far = Group({line[2], line[0], line[3], line[1]});
    far->SetGoal(Move(3.5f, 24.5f), false);
    far->mAction = kVHGroupActionMove;
    far->Plan();
    // Each neighbour's target has to lie strictly further right, which means that no two paths of
    // the line cross.
    for (size_t i = 1; i < line.size(); ++i)
        EXPECT_LT(Order(line[i - 1])->mLocation.x, Order(line[i])->mLocation.x) << i;
}

TEST_F(VHActiveGroupTest, AFastGroupMovingTogetherKeepsTheFormationsOwnOrder)
{
    std::vector<VHComplexUnit*> units;
    for (long i = 0; i < 4; ++i)
        units.push_back(Unit(kFixtureCitizen, 2 + i, 2));
    VHActiveGroup* const group = Group({units[3], units[1], units[0], units[2]});
    VHActiveGroup* const reference = Group({});
    std::vector<VHFormationSlot> own;
    // The formation is laid out by hand at the destination with heading 0, before the order is
    // given. Plan must then pair units and places as Arrange did, so the members are not re-sorted
    // by position as in the far move of the test above.
    group->mFormation->mCenter = Point(10.0f, 20.0f);
    group->mFormation->mHeading = 0.0f;
    group->mFormation->mOrientation.SetOrientationYPR(0.0f, 0.0f, 0.0f);
    group->mFormation->Arrange(group, own);
    (void)reference;
    group->SetGoal(Move(10.0f, 20.0f, true), false);
    group->mAction = kVHGroupActionMoveTogether;
    group->Plan();
    ASSERT_EQ(own.size(), 4u);
    for (const VHFormationSlot& slot : own) {
        const VHUGLocation* const goal = Order(slot.mUnit);
        ASSERT_NE(goal, nullptr);
        // Positions are compared exactly per unit, so a right set of places handed to the wrong
        // members would also fail.
        EXPECT_EQ(goal->mLocation, slot.mPosition);
    }
}

TEST_F(VHActiveGroupTest, AttackSplitsOffTheUnitsThatCannotFightTheTarget)
{
    VHUnitTest::CombatTables tables;
    VHComplexUnit* const enemy =
        mWorld.mWorld.Make(kFixtureSoldier, 2, OrderWorld::At(9.5f), OrderWorld::At(1.5f));
    const long x = static_cast<long>(enemy->mTileX);
    const long y = static_cast<long>(enemy->mTileY);
    // The archer's ammunition does nothing to the target's family: it cannot attack it.
    VHComplexUnit* const probe = Unit(kFixtureArcher, 1, 8);
    // The archer must use another ammunition type than the soldier: the damage entry set to 0
    // below is looked up by the target's family and the ammunition, and a shared type would disarm
    // the soldier as well.
    ASSERT_NE(probe->mUnitClass->mAmmoType, FixtureClasses::Get(kFixtureSoldier)->mAmmoType);
    tables.mDamage[enemy->mUnitClass->mFamily][probe->mUnitClass->mAmmoType] = 0.0f;
    // Sight 10 (range 6): the archer walks to the target; sight 2: it joins no group.
    for (const float sight : {10.0f, 2.0f}) {
        // The pending group of the turn before was handed to mGroups, so the list is emptied
        // without releasing anything.
        mWorld.Player(1)->mPendingActiveGroups.clear();
        mLayer.mCommands.clear();
        // The row depends on the sight, 11 for 10 and 3 for 2, which keeps the units of the two
        // turns apart.
        VHComplexUnit* const soldier = Unit(kFixtureSoldier, 1, 1 + static_cast<long>(sight));
        VHComplexUnit* const archer = Unit(kFixtureArcher, 2, 1 + static_cast<long>(sight));
        VHComplexUnit* const citizen = Unit(kFixtureCitizen, 3, 1 + static_cast<long>(sight));
        archer->mPlayerUnitClass->mLineOfSight = sight;
        VHActiveGroup* const group = Group({soldier, archer, citizen});
        // Counts the simulation's random draws. Their number matters because an extra or missing
        // draw would shift every later random result.
        const long draws = mWorld.mSimulation.mDraws;
        group->SpreadAroundUnit(enemy, x, y);
        // The soldier fights; the citizen cannot fight at all and is dropped.
        EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{soldier})) << sight;
        EXPECT_EQ(citizen->mActiveGroup, nullptr);
        const std::vector<VHActiveGroup*>& pending = mWorld.Player(1)->mPendingActiveGroups;
        // With sight 2 the archer is left out altogether: no group, no link and no
        // acknowledgement, so no random number is used either.
        if (sight < 6.0f) {
            EXPECT_TRUE(pending.empty());
            EXPECT_EQ(archer->mActiveGroup, nullptr);
            EXPECT_EQ(mWorld.mSimulation.mDraws, draws);
            continue;
        }
        ASSERT_EQ(pending.size(), 1u);
        // From here the fixture releases it through mGroups; the pending list has to be emptied
        // before the test ends.
        mGroups.push_back(pending[0]);
        EXPECT_EQ(pending[0]->mUnits, (std::vector<VHComplexUnit*>{archer}));
        EXPECT_EQ(archer->mActiveGroup, pending[0]);
        EXPECT_EQ(pending[0]->mAction, kVHGroupActionMove);
        // The mover heads for the target's tile corner and faces the target.
        const VHUGLocation* const goal = VHAsLocationGoal(pending[0]->GetGoal());
        ASSERT_NE(goal, nullptr);
        // The goal carries the bare tile numbers, without the half tile that would make it the
        // centre.
        EXPECT_EQ(goal->mLocation, GE3DPoint(static_cast<float>(x), static_cast<float>(y), 0.0f));
        EXPECT_TRUE(goal->mForcedMove);
        EXPECT_TRUE(goal->mShouldFace);
        GE3DPoint from;
        archer->GetPosition(from);
        // The facing is measured to the tile's centre, hence the added 0.5, although the walk goes
        // to its corner. With x negated and put first, yaw 0 looks along positive y.
        EXPECT_EQ(goal->mYaw, static_cast<float>(UMArcTan2(-(static_cast<float>(x) + 0.5f - from.x),
                                                           static_cast<float>(y) + 0.5f - from.y)));
        EXPECT_NE(Order(archer), nullptr);
        ASSERT_EQ(mLayer.mCommands.size(), 1u);
        EXPECT_EQ(mLayer.mCommands[0].mKind, 184);
        // One acknowledgement draw.
        EXPECT_EQ(mWorld.mSimulation.mDraws - draws, 1);
    }
    mWorld.Player(1)->mPendingActiveGroups.clear();
}

TEST_F(VHActiveGroupTest, GatheringKeepsTheCitizensAndSendsTheOthersToTheResource)
{
    VHComplexUnit* const a = Unit(kFixtureCitizen, 1, 1);
    VHComplexUnit* const b = Unit(kFixtureCitizen, 2, 1);
    VHComplexUnit* const soldier = Unit(kFixtureSoldier, 3, 1);
    VHUnit* const mine = mWorld.Simple(kFixtureGoldMine, 0, 10, 10);
    // Only citizens: nothing leaves and no group is made.
    VHActiveGroup* const citizens = Group({a, b});
    citizens->SpreadAroundResource(mine);
    EXPECT_EQ(citizens->GetNumUnits(), 2);
    EXPECT_TRUE(mWorld.Player(1)->mPendingActiveGroups.empty());
    // The two citizens are released so that they can join the mixed group without still linking to
    // this one.
    citizens->Clear();
    VHActiveGroup* const mixed = Group({a, soldier, b});
    mixed->SpreadAroundResource(mine);
    // The soldier stood between the citizens; taking it out leaves the others in their order.
    EXPECT_EQ(mixed->mUnits, (std::vector<VHComplexUnit*>{a, b}));
    const std::vector<VHActiveGroup*>& pending = mWorld.Player(1)->mPendingActiveGroups;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->mUnits, (std::vector<VHComplexUnit*>{soldier}));
    GE3DPoint location;
    pending[0]->GetGoal()->GetGoalLocation(location);
    // Unlike the attack's walkers, these are sent to the centre of the tile, half a tile further
    // in both directions.
    EXPECT_EQ(location, GE3DPoint(static_cast<float>(mine->mTileX) + 0.5f,
                                  static_cast<float>(mine->mTileY) + 0.5f, 0.0f));
}

// Gathering an animal of the hunted family: the citizens stay to gather it, the members that can
// hurt it hunt it as a group of their own, and the others walk to its tile.
TEST_F(VHActiveGroupTest, GatheringAHuntedAnimalSendsItsAttackersAsAHuntingGroup)
{
    VHUnitTest::CombatTables tables;
    // Changes the family in the fixture class itself, which outlives the test, so the destructor
    // puts the old one back even when an assertion leaves the test early.
    struct HuntedFamily
    {
        HuntedFamily() : mClass(FixtureClasses::Get(kFixtureAnimal)), mFamily(mClass->mFamily)
        {
            mClass->mFamily = 17;
        }
        ~HuntedFamily() { mClass->mFamily = mFamily; }
        VHUnitClass* mClass;
        int64_t mFamily;
    } family;
    VHComplexUnit* const animal =
        mWorld.mWorld.Make(kFixtureAnimal, 2, OrderWorld::At(10.5f), OrderWorld::At(10.5f));
    VHComplexUnit* const citizen = Unit(kFixtureCitizen, 1, 1);
    VHComplexUnit* const soldier = Unit(kFixtureSoldier, 2, 1);
    VHComplexUnit* const archer = Unit(kFixtureArcher, 3, 1);
    // The archer's arrows do nothing to the animal: it only walks there.
    tables.mDamage[17][archer->mUnitClass->mAmmoType] = 0.0f;
    // Checks the premise of the test: if both or neither could hurt the animal, the split into
    // walkers and hunters below would prove nothing.
    ASSERT_TRUE(soldier->CanAttackClass(animal->mUnitClass));
    ASSERT_FALSE(archer->CanAttackClass(animal->mUnitClass));
    VHActiveGroup* const group = Group({citizen, soldier, archer});
    const long draws = mWorld.mSimulation.mDraws;
    group->SpreadAroundResource(animal);
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{citizen}));
    // A copy, not a reference: the player's list is cleared in the next line, after which mGroups
    // owns the groups.
    const std::vector<VHActiveGroup*> pending = mWorld.Player(1)->mPendingActiveGroups;
    mWorld.Player(1)->mPendingActiveGroups.clear();
    for (VHActiveGroup* const made : pending)
        mGroups.push_back(made);
    // The order is part of the result: the walkers' group is made first and the hunters' second,
    // and the two commands reported to the game layer follow the same order.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]->mUnits, (std::vector<VHComplexUnit*>{archer}));
    EXPECT_EQ(pending[0]->mAction, kVHGroupActionMove);
    EXPECT_EQ(pending[1]->mUnits, (std::vector<VHComplexUnit*>{soldier}));
    EXPECT_EQ(pending[1]->mAction, kVHGroupActionAttackUnit);
    // Hunters share no speed; each goes at its own.
    EXPECT_FALSE(pending[1]->mUseGroupSpeed);
    ASSERT_NE(pending[1]->GetGoal(), nullptr);
    EXPECT_EQ(pending[1]->GetGoal()->GetKind(), kVHGoalAttackUnit);
    EXPECT_EQ(pending[1]->GetGoal()->GetTargetUnit(), animal);
    ASSERT_EQ(mLayer.mCommands.size(), 2u);
    EXPECT_EQ(mLayer.mCommands[0].mKind, 184);
    EXPECT_EQ(mLayer.mCommands[1].mKind, 185);
    // One acknowledgement draw for each new group.
    EXPECT_EQ(mWorld.mSimulation.mDraws - draws, 2);
}

TEST_F(VHActiveGroupTest, RepairSendsTheNonCitizensToTheNearestFootprintTileOfTheBuilding)
{
    VHComplexUnit* const citizen = Unit(kFixtureCitizen, 1, 1);
    VHComplexUnit* const soldier = Unit(kFixtureSoldier, 2, 1);
    VHComplexUnit* const house = Unit(kFixtureHouse, 10, 10);
    VHActiveGroup* const group = Group({citizen, soldier});
    const long x = static_cast<long>(house->mTileX);
    const long y = static_cast<long>(house->mTileY);
    long fx = 0;
    long fy = 0;
    // Worked out before the order, while the soldier stands where the split will measure from.
    soldier->GetNearestFootprintTile(house, &fx, &fy);
    group->SpreadAroundTile(x, y);
    EXPECT_EQ(group->mUnits, (std::vector<VHComplexUnit*>{citizen}));
    const std::vector<VHActiveGroup*>& pending = mWorld.Player(1)->mPendingActiveGroups;
    ASSERT_EQ(pending.size(), 1u);
    GE3DPoint location;
    pending[0]->GetGoal()->GetGoalLocation(location);
    // If the soldier can pass through the building the goal is the ordered tile itself; otherwise
    // that tile is blocked for it, and the nearest one of the footprint is used.
    if (house->IsPassableBy(soldier))
        EXPECT_EQ(location, GE3DPoint(static_cast<float>(x), static_cast<float>(y), 0.0f));
    else
        EXPECT_EQ(location, GE3DPoint(static_cast<float>(fx), static_cast<float>(fy), 0.0f));
}

// A heal order: members the goal suits heal (action 16001) and the feedback names the healing;
// any other mobile member walks to the patient; without a healer the feedback is the move's.
TEST_F(VHActiveGroupTest, HealersHealAndTheOtherMembersWalkToThePatient)
{
    VHComplexUnit* const priest = Unit(kFixturePriest, 1, 1);
    VHComplexUnit* const soldier = Unit(kFixtureSoldier, 2, 1);
    VHComplexUnit* const patient = Unit(kFixtureSoldier, 8, 6);
    // The priest heals the soldiers, and the patient is hurt.
    VHOrderTest::HurtForHealer(priest, patient, kFixtureSoldier);
    struct Case
    {
        std::vector<VHComplexUnit*> members;
        long feedback;
    };
    // The same soldier goes through both turns. In the first the priest makes the feedback 186;
    // alone in the second, the soldier's walk gives 184, the move's.
    for (const Case& c : {Case{{priest, soldier}, 186}, Case{{soldier}, 184}}) {
        mLayer.mCommands.clear();
        VHActiveGroup* const group = Group(c.members);
        group->SetGoal(new VHUGHealUnit(patient, true), false);
        group->mAction = kVHActionHeal;
        group->Plan();
        ASSERT_EQ(mLayer.mCommands.size(), 1u);
        EXPECT_EQ(mLayer.mCommands[0].mKind, c.feedback);
        EXPECT_EQ(mLayer.mCommands[0].mTarget, patient);
        const VHUGLocation* const walk = Order(soldier);
        ASSERT_NE(walk, nullptr);
        GE3DPoint at;
        patient->GetPosition(at);
        EXPECT_EQ(walk->mLocation, at);
        // The order was to heal, so the walk is not marked as the player's own move, yet it is
        // forced. When goods are returned, the walk of the others does carry that mark.
        EXPECT_FALSE(walk->mPlayerInitiated);
        EXPECT_TRUE(walk->mForcedMove);
        EXPECT_EQ(mActions.Started(soldier), kVHGroupActionMove);
    }
    // Checked after the loop, as the priest takes part in the first turn only and its order is
    // still the last one.
    ASSERT_NE(VHOrderTest::LastOrder(priest), nullptr);
    EXPECT_EQ(VHOrderTest::LastOrder(priest)->GetKind(), kVHGoalHealUnit);
    EXPECT_EQ(VHOrderTest::LastOrder(priest)->GetTargetUnit(), patient);
    EXPECT_EQ(mActions.Started(priest), kVHActionHeal);
    // The set manager is global, so it is emptied here and nothing of this test's set-up reaches
    // the next one.
    gUnitSetManager.Clear();
}

// Returning goods: a member carrying goods that the storage takes hands them in (action 8009,
// the order's goal with the storage); a member with nothing to hand in walks to the storage's
// footprint tile nearest to it.
TEST_F(VHActiveGroupTest, CarriersHandInTheirGoodsAndTheOthersWalkToTheStorage)
{
    VHComplexUnit* const house = Unit(kFixtureHouse, 10, 10);
    house->mResourceType = 1;
    VHComplexUnit* const carrier = Unit(kFixtureCitizen, 2, 2);
    carrier->mResourceType = 2;
    carrier->mResourceAmount = 5;
    VHComplexUnit* const soldier = Unit(kFixtureSoldier, 4, 2);
    VHActiveGroup* const group = Group({carrier, soldier});
    // The goal names no resource, just the storage; the hand-in of the carrier keeps that storage.
    group->SetGoal(new VHUGGather(nullptr, house, true), false);
    group->mAction = kVHGroupActionReturnGoods;
    group->Plan();
    EXPECT_EQ(mActions.Started(carrier), kVHGroupActionDeliver);
    const VHUnitGoal* const handIn = VHOrderTest::LastOrder(carrier);
    ASSERT_NE(handIn, nullptr);
    ASSERT_EQ(handIn->GetKind(), kVHGoalGather);
    EXPECT_EQ(static_cast<const VHUGGather*>(handIn)->GetStorage(), house);
    EXPECT_EQ(mActions.Started(soldier), kVHGroupActionMove);
    const VHUGLocation* const walk = Order(soldier);
    ASSERT_NE(walk, nullptr);
    long fx = 0;
    long fy = 0;
    // The tile is used for the comparison only if the search gave a result that is not negative.
    ASSERT_GE(soldier->GetNearestFootprintTile(house, &fx, &fy), 0);
    EXPECT_EQ(walk->mLocation, GE3DPoint(static_cast<float>(fx), static_cast<float>(fy), 0.0f));
    EXPECT_TRUE(walk->mPlayerInitiated);
    EXPECT_TRUE(walk->mForcedMove);
}

TEST_F(VHActiveGroupTest, UnloadKeepsTheTransportsAndMovesTheRest)
{
    VHComplexUnit* const citizen = Unit(kFixtureCitizen, 1, 1);
    VHComplexUnit* const soldier = Unit(kFixtureSoldier, 2, 1);
    VHActiveGroup* const group = Group({citizen, soldier});
    group->SpreadForUnload(OrderWorld::Tile(9), OrderWorld::Tile(9));
    // Neither unit is a transport, so the group itself ends up empty, and both leave together in
    // one new group instead of one each.
    EXPECT_EQ(group->GetNumUnits(), 0);
    const std::vector<VHActiveGroup*>& pending = mWorld.Player(1)->mPendingActiveGroups;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->mUnits, (std::vector<VHComplexUnit*>{citizen, soldier}));
}

// Thirty units ordered to move in two fresh worlds: the same goals and slots.
std::vector<double> PlanThirty()
{
    // The function builds its own layer and world, and releases the group before they go, so
    // nothing is carried from one call to the next.
    RecordingGameLayer layer;
    OrderWorld world;
    std::vector<VHComplexUnit*> units;
    // Five rows of six: unit 7, for example, stands at column 1, row 1. Every third unit is a
    // citizen, which gives the sort by speed two speeds to work with.
    for (long i = 0; i < 30; ++i)
        units.push_back(
            world.Unit(i % 3 == 0 ? kFixtureCitizen : kFixtureSoldier, 1, i % 6, i / 6));
    world.Select(1, units);
    VHFormation* const formation = VHFormation::Create(kVHFormationShortLine);
    world.Player(1)->mSelectedGroup->SetFormation(formation);
    formation->Dereference();
    VHActiveGroup* const group = new VHActiveGroup(world.Player(1));
    group->Fill(world.Player(1)->mSelectedGroup, kVHFillSortBySpeed, kVHDomainAll);
    const GE3DPoint at(OrderWorld::At(20.5f), OrderWorld::At(4.5f), 0.0f);
    group->SetGoal(new VHUGLocation(&at, true, false, false, 0.0f, false, 0), false);
    group->mAction = kVHGroupActionMove;
    group->Plan();
    std::vector<double> result;
    for (VHComplexUnit* const unit : units) {
        const VHUGLocation* const goal = VHAsLocationGoal(VHOrderTest::LastOrder(unit));
        // A unit without a location order adds -1 instead of being left out, so the numbers of
        // later units keep their places in the list.
        result.push_back(goal != nullptr ? goal->mLocation.x : -1.0f);
        result.push_back(goal != nullptr ? goal->mLocation.y : -1.0f);
        result.push_back(static_cast<double>(unit->mFormationSlot));
        // Masked to 32 bits, the checksum fits a double exactly; a wider value could be rounded
        // and hide a difference.
        result.push_back(static_cast<double>(unit->GetChecksum(~0ul) & 0xFFFFFFFFul));
    }
    group->Clear();
    group->Dereference();
    return result;
}

// A plain test without the fixture, whose own world would exist beside the two compared here.
// Thirty units give four numbers each, 120 in all, and they are compared without tolerance.
TEST(VHActiveGroupDeterminismTest, TheSameOrderInTwoFreshWorldsGivesTheSameLayout)
{
    const std::vector<double> first = PlanThirty();
    const std::vector<double> second = PlanThirty();
    ASSERT_EQ(first.size(), 120u);
    EXPECT_EQ(first, second);
}

} // namespace

namespace {

// A mixed twenty-unit selection ordered to move together: slots of their own, one shared speed, a
// found route handed over as waypoints in formation ahead of each member's slot.
TEST_F(VHActiveGroupTest, AMixedSelectionMovesTogetherInFormationAlongItsFoundRoute)
{
    // With factor 1 the cap equals the slowest member's speed, and an average cannot lie below
    // that, so the shared speed checked further down is simply the smallest.
    SpeedFactor factor(1.0f);
    std::vector<VHComplexUnit*> units;
    for (long i = 0; i < 20; ++i)
        units.push_back(
            Unit(i % 4 == 0 ? kFixtureCitizen : (i % 4 == 1 ? kFixtureArcher : kFixtureSoldier),
                 1 + i % 5, 1 + i / 5));
    SelectInFormation(units);
    VHActiveGroup* const group = Group({});
    // The land filter must let all twenty through, as citizens, archers and soldiers walk.
    group->Fill(mWorld.Player(1)->mSelectedGroup, kVHFillSortSelection, kVHDomainLand);
    ASSERT_EQ(group->GetNumUnits(), 20);
    group->SetGoal(Move(20.5f, 20.5f, true), false);
    // The action is the plain move; it is the goal's own mark for moving together that turns on
    // the shared speed.
    group->mAction = kVHGroupActionMove;
    group->Plan();
    EXPECT_TRUE(group->mUseGroupSpeed);
    std::set<std::pair<float, float>> slots;
    for (VHComplexUnit* const unit : units) {
        EXPECT_EQ(unit->GetMaxVelocity(), group->mSmallestMaxVelocity);
        const VHUGLocation* const goal = Order(unit);
        ASSERT_NE(goal, nullptr);
        slots.insert({goal->mLocation.x, goal->mLocation.y});
    }
    EXPECT_EQ(slots.size(), units.size());
    // The route found for the group: its inner points become formation waypoints of each member,
    // put ahead of the member's slot goal.
    const int64_t ids[] = {static_cast<int64_t>(units[0]->mUnitID),
                           static_cast<int64_t>(units[1]->mUnitID)};
    VHAutoPathRequest* const found =
        new VHAutoPathRequest(41, 1, U2DPoint<long>(OrderWorld::Tile(1), OrderWorld::Tile(1)),
                              U2DPoint<long>(OrderWorld::Tile(20), OrderWorld::Tile(20)), nullptr);
    // Four points, of which the first and last are the start and the end; the two between, tiles
    // 10 and 15, become waypoints.
    found->mRoute = {U2DPoint<long>(OrderWorld::Tile(1), OrderWorld::Tile(1)),
                     U2DPoint<long>(OrderWorld::Tile(10), OrderWorld::Tile(10)),
                     U2DPoint<long>(OrderWorld::Tile(15), OrderWorld::Tile(15)),
                     U2DPoint<long>(OrderWorld::Tile(20), OrderWorld::Tile(20))};
    // Marks the search as finished, so the next validation can take up the route at once.
    found->mDone = true;
    group->mPathRequests[41] = new VHGroupPathRequest(found, {ids[0], ids[1]}, 0);
    // The test gives up its creation reference; the request stored in the group still uses the
    // route in the validation that follows.
    found->Dereference();
    // Validation is where finished routes are picked up: it hands them to the members named in the
    // request and then removes the request from the map.
    group->Validate();
    EXPECT_EQ(group->mPathRequests.count(41), 0u);
    for (long i = 0; i < 2; ++i) {
        const VHGoalSequence& goals = units[static_cast<size_t>(i)]->GetQueueGoals(0);
        // Two waypoints and the slot goal behind them; the first waypoint is the front goal.
        ASSERT_EQ(goals.size(), 3u) << i;
        const VHUGLocation* const waypoint = VHAsLocationGoal(goals.front());
        ASSERT_NE(waypoint, nullptr);
        EXPECT_TRUE(waypoint->mIsAutoWaypoint);
        // Not exactly the route's point: the waypoint is shifted by the member's place in the
        // formation, so a distance under 3 is accepted.
        EXPECT_LT(std::fabs(waypoint->mLocation.x - OrderWorld::At(10.5f)), 3.0f);
    }
}

} // namespace

namespace {

// A group without a formation still gives its members their order: all at the destination.
TEST_F(VHActiveGroupTest, WithoutAFormationEveryMemberIsSentToTheDestination)
{
    VHComplexUnit* const a = Unit(kFixtureSoldier, 1, 1);
    VHComplexUnit* const b = Unit(kFixtureCitizen, 2, 1);
    VHActiveGroup* const group = Group({a, b});
    // A new group starts with a formation, so it has to be taken away explicitly.
    group->SetFormation(nullptr);
    group->SetGoal(Move(9.5f, 9.5f), false);
    group->mAction = kVHGroupActionMove;
    group->Plan();
    for (VHComplexUnit* const unit : {a, b}) {
        const VHUGLocation* const goal = Order(unit);
        ASSERT_NE(goal, nullptr);
        // Both members get the very same point, since without a formation there are no slots to
        // spread them over.
        EXPECT_EQ(goal->mLocation, Point(9.5f, 9.5f));
        EXPECT_EQ(mActions.Started(unit), kVHGroupActionMove);
    }
}

} // namespace
