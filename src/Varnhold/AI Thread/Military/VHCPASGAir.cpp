// The air subgroup's goals, reach, targets, prejudices, routes, task checks and state machine.
#include "VHCPASGAir.h"

#include <algorithm>

#include "GE3DPoint.h"
#include "VHAIGraphRouteModifiers.h"
#include "VHCPAGOrder.h"
#include "VHCPASGDomain.h"
#include "VHCPASGFactories.h"
#include "VHCPASGFilters.h"
#include "VHCPASGPrimaryTargets.h"
#include "VHCPASGUnitKinds.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPCombatManager.h"
#include "VHCPDebugLog.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHInfluenceTable.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// The mTileX of a unit that is not standing on the map. For an airplane it means parked; for
// GiveGoal, a unit with this value can take orders only if it has a transport.
constexpr long kOffMapTile = -10000;
constexpr int64_t kAirplaneCategory = 3;
constexpr int64_t kHelicopterCategory = 7;
constexpr long kTakeoff = 1000;
constexpr long kInitialAttackState = 2016;
constexpr long kPrepareToMove = 8000;
constexpr long kReturnHome = 1023;
// While an airplane performs one of these actions, AttackWith leaves it alone until it has
// settled, and GiveLocationGoal can pass over it.
constexpr long kGroundPhases[] = {1000, 1002, 1003, 1012, 1013, 1014, 1015};
// The AI kinds that fly to a target's tile instead of attacking it.
constexpr int64_t kRPSFighter = 12;
constexpr int64_t kRPSAircraft = 23;
constexpr unsigned long kAirUpdateInterval = 3000;
// Counted in influence cells, not in tiles.
constexpr long kInfluenceReach = 2;
constexpr double kLeaveTaskDraw = 0.65;
// The prejudices' families and AI kinds.
constexpr int64_t kCitizenFamily = 36;
constexpr int64_t kLandAAFamily = 32;
constexpr int64_t kBomberFamily = 20;
constexpr int64_t kRPSAA = 13;
constexpr int64_t kRPSBomber = 14;
constexpr double kCitizenPrejudice = 0.1;

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

bool HasTile(const U2DPoint<long>& point)
{
    VHMap* const map = WorldMap();
    return map != nullptr && map->GetTile(point.mX, point.mY) != nullptr;
}

uint64_t PlayerNumber(const VHPlayer* player)
{
    // Null becomes 0, which is also the nature player's number, so callers that must tell the two
    // apart test the pointer first, as FilterReachableLocations does.
    return player != nullptr ? static_cast<uint64_t>(player->mPlayerNumber) : 0;
}

const VHUnitClassUpgrade* UpgradeOf(const VHComplexUnit* unit)
{
    return unit != nullptr ? unit->GetUpgrade() : nullptr;
}

int64_t CategoryOf(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mCategory : -1;
}

long ActionOrNone(const VHComplexUnit* unit)
{
    // A negative id stands for no action and becomes 0, since the result goes on to StartAction.
    const int64_t action = unit->GetActionID();
    return action < 0 ? 0 : static_cast<long>(action);
}

// Takeoff for a settled airplane, else the move.
long StartActionFor(const VHComplexUnit* unit)
{
    return CategoryOf(unit) == kAirplaneCategory && VHCPAirIsSettled(unit) ? kTakeoff
                                                                           : kPrepareToMove;
}

// The squared reach of a flight in double precision, rounded to single precision.
float SquaredReach(double seconds, float velocity)
{
    // The share is applied before squaring. For example, 60 seconds at velocity 5 give 300 times
    // the share, and the square of that is compared with SquaredDistanceTo, so no square root is
    // needed.
    const double reach = seconds * static_cast<double>(velocity) * kVHCPAirReachShare;
    return static_cast<float>(reach * reach);
}

float SquaredDistanceTo(const VHComplexUnit* unit, const U2DPoint<long>& point)
{
    // Height is left out: a base on a hill is as far away as one on the plain.
    GE3DPoint at;
    unit->GetPosition(at);
    const float dx = at.x - static_cast<float>(point.mX);
    const float dy = at.y - static_cast<float>(point.mY);
    return dx * dx + dy * dy;
}

VHUnitGoal* LocationGoal(float x, float y, bool flag)
{
    // The caller owns the new goal until GiveGoal accepts it.
    return new VHUGLocation(x, y, 0.0f, true, flag, false, 0.0f, false, 0);
}

} // namespace

// ---- What the airplanes are.

