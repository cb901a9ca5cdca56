/*
 * Gives buildings their placement, facing, AI entry work and conditions, the launch of held
 * aircraft and the per-tick update. A launch runs over several AI steps that share one field,
 * mReleaseSelection, which holds a unit id or -1 for none: a condition picks a ready aircraft, an
 * action queues its takeoff request, a later condition waits for clearance, and ReleaseUnit then
 * unloads it and gives it orders. Creation, release, condition evaluation and both updates go
 * through registered overridables, so the public method only forwards to the body held there.
 * Facing is one of four quarters, from which a yaw or the runway's strip of tiles is worked out.
 */
#include "VHUCBuilding.h"

#include <cmath>

#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPhysicsModel.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUGAttackGround.h"
#include "VHUGAttackUnit.h"
#include "VHUGLocation.h"
#include "VHUUModelPoints.h"
#include "VHUUTargetSearch.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitValues.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitRoles.h"
#include "VHWorld.h"

namespace {

// The overridables below are read back with these two types, so a registered body must keep
// exactly these parameters and this result.
typedef void (*UnitBody)(VHUCBuilding&, VHComplexUnit*);
typedef long (*ConditionBody)(VHUCBuilding&, VHComplexUnit*, unsigned long);

VHModOverridable* const sUnitCreated = gVHModOverridables.Add(
    "VHUCBuilding::UnitCreated", kVHOverridableSimulation, &VHUCBuilding::BuildingUnitCreatedBody);
VHModOverridable* const sReleaseUnit = gVHModOverridables.Add(
    "VHUCBuilding::ReleaseUnit", kVHOverridableSimulation, &VHUCBuilding::ReleaseUnitBody);
VHModOverridable* const sEvaluateCondition =
    gVHModOverridables.Add("VHUCBuilding::EvaluateCondition", kVHOverridableSimulation,
                           &VHUCBuilding::BuildingEvaluateConditionBody);
VHModOverridable* const sUpdate = gVHModOverridables.Add(
    "VHUCBuilding::Update", kVHOverridableSimulation, &VHUCBuilding::BuildingUpdateBody);
VHModOverridable* const sUpdateArmed = gVHModOverridables.Add(
    "VHUCBuilding::UpdateArmed", kVHOverridableSimulation, &VHUCBuilding::UpdateArmedBody);

constexpr long kRunwayBuilding = 66;
constexpr long kSeaLevelBuildingA = 65;
constexpr long kSeaLevelBuildingB = 36;
constexpr long kKeepsHeightBuilding = 359;
constexpr long kUnpickableBuilding = 366;
constexpr long kAlwaysRallyRowBuilding = 126;
constexpr float kBuildingLift = 0.001f;
// A direction vector no longer than this has no direction.
constexpr double kNoDirection = 0.0001;
constexpr float kPi = 3.14159265f;
constexpr long kTargetBuildingRings = 19;
constexpr int64_t kAirTrafficAirport = 1;
constexpr long kCategoryAirplane = 3;
constexpr float kSinkDepth = -2.0f;

// Action ids.
constexpr int64_t kActionTakeoff = 1000;
constexpr int64_t kActionSearchForSecondaryTarget = 1017;
constexpr int64_t kActionAttackEnemyUnit = 2001;
constexpr int64_t kActionAttackLocation = 2002;
constexpr int64_t kActionTrackEnemyUnit = 2011;
constexpr int64_t kActionWaitForReload = 2021;
constexpr int64_t kActionDying = 6000;
constexpr int64_t kActionResourcesRotting = 6001;
constexpr int64_t kActionUnitRotting = 6002;
constexpr int64_t kActionPrepareToMove = 8000;
constexpr int64_t kActionFindUnexploredArea = 11002;
constexpr int64_t kActionAirportOpen = 13000;
constexpr int64_t kActionWaitForTakeoffClearance = 13001;
constexpr int64_t kActionLaunchNextAirplane = 13002;

// Trigger ids.
constexpr unsigned long kTriggerSecondaryTargetFound = 1004;
constexpr unsigned long kTriggerChooseRandomVolcanoTarget = 2030;
constexpr unsigned long kTriggerEnemyUnitSpotted = 5004;
constexpr unsigned long kTriggerDyingAnimationFinished = 6000;
constexpr unsigned long kTriggerAirplaneAvailableToLaunch = 13000;
constexpr unsigned long kTriggerTakeoffClearanceGranted = 13001;
constexpr unsigned long kTriggerLaunchedAirplane = 13002;
constexpr unsigned long kTriggerNoLaunchRequests = 13003;

long SinksOnDeathRole()
{
    // The role is looked up once, on the first call, and the id is kept for the rest of the run.
    static const long sRole = VHUnitRoleFind("sinks_on_death");
    return sRole;
}

VHMap* WorldMap()
{
    return gWorld != nullptr ? gWorld->GetMap() : nullptr;
}

// The quarter of the direction from a tile toward a target point. With a = atan2(-vx, vy) the
// quarters are |a| <= pi/4 (0), -3pi/4 <= a <= -pi/4 (2), pi/4 <= a <= 3pi/4 (3), else 1; for
// the whole-tile vectors of the map the bounds are decided exactly by comparing the components,
// so that a tile on a diagonal takes the earlier quarter.
long QuarterToward(double targetX, double targetY, long x, long y)
{
    const double vx = targetX - static_cast<double>(x);
    const double vy = targetY - static_cast<double>(y);
    // Compares squared lengths, which spares the root. Without this test a zero vector would fail
    // all three comparisons below and come out as quarter 1.
    if (vx * vx + vy * vy <= kNoDirection * kNoDirection)
        return 0;
    const double across = -vx;
    // Tile (10, 20) toward (50, 50) gives vx = 40, vy = 30 and across = -40: 40 <= 30 fails here,
    // 30 <= 40 holds in the next test, so the quarter is 2.
    if (vy > 0.0 && std::fabs(across) <= vy)
        return 0;
    if (across < 0.0 && std::fabs(vy) <= -across)
        return 2;
    if (across > 0.0 && std::fabs(vy) <= across)
        return 3;
    return 1;
}

long MapSide()
{
    // Without a world or a map the side is 0, which puts the map's centre at (0, 0) for the facing
    // functions.
    const VHMap* const map = WorldMap();
    return map != nullptr ? static_cast<long>(map->mGridSize) : 0;
}

// The rally row of the building that supplies orders to a released aircraft.
unsigned long SelectionRallyRow(const VHUnitClass* aircraft)
{
    if (aircraft == nullptr)
        return 3;
    switch (aircraft->mFamily) {
    case 5:
    case 57: return 1;
    case 20: return aircraft->mInSet150 ? 4 : 2;
    default: return 3;
    }
}

// The row whose goals are handed to the aircraft at launch, while SelectionRallyRow names the row
// that is checked when an aircraft is chosen.
unsigned long ReleaseRallyRow(const VHUnitClass* aircraft)
{
    if (aircraft == nullptr)
        return 3;
    switch (aircraft->mFamily) {
    case 5: return 1;
    case 57: return 3;
    case 20: return 2;
    default: return 3;
    }
}

bool IsHumanOwned(const VHUnit* unit)
{
    return unit->mPlayer != nullptr && unit->mPlayer->IsHuman();
}

bool HasFullHitPoints(const VHComplexUnit* unit)
{
    return unit->mHitPoints >= unit->GetMaxHitPoints();
}

VHComplexUnit* HeldUnitOfSlot(VHComplexUnit* building)
{
    // The empty slot has to be caught before the cast, which would turn -1 into a large unsigned
    // id.
    return building->mReleaseSelection >= 0
               ? building->FindPassenger(static_cast<unsigned long>(building->mReleaseSelection))
               : nullptr;
}

// The unit of the release slot when it no longer is held: still in the world, or null.
VHComplexUnit* WorldUnitOfSlot(VHComplexUnit* building)
{
    if (gWorld == nullptr || building->mReleaseSelection < 0)
        return nullptr;
    // The bits from 24 up of a unit id give its player: 0x03000012 belongs to player 3. The owner
    // is then asked with the id from the slot.
    const long player = static_cast<long>(building->mReleaseSelection >> 24);
    VHPlayer* const owner = gWorld->GetPlayer(player);
    RTSUnit* const unit =
        owner != nullptr ? owner->GetUnit(static_cast<unsigned long>(building->mReleaseSelection))
                         : nullptr;
    return unit != nullptr ? static_cast<VHUnit*>(unit)->mComplexUnit : nullptr;
}

// The order a released aircraft takes from a rally goal: the goal itself when it suits the unit
// (an attack only on a living target), else a move to the goal's place.
VHUnitGoal* RallyOrder(VHUnitGoal* goal, VHComplexUnit* unit)
{
    VHUnit* const target = goal->GetKind() == kVHGoalAttackUnit ? goal->GetTargetUnit() : nullptr;
    const bool attack = goal->GetKind() == kVHGoalAttackUnit;
    // Both ways out hand back a separate goal, so the queue the source goal came from keeps its
    // own. An attack whose target is gone or has less than 1 hit point falls through and becomes a
    // move.
    if (goal->Suits(unit) && (!attack || (target != nullptr && target->mHitPoints >= 1)))
        return goal->Clone();
    GE3DPoint place;
    if (attack && target != nullptr) {
        // Half a tile is added to reach the tile's centre: a target on tile (12, 7) gives the
        // place (12.5, 7.5).
        place = GE3DPoint(static_cast<float>(target->mTileX) + 0.5f,
                          static_cast<float>(target->mTileY) + 0.5f, 0.0f);
    } else {
        goal->GetGoalLocation(place);
    }
    return new VHUGLocation(&place, false, true, false, 0.0f, false, 0);
}

} // namespace

