// The bombers' runs and the air patrol, the transports' danger, the priests' conversions and the
// registration of the kinds.
#include "VHCPASGUnitKinds.h"

#include "VHAIContinent.h"
#include "VHAIContinentManager.h"
#include "VHCPASGFactories.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackSubGroup.h"
#include "VHComplexUnit.h"
#include "GE3DPoint.h"
#include "VHPlayer.h"
#include "VHUGAttackUnit.h"
#include "VHUGUnloadTransport.h"
#include "VHUUVisibility.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kPatrolInterval = 1000;
constexpr int64_t kIdle = 0;
constexpr int64_t kOffMap = 700;
constexpr int64_t kChoose = 800;
constexpr long kInitialAttackState = 2016;
constexpr long kConvertEnemyUnit = 2004;
constexpr long kFly = 1006;
constexpr long kCircle = 1008;
constexpr long kOffMapTile = -10000;
constexpr long kLandContinent = 1;

// One maker is instantiated for each kind, and Register stores its address. A null unit selects
// the constructor that takes just the subgroup, so a member can exist before it has a unit.
template <class Kind, int64_t kKind>
VHCPAttackSubGroupUnit* MakeKind(VHComplexUnit* unit, VHCPAttackSubGroup* subGroup)
{
    VHCPAttackSubGroupUnit* const member =
        unit != nullptr ? new Kind(unit, subGroup) : new Kind(subGroup);
    member->mKind = kKind;
    return member;
}

// The same template argument serves as the registry key and as the mKind that MakeKind stamps, so
// the two cannot drift apart.
template <class Kind, int64_t kKind>
void Register()
{
    gAttackSubGroupUnitClasses.RegisterOwn(static_cast<unsigned long>(kKind),
                                           &MakeKind<Kind, kKind>);
}

// A unit off the map carries -10000 as its tile x, so x alone decides.
bool OnTile(const VHComplexUnit* unit)
{
    return unit->mTileX != kOffMapTile;
}

// The unit's current goal attacks the target.
bool IsAttacking(const VHComplexUnit* unit, const VHComplexUnit* target)
{
    // The kind is tested before the cast, because mTarget exists just on attack goals. A unit
    // without a goal attacks nothing.
    const VHUnitGoal* const goal = unit->mCurrentGoal;
    return goal != nullptr && goal->GetKind() == kVHGoalAttackUnit &&
           static_cast<const VHUGAttackUnit*>(goal)->mTarget == target;
}

bool HasAction(const VHComplexUnit* unit, long action)
{
    return unit->mUnitClass != nullptr && unit->mUnitClass->FindAction(action) != nullptr;
}

// The map analysis holds a land continent at the tile.
bool IsLandTile(long x, long y)
{
    // A missing world, map, tile or continent manager counts as no land, so DeliverLoad refuses
    // the run instead of reading through null.
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (map == nullptr || x < 0 || y < 0 || map->GetTile(x, y) == nullptr ||
        gContinentManager == nullptr)
        return false;
    const VHAIContinent* const continent =
        gContinentManager->GetContinentByID(gContinentManager->GetContinentID(x, y));
    return continent != nullptr && continent->mContinentKind == kLandContinent;
}

// Height is ignored, and the root is left out, so a limit compared with the result must be squared
// too.
float DistanceSquared(const VHComplexUnit* a, const VHComplexUnit* b)
{
    GE3DPoint from;
    GE3DPoint to;
    a->GetPosition(from);
    b->GetPosition(to);
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    return dx * dx + dy * dy;
}

} // namespace

// ---- The air patrol.

bool VHCPASGUAirPatrol::IsFreeToPatrol() const
{
    // The unit must be non-null here; Update checks it first. The subgroup test matters beyond
    // this method: Patrol and FlyToTask use mSubGroup without a check and rely on this having
    // returned true. A unit with no flight time left still qualifies inside a container.
    return mUnit->mCurrentGoal == nullptr && mUnit->GetActionID() != kCircle &&
           (mUnit->mFlightTime > 0 || mUnit->mTransport != nullptr) && mSubGroup != nullptr &&
           mSubGroup->mTask.mIsValid;
}