int64_t VHCPAirFlightTime(const VHComplexUnit* unit)
{
    // An upgrade replaces the class's value entirely, even when the upgrade's flight time is 0. A
    // result of 0 means that no flight limit applies.
    if (const VHUnitClassUpgrade* const upgrade = UpgradeOf(unit))
        return upgrade->mFlightTime;
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mFlightTime : 0;
}

float VHCPAirMaxVelocity(const VHComplexUnit* unit)
{
    if (const VHUnitClassUpgrade* const upgrade = UpgradeOf(unit))
        return upgrade->mMaxVelocity;
    return unit != nullptr && unit->mUnitClass != nullptr ? unit->mUnitClass->mMaxVelocity : 0.0f;
}

VHComplexUnit* VHCPAirBase(const VHComplexUnit* unit)
{
    if (unit == nullptr)
        return nullptr;
    // The transport that carries the airplane now comes before its home base, so reach is measured
    // from where it really stands. Disband looks them up the other way round.
    return unit->mTransport != nullptr ? unit->mTransport : unit->mHomeBase;
}

bool VHCPAirIsParked(const VHComplexUnit* unit)
{
    // Only airplanes can be parked; a helicopter inside a transport does not count.
    return CategoryOf(unit) == kAirplaneCategory && unit->mTileX == kOffMapTile;
}

bool VHCPAirIsSettled(const VHComplexUnit* unit)
{
    // Standing still is enough at any height. A moving unit is settled only when its height equals
    // its tile's elevation exactly, and never when it has no tile.
    if (unit->GetCurrentSpeed() == 0.0f)
        return true;
    GE3DPoint at;
    unit->GetPosition(at);
    return unit->mTile != nullptr && at.z == unit->mTile->mElevation;
}

bool VHCPAirInGroundPhase(const VHComplexUnit* unit)
{
    const int64_t action = unit->GetActionID();
    return std::find(std::begin(kGroundPhases), std::end(kGroundPhases), action) !=
           std::end(kGroundPhases);
}

// ---- Goals and movement.

bool VHCPASGAir::GiveGoal(VHComplexUnit* unit, VHUnitGoal* goal, bool, long action)
{
    // Refuses the dead, the disabled and units that are off the map without a transport. On false
    // the goal has not been handed over and the caller must delete it; on true the caller must not
    // touch it again.
    if (unit == nullptr || goal == nullptr || unit->GetHitPoints() < 1 || unit->mDisabled ||
        (unit->mTileX == kOffMapTile && unit->mTransport == nullptr))
        return false;
    unit->SetGoal(goal, false, 0);
    unit->StartAction(action);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
    return true;
}

void VHCPASGAir::AttackWith(VHCPAttackSubGroupUnit* member, VHComplexUnit* target,
                            const U2DPoint<long>&)
{
    // A target that rides in a transport cannot be attacked itself, so the transport takes its
    // place, also as the member's recorded target.
    if (target != nullptr && target->mTransport != nullptr)
        target = target->mTransport;
    if (member == nullptr || target == nullptr || member->IsDone())
        return;
    // Recorded before the checks below, so a member that gets no goal this time still keeps the
    // target.
    member->SetTarget(target);
    VHComplexUnit* const unit = member->mUnit;
    VHUnitGoal* goal = nullptr;
    long action = 0;
    if (VHCPAirIsParked(unit)) {
        // A parked airplane keeps its new-orders flag, while one outside has it cleared further
        // down. The attack action is started first and then read back, so GiveGoal starts
        // whichever action the unit really ended up in.
        member->mNewOrders = true;
        unit->StartAction(kInitialAttackState);
        goal = new VHUGAttackUnit(unit, target, true, false);
        action = ActionOrNone(unit);
    } else {
        const bool settled = VHCPAirIsSettled(unit);
        // In a ground phase a unit that has not settled is not disturbed. Outside one, a unit with
        // a flight limit, no flight time left and not yet settled gets no new target: with a limit
        // of 60000 and 0 left it is passed over while flying, but with a limit of 0 it is sent.
        if (VHCPAirInGroundPhase(unit)) {
            if (!settled)
                return;
        } else if (VHCPAirFlightTime(unit) != 0 && unit->mFlightTime <= 0 && !settled) {
            return;
        }
        member->mNewOrders = false;
        // These two kinds get a location goal made from the target's tile at this moment, so a
        // target that moves needs a new call.
        const int64_t aiKind = unit->mUnitClass != nullptr ? unit->mUnitClass->mAIKind : 0;
        if (aiKind == kRPSFighter || aiKind == kRPSAircraft)
            goal = LocationGoal(static_cast<float>(target->mTileX),
                                static_cast<float>(target->mTileY), false);
        else
            goal = new VHUGAttackUnit(unit, target, true, false);
        action = StartActionFor(unit);
    }
    // Everything up to here may already have changed the member's target and flags; a refusal
    // undoes none of that and only frees the goal.
    if (!GiveGoal(unit, goal, false, action)) {
        delete goal;
        return;
    }
    VHCPDebugOut("VHCPASGAir::AttackWith  subgroup %llu sends unit %08lx of class %lld against "
                 "unit %08lx at (%ld, %ld)\n",
                 static_cast<unsigned long long>(mID), static_cast<unsigned long>(unit->mUnitID),
                 static_cast<long long>(unit->mUnitClass != nullptr ? unit->mUnitClass->mUnitType
                                                                    : -1),
                 static_cast<unsigned long>(target->mUnitID), static_cast<long>(target->mTileX),
                 static_cast<long>(target->mTileY));
}