// ---- Facing quarters ----------------------------------------------------------------------

long VHGetMapFacingQuarter(long x, long y, long side)
{
    // The middle tile is fixed to quarter 2 before a vector is taken. On a side of 100 tile (50,
    // 50) has a zero vector, on a side of 101 it has (0.5, 0.5), and both would otherwise come out
    // as quarter 0.
    if (x == side / 2 && y == side / 2)
        return 2;
    return QuarterToward(static_cast<double>(side) * 0.5, static_cast<double>(side) * 0.5, x, y);
}

long VHGetFacingQuarter(long x, long y)
{
    const VHAIContinentManager* const manager = gContinentManager;
    if (manager != nullptr && manager->IsInside(x, y)) {
        // A tile on a known continent faces that continent's centre. Id 0, an id the manager does
        // not know, a tile outside its area and a null manager all fall back to the map's centre.
        const uint16_t id = manager->GetContinentID(x, y);
        if (id != 0 && manager->GetContinentByID(id) != nullptr) {
            U2DPoint<long> centre;
            manager->GetContinentCenter(id, centre);
            if (centre.mX == x && centre.mY == y)
                return 2;
            return QuarterToward(static_cast<double>(centre.mX), static_cast<double>(centre.mY), x,
                                 y);
        }
    }
    return VHGetMapFacingQuarter(x, y, MapSide());
}