void VHCPASGUAirPatrol::FlyToTask()
{
    mSubGroup->SendUnitTo(this, mSubGroup->mTask.mLocation, true);
}

void VHCPASGUAirPatrol::Update(unsigned long now)
{
    if (mUnit == nullptr) {
        mNextUpdateTime = now + kPatrolInterval;
        return;
    }
    switch (mState) {
    // Condition 3 wins over patrolling: when it holds, the member goes on to choose a target and
    // gets no patrol order in this update.
    case kIdle:
        if (CheckCondition(3, now))
            SetState(kChoose, now);
        else if (IsFreeToPatrol())
            Patrol();
        break;
    case kOffMap:
        // Being inside a container ends the off-map state as well as being back on a tile. The
        // flight order is optional, but the return to idle happens either way.
        if (mUnit->mTransport != nullptr || OnTile(mUnit)) {
            if (IsFreeToPatrol())
                FlyToTask();
            SetState(kIdle, now);
        }
        break;
    default: VHCPAttackSubGroupUnit::Update(now); break;
    }
    // Set after the switch, so it also replaces a time the base update may have set: an update at
    // 5000 makes the next one due at 6000.
    mNextUpdateTime = now + kPatrolInterval;
}

void VHCPASGUAirFighter::Update(unsigned long now)
{
    // Checked before the shared update, so that its switch can already deal with the off-map
    // state. A fighter already in that state is left alone, which avoids entering it again on each
    // update.
    if (mUnit != nullptr && !OnTile(mUnit) && mState != kOffMap)
        SetState(kOffMap, now);
    VHCPASGUAirPatrol::Update(now);
}

void VHCPASGUAirBomber::Patrol()
{
    VHComplexUnit* const taskUnit = mSubGroup->mTask.mUnit;
    const VHPlayer* const owner = mSubGroup->mPlayer;
    // A task unit that is missing, has no player, is the owner's own or is not an enemy's leaves
    // the bomber with the plain flight to the task location.
    if (taskUnit != nullptr && taskUnit->mPlayer != nullptr && owner != nullptr &&
        taskUnit->mPlayer != owner && owner->IsEnemyOf(taskUnit->mPlayer))
        mSubGroup->AttackWith(this, taskUnit, U2DPoint<long>());
    else
        FlyToTask();
}

// ---- The bombing run.

bool VHCPASGUAirBomber::DeliverLoad(VHComplexUnit* target)
{
    const long x = static_cast<long>(target->mTileX);
    const long y = static_cast<long>(target->mTileY);
    if (!IsLandTile(x, y))
        return false;
    // The goal belongs to this method until GiveGoal accepts it, so both refusals below delete it
    // and the accepted path must not.
    auto* const goal = new VHUGUnloadTransport(mUnit, x, y, false);
    if (!goal->CanUnloadAtDestination()) {
        delete goal;
        // Nothing was ordered, so the answer just tells whether an earlier target is still set.
        return mTargetUnit != nullptr;
    }
    SetTarget(target);
    if (!mSubGroup->GiveGoal(mUnit, goal, false, kFly)) {
        delete goal;
        return false;
    }
    return true;
}

// The tests run from the special case to the general one: a load is delivered, a unit without the
// attack action keeps what it has, and a new attack order goes out last. Returns that give up
// early report whether a target is still set.
bool VHCPASGUAirBomber::Retarget()
{
    U2DPoint<long> point;
    VHCPASTargetUnit* const record = ChooseTarget(false, point);
    if (record == nullptr || record->mUnit == nullptr || mUnit == nullptr || mSubGroup == nullptr)
        return mTargetUnit != nullptr;
    VHComplexUnit* const chosen = record->mUnit;
    if (mUnit->mUnitClass != nullptr && mUnit->mUnitClass->mInSet150)
        return DeliverLoad(chosen);
    if (!HasAction(mUnit, kInitialAttackState))
        return mTargetUnit != nullptr;
    // The order is already being carried out; giving it again would replace a running goal with an
    // equal one.
    if (chosen == mTargetUnit && IsAttacking(mUnit, chosen))
        return true;
    // A target 6 by 8 tiles away gives 36 + 64 = 100 and is kept; at 6 by 9 the sum is 117 and the
    // bomber switches to the new choice.
    if (mTargetUnit != nullptr && mTargetUnit->GetHitPoints() > 0 &&
        DistanceSquared(mUnit, mTargetUnit) <= kVHCPBomberKeepTargetSquared)
        return true;
    mTarget = record;
    SetTarget(chosen);
    mSubGroup->AttackWith(this, chosen, point);
    return mTargetUnit != nullptr;
}