void VHCPASGAir::GiveLocationGoal(VHCPAttackSubGroupUnit* member, float x, float y, bool flag,
                                  bool skipGroundPhase)
{
    VHComplexUnit* const unit = member->mUnit;
    if (unit == nullptr)
        return;
    long action = 0;
    // Tested before the ground phase, so a parked airplane gets its goal whatever its action is.
    if (VHCPAirIsParked(unit)) {
        unit->StartAction(kPrepareToMove);
        action = ActionOrNone(unit);
    } else if (skipGroundPhase && VHCPAirInGroundPhase(unit)) {
        return;
    } else {
        action = StartActionFor(unit);
    }
    VHUnitGoal* const goal = LocationGoal(x, y, flag);
    if (!GiveGoal(unit, goal, false, action))
        delete goal;
}

void VHCPASGAir::SetDestination(const VHCPILocation& location)
{
    // Works on a copy because ResetToArea changes the location. A point without a tile falls back
    // to the location's area, and if that has no tile either, nobody is sent.
    VHCPILocation copy = location;
    if (!HasTile(copy.mPoint))
        copy.ResetToArea();
    if (!HasTile(copy.mPoint))
        return;
    const float x = static_cast<float>(copy.mPoint.mX);
    const float y = static_cast<float>(copy.mPoint.mY);
    // Set for a valid task except a hunt for one chosen unit (mode 3).
    const bool flag = mTask.mIsValid && mTask.mMode != 3;
    for (size_t i = mUnits.size(); i-- > 0;) {
        if (!mUnits[i]->IsDone())
            GiveLocationGoal(mUnits[i], x, y, flag, true);
    }
}

bool VHCPASGAir::SendUnitTo(VHCPAttackSubGroupUnit* member, const VHCPILocation& location,
                            bool flag)
{
    if (member == nullptr)
        return false;
    VHCPILocation copy = location;
    if (!HasTile(copy.mPoint))
        copy.ResetToArea();
    if (!HasTile(copy.mPoint))
        return false;
    // Aims at the middle of the tile: (12, 7) becomes (12.5, 7.5), whereas SetDestination passes
    // (12, 7) as it is.
    GiveLocationGoal(member, static_cast<float>(copy.mPoint.mX) + 0.5f,
                     static_cast<float>(copy.mPoint.mY) + 0.5f, flag, true);
    // True means that the place has a tile, not that the airplane took the goal; GiveLocationGoal
    // may have skipped it or been refused.
    return true;
}

void VHCPASGAir::MoveToDestination()
{
    // A destination without a tile ends here, so SetDestination's fallback to the area is not used
    // on this path.
    if (HasTile(mDestination.mPoint))
        SetDestination(mDestination);
}

bool VHCPASGAir::RegroupHere()
{
    U2DPoint<long> point = mGatherPoint.mPoint;
    // The result of the search is not looked at: whatever it leaves in the point becomes the
    // gather point, and the method reports true either way.
    FindPosition(point, true, false);
    mGatherPoint.mPoint = point;
    return true;
}

void VHCPASGAir::Launch(unsigned long now)
{
    // Counted for the log line only.
    long parked = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits)
        parked += VHCPAirIsParked(member->mUnit) ? 1 : 0;
    VHCPDebugOut("VHCPASGAir::Launch  subgroup %llu launches %zu airplanes, %ld parked, at (%ld, "
                 "%ld) at %lu\n",
                 static_cast<unsigned long long>(mID), mUnits.size(), parked,
                 mTask.mLocation.mPoint.mX, mTask.mLocation.mPoint.mY, now);
    for (VHCPAttackSubGroupUnit* const member : mUnits) {
        member->mRetargetTime = now;
        member->mNewOrders = true;
    }
    // Parked airplanes leave their base through this call, which starts their move action. Those
    // in a ground phase are skipped and keep only the flags set above.
    if (mTask.mIsValid)
        SetDestination(mTask.mLocation);
}