long VHGetUnitFacingQuarter(const VHUnit* unit)
{
    return unit != nullptr ? VHGetFacingQuarter(static_cast<long>(unit->mTileX),
                                                static_cast<long>(unit->mTileY))
                           : 0;
}

// Quarters 0 to 3 look toward +y, -y, +x and -x. A value outside 0 to 2 takes the yaw of quarter
// 3.
float VHGetFacingQuarterYaw(long quarter)
{
    switch (quarter) {
    case 0: return 0.0f;
    case 1: return kPi;
    case 2: return -kPi * 0.5f;
    default: return kPi * 0.5f;
    }
}

long VHUCBuilding::GetFacingQuarter(long x, long y)
{
    // Measures from the map's centre alone; continents play no part here.
    return VHGetMapFacingQuarter(x, y, MapSide());
}

long VHUCBuilding::GetUnitFacingQuarter(const VHUnit* unit)
{
    return unit != nullptr
               ? GetFacingQuarter(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY))
               : 0;
}

// ---- Placement -----------------------------------------------------------------------------

void VHUCBuilding::GroundLocation(GE3DPoint& point)
{
    // The two sea-level types drop the height they are given. The others gain 0.001 on each call,
    // so grounding the same point twice lifts it by 0.002.
    if (mUnitType == kSeaLevelBuildingA || mUnitType == kSeaLevelBuildingB)
        point.z = 0.0f;
    else
        point.z += kBuildingLift;
}

// Corrects the height in the caller's own placement, then lets the base create the unit there. One
// type keeps its height unchanged; for the rest the rule is that of GroundLocation.
VHUnit* VHUCBuilding::CreateUnitAt(GETransformation& placement, unsigned long player,
                                   bool mediaLoaded, VHUnit* after)
{
    GE3DPoint position = placement.GetPosition();
    if (mUnitType == kSeaLevelBuildingA || mUnitType == kSeaLevelBuildingB)
        position.z = 0.0f;
    else if (mUnitType != kKeepsHeightBuilding)
        position.z += kBuildingLift;
    placement.SetPosition(position);
    return VHUnitClass::CreateUnitAt(placement, player, mediaLoaded, after);
}

