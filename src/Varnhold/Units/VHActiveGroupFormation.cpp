// The move half of planning: the group's formation is put at the destination, each member takes
// one of its slots (the formation's own order, the nearest free slot when the group is near, or
// the order across the direction of travel when it is far), gets a location goal there (for an
// unload order, a loaded transport its own unload goal at its slot's tile) and starts moving;
// group paths are requested so that the members travel together.
#include "VHActiveGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "RTSTile.h"
#include "UMFastMath.h"
#include "USort.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHGameLayerHost.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHUGLocation.h"
#include "VHUGUnloadTransport.h"
#include "VHUUHeadings.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHUnitVectorItem.h"
#include "VHWorld.h"

namespace {

using LayOutFunction = void (*)(VHActiveGroup*);
// LayOutFormation runs whatever function this entry holds, with LayOutFormationBody registered
// here as the body. The signature of LayOutFunction has to stay in step with that body, because
// the call goes through the type named in Get.
VHModOverridable* const sLayOutSlot =
    gVHModOverridables.Add("VHActiveGroup::LayOutFormation", kVHOverridableSimulation,
                           &VHActiveGroup::LayOutFormationBody);

constexpr int64_t kCategoryAirplane = 3;
// Members whose inner collision spheres are all below this are small.
constexpr float kSmallSphere = 1.0f;
// A fast group moving together keeps the formation's own order above this speed.
constexpr float kFastAverageVelocity = 0.5f;
// The feedback of an unload order: some transport unloads at its slot, or the group only moves.
constexpr long kFeedbackUnload = 187;
constexpr long kFeedbackMove = 184;

// Sitting in a transport is what separates a parked aircraft from one in the air. A unit without a
// class never counts as parked.
bool IsParked(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kCategoryAirplane &&
           unit->mTransport != nullptr;
}

// Queue numbers start at 0, so a unit with one queue has queue 0 and fails the test for queue 1.
// The layout asks this before it touches any queue above 0.
bool HasQueue(const VHComplexUnit* unit, unsigned long queue)
{
    return queue < unit->GetNumGoalQueues();
}

GE3DPoint PositionOf(const VHComplexUnit* unit)
{
    return unit->mPhysicalModel.mTransformation.GetPosition();
}

// A unit without a class counts as speed 0, which puts it among the first to pick in AssignNear.
float MaxVelocityOfClass(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mMaxVelocity : 0.0f;
}

float SphereOfClass(const VHComplexUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mInnerCollisionSphere : 0.0f;
}

// The class is told after the action has started, so ActionChanged sees the unit in its new
// action.
void StartAndTell(VHComplexUnit* unit, long action)
{
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// The near assignment: slow and large members pick first, each the nearest free slot.
void AssignNear(const std::vector<VHComplexUnit*>& members, const GE3DPoint& destination,
                std::vector<VHFormationSlot>& slots)
{
    const long count = static_cast<long>(members.size());
    std::vector<std::pair<long, VHComplexUnit*>> pairs;
    long ahead = 0;
    const double quarterTurn = static_cast<double>(1.5707964f);
    for (long i = 0; i < count; ++i) {
        // The index in the group travels with the member, because VHAGSlotUnitLess falls back on
        // it when speed and size are equal.
        pairs.emplace_back(i, members[static_cast<size_t>(i)]);
        GE3DPoint at = PositionOf(members[static_cast<size_t>(i)]);
        GE3DPoint to = destination;
        if (static_cast<double>(VHGetAngleFromNorth(&at, &to)) <= quarterTurn)
            ++ahead;
    }
    VHAGSlotUnitLess less;
    // Only members that tie on speed and size are affected by this. The half is a whole-number
    // division: of 5 members, 2 ahead are enough for ascending order, and a lone member always
    // gets it since 0 >= 0.
    less.mAscending = ahead >= count / 2;
    USort(pairs.begin(), pairs.end(), less);
    std::vector<long> free;
    for (long k = 0; k < static_cast<long>(slots.size()); ++k)
        free.push_back(k);
    // Members left over when the slots run out get no slot, and so no goal from this order. Slots
    // left over keep the null unit that the caller put there.
    for (const auto& pair : pairs) {
        if (free.empty())
            break;
        const GE3DPoint at = PositionOf(pair.second);
        // The search starts from the last free slot and walks down to the first. Only a strictly
        // smaller distance replaces the best, so of two equally near slots the one with the higher
        // index wins. With one free slot the loop below does not run and that slot is taken.
        size_t best = free.size() - 1;
        double bestDistance =
            at.DistanceToSquared(slots[static_cast<size_t>(free[best])].mPosition);
        for (size_t f = free.size() - 1; f-- > 0;) {
            const double distance =
                at.DistanceToSquared(slots[static_cast<size_t>(free[f])].mPosition);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = f;
            }
        }
        slots[static_cast<size_t>(free[best])].mUnit = pair.second;
        // Erasing in place keeps the remaining indices in ascending order, which the tie rule
        // above relies on for the next member.
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

// The far assignment: slots and members ordered by their place across the direction from the
// members' centre to the slots' centre, and paired in that order.
void AssignFar(const std::vector<VHComplexUnit*>& members, double slotX, double slotY,
               double memberX, double memberY, std::vector<VHFormationSlot>& slots)
{
    // The two differences are taken in opposite senses, slots minus members in x and members minus
    // slots in y. That sign change turns the direction of travel into weights for the distance
    // across it.
    const double dx = slotX - memberX;
    const double l = memberY - slotY;
    // The share of x in the whole offset, between -1 and 1. With the members centred at (0, 0) and
    // the slots at (30, 10), dx is 30, l is -10 and mRaw is 30 / 40 = 0.75. The line for n then
    // gives -10 / 10.75, about -0.93.
    const double mRaw = dx / (std::fabs(dx) + std::fabs(l));
    const float m = static_cast<float>(mRaw);
    // The second denominator takes M, not dx: the layouts of every machine depend on it.
    const float n = static_cast<float>(l / (std::fabs(l) + std::fabs(mRaw)));
    // The place across the travel direction counts in full and the place along it only a tenth, so
    // the latter mostly separates points that lie nearly level. With m 0.75 and n -0.93, the point
    // (2, 4) has about 1.14 across and 0.52 along, a score of 1.66. Both parts are rounded to
    // float before they are added, so changing the precision can change the order.
    const auto score = [m, n](float x, float y) {
        const double nd = static_cast<double>(n);
        const double md = static_cast<double>(m);
        const double xd = static_cast<double>(x);
        const double yd = static_cast<double>(y);
        const float across = static_cast<float>(std::fabs(nd * xd + md * yd));
        const float along = static_cast<float>(std::fabs((-0.1 * md) * xd + (0.1 * nd) * yd));
        return across + along;
    };
    // Each score is stored with its original index, since after sorting the position in the list
    // no longer says which slot or member it belongs to.
    std::vector<std::pair<long, float>> slotScores;
    std::vector<std::pair<long, float>> memberScores;
    for (size_t k = 0; k < slots.size(); ++k)
        slotScores.emplace_back(static_cast<long>(k),
                                score(slots[k].mPosition.x, slots[k].mPosition.y));
    for (size_t i = 0; i < members.size(); ++i) {
        const GE3DPoint at = PositionOf(members[i]);
        memberScores.emplace_back(static_cast<long>(i), score(at.x, at.y));
    }
    USort(slotScores.begin(), slotScores.end(), VHAGSecondLess());
    USort(memberScores.begin(), memberScores.end(), VHAGSecondLess());
    // Slots may arrive with units already in them. Without this reset, a slot beyond the last pair
    // would keep its old unit, and that unit could then stand in two slots.
    for (VHFormationSlot& slot : slots)
        slot.mUnit = nullptr;
    const size_t pairs = std::min(slotScores.size(), memberScores.size());
    // Equal ranks are paired: if the sorted slots begin with slot 2 and the sorted members with
    // member 1, slot 2 receives member 1. When the counts differ, the highest scores on the longer
    // side stay unpaired.
    for (size_t i = 0; i < pairs; ++i)
        slots[static_cast<size_t>(slotScores[i].first)].mUnit =
            members[static_cast<size_t>(memberScores[i].first)];
}

// Queue 1 of a unit of AI kind 15 takes the order when its goal lies over ground.
bool OverGround(const GE3DPoint& point)
{
    // Without a world or a map the answer is no, which sends the unit's order to queue 0.
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr)
        return false;
    const U2DPoint<long> tile = VHGroupTileOf(point);
    // The range is checked before GetTile is asked, because a formation slot can lie beyond the
    // edge of the map when the destination is close to it.
    if (tile.mX < 0 || tile.mY < 0 || tile.mX >= map->mMapWidth || tile.mY >= map->mMapHeight)
        return false;
    const RTSTile* const found = map->GetTile(tile.mX, tile.mY);
    // An elevation of exactly 0 still counts as ground.
    return found != nullptr && found->mElevation >= 0.0f;
}

} // namespace

void VHActiveGroup::LayOutFormation()
{
    sLayOutSlot->Get<LayOutFunction>()(this);
}

// The steps depend on their order. Parked aircraft leave first so that they take no slot, the
// slots are filled before goals are made from them, and paths are requested last, when the goals
// are in place and the units that leave are gone. Each goal made here is handed to a unit's queue
// or deleted on the spot.
void VHActiveGroup::LayOutFormationBody(VHActiveGroup* group)
{
    VHUnitGoal* const order = group->mGoal;
    VHUGLocation* const location =
        order != nullptr && order->mKind == kVHGoalLocation ? VHAsLocationGoal(order) : nullptr;
    VHUGUnloadTransport* const unload = order != nullptr && order->mKind == kVHGoalUnloadTransport
                                            ? dynamic_cast<VHUGUnloadTransport*>(order)
                                            : nullptr;
    // Past this point exactly one of the two pointers is set, and the code below uses that to tell
    // a move from an unload. A group without a goal, or with a goal of another kind, is left
    // untouched.
    if (location == nullptr && unload == nullptr)
        return;
    GE3DPoint destination;
    order->GetGoalLocation(destination);
    // The parked aircraft's goals: an unload order always forces the move.
    const bool forcedMove = location != nullptr ? location->mForcedMove : true;

    // Aircraft parked in an airport or carrier leave the group with two queued goals.
    for (VHComplexUnit* const unit : std::vector<VHComplexUnit*>(group->mUnits)) {
        // The loop walks a copy of the member list, because RemoveUnit below changes the group's
        // own list.
        if (!IsParked(unit))
            continue;
        // Queueing only makes sense behind a goal in progress. An aircraft without a current goal
        // has its queues cleared even under a queued order, so that the new goal comes first.
        const bool queueMode = group->mQueueOrders && unit->mCurrentGoal != nullptr;
        if (!queueMode) {
            unit->ClearGoalQueue(0);
            if (HasQueue(unit, 1))
                unit->ClearGoalQueue(1);
        }
        unit->QueueGoal(new VHUGLocation(destination.x, destination.y, destination.z,
                                         order->mPlayerInitiated, forcedMove, false, 0.0f, false,
                                         0),
                        0);
        // The second queue gets a goal object of its own, equal to the first, so the two queues
        // never share one.
        if (HasQueue(unit, 1)) {
            unit->QueueGoal(new VHUGLocation(destination.x, destination.y, destination.z,
                                             order->mPlayerInitiated, forcedMove, false, 0.0f,
                                             false, 0),
                            1);
            unit->mGoalQueues[1].AddTime(1);
        }
        group->RemoveUnit(unit);
    }
    // Everyone was parked, so nobody is left to arrange. The code below relies on at least one
    // member, for front() and for the division by the member count.
    if (group->mUnits.empty())
        return;

    // The facing: a location goal's own; an unload order faces from the first member's tile
    // towards the unload tile.
    float facing = location != nullptr ? location->mYaw : 0.0f;
    if (unload != nullptr) {
        const VHComplexUnit* const first = group->mUnits.front();
        // The negated x difference comes first and the y difference second, so an unload tile
        // straight along +y gives a facing of 0. The unit's tile is converted to long before the
        // subtraction so that the difference keeps its sign.
        facing = static_cast<float>(UMArcTan2(
            -static_cast<float>(unload->mUnloadTile.mX - static_cast<long>(first->mTileX)),
            static_cast<float>(unload->mUnloadTile.mY - static_cast<long>(first->mTileY))));
    }
    std::vector<VHFormationSlot> slots;
    VHFormation* const formation = group->mFormation;
    if (formation != nullptr) {
        // Centre and facing are set before Arrange, which is given only the group and the list to
        // fill. The centre stays at the destination afterwards, and VHGroup::MoveAlong reads it
        // from there as its anchor.
        formation->mCenter = destination;
        formation->mHeading = facing;
        formation->mOrientation.SetOrientationYPR(facing, 0.0f, 0.0f);
        formation->Arrange(group, slots);
    }
    // This copy is taken after the parked aircraft have left and stays fixed while units are
    // removed further down.
    const std::vector<VHComplexUnit*> members = group->mUnits;
    if (slots.empty()) {
        // Without a formation every member takes the destination itself.
        for (VHComplexUnit* const unit : members)
            slots.push_back(VHFormationSlot{destination, unit, facing});
    }

    // The sums become centres only in the far branch, which divides them by the number of slots
    // and of members.
    double slotX = 0.0;
    double slotY = 0.0;
    for (const VHFormationSlot& slot : slots) {
        slotX += static_cast<double>(slot.mPosition.x);
        slotY += static_cast<double>(slot.mPosition.y);
    }
    double memberX = 0.0;
    double memberY = 0.0;
    float largestSphere = 0.0f;
    U2DRectangle<float> bounds;
    for (size_t i = 0; i < members.size(); ++i) {
        const GE3DPoint at = PositionOf(members[i]);
        // The box starts as the first member's position instead of the default rectangle, so no
        // corner that belongs to nobody can stretch it. The top is the largest y and the bottom
        // the smallest.
        if (i == 0) {
            bounds = U2DRectangle<float>(at.y, at.x, at.x, at.y);
        } else {
            bounds.mTop = std::max(bounds.mTop, at.y);
            bounds.mLeft = std::min(bounds.mLeft, at.x);
            bounds.mRight = std::max(bounds.mRight, at.x);
            bounds.mBottom = std::min(bounds.mBottom, at.y);
        }
        memberX += static_cast<double>(at.x);
        memberY += static_cast<double>(at.y);
        largestSphere = std::max(largestSphere, SphereOfClass(members[i]));
    }
    const bool small = largestSphere < kSmallSphere;
    // All three conditions are needed: the order moves at group speed, every inner sphere is below
    // the limit, and the average top speed is above its limit. The units already in the slots then
    // stay there, and neither assignment runs.
    const bool keepOwnOrder =
        group->mUseGroupSpeed && small && group->mAverageMaxVelocity > kFastAverageVelocity;
    if (!keepOwnOrder) {
        const U2DPoint<float> target(destination.x, destination.y);
        const U2DPoint<float> closest = bounds.GetClosestPoint(target);
        const float width = bounds.mRight - bounds.mLeft;
        const float height = bounds.mTop - bounds.mBottom;
        const float side = std::max(width, height);
        const float cx = closest.mX - target.mX;
        const float cy = closest.mY - target.mY;
        // Near means that the destination lies in the members' box or no farther from it than the
        // box's longer side. For a box of 10 by 4 that is up to 10 away, compared as squares, 100,
        // to save the root. A lone member has a side of 0, so it counts as near only when it
        // already stands at the destination.
        if (bounds.Contains(target) || cx * cx + cy * cy <= side * side) {
            // AssignNear fills slots but does not empty them, so the units placed by Arrange are
            // cleared first.
            for (VHFormationSlot& slot : slots)
                slot.mUnit = nullptr;
            AssignNear(members, destination, slots);
        } else {
            const double count = static_cast<double>(members.size());
            const double slotCount = static_cast<double>(slots.size());
            AssignFar(members, slotX / slotCount, slotY / slotCount, memberX / count,
                      memberY / count, slots);
        }
    }

    std::vector<VHComplexUnit*> pathMembers;
    std::vector<VHComplexUnit*> leaving;
    // The two flags are gathered over the whole loop: this one for the path requests at the end,
    // the next for the feedback of an unload order.
    bool someoneIdle = false;
    bool someoneUnloads = false;
    if (group->mQueueOrders)
        pathMembers.reserve(members.size());
    const long slotCount = static_cast<long>(slots.size());
    for (long k = 0; k < slotCount; ++k) {
        const VHFormationSlot& slot = slots[static_cast<size_t>(k)];
        VHComplexUnit* const unit = slot.mUnit;
        // A slot stays empty when there are more slots than members. The slot number k still
        // advances, so gaps in the numbering are normal.
        if (unit == nullptr)
            continue;
        unit->mFormationSlot = k;
        // The slot number is scaled to 0 through 3 and cut to a whole number. Of 8 slots, slots 0
        // and 1 fall in quarter 0, slot 5 gives 2.5 and falls in quarter 2, and slot 7 falls in
        // quarter 3.
        unit->mFormationQuarter =
            static_cast<int64_t>(static_cast<double>(k) / static_cast<double>(slotCount) * 4.0);
        VHUGLocation* walk = nullptr;
        VHUnitGoal* goal = nullptr;
        if (location != nullptr) {
            walk = new VHUGLocation(slot.mPosition.x, slot.mPosition.y, slot.mPosition.z,
                                    order->mPlayerInitiated, location->mForcedMove,
                                    location->mShouldFace, slot.mHeading, false, 1);
            goal = walk;
        } else {
            // A loaded transport unloads at its slot's tile when a drop place is found there;
            // every other member walks to its slot.
            if (unit->mUnitClass != nullptr && unit->mUnitClass->IsTransport() &&
                !unit->mCargo.empty()) {
                // Rounding down instead of cutting off keeps a slot at -0.5 on tile -1 and not on
                // tile 0.
                VHUGUnloadTransport* const own =
                    new VHUGUnloadTransport(unit, static_cast<long>(std::floor(slot.mPosition.x)),
                                            static_cast<long>(std::floor(slot.mPosition.y)), true);
                // The goal has to exist before it can be asked about its drop place. If none is
                // found it is deleted and the transport walks to its slot like the others.
                if (own->CanUnloadAtDestination()) {
                    goal = own;
                    someoneUnloads = true;
                } else {
                    delete own;
                }
            }
            if (goal == nullptr) {
                // Compared with the move order above, this walk is always a forced move, is not
                // marked as started by the player and asks for no facing on arrival.
                walk = new VHUGLocation(slot.mPosition.x, slot.mPosition.y, slot.mPosition.z, false,
                                        true, false, 0.0f, false, 0);
                goal = walk;
            }
        }
        // This is decided for each member: under a queued order, those with a goal in progress
        // append the new one while idle ones start it at once.
        const bool queueMode = group->mQueueOrders && unit->mCurrentGoal != nullptr;
        if (!queueMode) {
            goal->mPathPlanned = true;
            someoneIdle = true;
            // The list is needed only for queued orders. Otherwise RequestAllPaths covers the
            // whole group.
            if (group->mQueueOrders)
                pathMembers.push_back(unit);
        } else if (walk != nullptr) {
            walk->mGroupPathState = 0;
        }
        const VHUnitClass* const unitClass = unit->mUnitClass;
        if (unitClass != nullptr && unitClass->mAIKind == kVHGroupQueueOneAIKind) {
            // Both conditions must hold for queue 1. A slot over water or off the map, or a unit
            // with a single queue, falls back to queue 0, and the action below follows the same
            // choice.
            const unsigned long queue = OverGround(slot.mPosition) && HasQueue(unit, 1) ? 1 : 0;
            const long action = queue == 1 ? kVHGroupActionAirportOrder : kVHGroupActionMove;
            if (group->mQueueOrders) {
                // This has to be read before QueueGoal, after which the queue is no longer empty.
                // If goals were already waiting, the running action is left alone.
                const bool wasEmpty = unit->GetQueuedGoal(queue) == nullptr;
                unit->QueueGoal(goal, static_cast<long>(queue));
                if (wasEmpty)
                    StartAndTell(unit, action);
            } else {
                // An order on queue 1 leaves the goals of queue 0 as they are.
                if (queue == 0)
                    unit->ClearGoals(0);
                unit->ClearGoalQueue(queue);
                unit->SetGoal(goal, false, static_cast<long>(queue));
                StartAndTell(unit, action);
            }
        } else if (unitClass != nullptr && unitClass->mUnitType == kVHGroupRallyUnitType) {
            VHUnitGoal* first = goal;
            // The same order goes into queues 3, 2 and 1, as far as the unit has them. The highest
            // of these gets the original goal and the others get clones, so each queue holds its
            // own object. Queue 0 is not touched.
            for (unsigned long queue = 3; queue >= 1; --queue) {
                if (!HasQueue(unit, queue))
                    continue;
                VHUnitGoal* const given = first != nullptr ? first : goal->Clone();
                first = nullptr;
                if (group->mQueueOrders && unit->GetQueuedGoal(queue) != nullptr) {
                    unit->QueueGoal(given, static_cast<long>(queue));
                } else {
                    if (!group->mQueueOrders) {
                        unit->ClearGoals(static_cast<long>(queue));
                        unit->ClearGoalQueue(queue);
                    }
                    unit->SetGoal(given, false, static_cast<long>(queue));
                }
            }
            // Still set only when the unit has none of the queues 1 to 3. Nobody has taken the
            // goal then, so it is deleted here.
            if (first != nullptr)
                delete first;
            if (!group->mQueueOrders)
                StartAndTell(unit, kVHGroupActionAirportOrder);
            // Removal waits until the loop is over, so the group stays whole while the slots are
            // worked through.
            leaving.push_back(unit);
        } else if (queueMode) {
            unit->QueueGoal(goal, 0);
        } else {
            // The goals and the queue of the old order go first, so that nothing of it is left to
            // follow the new goal.
            unit->ClearGoals(0);
            unit->ClearGoalQueue(0);
            unit->SetGoal(goal, false, 0);
            const bool airplane = unitClass != nullptr && unitClass->mCategory == kCategoryAirplane;
            // The current action is read before the new one starts: an airplane still in its
            // default action takes off, while one doing anything else just moves on.
            StartAndTell(unit, airplane && unit->GetActionID() == kVHGroupDefaultAction
                                   ? kVHGroupActionTakeOff
                                   : kVHGroupActionMove);
        }
    }
    for (VHComplexUnit* const unit : leaving)
        group->RemoveUnit(unit);
    if (unload != nullptr) {
        // A group without a player, or with a negative player number, is reported under index 0.
        const VHPlayer* const player = group->mPlayer;
        const unsigned long index = player != nullptr && player->mPlayerNumber >= 0
                                        ? static_cast<unsigned long>(player->mPlayerNumber)
                                        : 0ul;
        VHGameLayer().SendGroupCommand(group, nullptr, index,
                                       someoneUnloads ? kFeedbackUnload : kFeedbackMove, 0);
    }

    // A fresh order asks for paths for everyone left in the group. A queued order asks only for
    // the members that start now, since the others are still busy with earlier goals.
    if (!group->mQueueOrders)
        group->RequestAllPaths();
    else if (someoneIdle && !pathMembers.empty())
        group->RequestPaths(pathMembers);
}

// Lower top speed comes first, then the larger sphere, then the index. With speed and sphere given
// as (2, 1), (1, 1) and (2, 3), the order is the second, the third, then the first. Indices differ
// between members, so no two compare as equal and the result doesn't depend on how USort treats
// ties.
bool VHAGSlotUnitLess::operator()(const std::pair<long, VHComplexUnit*>& a,
                                  const std::pair<long, VHComplexUnit*>& b) const
{
    const float va = MaxVelocityOfClass(a.second);
    const float vb = MaxVelocityOfClass(b.second);
    if (va != vb)
        return va < vb;
    const float sa = SphereOfClass(a.second);
    const float sb = SphereOfClass(b.second);
    if (sa != sb)
        return sa > sb;
    return mAscending ? a.first < b.first : a.first > b.first;
}