void VHCPASGAir::Disband()
{
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (unit == nullptr)
            continue;
        unit->ClearGoalQueue(0);
        // Home base first, unlike VHCPAirBase. All goal queues of the base are emptied, but only
        // queue 0 of the airplane itself.
        VHComplexUnit* const base = unit->mHomeBase != nullptr ? unit->mHomeBase : unit->mTransport;
        if (base != nullptr) {
            for (unsigned long queue = base->GetNumGoalQueues(); queue-- > 0;)
                base->ClearGoalQueue(queue);
        }
    }
    VHCPAttackSubGroup::Disband();
}

void VHCPASGAir::RequestRemoval()
{
    // Passing false includes members without a flight limit. It must run while the subgroup still
    // has its members.
    GroundMembers(false);
    VHCPAttackSubGroup::RequestRemoval();
}

void VHCPASGAir::GroundMembers(bool onlyWithFlightTime)
{
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHCPAttackSubGroupUnit* const member = mUnits[i];
        if (member->IsDone() || (onlyWithFlightTime && VHCPAirFlightTime(member->mUnit) == 0))
            continue;
        VHComplexUnit* const unit = member->mUnit;
        // For a carried airplane the transport's queue is cleared and its flight time is kept. One
        // outside loses its remaining flight time, after which AttackWith refuses it new targets
        // until it has settled, provided it has a flight limit.
        if (unit->mTransport != nullptr)
            unit->mTransport->ClearGoalQueue(0);
        else if (unit->mFlightTime != 0)
            unit->mFlightTime = 0;
        unit->ClearGoalQueue(0);
    }
}

void VHCPASGAir::GoIdle()
{
    // Remembered now because TakeRequestedUnits clears mRequest, and the loop below still needs to
    // know whether units had just been asked for.
    const bool pending = mRequest != nullptr;
    if (pending)
        TakeRequestedUnits();
    // With a valid task only the requested units are taken in; targets, flags and flight times
    // stay as they are.
    if (mTask.mIsValid)
        return;
    // Units that leave are gathered first and removed after the loop, because removing them inside
    // it would change mUnits during the walk.
    std::vector<VHComplexUnit*> leaving;
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHCPAttackSubGroupUnit* const member = mUnits[i];
        member->ReleaseTarget();
        VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr)
            continue;
        if (unit->mUnitClass != nullptr && unit->mUnitClass->mInSet150) {
            unit->StartAction(kReturnHome);
            unit->mUnitClass->ActionChanged(unit);
            leaving.push_back(unit);
            continue;
        }
        member->mNewOrders = true;
        // Flight time is cut only when no request was pending and the unit is on the map, so a
        // subgroup that has just taken in units keeps its airplanes' remaining time.
        if (!pending && unit->mTileX != kOffMapTile && unit->mFlightTime > 0)
            unit->mFlightTime = 0;
    }
    if (!leaving.empty())
        RemoveUnits(leaving);
}

// ---- Units and task.

void VHCPASGAir::SetTask(const VHCPAGTask& task)
{
    VHCPAttackSubGroup::SetTask(task);
    for (VHCPAttackSubGroupUnit* const member : mUnits)
        member->mNewOrders = true;
}

bool VHCPASGAir::TakeRequestedUnits()
{
    // The margin only grows here. With a margin of 6 and new units that see 7.5 and 9.8, scan ends
    // at 9.8 and is stored as 9, as the fraction is cut off.
    float scan = static_cast<float>(mScanMargin);
    if (mRequest != nullptr) {
        while (!mRequest->mUnits.empty()) {
            VHComplexUnit* const unit = mRequest->mUnits.back().mUnit;
            // Holds the unit while its slot is removed, in case the slot had the last reference.
            // Each path below that has a unit gives this reference back at the end of the loop.
            if (unit != nullptr)
                unit->Reference();
            mRequest->PopSlot();
            if (unit == nullptr)
                continue;
            // A unit already in the subgroup is not added twice, but its slot is still used up.
            if (!HasUnit(unit)) {
                VHCPAttackSubGroupUnit* const member = VHCPCreateSubGroupUnit(unit, this, false);
                member->Virtual48();
                mUnits.push_back(member);
                const VHUnitClassUpgrade* const upgrade = unit->GetUpgrade();
                const float sight = upgrade != nullptr            ? upgrade->mLineOfSight
                                    : unit->mUnitClass != nullptr ? unit->mUnitClass->mLineOfSight
                                                                  : 0.0f;
                scan = std::max(scan, sight);
            }
            unit->Release();
        }
    }
    mScanMargin = static_cast<int64_t>(scan);
    // Ranking and refreshing happen even without a request, so calling this with none is valid and
    // also returns true.
    RankUnits();
    if (mRequest != nullptr) {
        // Any link from the group to the manager may be null; the request is then only
        // dereferenced.
        VHCPCombatManager* const combat =
            mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr
                ? mAttackGroup->mCommander->mCombatManager
                : nullptr;
        if (combat != nullptr && combat->GetPersonnel() != nullptr)
            combat->GetPersonnel()->ReleaseRequest(mRequest->mID);
        // Comes after the personnel call, which still reads the request's id. Clearing the pointer
        // is what tells GoIdle that no request is pending.
        mRequest->Dereference();
        mRequest = nullptr;
    }
    RefreshUnits();
    return true;
}