void VHUCBuilding::GetSurroundingTiles(VHComplexUnit* unit, std::vector<U2DPoint<long>>& tiles,
                                       long ring, bool append)
{
    // Clearing is settled here, so both paths below can pass true for appending whatever the
    // caller asked for.
    if (!append)
        tiles.clear();
    if (mUnitType != kRunwayBuilding || unit == nullptr) {
        VHUnitClass::GetSurroundingTiles(unit, tiles, ring, true);
        return;
    }
    // The runway runs from the last linked part along the facing, four footprints long.
    VHComplexUnit* last = unit;
    // Follows the links to their end, so that asking with an earlier part of the same runway gives
    // the same strip.
    while (last->mNextPart != nullptr)
        last = last->mNextPart;
    const long x = static_cast<long>(last->mTileX);
    const long y = static_cast<long>(last->mTileY);
    const long s = last->mUnitClass != nullptr ? static_cast<long>(last->mUnitClass->mTileSize) : 1;
    long left = x;
    long top = y;
    long width = s;
    long height = 4 * s;
    // The strip includes the last part's own footprint. Toward -y or -x the low corner moves back
    // by three footprints: with s = 5 and y = 40, quarter 0 covers rows 40 to 59 and quarter 1
    // rows 25 to 44.
    switch (VHGetFacingQuarter(x, y)) {
    case 0: break;
    case 1: top = y - 3 * s; break;
    case 2:
        width = 4 * s;
        height = s;
        break;
    default:
        left = x - 3 * s;
        width = 4 * s;
        height = s;
        break;
    }
    VHGetBlockRing(ring != 0, left, top, width, height, tiles, true);
}

bool VHUCBuilding::IsPickable()
{
    return !mInSet138 && mUnitType != kUnpickableBuilding;
}

bool VHUCBuilding::IsSelectable(VHUnit*)
{
    return IsPickable();
}

// ---- Creation ------------------------------------------------------------------------------

void VHUCBuilding::UnitCreated(VHComplexUnit* unit)
{
    sUnitCreated->Get<UnitBody>()(*this, unit);
}

void VHUCBuilding::BuildingUnitCreatedBody(VHUCBuilding& unitClass, VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // Comes before the base's creation work, which thus meets the unit with its built state
    // already set.
    unit->SetBuilt(0, 1, 1);
    // The qualified call matters: a virtual one would go back through the overridable to this body
    // and never end.
    unitClass.VHUnitClass::UnitCreated(unit);
    // The amount is copied only when the class has a resource; with type 0 the unit's amount stays
    // as it was.
    unit->mResourceType = unitClass.mResourceType;
    if (unitClass.mResourceType != 0)
        unit->mResourceAmount = unitClass.mResourceAmount;
    unit->mRegenerationTimer = 1000;
    if (unitClass.mUnitType == kRunwayBuilding) {
        // The quarter is stored as well as turned into an orientation, because ReleaseUnitBody
        // takes an airport's launch yaw from mFacingQuarter. Code that turns the building later
        // has to keep the two in step.
        const long quarter = unitClass.GetUnitFacingQuarter(unit);
        unit->mFacingQuarter = quarter;
        GETransformation transformation = unit->mPhysicalModel.mTransformation;
        transformation.SetOrientationYPR(VHGetFacingQuarterYaw(quarter), 0.0f, 0.0f);
        unit->mPhysicalModel.mTransformation = transformation;
    }
}

// ---- Actions and conditions ------------------------------------------------------------------

void VHUCBuilding::ActionChanged(VHComplexUnit* unit)
{
    BuildingActionChanged(unit);
}

