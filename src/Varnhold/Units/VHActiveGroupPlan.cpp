// Planning an order once for a whole group: every commandable member gets its own copy of the
// group's goal in the goal queue its kind takes orders in, and starts the order's unit action.
#include "VHActiveGroup.h"

#include "RTSTile.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUCBasicPriest.h"
#include "VHUGGather.h"
#include "VHUGHealUnit.h"
#include "VHUGLocation.h"
#include "VHUGPatrol.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitVectorItem.h"

namespace {

using PlanFunction = void (*)(VHActiveGroup*);
// Plan fetches its function from this slot on every call, with PlanBody registered as the default.
// The signature must stay in step with PlanFunction, because Get casts to that type.
VHModOverridable* const sPlanSlot = gVHModOverridables.Add(
    "VHActiveGroup::Plan", kVHOverridableSimulation, &VHActiveGroup::PlanBody);

constexpr int64_t kCategoryAirplane = 3;
constexpr int64_t kHuntedFamily = 17;
constexpr int64_t kTreeResourceType = 3;
constexpr long kFeedbackHeal = 186;
constexpr long kFeedbackMove = 184;

// Queues are numbered from 0, so a unit with one queue has queue 0 but not queue 1. Callers test
// this before they touch any higher queue.
bool HasQueue(const VHComplexUnit* unit, unsigned long queue)
{
    return queue < unit->GetNumGoalQueues();
}

bool HoldsGoal(const VHComplexUnit* unit, unsigned long queue)
{
    return HasQueue(unit, queue) && unit->GetQueuedGoal(queue) != nullptr;
}

void StartAndTell(VHComplexUnit* unit, long action)
{
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

bool IsAirport(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mUnitType == kVHGroupRallyUnitType;
}

// An airplane counts as grounded when it stands still or when its height equals the elevation of
// its tile exactly. Without a tile its own height is used for the ground, so the comparison holds
// and it counts as grounded.
bool IsAirplaneOnGround(const VHComplexUnit* unit)
{
    if (unit->mUnitClass == nullptr || unit->mUnitClass->mCategory != kCategoryAirplane)
        return false;
    const float height = unit->mPhysicalModel.mTransformation.GetPosition().z;
    const float ground = unit->mTile != nullptr ? unit->mTile->mElevation : height;
    return unit->mVelocity == 0.0f || height == ground;
}

// A unit without player class values yields zero, which PlanHeal treats as unable to walk.
float OwnMaxVelocity(const VHComplexUnit* unit)
{
    return unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mMaxVelocity : 0.0f;
}

VHUGLocation* WalkTo(const GE3DPoint& point, bool playerInitiated)
{
    return new VHUGLocation(point.x, point.y, point.z, playerInitiated, true, false, 0.0f, false,
                            0);
}

// A member that sits in an airport or carrier takes its order in both queues and counts one
// millisecond on queue 1, so that it leaves before it acts.
void SendParked(VHComplexUnit* unit, VHUnitGoal* first, VHUnitGoal* second, bool clear)
{
    // When the order is queued behind current work the caller passes false, and both queues keep
    // what they hold.
    if (clear) {
        unit->ClearGoalQueue(0);
        if (HasQueue(unit, 1))
            unit->ClearGoalQueue(1);
    }
    // Each queue receives a goal object of its own, which is why callers pass two instead of
    // sharing one.
    unit->QueueGoal(first, 0);
    if (HasQueue(unit, 1)) {
        unit->QueueGoal(second, 1);
        unit->mGoalQueues[1].AddTime(1);
    } else {
        // This function takes over both goals, so the one that no queue accepts has to be deleted
        // here.
        delete second;
    }
}

// The group's order for one member.
class MemberOrder
{
public:
    MemberOrder(VHActiveGroup& group, VHComplexUnit* unit) : mGroup(group), mUnit(unit) {}

    // Queueing needs something to queue behind: a member without a current goal gets the order at
    // once even when the group queues its orders.
    bool QueueMode() const { return mGroup.mQueueOrders && mUnit->mCurrentGoal != nullptr; }
    bool IsParked() const
    {
        return mUnit->mUnitClass != nullptr && mUnit->mUnitClass->mCategory == kCategoryAirplane &&
               mUnit->mTransport != nullptr;
    }
    // The group keeps its own goal, and each queue of each member gets a separate copy. The goal
    // must not be null, which PlanBody checks before any member is planned.
    VHUnitGoal* Clone() const { return mGroup.mGoal->Clone(); }
    void Parked() { SendParked(mUnit, Clone(), Clone(), !QueueMode()); }
    // Appended in queue mode, otherwise queue 0 is cleared and the goal set; the action starts
    // only when the order was not queued behind the member's current work.
    void Give(VHUnitGoal* goal, long action)
    {
        if (QueueMode()) {
            mUnit->QueueGoal(goal, 0);
            return;
        }
        mUnit->ClearGoalQueue(0);
        mUnit->SetGoal(goal, false, 0);
        StartAndTell(mUnit, action);
    }
    // The airport takes its order in its three rally queues.
    void Airport(bool startAction)
    {
        // Counts 3, 2, 1 and stops when the unsigned counter reaches 0, before it could wrap
        // around. Queue 0 is not touched.
        for (unsigned long queue = 3; queue >= 1; --queue) {
            if (!HasQueue(mUnit, queue))
                continue;
            // The choice is made per queue and not through QueueMode: a queue that holds a goal
            // gets the order appended, while an empty one has it set directly.
            if (mGroup.mQueueOrders) {
                if (HoldsGoal(mUnit, queue))
                    mUnit->QueueGoal(Clone(), static_cast<long>(queue));
                else
                    mUnit->SetGoal(Clone(), false, static_cast<long>(queue));
                continue;
            }
            mUnit->ClearGoals(static_cast<long>(queue));
            mUnit->ClearGoalQueue(queue);
            mUnit->SetGoal(Clone(), false, static_cast<long>(queue));
        }
        // A queued order leaves the airport's running action as it is.
        if (startAction && !mGroup.mQueueOrders)
            StartAndTell(mUnit, kVHGroupActionAirportOrder);
    }

    VHActiveGroup& mGroup;
    VHComplexUnit* mUnit;
};

// The first matching case wins, so their order matters. A parked airplane may also stand still,
// and it has to be caught as parked before the test for grounded airplanes. The unit class may be
// used freely because PlanBody skips members without one.
void PlanAttackUnit(VHActiveGroup& group, VHComplexUnit* unit)
{
    MemberOrder order(group, unit);
    VHUnitClass* const c = unit->mUnitClass;
    VHUnit* const target = group.mGoal->GetTargetUnit();
    if (IsAirport(unit)) {
        order.Airport(true);
    } else if (order.IsParked()) {
        order.Parked();
    } else if (IsAirplaneOnGround(unit)) {
        order.Give(order.Clone(), kVHGroupActionTakeOff);
    } else if (c->IsPriest()) {
        VHComplexUnit* const convertible = target != nullptr ? target->GetComplexUnit() : nullptr;
        VHUCBasicPriest* const priest = dynamic_cast<VHUCBasicPriest*>(c);
        // A priest converts when it can and otherwise fights if it can attack the target's class.
        // When neither applies it gets no order and keeps its current work.
        if (convertible != nullptr && priest != nullptr &&
            priest->CanConvert(unit, convertible, nullptr))
            order.Give(order.Clone(), kVHGroupActionConvert);
        else if (target != nullptr && unit->CanAttackClass(target->mUnitClass))
            order.Give(order.Clone(), kVHGroupActionFight);
    } else if (c->mAIKind != kVHGroupQueueOneAIKind) {
        order.Give(order.Clone(), kVHGroupActionFight);
    } else if (HasQueue(unit, 1)) {
        // Members of this AI kind take the attack in queue 1, and queue 0 is left alone. The order
        // is appended only if queue 1 already holds a goal, and the action starts in both cases.
        if (group.mQueueOrders && HoldsGoal(unit, 1)) {
            unit->QueueGoal(order.Clone(), 1);
        } else {
            unit->ClearGoalQueue(1);
            unit->SetGoal(order.Clone(), false, 1);
        }
        StartAndTell(unit, kVHGroupActionAirportOrder);
    }
}

void PlanAttackGround(VHActiveGroup& group, VHComplexUnit* unit)
{
    // A member that cannot attack the ground keeps doing what it did.
    if (!unit->mUnitClass->mCanAttackGround)
        return;
    MemberOrder order(group, unit);
    if (order.IsParked())
        order.Parked();
    else
        order.Give(order.Clone(), kVHGroupActionMove);
}

bool GathersAlready(const VHComplexUnit* unit, const VHUnit* resource)
{
    const VHUnitGoal* const current = unit->mCurrentGoal;
    // The kind has to be tested before the cast, since the current goal can be of another class.
    return current != nullptr && current->mKind == kVHGoalGather &&
           static_cast<const VHUGGather*>(current)->GetResource() == resource;
}

void PlanGather(VHActiveGroup& group, VHComplexUnit* unit)
{
    MemberOrder order(group, unit);
    // The cast relies on PlanBody, which picks this function only for a goal of the gather kind.
    VHUnit* const resource = static_cast<VHUGGather*>(group.mGoal)->GetResource();
    if (resource == nullptr)
        return;
    const long x = static_cast<long>(resource->mTileX);
    const long y = static_cast<long>(resource->mTileY);
    // Without a continent manager every resource counts as reachable.
    const bool reaches = gContinentManager == nullptr || gContinentManager->CanGetTo(unit, x, y);
    if (!reaches) {
        // A member that cannot get to the resource is sent walking towards its tile instead of
        // receiving a gather goal it could not carry out.
        const GE3DPoint tile(static_cast<float>(x), static_cast<float>(y), 0.0f);
        if (order.QueueMode()) {
            unit->QueueGoal(WalkTo(tile, true), 0);
        } else {
            unit->SetGoal(WalkTo(tile, true), false, 0);
            StartAndTell(unit, kVHGroupActionMove);
        }
        return;
    }
    // Giving the same order again must not restart the work. As this comes before the queue test,
    // a repeated order is not queued either.
    if (GathersAlready(unit, resource))
        return;
    if (order.QueueMode()) {
        unit->QueueGoal(order.Clone(), 0);
        return;
    }
    const VHUnitGoal* const current = unit->mCurrentGoal;
    if (current != nullptr && current->mKind == kVHGoalGather) {
        const VHUnit* const held = static_cast<const VHUGGather*>(current)->GetResource();
        // The old resource is let go before the new goal is set, unless it is a tree or belongs to
        // the hunted family.
        if (held != nullptr && held->mResourceType != kTreeResourceType &&
            (held->mUnitClass == nullptr || held->mUnitClass->mFamily != kHuntedFamily))
            unit->SetGatheredResource(nullptr);
    }
    unit->SetGoal(order.Clone(), false, 0);
    StartAndTell(unit, kVHGroupActionGatherStart);
}

void PlanReturnGoods(VHActiveGroup& group, VHComplexUnit* unit)
{
    MemberOrder order(group, unit);
    VHUnit* const storageUnit = static_cast<VHUGGather*>(group.mGoal)->GetStorage();
    VHComplexUnit* const storage = storageUnit != nullptr ? storageUnit->GetComplexUnit() : nullptr;
    if (storage == nullptr)
        return;
    if (order.QueueMode()) {
        unit->QueueGoal(order.Clone(), 0);
        return;
    }
    // Goods that the storage accepts are delivered directly. A running gather goal is kept and
    // only pointed at the new storage; any other goal is replaced by a copy of the order.
    if (unit->mResourceAmount > 0 &&
        storage->CanTake(unit, static_cast<unsigned long>(unit->mResourceType))) {
        unit->SetGatheredResource(nullptr);
        VHUnitGoal* const current = unit->mCurrentGoal;
        if (current != nullptr && current->mKind == kVHGoalGather)
            static_cast<VHUGGather*>(current)->SetStorage(storage);
        else
            unit->SetGoal(order.Clone(), false, 0);
        StartAndTell(unit, kVHGroupActionDeliver);
        return;
    }
    // A member with nothing this storage accepts just walks there.
    long x = static_cast<long>(storage->mTileX);
    long y = static_cast<long>(storage->mTileY);
    if (storage->mUnitClass != nullptr && storage->mUnitClass->mTileSize > 1) {
        long fx = 0;
        long fy = 0;
        // For a storage larger than one tile the nearest tile of its footprint is used. If that
        // lookup returns a negative value or a tile outside the map, the storage's own tile
        // remains the destination.
        if (unit->GetNearestFootprintTile(storage, &fx, &fy) >= 0 && gWorld != nullptr &&
            gWorld->GetMap() != nullptr && gWorld->GetMap()->GetTile(fx, fy) != nullptr) {
            x = fx;
            y = fy;
        }
    }
    unit->SetGoal(WalkTo(GE3DPoint(static_cast<float>(x), static_cast<float>(y), 0.0f), true),
                  false, 0);
    StartAndTell(unit, kVHGroupActionMove);
}

void PlanPatrol(VHActiveGroup& group, VHComplexUnit* unit)
{
    MemberOrder order(group, unit);
    VHUGPatrol* const patrol = static_cast<VHUGPatrol*>(group.mGoal);
    GE3DPoint last;
    // The point may be used only when this returns true, so each walk to it below depends on the
    // flag.
    const bool hasLast = VHSimulation().GetLastPatrolPoint(patrol->GetPatrolGroup(), last);
    // A parked airplane is sent to the last patrol point and does not get the patrol goal. Its
    // queues are cleared even when the group queues orders.
    if (order.IsParked()) {
        if (hasLast)
            SendParked(unit, WalkTo(last, true), WalkTo(last, true), true);
        return;
    }
    VHUnitClass* const c = unit->mUnitClass;
    const bool patrols = c->mHasAction8020Command ||
                         (unit->mAIDetached && c->FindAction(kVHGroupActionPatrolStep) != nullptr);
    // Without a last point there is nowhere to walk to, so even a member that does not patrol gets
    // the patrol goal.
    if (patrols || !hasLast) {
        unit->SetGoal(order.Clone(), false, 0);
        StartAndTell(unit, kVHGroupActionPatrolStep);
        return;
    }
    unit->SetGoal(WalkTo(last, true), false, 0);
    StartAndTell(unit, kVHGroupActionMove);
}

void PlanExplore(VHActiveGroup& group, VHComplexUnit* unit)
{
    MemberOrder order(group, unit);
    if (order.IsParked()) {
        // Exploring replaces earlier work: the queues are cleared whether or not the group queues
        // its orders.
        SendParked(unit, order.Clone(), order.Clone(), true);
    } else if (IsAirport(unit)) {
        for (unsigned long queue = 3; queue >= 1; --queue) {
            if (!HasQueue(unit, queue))
                continue;
            unit->ClearGoals(static_cast<long>(queue));
            unit->ClearGoalQueue(queue);
            unit->SetGoal(order.Clone(), false, static_cast<long>(queue));
        }
    } else {
        unit->ClearGoals(0);
        unit->SetGoal(order.Clone(), false, 0);
    }
    StartAndTell(unit, kVHGroupActionExplore);
    // These actions come on top of the explore action. The ground test therefore sees the airplane
    // as it is after that action has started.
    if (IsAirport(unit))
        StartAndTell(unit, kVHGroupActionAirportOrder);
    else if (IsAirplaneOnGround(unit))
        StartAndTell(unit, kVHGroupActionTakeOff);
}

// Heal orders are planned for the group as a whole, because the feedback at the end depends on
// whether any member turned out to be a healer.
void PlanHeal(VHActiveGroup& group)
{
    VHUGHealUnit* const heal = static_cast<VHUGHealUnit*>(group.mGoal);
    VHComplexUnit* const patient = heal->mPatient;
    GE3DPoint at;
    if (patient != nullptr)
        patient->GetPosition(at);
    bool healer = false;
    for (VHComplexUnit* const unit : std::vector<VHComplexUnit*>(group.mUnits)) {
        MemberOrder order(group, unit);
        if (order.IsParked()) {
            SendParked(unit, WalkTo(at, false), WalkTo(at, false), true);
        } else if (unit->mIsCommandable && heal->Suits(unit)) {
            unit->SetGoal(order.Clone(), false, 0);
            StartAndTell(unit, kVHGroupActionHeal);
            // One healer is enough: a group with one healer and nine escorts shows the heal
            // feedback, and a group with none shows the move feedback.
            healer = true;
        } else if (OwnMaxVelocity(unit) > 0.0f) {
            unit->SetGoal(WalkTo(at, false), false, 0);
            StartAndTell(unit, kVHGroupActionMove);
        }
    }
    // A missing player or a negative number becomes 0, since converting -1 to unsigned would give
    // a huge index.
    const unsigned long player = group.mPlayer != nullptr && group.mPlayer->mPlayerNumber >= 0
                                     ? static_cast<unsigned long>(group.mPlayer->mPlayerNumber)
                                     : 0ul;
    VHGameLayer().SendGroupCommand(&group, patient, player, healer ? kFeedbackHeal : kFeedbackMove,
                                   0);
}

} // namespace

void VHActiveGroup::Plan()
{
    sPlanSlot->Get<PlanFunction>()(this);
}

// Stop and the two move actions are handled first because they work without a goal. Every other
// action needs one and does nothing when it is missing.
void VHActiveGroup::PlanBody(VHActiveGroup* group)
{
    if (group->mUnits.empty())
        return;
    if (group->mAction == kVHGroupActionStop) {
        group->Finish();
        return;
    }
    if (group->mAction == kVHGroupActionMove) {
        group->LayOutFormation();
        return;
    }
    if (group->mAction == kVHGroupActionMoveTogether) {
        // Set before the layout runs, so that the layout already finds the group moving at a
        // shared speed.
        group->mUseGroupSpeed = true;
        group->LayOutFormation();
        return;
    }
    if (group->mGoal == nullptr)
        return;
    void (*perMember)(VHActiveGroup&, VHComplexUnit*) = nullptr;
    switch (group->mAction) {
    case kVHGroupActionAttackUnit: perMember = PlanAttackUnit; break;
    case kVHGroupActionAttackGround: perMember = PlanAttackGround; break;
    case kVHGroupActionGather:
        // This test is what makes the casts in the gather functions valid. With another kind of
        // goal no function is chosen and the order is dropped.
        if (group->mGoal->mKind == kVHGoalGather)
            perMember = PlanGather;
        break;
    case kVHGroupActionReturnGoods:
        if (group->mGoal->mKind == kVHGoalGather)
            perMember = PlanReturnGoods;
        break;
    case kVHGroupActionPatrol:
        if (group->mGoal->mKind == kVHGoalPatrol)
            perMember = PlanPatrol;
        break;
    case kVHGroupActionExplore: perMember = PlanExplore; break;
    case kVHGroupActionHeal:
        if (group->mGoal->mKind == kVHGoalHealUnit)
            PlanHeal(*group);
        return;
    default: return;
    }
    if (perMember == nullptr)
        return;
    // A member's new order may make it leave the group: walk a copy.
    for (VHComplexUnit* const unit : std::vector<VHComplexUnit*>(group->mUnits)) {
        // The member functions use the unit class without testing it again, so this check must
        // stay ahead of the call.
        if (unit->mIsCommandable && unit->mUnitClass != nullptr)
            perMember(*group, unit);
    }
    // The members work on their own copies by now, so the group's goal is left without an owner.
    if (group->mAction == kVHGroupActionAttackUnit)
        group->mGoal->SetOwner(nullptr);
}