float VHCPASGAir::GetGuardChokepointPercentage() const
{
    return mComputerPlayer != nullptr ? mComputerPlayer->mTuning.mGuardChokepointAirPercentage
                                      : 0.0f;
}

float VHCPASGAir::GetGuardTownPercentage() const
{
    return mComputerPlayer != nullptr ? mComputerPlayer->mTuning.mGuardTownPercentage : 0.0f;
}

// ---- Reach and targets.

bool VHCPASGAir::CanReach(const VHCPILocation& location)
{
    VHCPILocation copy = location;
    // An empty subgroup or an invalid location counts as reachable, so neither can rule out a
    // task.
    if (mUnits.empty() || !copy.IsValid())
        return true;
    for (size_t i = mUnits.size(); i-- > 0;) {
        const VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (unit == nullptr)
            continue;
        // A single helicopter settles the answer, with no regard to distance.
        if (CategoryOf(unit) == kHelicopterCategory)
            return true;
        const int64_t flight = VHCPAirFlightTime(unit);
        const float velocity = VHCPAirMaxVelocity(unit);
        const VHComplexUnit* const base = VHCPAirBase(unit);
        // Without a flight limit, a speed or a base there is nothing to measure, so the airplane
        // cannot vouch for the place. If all members are like this, the answer is false, whereas
        // CountUnitsInRange counts them as in range.
        if (flight <= 0 || velocity <= 0.0f || base == nullptr)
            continue;
        // Whole seconds of flight, unlike CountUnitsInRange.
        const double seconds = static_cast<double>(flight / 1000);
        // One airplane in reach is enough, and a place exactly at the limit still counts. A flight
        // time of 59900 gives 59 seconds here but 59.9 in CountUnitsInRange.
        if (SquaredDistanceTo(base, location.mPoint) <= SquaredReach(seconds, velocity))
            return true;
    }
    return false;
}

long VHCPASGAir::CountUnitsInRange(const VHCPILocation& location) const
{
    // Starts from all members and subtracts those shown to fall short. With five members, one
    // without a base and two too far away, the result is 3. A distance exactly at the limit counts
    // as too far, unlike in CanReach.
    long count = static_cast<long>(mUnits.size());
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        const VHComplexUnit* const base = VHCPAirBase(unit);
        if (base == nullptr || base->mTileX == kOffMapTile)
            continue;
        const int64_t flight = VHCPAirFlightTime(unit);
        const float velocity = VHCPAirMaxVelocity(unit);
        if (flight <= 0 || velocity <= 0.0f)
            continue;
        const double seconds = static_cast<double>(flight) * 0.001;
        if (SquaredDistanceTo(base, location.mPoint) >= SquaredReach(seconds, velocity))
            --count;
    }
    return count;
}

bool VHCPASGAir::HasUnitOffMap() const
{
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        if (member->mUnit != nullptr && member->mUnit->mTileX == kOffMapTile)
            return true;
    }
    return false;
}

void VHCPASGAir::FilterReachableLocations(const std::vector<VHCPILocation>& in,
                                          std::vector<VHCPILocation>& out) const
{
    // The two vectors must be different objects, since clearing the output would otherwise empty
    // the input.
    out.clear();
    out.reserve(in.size());
    // Without a task player (or an influence table) no place is anyone's: reach alone decides.
    const bool byInfluence = gInfluenceTable != nullptr && mTask.mPlayer != nullptr;
    const uint64_t player = PlayerNumber(mTask.mPlayer);
    // Walks from the last entry, so the output is in reverse order: A, B, C gives C, B, A when all
    // pass.
    for (size_t i = in.size(); i-- > 0;) {
        if ((!byInfluence || gInfluenceTable->GetTileValue(player, in[i].mPoint) != 0) &&
            IsInRange(in[i]))
            out.push_back(in[i]);
    }
}