// Entry work for the action the unit has just taken. A case that returns without
// HandleActionChanged gives that action no common entry work, so a new case must decide whether it
// needs the call.
void VHUCBuilding::BuildingActionChanged(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    switch (unit->GetActionID()) {
    case kActionSearchForSecondaryTarget: {
        VHUnitGoal* const goal = unit->mCurrentGoal;
        VHUnit* const target = goal != nullptr && goal->GetKind() == kVHGoalAttackUnit
                                   ? goal->GetTargetUnit()
                                   : nullptr;
        // The goal is redirected in place, and the kind check above is what permits the cast. When
        // no building is found in reach, the goal keeps its first target.
        if (target != nullptr && target->mHitPoints > 0) {
            if (VHUnit* const building = FindNearestTargetBuilding(target))
                static_cast<VHUGAttackUnit*>(goal)->SetTarget(building);
        }
        return;
    }
    case kActionTrackEnemyUnit: return;
    case kActionDying:
        unit->mResourceAmount = 0;
        // Death travels along mLinkedPart: the neighbour is put into the dying action and its own
        // ActionChanged is run. When that neighbour is a building too, it comes back to this case
        // and passes the death on to the next part.
        if (VHComplexUnit* const previous = unit->mLinkedPart) {
            previous->StartAction(kActionDying);
            if (previous->mUnitClass != nullptr)
                previous->mUnitClass->ActionChanged(previous);
        }
        HandleActionChanged(unit);
        return;
    case kActionResourcesRotting:
        unit->mResourceAmount = 0;
        HandleActionChanged(unit);
        return;
    case kActionPrepareToMove:
        // Other AI kinds get no entry work when they prepare to move.
        if (mAIKind == 15 || mAIKind == 39)
            HandleActionChanged(unit);
        return;
    // Empties the release slot, so a new round of choosing starts without an aircraft left over
    // from the last one.
    case kActionAirportOpen: unit->mReleaseSelection = -1; return;
    case kActionWaitForTakeoffClearance:
        // A request is queued only while the chosen aircraft is still in the cargo. Its traffic
        // type comes from the aircraft's class, or is 0 when it has none.
        if (VHComplexUnit* const aircraft = HeldUnitOfSlot(unit)) {
            const long traffic = aircraft->mUnitClass != nullptr
                                     ? static_cast<long>(aircraft->mUnitClass->mAirTrafficType)
                                     : 0;
            VHSimulation().QueueTakeoffRequest(unit, aircraft, traffic);
        }
        return;
    case kActionLaunchNextAirplane: ReleaseUnit(unit); return;
    default: HandleActionChanged(unit); return;
    }
}

long VHUCBuilding::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    return sEvaluateCondition->Get<ConditionBody>()(*this, unit, condition);
}

long VHUCBuilding::BuildingEvaluateConditionBody(VHUCBuilding& unitClass, VHComplexUnit* unit,
                                                 unsigned long condition)
{
    return unitClass.BuildingCondition(unit, condition);
}

long VHUCBuilding::BuildingCondition(VHComplexUnit* unit, unsigned long condition)
{
    // Some of the conditions below also act: they choose an aircraft, give the volcano its goal or
    // clear the release slot. Evaluating one an extra time can therefore change the building's
    // state.
    if (unit == nullptr)
        return 0;
    const long traffic = static_cast<long>(mAirTrafficType);
    switch (condition) {
    case kTriggerSecondaryTargetFound: {
        // Looks at the goal as the search action's entry work left it. That may still be the first
        // target when no building was near; it only has to be alive.
        const VHUnitGoal* const goal = unit->mCurrentGoal;
        const VHUnit* const target = goal != nullptr && goal->GetKind() == kVHGoalAttackUnit
                                         ? goal->GetTargetUnit()
                                         : nullptr;
        return target != nullptr && target->mHitPoints > 0 ? 1 : 0;
    }
    // The answer is 1 whether or not EruptVolcano found a place to strike.
    case kTriggerChooseRandomVolcanoTarget: EruptVolcano(unit); return 1;
    case kTriggerEnemyUnitSpotted:
        // A building that is not complete spots no one, whatever the base would answer.
        if (!unit->mIsComplete)
            return 0;
        return VHUnitClass::EvaluateCondition(unit, condition);
    case kTriggerDyingAnimationFinished:
        // Without the role the death counts as finished at once. With it the building must have
        // gone below the sink depth: a height of -2.0 still answers 0, -2.1 answers 1.
        if (!HasRole(SinksOnDeathRole()))
            return 1;
        return unit->mPhysicalModel.mTransformation.GetPosition().z < kSinkDepth ? 1 : 0;
    case kTriggerAirplaneAvailableToLaunch: return SelectUnitToRelease(unit) ? 1 : 0;
    case kTriggerTakeoffClearanceGranted: {
        if (unit->mReleaseSelection < 0)
            return 0;
        if (const VHComplexUnit* const held = HeldUnitOfSlot(unit))
            return held->mClearanceGranted ? 1 : 0;
        // The chosen aircraft is no longer in the cargo. It has to be looked up before the slot is
        // cleared, because the lookup reads the id from the slot.
        VHComplexUnit* const gone = WorldUnitOfSlot(unit);
        unit->mReleaseSelection = -1;
        if (gone != nullptr)
            VHSimulation().RemovePlane(unit, gone, traffic);
        return 0;
    }
    case kTriggerLaunchedAirplane: return 1;
    case kTriggerNoLaunchRequests:
        // Answers 1 as soon as either the queued request or the chosen aircraft is missing, since
        // a launch needs both.
        return !VHSimulation().HasTakeoffRequest(unit, traffic) || unit->mReleaseSelection < 0 ? 1
                                                                                               : 0;
    default: return VHUnitClass::EvaluateCondition(unit, condition);
    }
}