// ---- The transport's danger.

bool VHCPASGUTransport::IsInDanger() const
{
    // Compared, not divided: a class with no maximum hit points counts as undamaged.
    if (mUnit == nullptr || mUnit->GetHitPoints() >= mUnit->GetMaxHitPoints())
        return false;
    // Enough on its own once the unit is damaged; the scan of the subgroup's targets below is for
    // a damaged unit with no recorded attacker.
    if (mUnit->mLastAttacker != nullptr)
        return true;
    if (mSubGroup == nullptr)
        return false;
    for (const VHCPASTargetUnit* const target : mSubGroup->mTargets) {
        if (target->mUnit != nullptr && IsAttacking(target->mUnit, mUnit))
            return true;
    }
    return false;
}

// ---- The priests.

VHCPASTargetUnit* VHCPASGUPriest::ChooseTarget(bool forceNew, U2DPoint<long>& point)
{
    // The base choice is not repeated when the priest cannot convert it: the result is then null,
    // and Retarget keeps the present target.
    VHCPASTargetUnit* const record = VHCPAttackSubGroupUnit::ChooseTarget(forceNew, point);
    if (record == nullptr || record->mUnit == nullptr || mUnit == nullptr ||
        !VHCanPriestConvert(mUnit, record->mUnit))
        return nullptr;
    return record;
}

bool VHCPASGUPriest::CanAttack(const VHCPASTargetUnit* target) const
{
    // The base test runs first and stops the conversion test when it fails.
    return VHCPAttackSubGroupUnit::CanAttack(target) && VHCanPriestConvert(mUnit, target->mUnit);
}

float VHCPASGUPriest::GetTargetDamage(const VHCPASTargetUnit* target) const
{
    const float health = VHCPASGHealthShare(target);
    // Clamped to 0 to 1, so a share of 1.2 counts as 1.0.
    return health < 0.0f ? 0.0f : (health > 1.0f ? 1.0f : health);
}

bool VHCPASGUPriest::Retarget()
{
    U2DPoint<long> point;
    VHCPASTargetUnit* const record = ChooseTarget(false, point);
    if (record == nullptr || mUnit == nullptr || mSubGroup == nullptr)
        return mTargetUnit != nullptr;
    if (!HasAction(mUnit, kConvertEnemyUnit))
        return mTargetUnit != nullptr;
    // Needs no null check, because ChooseTarget returns just records whose unit is set. Unlike the
    // bomber, a priest does not hold on to a near target: a different choice replaces it at once.
    VHComplexUnit* const chosen = record->mUnit;
    if (chosen == mTargetUnit && IsAttacking(mUnit, chosen))
        return true;
    mTarget = record;
    SetTarget(chosen);
    mSubGroup->AttackWith(this, chosen, point);
    return mTargetUnit != nullptr;
}

void VHRegisterSubGroupUnitKinds()
{
    Register<VHCPASGUAirBomber, kVHCPUnitKindBomber>();
    Register<VHCPASGUAircraftCarrier, kVHCPUnitKindCarrier>();
    Register<VHCPASGUAirFighter, kVHCPUnitKindFighter>();
    Register<VHCPASGUTransport, kVHCPUnitKindTransport>();
    Register<VHCPASGUSea, kVHCPUnitKindSea>();
    Register<VHCPASGUPriest, kVHCPUnitKindPriest>();
    Register<VHCPASGUMechPriest, kVHCPUnitKindMechPriest>();
    Register<VHCPASGUHelicopter, kVHCPUnitKindHelicopter>();
}