void VHCPASGAir::CollectTargets(const U2DRectangle<long>& rectangle, bool anyEnemy)
{
    VHCPASGCollectPrimaryTargets(*this, rectangle, VHCPAAirTargetFilter(this, anyEnemy));
    VHCPDebugOut("VHCPASGAir::CollectTargets  subgroup %llu finds %zu units in (%ld, %ld) to "
                 "(%ld, %ld) at %lu\n",
                 static_cast<unsigned long long>(mID), mTargets.size(), rectangle.mLeft,
                 rectangle.mBottom, rectangle.mRight, rectangle.mTop, VHSimulation().GetGameTime());
}

bool VHCPASGAir::MatchTargetsToUnits(bool allTargets, bool oneMatch, bool dropUnmatched)
{
    // Choices from an earlier match are wiped for every member, even if no target is found now.
    for (VHCPAttackSubGroupUnit* const member : mUnits)
        member->mTargetChoice = 0;
    bool found = false;
    for (size_t t = mTargets.size(); t-- > 0;) {
        VHCPASTargetUnit* const record = mTargets[t];
        record->mAttackable = 0;
        for (size_t m = mUnits.size(); m-- > 0;) {
            // With oneMatch, the first match ends the testing for all later records too, which
            // then keep an mAttackable of 0.
            if (oneMatch && found)
                break;
            if (mUnits[m]->CanAttack(record)) {
                ++record->mAttackable;
                found = true;
            }
        }
        // Without allTargets the walk stops at the first target that someone can attack; records
        // not reached keep the count from an earlier call.
        if (!allTargets && found)
            break;
    }
    // Drops targets without an attacker, and only after a full walk, as unvisited records would
    // hold old counts. Combined with oneMatch, just the one matched target can remain.
    if (allTargets && dropUnmatched) {
        for (size_t t = mTargets.size(); t-- > 0;) {
            if (mTargets[t]->mAttackable == 0) {
                // The record is released before its slot is erased. Going backwards keeps the
                // indexes still to be visited valid.
                ReleaseTarget(mTargets[t]);
                mTargets.erase(mTargets.begin() + static_cast<long>(t));
            }
        }
    }
    return found;
}

void VHCPASGAir::AssignPrejudices()
{
    VHSimulationHost& simulation = VHSimulation();
    // Both chances are drawn once per call and shared by all members, so one call may make the
    // whole subgroup keener on a kind of target than the next.
    const double landAA = simulation.GetRandom(0.15f, 0.4f);
    const double bombers = simulation.GetRandom(0.35f, 0.7f);
    std::vector<VHCPAttackSubGroupUnit*> bomberMembers;
    std::vector<VHCPAttackSubGroupUnit*> fighterMembers;
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHCPAttackSubGroupUnit* const member = mUnits[i];
        // Cleared before the class is checked, so transports and members without a unit end up
        // with no prejudices.
        member->mPrejudices.clear();
        const VHUnitClass* const unitClass =
            member->mUnit != nullptr ? member->mUnit->mUnitClass : nullptr;
        if (unitClass == nullptr || const_cast<VHUnitClass*>(unitClass)->IsTransport())
            continue;
        if (member->mKind == kVHCPUnitKindBomber)
            bomberMembers.push_back(member);
        else if (member->mKind == kVHCPUnitKindFighter)
            fighterMembers.push_back(member);
    }
    // The lists hold the members from the last; each is walked from its last entry.
    for (size_t i = bomberMembers.size(); i-- > 0;) {
        // Two backward walks cancel out: members draw in the order of mUnits, all bombers before
        // the first fighter. That order decides who gets which random number.
        VHCPAttackSubGroupUnit* const member = bomberMembers[i];
        const int64_t ammo = member->mUnit->mUnitClass->mAmmoType;
        // The ammunition is tested first, so a member that cannot hit the family uses up no random
        // number; swapping the tests would shift all later draws. In an entry the second value is
        // an AI kind and the third a family.
        if (VHCPASGToHit(kCitizenFamily, ammo) > 0.0f &&
            simulation.GetRandom() <= kCitizenPrejudice)
            member->mPrejudices.push_back({0, 0, kCitizenFamily});
        if (VHCPASGToHit(kLandAAFamily, ammo) > 0.0f && simulation.GetRandom() <= landAA)
            member->mPrejudices.push_back({0, kRPSAA, 0});
    }
    for (size_t i = fighterMembers.size(); i-- > 0;) {
        VHCPAttackSubGroupUnit* const member = fighterMembers[i];
        const int64_t ammo = member->mUnit->mUnitClass->mAmmoType;
        if (VHCPASGToHit(kBomberFamily, ammo) > 0.0f && simulation.GetRandom() <= bombers)
            member->mPrejudices.push_back({0, kRPSBomber, 0});
    }
}