// ---- Release of held aircraft ---------------------------------------------------------------

bool VHUCBuilding::SelectUnitToRelease(VHComplexUnit* building)
{
    // Picks the first aircraft in cargo order that has full hit points and a reason to leave, and
    // writes its id into the release slot. The reason can be a rally row of the building, a
    // current goal, or a goal waiting in queue 1.
    if (building == nullptr)
        return false;
    const bool human = IsHumanOwned(building);
    // A copy: choosing a unit may change its goals, never the list.
    const std::vector<VHComplexUnit*> held = building->mCargo;
    for (VHComplexUnit* const unit : held) {
        if (unit == nullptr || !HasFullHitPoints(unit))
            continue;
        bool qualifies = false;
        if (human) {
            // In a human player's building a filled rally row is enough, provided the row is not
            // in shift mode. Elsewhere the rows are not looked at, and the aircraft needs a goal
            // of its own.
            const unsigned long row = SelectionRallyRow(unit->mUnitClass);
            qualifies = row < building->GetNumGoalQueues() &&
                        !building->mGoalQueues[row].IsShiftMode() &&
                        !building->mGoalQueues[row].IsEmpty();
        }
        if (unit->mCurrentGoal != nullptr)
            qualifies = true;
        if (qualifies) {
            building->mReleaseSelection = static_cast<int64_t>(unit->mUnitID);
            // A human player's aircraft outside a patrol group gives up the orders in queue 0, so
            // the release can fill that queue anew. The refreshes follow because the queue has
            // just been emptied.
            if (unit->mCurrentGoal != nullptr && IsHumanOwned(unit) &&
                unit->mPatrolGroup == nullptr) {
                unit->ClearGoalQueue(0);
                unit->RefreshGoals();
                unit->RefreshActiveGoal();
            }
        }
        // A goal in queue 1 is reason enough by itself, even when the tests above found none.
        // Queue 0 is emptied here, and ReleaseUnitBody fills it from queue 1 at launch.
        VHUnitGoal* const own = unit->GetQueuedGoal(1);
        if (own != nullptr) {
            unit->ClearGoalQueue(0);
            building->mReleaseSelection = static_cast<int64_t>(unit->mUnitID);
            // An explorer begins its search for an area while it is still held, ahead of the
            // launch.
            if (own->GetKind() == kVHGoalExplore) {
                unit->StartAction(kActionFindUnexploredArea);
                if (unit->mUnitClass != nullptr)
                    unit->mUnitClass->ActionChanged(unit);
            }
            return true;
        }
        if (qualifies)
            return true;
    }
    return false;
}

void VHUCBuilding::ReleaseUnit(VHComplexUnit* building)
{
    sReleaseUnit->Get<UnitBody>()(*this, building);
}

void VHUCBuilding::ReleaseUnitBody(VHUCBuilding& unitClass, VHComplexUnit* building)
{
    if (building == nullptr || building->mReleaseSelection < 0)
        return;
    // When the aircraft is no longer held, the release ends with nothing changed; the clearance
    // condition is the place that empties such a slot.
    VHComplexUnit* const held = HeldUnitOfSlot(building);
    if (held == nullptr)
        return;
    // The launch point is the footprint's centre at the building's height.
    const GE3DPoint base = building->mPhysicalModel.mTransformation.GetPosition();
    const float half = static_cast<float>(unitClass.mTileSize) * 0.5f;
    GE3DPoint launch(static_cast<float>(building->mTileX) + half,
                     static_cast<float>(building->mTileY) + half, base.z);
    float yaw;
    // Any other building launches from the first tag point of its model, taken at the held unit's
    // frame; the unit then starts drawn smaller the lower that point lies.
    bool tagged = false;
    if (unitClass.mAirTrafficType == kAirTrafficAirport) {
        yaw = building->mFacingQuarter > 2 ? kPi * 0.5f
                                           : VHGetFacingQuarterYaw(building->mFacingQuarter);
    } else {
        yaw = building->GetHeading();
        tagged = VHUUModelTagPoint(building, 0, held->mPhysicalModel.mFrame, launch);
    }
    GETransformation placement;
    placement.SetOrientationYPR(yaw, 0.0f, 0.0f);
    placement.SetPosition(launch);
    // Keeps the aircraft alive through the unloading and the orders below. Each return from here
    // on has to give this reference back.
    held->Reference();
    VHComplexUnit* const unit =
        building->UnloadCargoByID(static_cast<unsigned long>(held->mUnitID), placement);
    if (unit == nullptr) {
        held->Release();
        return;
    }
    const float cruise = unit->mUnitClass != nullptr ? unit->mUnitClass->mCruiseAltitude : 0.0f;
    // Half the scale is fixed and half grows with height: a launch point at 4 under a cruise
    // altitude of 10 gives 0.2 + 0.5 = 0.7 of the normal scale, and one at 10 gives all of it. The
    // test for 0 guards the division.
    if (tagged && cruise != 0.0f)
        unit->mPhysicalModel.mScale = (launch.z * 0.5f / cruise + 0.5f) * VHUUGetScale(unit);
    const bool human = IsHumanOwned(building);
    bool ordered = false;
    // Queue 1 outranks the building's rally rows. RallyOrder makes a separate goal of each entry,
    // so an attack on a target that has died in the meantime becomes a move to its tile.
    if (unit->GetNumGoalQueues() > 1 && !unit->mGoalQueues[1].IsEmpty()) {
        // The unit's own orders come first, in their order.
        const VHGoalSequence own = unit->GetQueueGoals(1);
        for (VHUnitGoal* const goal : own)
            unit->QueueGoal(RallyOrder(goal, unit), 0);
        ordered = true;
    }
    if (!ordered) {
        // Row 0 stands for no rally row. One building type uses row 1 for whatever it releases;
        // elsewhere only airplanes get a row.
        unsigned long row = 0;
        if (unitClass.mUnitType == kAlwaysRallyRowBuilding)
            row = 1;
        else if (unit->mUnitClass != nullptr && unit->mUnitClass->mCategory == kCategoryAirplane)
            row = ReleaseRallyRow(unit->mUnitClass);
        const bool hasRow =
            row != 0 && row < building->GetNumGoalQueues() && !building->mGoalQueues[row].IsEmpty();
        // In a human player's building a filled row or a current goal lets the aircraft go. In the
        // others a row does not count, and an aircraft without a goal goes back.
        if ((!human || !hasRow) && unit->mCurrentGoal == nullptr) {
            // Nowhere to go: back into the building.
            building->LoadCargo(unit, false, false);
            // The aircraft's takeoff request is withdrawn and the slot emptied, so the building
            // can choose again instead of waiting on an aircraft that stays inside.
            if (unit->mUnitClass != nullptr)
                VHSimulation().RemoveFromTakeoffQueues(
                    unit, static_cast<long>(unit->mUnitClass->mAirTrafficType));
            building->mReleaseSelection = -1;
            held->Release();
            return;
        }
        // After the return above, an aircraft from a building without a human owner has a current
        // goal, so this test passes for human players' buildings only. Members of a patrol group
        // keep the orders they have.
        if (hasRow && unit->mPatrolGroup == nullptr && (human || unit->mCurrentGoal == nullptr)) {
            unit->ClearGoalQueue(0);
            const VHGoalSequence rally = building->GetQueueGoals(row);
            // The row is copied goal by goal and stays with the building for the next aircraft:
            // with two goals in it, each aircraft launched gets two of its own.
            for (VHUnitGoal* const goal : rally)
                unit->QueueGoal(RallyOrder(goal, unit), 0);
        }
    }
    unit->SetHomeBase(building);
    // Home base and orders are in place before the takeoff starts, so the entry work run just
    // below can rely on them.
    unit->StartAction(kActionTakeoff);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
    // With the slot empty the no-requests condition answers 1, and the next aircraft can be
    // chosen.
    building->mReleaseSelection = -1;
    held->Release();
}

// ---- Volcanoes and secondary targets ------------------------------------------------------

bool VHUCBuilding::EruptVolcano(VHComplexUnit* building)
{
    // The simulation picks the place to strike from the building's own position, and the strike
    // becomes a goal to attack that ground.
    if (building == nullptr)
        return false;
    GE3DPoint position;
    building->GetPosition(position);
    GE3DPoint target;
    // Without a volcano calamity class there is nothing to erupt: the building keeps its goals.
    if (!VHSimulation().GetVolcanoLocation(position, target))
        return false;
    building->SetGoal(new VHUGAttackGround(target, false), false, 0);
    return true;
}