// ---- Routes and checks.

void VHCPASGAir::GetPathCosts(const U2DPoint<long>&, const U2DPoint<long>&, VHCPASGWeights& weights)
{
    // The two points play no part: each weight is cleared and then one is set, the same for every
    // route.
    std::fill(weights.mWeights, weights.mWeights + kVHCPASGWeightCount, 0.0f);
    weights.mWeights[10] = 1.0f;
}

void VHCPASGAir::RequestPath(const U2DPoint<long>& from, const U2DPoint<long>& to)
{
    // The old path and any running request go first, so a return below leaves the subgroup with no
    // path instead of an outdated one.
    mPath.clear();
    CancelPath();
    VHCPASGWeights weights;
    GetPathCosts(from, to, weights);
    if (gPathManager == nullptr || mPlayer == nullptr)
        return;
    auto* const planner = new VHAIGPGModifierAirplaneAttackSubGroupRoutePlanner(this, weights);
    VHCPASGFlags mask;
    mask.mWord = 0;
    // Every kind flag is set to 1, so the mask excludes none of them.
    std::fill(mask.mKinds, mask.mKinds + kVHCPASGFlagKinds, uint8_t{1});
    mPathRequest =
        gPathManager->RequestPath(PlayerNumber(mPlayer), from, to, mask, 2, -1, planner, false);
    if (mAttackGroup != nullptr && mAttackGroup->mCommander != nullptr)
        ++mAttackGroup->mCommander->mGoalsThisUpdate;
    // Gives up the reference held since creation; the planner must not be used here after this.
    planner->Dereference();
}

bool VHCPASGAir::TestCondition(int64_t code, unsigned long now)
{
    switch (code) {
    case 1000: return IsRequestFilled();
    // These three codes share one answer, and 2002 below is its exact opposite, so a change to one
    // side must be made to the other.
    case 1002:
    case 2000:
    case 2003: return CheckTask(now);
    case 2001: return GetNumTargets() == 0;
    case 2002: return !CheckTask(now);
    default: return VHCPAttackSubGroup::TestCondition(code, now);
    }
}

bool VHCPASGAir::IsTerritoryTaskValid()
{
    // Asks whether the task's player still has influence at the place. Without a table the task is
    // invalid, though FilterReachableLocations lets places through in that case.
    return gInfluenceTable != nullptr &&
           gInfluenceTable->GetTileValue(PlayerNumber(mTask.mPlayer), mTask.mLocation.mPoint) != 0;
}

bool VHCPASGAir::IsLocationTaskValid()
{
    VHSimulationHost& simulation = VHSimulation();
    const unsigned long now = simulation.GetGameTime();
    // Until the drawn time has passed the task is taken as valid without a look, so a change on
    // the map may be noticed late.
    if (mTaskCheckTime >= now)
        return true;
    const auto drawNextCheck = [this, now, &simulation]() {
        mTaskCheckTime = now + static_cast<unsigned long>(simulation.GetRandom(
                                   kVHCPAirTaskCheckLow, kVHCPAirTaskCheckHigh));
    };
    if (mTask.mKind == kVHCPTaskDefendUnit) {
        drawNextCheck();
        return mTask.mUnit != nullptr && mTask.mUnit->GetHitPoints() >= 1;
    }
    if (mTask.mKind == kVHCPTaskAttackAtPoint) {
        if (!HasTile(mTask.mLocation.mPoint) || gInfluenceTable == nullptr)
            return false;
        // At least 1, so the divisions below cannot divide by zero.
        const long size = std::max(gInfluenceTable->GetRegionSize(), 1L);
        // Turns tiles into influence cells. With a region size of 16, the point (130, 47) lies in
        // cell i 8, j 2, and the rectangle is built from 4, 6, 10 and 0: high j, low i, high i,
        // low j. Near the map's edge the low values can be negative.
        const long i = mTask.mLocation.mPoint.mX / size;
        const long j = mTask.mLocation.mPoint.mY / size;
        const U2DRectangle<long> cells(j + kInfluenceReach, i - kInfluenceReach,
                                       i + kInfluenceReach, j - kInfluenceReach);
        // With no enemy influence left in these cells, there is nothing to attack at the point.
        if (gInfluenceTable->SumEnemyValue(PlayerNumber(mPlayer), cells, false) == 0)
            return false;
    } else if (simulation.GetRandom() > kLeaveTaskDraw && mTask.mMode == 1) {
        // Only a mode 1 task can end by chance, but the draw is made before the mode is tested, so
        // tasks of other modes use up a random number as well.
        return false;
    }
    // Reached only when the point or chance test passed; a failure there leaves the time alone, so
    // the next call tests again.
    drawNextCheck();
    return true;
}