VHUnit* VHUCBuilding::FindNearestTargetBuilding(VHUnit* target)
{
    if (target == nullptr)
        return nullptr;
    const VHMap* const map = WorldMap();
    if (map == nullptr)
        return nullptr;
    VHTileList ring;
    // Searches outward, so the first match is the nearest by rings; within one ring the tile order
    // and then the unit list decide. The target's own tile, distance 0, is not searched, and
    // beyond 19 rings the answer is null.
    for (long distance = 1; distance <= kTargetBuildingRings; ++distance) {
        ring.clear();
        VHGetSquareRingTiles(static_cast<long>(target->mTileX), static_cast<long>(target->mTileY),
                             distance, ring);
        for (const U2DPoint<long>& tile : ring) {
            const VHTile* const record = map->GetTileAtLocation(tile);
            if (record == nullptr)
                continue;
            for (const RTSTUnitList* node = record->mUnitList; node != nullptr;
                 node = node->mNext) {
                VHUnit* const unit = node->mUnit;
                // The order of the tests matters: the class must be known to exist before it is
                // asked whether it is a land building and may be targeted. Dead units still listed
                // on a tile are passed over.
                if (unit == nullptr || unit->mUnitClass == nullptr || unit->mHitPoints <= 0 ||
                    !unit->mUnitClass->IsLandBuilding() ||
                    !VHUUGetIsUnitClassTargetable(unit->mUnitClass))
                    continue;
                return unit;
            }
        }
    }
    return nullptr;
}

// ---- Update --------------------------------------------------------------------------------

void VHUCBuilding::Update(VHComplexUnit* unit)
{
    sUpdate->Get<UnitBody>()(*this, unit);
}

void VHUCBuilding::BuildingUpdateBody(VHUCBuilding& unitClass, VHComplexUnit* unit)
{
    // An armed building spends its whole tick in UpdateArmed and does not reach the plain building
    // update.
    if (unitClass.mAttack != 0) {
        unitClass.UpdateArmed(unit);
        return;
    }
    // An unarmed building steps its physics only in physics action 2, whereas the armed update
    // steps it in other physics actions too. Both leave it out while the unit is off the map.
    if (unit->mPhysicsAction == 2 && unit->mTileX != kRTSOffMap &&
        unitClass.mPhysicsModel != nullptr)
        unitClass.mPhysicsModel->Step(unit);
    unitClass.UpdateBuilding(unit);
}

void VHUCBuilding::UpdateArmed(VHComplexUnit* building)
{
    sUpdateArmed->Get<UnitBody>()(*this, building);
}

void VHUCBuilding::UpdateArmedBody(VHUCBuilding& unitClass, VHComplexUnit* building)
{
    // A foundation with hit points left does nothing here, not even run its timers, unless physics
    // action 2 is under way.
    if (building->IsFoundation() && building->mHitPoints >= 1 && building->mPhysicsAction != 2)
        return;
    // Read before Animate runs, because FireOnAttackFrame is given the frame from the start of the
    // tick together with the count Animate returns.
    const long previousFrame = static_cast<long>(building->mPhysicalModel.mFrame);
    if (unitClass.mPhysicsModel != nullptr && building->mTileX != kRTSOffMap)
        unitClass.mPhysicsModel->Step(building);
    if (building->mNumTurretAngles > 0)
        unitClass.TurnTurrets(building);
    // Both timers are brought up to date before the firing step further down.
    building->UpdateReloadTimer();
    building->UpdateTargetSearchTimer();
    const long frames = unitClass.Animate(building);
    unitClass.RefreshSound(building);
    const int64_t action = building->GetActionID();
    // Firing is tried while tracking and while waiting for the reload as well, not only in the two
    // attack actions.
    if (action == kActionAttackEnemyUnit || action == kActionAttackLocation ||
        action == kActionTrackEnemyUnit || action == kActionWaitForReload) {
        unitClass.FireOnAttackFrame(building, frames, previousFrame);
    } else if (action == kActionUnitRotting) {
        const int64_t tick = static_cast<int64_t>(VHSimulation().GetTickLength());
        // Counts down without going below 0: with a tick of 40, a remaining time of 100 becomes
        // 60, then 20, then 0.
        building->mRottingAwayTime =
            building->mRottingAwayTime > tick ? building->mRottingAwayTime - tick : 0;
    }
}

void VHUCBuilding::UpdateEffects(VHComplexUnit* unit)
{
    // Only the two sea-level types have ripples. They stop at 0 hit points, and an effect of
    // detail level 2 is updated at a setting of 2 or 3 but not at 1.
    if (mUnitType != kSeaLevelBuildingA && mUnitType != kSeaLevelBuildingB)
        return;
    // A presentation gate: the ripples draw nothing from the simulation's generator.
    if (mRippleEffect != nullptr && unit->mHitPoints != 0 &&
        mRippleEffect->mDetailLevel <= VHPresentation().GetEffectDetail())
        UpdateRipples(unit);
}