// ---- States.

void VHCPASGAir::SetState(int64_t state, unsigned long now)
{
    // Only the log depends on a change. Entering the current state again still runs its entry
    // work, which Update relies on when it goes from choose to choose.
    if (state != mState)
        VHCPDebugOut("VHCPASGAir::SetState  subgroup %llu of %zu airplanes enters %lld at %lu\n",
                     static_cast<unsigned long long>(mID), mUnits.size(),
                     static_cast<long long>(state), now);
    switch (state) {
    case kVHCPASGChoose:
        // Stored before the entry work, so code called from there already sees the new state.
        mState = state;
        // The order is only posted here, and the group carries it out later, so GoIdle normally
        // still runs without a valid task and idles the members.
        if (!mUnits.empty() && !mTask.mIsValid)
            PostOrder(kVHCPOrderAssignTask, 0, 0);
        GoIdle();
        return;
    case kVHCPASGWaitForUnits: mState = state; return;
    case kVHCPASGGiveUp:
        mState = state;
        RequestRemoval();
        return;
    case kVHCPASGAirLaunch:
        mState = state;
        Launch(now);
        return;
    case kVHCPASGAirHold:
        mState = state;
        HoldAtTask(now);
        return;
    case kVHCPASGTerritory:
        mState = state;
        ReturnToTask(now);
        return;
    default: VHCPAttackSubGroup::SetState(state, now); return;
    }
}

void VHCPASGAir::Update(unsigned long now)
{
    // Lost targets are dropped on updates without a scan, and an empty subgroup never scans.
    if (now < mNextScanTime || mUnits.empty())
        DropLostTargets(now);
    else
        ScanTargets(true);
    UpdateUnits(now);
    const auto test = [this, now](int64_t code) { return TestCondition(code, now); };
    const auto go = [this, now](int64_t code) { SetState(code, now); };
    switch (mState) {
    case kVHCPASGChoose:
        // The order of the tests matters: missing units come before everything, then arrival,
        // giving up and the task. The empty branch is deliberate in its effect: when
        // CheckTaskArrival returns true, no further transition is made here. Without a usable task
        // the state is entered again, which posts another request for one.
        if (!test(1015))
            go(kVHCPASGWaitForUnits);
        else if (CheckTaskArrival(now)) {
        } else if (test(3009))
            go(kVHCPASGGiveUp);
        else if (CheckTask(now))
            go(kVHCPASGAirLaunch);
        else
            go(kVHCPASGChoose);
        break;
    case kVHCPASGWaitForUnits:
        // Giving up is tested before the filled request, so it wins when both hold.
        if (test(1021))
            go(kVHCPASGGiveUp);
        else if (test(1000))
            go(kVHCPASGChoose);
        break;
    case kVHCPASGSplit: go(kVHCPASGChoose); break;
    case kVHCPASGAirLaunch:
        if (CheckTaskArrival(now)) {
        } else if (!CheckTask(now))
            go(kVHCPASGChoose);
        break;
    case kVHCPASGAirHold:
        // A fight takes precedence over a task that has become invalid.
        if (test(1008))
            go(kVHCPASGFight);
        else if (!CheckTask(now))
            go(kVHCPASGChoose);
        else if (test(3010))
            go(kVHCPASGAirRefresh);
        break;
    case kVHCPASGAirFollow:
        if (!CheckTask(now))
            go(kVHCPASGChoose);
        else if (test(1018))
            go(kVHCPASGAirLaunch);
        break;
    // Lasts until the next update. Going back to hold enters that state anew, which runs
    // HoldAtTask again.
    case kVHCPASGAirRefresh: go(CheckTask(now) ? kVHCPASGAirHold : kVHCPASGChoose); break;
    case kVHCPASGTerritory:
        if (test(3011))
            go(kVHCPASGChoose);
        break;
    // States without a case make no transition here; after kVHCPASGGiveUp the subgroup just waits
    // for the removal it requested on entry.
    default: break;
    }
    // Counted from this run, so a late update pushes back the following ones instead of being
    // caught up.
    mNextUpdateTime = now + kAirUpdateInterval;
}
