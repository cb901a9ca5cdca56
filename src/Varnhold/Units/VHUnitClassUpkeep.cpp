// The base class's per-tick upkeep: a building's production and release of the finished unit to
// its rally point (or the research it completes), the healing of garrisons, regeneration of hit
// points and power, cloaking and the fade of a cloaked unit, the small tick of animals, trails and
// ripples, and healers' effects. The kinds' Update operations call these in the order they need.
// Timers move by the simulation's tick length and stop at 0. Effects and ripples are presentation:
// they draw nothing from the simulation's generator and change no simulated state.
#include "VHUnitClass.h"

#include <atomic>
#include <cstdint>

#include "RTSTechTree.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHMiniMap.h"
#include "VHModOverridables.h"
#include "VHPhysicsModel.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHTile.h"
#include "VHUGLocation.h"
#include "VHUUTileGeometry.h"
#include "VHUUUnitSearch.h"
#include "VHUUVisibility.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHUnitMath.h"
#include "VHUnitStanding.h"
#include "VHWorld.h"

// The cloak fade: opacity per millisecond is the rate times the span, so that a full fade from 1
// to the cloaked opacity takes 750 ms.
float sCloakFadeRate = 0.0013333333f;
// The span from opaque, 1, down to kVHCloakedOpacity, 0.6. With sCloakFadeRate it gives 0.4 *
// 0.0013333 = 0.00053333 opacity per millisecond, so a change of kVHCloakedOpacity needs the same
// change here for the fade to keep its 750 ms.
float gF5636A4 = 0.4f;

namespace {

// The shape every registered body here must have: a static function that takes the class as an
// explicit reference. The Get<UnitBody>() calls below name this type, so a body with another
// signature would be called through the wrong pointer type.
typedef void (*UnitBody)(VHUnitClass&, VHComplexUnit*);

// The entry through which UpdateBuilding finds the body to run. A caller that used
// UpdateBuildingBody directly would pass by whatever the entry holds, so other code should call
// UpdateBuilding.
VHModOverridable* const sUpdateBuilding = gVHModOverridables.Add(
    "VHUnitClass::UpdateBuilding", kVHOverridableSimulation, &VHUnitClass::UpdateBuildingBody);
VHModOverridable* const sUpdateCloakDetection =
    gVHModOverridables.Add("VHUnitClass::UpdateCloakDetection", kVHOverridableSimulation,
                           &VHUnitClass::UpdateCloakDetectionBody);
VHModOverridable* const sUpdateCamouflageTimer =
    gVHModOverridables.Add("VHUnitClass::UpdateCamouflageTimer", kVHOverridableSimulation,
                           &VHUnitClass::UpdateCamouflageTimerBody);

// The retry and interval constants down to kVHAnimalDecayInterval are in milliseconds, the unit of
// VHUnitTickLength.
constexpr int64_t kVHPopulationRetry = 5000;
constexpr int64_t kVHAirTrafficRetry = 1000;
constexpr int64_t kVHHealInterval = 1000;
constexpr int64_t kVHPowerInterval = 5000;
constexpr int64_t kVHAnimalDecayInterval = 4000;
constexpr int64_t kVHProductionEffect = 100000;
constexpr int64_t kVHFamilyAirBase = 16;
constexpr int64_t kVHUnitTypeAirBaseOwnQueue = 65;
constexpr int64_t kVHCamouflageTypeA = 126;
constexpr int64_t kVHCamouflageTypeB = 127;
constexpr long kVHHealAnimation = 3;
constexpr float kVHCloakedOpacity = 0.6f;
// Half a tile on top of the class's whole-number cloak radius: a radius of 3 searches 3.5 around
// the unit's position.
constexpr float kVHCloakReachMargin = 0.5f;
constexpr long kVHRippleTagPointKind = 34;

VHPlayer* LocalPlayer()
{
    return gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
}

// The timer lowered by the tick, not below 0.
void CountDown(int64_t& timer, int64_t tick)
{
    timer = timer > tick ? timer - tick : 0;
}

VHTile* TileAt(long x, long y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    return map != nullptr ? map->GetTileAtLocation(x, y) : nullptr;
}

// The nearest free tile around the building's footprint to the rally point (rings 1 to `radius`),
// or the first free one in ring order without a rally point. False when none is free.
bool FindReleaseTile(VHComplexUnit* building, VHUnitClass* unitClass, const GE3DPoint* rally,
                     long radius, U2DPoint<long>& out)
{
    // A class without a tile size counts as one tile, so that the ring always has a block to run
    // around.
    const long size = static_cast<long>(
        building->mUnitClass->mTileSize > 0 ? building->mUnitClass->mTileSize : 1);
    // Each ring grows the block by one tile on every side: for size 4 at tile (10, 10), ring 1
    // passes (10, 10) with size 4 and ring 2 passes (9, 9) with size 6. The search ends at the
    // first ring with a free tile, so a tile of a wider ring is not taken even if it lies nearer
    // to the rally point.
    for (long ring = 1; ring <= radius; ++ring) {
        VHTileList tiles;
        VHGetBlockRing(true, static_cast<long>(building->mTileX) - (ring - 1),
                       static_cast<long>(building->mTileY) - (ring - 1), size + 2 * (ring - 1),
                       size + 2 * (ring - 1), tiles, false);
        bool found = false;
        double best = 0.0;
        for (const U2DPoint<long>& tile : tiles) {
            VHTile* const record = TileAt(tile.mX, tile.mY);
            if (record == nullptr || !unitClass->CanMoveOnTerrain(nullptr, record->mTerrainType))
                continue;
            // Only living units whose class blocks its tile close it. Dead ones and classes that
            // do not block may share the tile with the new unit.
            bool blocked = false;
            for (const RTSTUnitList* node = record->mUnitList; node != nullptr && !blocked;
                 node = node->mNext)
                blocked = node->mUnit != nullptr && node->mUnit->mUnitClass != nullptr &&
                          node->mUnit->mUnitClass->mBlocksTile && node->mUnit->mHitPoints > 0;
            if (blocked)
                continue;
            if (rally == nullptr) {
                out = tile;
                return true;
            }
            // Measured from the tile's centre, hence the 0.5. The squared distance is enough for
            // comparing, and the strict comparison keeps the earlier tile of the ring on a tie.
            const double dx = tile.mX + 0.5 - rally->x;
            const double dy = tile.mY + 0.5 - rally->y;
            const double distance = dx * dx + dy * dy;
            if (!found || distance < best) {
                found = true;
                best = distance;
                out = tile;
            }
        }
        if (found)
            return true;
    }
    return false;
}

// The rally goals of the building for a class: queue 1, or queue 2 for the air bases' units.
unsigned long RallyQueue(const VHComplexUnit* building, const VHUnitClass* unitClass)
{
    if (unitClass->mFamily == kVHFamilyAirBase &&
        building->mUnitClass->mUnitType != kVHUnitTypeAirBaseOwnQueue)
        return 2;
    return 1;
}

// The new unit takes the building's rally goals: a goal that suits it is cloned, any other
// becomes a move to its location; then it starts its current goal's action.
void TakeRallyGoals(VHComplexUnit* building, VHComplexUnit* unit, unsigned long queue)
{
    // Without rally goals the unit leaves here before its queue is cleared, and so keeps whatever
    // goals it was created with.
    if (queue >= building->GetNumGoalQueues() || building->GetQueueGoals(queue).empty() ||
        unit->GetNumGoalQueues() == 0)
        return;
    unit->ClearGoalQueue(0);
    // The building's own goals stay in its queue for the next unit; the new unit only receives
    // separate objects. A build or repair goal is dropped altogether and does not become a move.
    for (VHUnitGoal* const goal : building->GetQueueGoals(queue)) {
        VHUnitGoal* copy = nullptr;
        if (goal->mKind == kVHGoalBuildRepair) {
            continue;
        } else if (goal->Suits(unit)) {
            copy = goal->Clone();
        } else {
            GE3DPoint location;
            goal->GetGoalLocation(location);
            copy = new VHUGLocation(location.x, location.y, location.z, false, false, false, 0.0f,
                                    false, static_cast<unsigned char>(0));
        }
        unit->QueueGoal(copy, 0);
    }
    // The action starts only after all goals are queued, and the class is told of the change after
    // the action has been set.
    if (unit->mCurrentGoal != nullptr) {
        unit->StartAction(unit->mCurrentGoal->GetStartAction());
        if (unit->mUnitClass != nullptr)
            unit->mUnitClass->ActionChanged(unit);
    }
}

// Releases the finished unit of a class; false when it has to wait (the timer is set anew).
bool ReleaseUnit(VHComplexUnit* building, VHUnitClass* unitClass)
{
    VHPlayer* const player = building->mPlayer;
    if (unitClass->IsLandBuilding())
        return true;
    const long unitType = static_cast<long>(unitClass->mUnitType);
    // The new unit must fit as a whole: with limit 50, extra 0 and total 49, a cost of 1 passes
    // (50 < 50 is false), while a cost of 2 waits (50 < 51).
    if (player->GetPopulationLimit(unitType) + player->GetExtraPopulation(unitType) <
        player->GetTotalPopulation(false, false) + unitClass->GetPopulationCost()) {
        building->mTimeLeft = kVHPopulationRetry;
        return false;
    }
    const unsigned long number = static_cast<unsigned long>(player->mPlayerNumber);
    VHComplexUnit* made = nullptr;
    bool cargo = false;
    // Airplanes need no free tile: they are created off the map and go straight into the
    // building's cargo. Only the room for air traffic can hold them back, and that is asked again
    // after a second instead of five.
    if (unitClass->mCategory == kVHCategoryAirplane) {
        if (!VHSimulation().HasAirTrafficRoom(player, static_cast<long>(unitClass->mAirTrafficType),
                                              static_cast<long>(unitClass->mTransportSize))) {
            building->mTimeLeft = kVHAirTrafficRetry;
            return false;
        }
        GETransformation placement;
        placement.SetPosition(
            GE3DPoint(static_cast<float>(kRTSOffMap), static_cast<float>(kRTSOffMap), 0.0f));
        VHUnit* const unit = unitClass->CreateUnitAt(placement, number, false, building);
        made = unit != nullptr ? unit->mComplexUnit : nullptr;
        if (made != nullptr) {
            // The link is made in both directions: the building lists the plane in mCargo, with a
            // reference taken first, and the plane names the building as its transport. Code that
            // takes a plane out has to undo both.
            made->Reference();
            building->mCargo.push_back(made);
            VHSetCounted(made->mTransport, building);
            cargo = true;
        }
    } else {
        const unsigned long queue = RallyQueue(building, unitClass);
        const VHUnitGoal* const rallyGoal = building->GetQueuedGoal(queue);
        GE3DPoint rally;
        if (rallyGoal != nullptr)
            const_cast<VHUnitGoal*>(rallyGoal)->GetGoalLocation(rally);
        U2DPoint<long> tile;
        // A human's building looks only at the ring next to it and waits when that is full; other
        // players' buildings look up to five rings out.
        const long radius = player->IsHuman() ? 1 : 5;
        if (!FindReleaseTile(building, unitClass, rallyGoal != nullptr ? &rally : nullptr, radius,
                             tile)) {
            building->mTimeLeft = kVHPopulationRetry;
            return false;
        }
        // The unit is placed at the tile's centre, the same point from which FindReleaseTile
        // measured the distance.
        GETransformation placement;
        placement.SetPosition(GE3DPoint(static_cast<float>(tile.mX) + 0.5f,
                                        static_cast<float>(tile.mY) + 0.5f, 0.0f));
        VHUnit* const unit = unitClass->CreateUnitAt(placement, number, false, building);
        made = unit != nullptr ? unit->mComplexUnit : nullptr;
        if (made != nullptr)
            TakeRallyGoals(building, made, queue);
    }
    (void)cargo;
    // Heard only by the owner at this machine. The sound comes from the new unit's upgrade, so a
    // creation sound changed for that player is the one played.
    if (made != nullptr && player == LocalPlayer() && made->mPlayerUnitClass != nullptr &&
        made->mPlayerUnitClass->mCreationSound != nullptr)
        made->mPlayerUnitClass->mCreationSound->Play(
            made->mPlayerUnitClass->mCreationSound->mVolume, 0.0f, 1.0f);
    building->PlayEffect(kVHProductionEffect);
    return true;
}

// The production of a building, while its timer runs and it stands.
void UpdateProduction(VHComplexUnit* building)
{
    // A timer at 0 or below means that nothing is in production, so an idle building leaves here.
    // A destroyed building and a running cinematic freeze the timer where it is.
    if (!(building->mTimeLeft > 0) || building->mHitPoints <= 0 || VHWorldInCinematic())
        return;
    const int64_t tick = VHUnitTickLength();
    // At least 1 is taken off, so production still advances when the tick length is 0.
    building->mTimeLeft -= tick > 1 ? tick : 1;
    VHPlayer* const player = building->mPlayer;
    // Instant build ends any remaining time at once, including a retry wait set by ReleaseUnit, so
    // a held-back unit is then tried again on each tick.
    if (player != nullptr && player->mInstantBuild && building->mTimeLeft > -1)
        building->mTimeLeft = -1;
    if (building->mTimeLeft > 0 || player == nullptr)
        return;
    VHTechTree* const tree = player->GetTechTree();
    VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(building->mProductionItem)) : nullptr;
    const RTSTechTreeNodeData* const data = node != nullptr ? node->mData : nullptr;
    if (data != nullptr && data->mMakesUnit) {
        // The index from the tech tree data is checked against both ends of the table before use.
        // An index outside it gives no class, and the item then ends without releasing a unit.
        VHUnitClass* const unitClass =
            data->mUnitClass >= 0 &&
                    static_cast<unsigned long>(data->mUnitClass) < gUnitClassTableSize
                ? gUnitClassTable[data->mUnitClass]
                : nullptr;
        // Leaving here keeps the production item and the wait that ReleaseUnit has just set. Going
        // on would clear that wait and lose the unit.
        if (unitClass != nullptr && !ReleaseUnit(building, unitClass))
            return;
    } else if (tree != nullptr && node != nullptr) {
        tree->Research(static_cast<long>(building->mProductionItem), building);
        building->PlayEffect(kVHProductionEffect);
    }
    // The timer may have gone below 0, so it is set to exactly 0, the idle state, before the next
    // item of the queue is started.
    building->mTimeLeft = 0;
    building->ContinueProduction();
}

// The effect kinds that play on the healed unit, and those that run from healer to target.
bool PlaysOnTarget(int64_t kind)
{
    return (kind >= 2 && kind <= 10) || (kind >= 13 && kind <= 16) || kind == 18 || kind == 30 ||
           kind == 35 || kind == 36 || (kind >= 39 && kind <= 41) || kind == 43 || kind == 44 ||
           kind == 58 || kind == 59;
}

// Kinds found neither here nor in PlaysOnTarget create no effect in Heal, which then stores handle
// 0.
bool PlaysBetween(int64_t kind)
{
    return kind == 20 || kind == 22 || kind == 33 || kind == 38 || kind == 64;
}

} // namespace

void VHUnitClass::UpdateBuilding(VHComplexUnit* building)
{
    sUpdateBuilding->Get<UnitBody>()(*this, building);
}

void VHUnitClass::UpdateBuildingBody(VHUnitClass& unitClass, VHComplexUnit* building)
{
    if (building == nullptr)
        return;
    // Production runs before the rest, so a unit released in this tick is already out, or in the
    // cargo, when the garrison is healed at the end.
    UpdateProduction(building);
    building->UpdateOrbitals();
    if (unitClass.mUnitType == kVHCamouflageTypeA || unitClass.mUnitType == kVHCamouflageTypeB)
        unitClass.UpdateCamouflageTimer(building);
    unitClass.UpdateEffects(building);
    // Only this part counts the time down; the linked parts are given its value. Lowering each
    // part's own timer as well would run the time down several times per tick. The loop ends at a
    // null link or on coming back to this building, so it takes both open chains and rings.
    if (building->GetActionID() == 6002) {
        CountDown(building->mRottingAwayTime, VHUnitTickLength());
        for (VHComplexUnit* part = building->mLinkedPart; part != nullptr && part != building;
             part = part->mLinkedPart)
            part->mRottingAwayTime = building->mRottingAwayTime;
    }
    // An idle building starts the front of its queue: a player's order queued while nothing ran
    // starts here, and one that could not start is tried again each tick.
    building->ContinueProduction();
    unitClass.HealGarrison(building);
}

void VHUnitClass::HealGarrison(VHComplexUnit* building)
{
    const VHUnitClassUpgrade* const upgrade = building->mPlayerUnitClass;
    if (upgrade == nullptr || upgrade->mHealingPoints == 0 || building->mHeldUnits.empty() ||
        VHWorldInCinematic())
        return;
    // The timer is the same field that Regenerate counts down, so running both for one building
    // would take the tick off twice. It moves only while units are inside, and an empty building
    // keeps what was left of it.
    building->mRegenerationTimer -= VHUnitTickLength();
    if (building->mRegenerationTimer >= 1)
        return;
    bool healed = false;
    if (building->mHitPoints > 0) {
        for (VHComplexUnit* const unit : building->mHeldUnits) {
            const int64_t maximum = unit->GetMaxHitPoints();
            if (unit->mHitPoints <= 0 || unit->mHitPoints >= maximum)
                continue;
            // Raised by the building's healing points and capped at the unit's maximum: 95 of 100
            // with 10 points gives 100. Dead units and those at or above their maximum are passed
            // over.
            const int64_t raised = unit->mHitPoints + upgrade->mHealingPoints;
            unit->mHitPoints = raised < maximum ? raised : maximum;
            healed = true;
        }
    }
    if (healed && LocalPlayer() != nullptr && LocalPlayer()->SelectedGroupContains(building))
        VHPresentation().RefreshSelection();
    // Set to the full interval without carrying the overshoot: with 300 ms ticks the timer goes
    // 700, 400, 100, -200, so healing comes every 1200 ms.
    building->mRegenerationTimer = kVHHealInterval;
}

void VHUnitClass::Regenerate(VHComplexUnit* unit)
{
    if (unit == nullptr || VHWorldInCinematic())
        return;
    unit->mRegenerationTimer -= VHUnitTickLength();
    if (unit->mRegenerationTimer >= 1)
        return;
    const VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    const int64_t maximum = unit->GetMaxHitPoints();
    const int64_t old = unit->mHitPoints;
    int64_t raised = old + (upgrade != nullptr ? upgrade->mRegeneration : 0);
    // The cap also lowers a unit that stands above its maximum, for instance after the maximum
    // fell: 120 of 100 becomes 100.
    if (raised > maximum)
        raised = maximum;
    // A dead unit is not revived, and a negative regeneration cannot kill: 3 points with -5 would
    // give -2, so the unit stays at 3. The selection is redrawn only when the value really
    // changed.
    if (old > 0 && raised > 0 && raised != old) {
        unit->mHitPoints = raised;
        if (LocalPlayer() != nullptr && LocalPlayer()->SelectedGroupContains(unit))
            VHPresentation().RefreshSelection();
    }
    unit->mRegenerationTimer = kVHHealInterval;
}

void VHUnitClass::RegeneratePower(VHComplexUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = unit != nullptr ? unit->mPlayerUnitClass : nullptr;
    // A land building that is not paid for gains no power, and its timer stands still until it is.
    if (upgrade == nullptr || upgrade->mPowerRegeneration <= 0 || VHWorldInCinematic() ||
        (IsLandBuilding() && !unit->mPaidFor))
        return;
    if (unit->mPowerTimer - VHUnitTickLength() >= 1) {
        unit->mPowerTimer -= VHUnitTickLength();
        return;
    }
    const int64_t raised = unit->mPower + upgrade->mPowerRegeneration;
    // The unit's mPower is the current amount and the upgrade's mPower the maximum, so an
    // improvement of that player raises the cap for its units.
    unit->mPower = raised < upgrade->mPower ? raised : upgrade->mPower;
    unit->mPowerTimer = kVHPowerInterval;
}

bool VHUnitClass::FindTargetNear(VHComplexUnit* healer, float radius, VHUnit** out)
{
    if (healer == nullptr || out == nullptr)
        return false;
    // A radius of exactly 0 stands for the healer's line of sight, which comes from its upgrade.
    if (radius == 0.0f)
        radius =
            healer->mPlayerUnitClass != nullptr ? healer->mPlayerUnitClass->mLineOfSight : 0.0f;
    GE3DPoint position;
    healer->GetPosition(position);
    VHUnitList units;
    VHGetUnitsNear(position, radius, units);
    // Runs from the end of the list and takes the first unit that can be healed and reached, which
    // need not be the nearest. When there is none, out is left as it was.
    for (size_t i = units.size(); i-- > 0;) {
        VHComplexUnit* const target = units[i]->mComplexUnit;
        if (target != nullptr && VHCanHeal(healer, target) && healer->CanReachUnit(target)) {
            *out = target;
            return true;
        }
    }
    return false;
}

void VHUnitClass::Heal(VHComplexUnit* healer)
{
    if (healer == nullptr)
        return;
    // The path is dropped before the goal is checked, so the healer stops even when there is no
    // valid target to heal.
    healer->DropPath();
    VHUnitGoal* const goal = healer->mCurrentGoal;
    VHUnit* const target =
        goal != nullptr && goal->mKind == kVHGoalHealUnit ? goal->GetTargetUnit() : nullptr;
    if (target == nullptr || target->mComplexUnit == nullptr ||
        !VHCanHeal(healer, target->mComplexUnit))
        return;
    healer->SetAnimation(kVHHealAnimation, true);
    if (mHealEffect == nullptr)
        return;
    VHEffectHandle handle = kVHNoEffect;
    if (PlaysOnTarget(mHealEffect->mKind)) {
        handle = VHPresentation().CreateUnitEffect(target, mHealEffect);
        // When the effect cannot be created, the handle already held in the healer's mHealEffect
        // is kept.
        if (handle == kVHNoEffect)
            return;
    } else if (PlaysBetween(mHealEffect->mKind)) {
        handle = VHPresentation().CreateEffectBetweenUnits(healer, target, mHealEffect);
        if (handle == kVHNoEffect)
            return;
    } else {
        handle = 0;
    }
    healer->mHealEffect = handle;
}

void VHUnitClass::UpdateCloakDetection(VHComplexUnit* unit)
{
    sUpdateCloakDetection->Get<UnitBody>()(*this, unit);
}

void VHUnitClass::UpdateCloakDetectionBody(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mHitPoints <= 0)
        return;
    VHPlayer* const local = LocalPlayer();
    // Has to be taken before the new state is stored, since the mini map is changed only when the
    // local player's view of the unit differs before and after.
    const bool hiddenBefore = VHIsCloakedEnemyOf(unit, local);
    // Cloaked unless a revealing unit is found: a living one near by, not a projectile, of a
    // numbered player other than 0 towards whom the owner's stance is not 0. The first such unit
    // settles it. A unit without an owner stays cloaked.
    bool cloaked = true;
    const float radius = static_cast<float>(unitClass.mCloakRadius) + kVHCloakReachMargin;
    GE3DPoint position;
    unit->GetPosition(position);
    VHUnitList units;
    VHGetUnitsNear(position, radius, units);
    const VHPlayer* const owner = unit->mPlayer;
    for (VHUnit* const other : units) {
        if (other == unit || other->mHitPoints <= 0 || other->mPlayer == nullptr ||
            other->mPlayer == owner || other->mPlayer->mPlayerNumber == 0 ||
            (other->mUnitClass != nullptr && other->mUnitClass->mIsProjectileKind))
            continue;
        // The range is checked because the number is used as an index into the owner's stance
        // array.
        const int64_t number = other->mPlayer->mPlayerNumber;
        if (owner != nullptr && number > 0 && number < kVHPlayerNumbers &&
            owner->mDiplomaticStance[number] != 0) {
            cloaked = false;
            break;
        }
    }
    // Stored through an atomic reference, as UpdateCamouflageTimerBody loads it. The language
    // requires concurrent accesses to go through such references too, so a plain read on another
    // thread would be a data race.
    std::atomic_ref<bool>(unit->mIsCloaked).store(cloaked);
    const bool hiddenAfter = VHIsCloakedEnemyOf(unit, local);
    if (hiddenBefore == hiddenAfter || gMiniMap == nullptr)
        return;
    const long x = static_cast<long>(unit->mTileX);
    const long y = static_cast<long>(unit->mTileY);
    // A move to the off-map position takes the unit's mark away, and a move from there brings it
    // back at its tile.
    if (hiddenAfter)
        gMiniMap->MoveUnit(unit, x, y, kRTSOffMap, kRTSOffMap);
    else
        gMiniMap->MoveUnit(unit, kRTSOffMap, kRTSOffMap, x, y);
}

void VHUnitClass::UpdateCamouflageTimer(VHComplexUnit* unit)
{
    sUpdateCamouflageTimer->Get<UnitBody>()(*this, unit);
}

void VHUnitClass::UpdateCamouflageTimerBody(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    if (unit == nullptr || !unit->mIsCloakable)
        return;
    // Detection comes first, so that the fade below moves towards the state of this tick and not
    // of the last.
    unitClass.UpdateCloakDetection(unit);
    // With 50 ms ticks a step is 50 * 0.4 * 0.0013333, about 0.0267, so 15 ticks lead from 1 to
    // 0.6. Reversing halfway goes on from the current opacity without a jump.
    const float step = static_cast<float>(VHUnitTickLength()) * gF5636A4 * sCloakFadeRate;
    if (std::atomic_ref<bool>(unit->mIsCloaked).load()) {
        const float lowered = unit->mCamouflageTimer - step;
        unit->mCamouflageTimer = lowered > kVHCloakedOpacity ? lowered : kVHCloakedOpacity;
    } else {
        const float raised = unit->mCamouflageTimer + step;
        unit->mCamouflageTimer = raised < 1.0f ? raised : 1.0f;
    }
}

void VHUnitClass::UpdateAnimal(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    // The previous hit points stay as they are: an animal is not told of light damage.
    if (unit->mTileX != kRTSOffMap && mPhysicsModel != nullptr)
        mPhysicsModel->Step(unit);
    UpdateEffects(unit);
    unit->UpdateReloadTimer();
    unit->UpdateTargetSearchTimer();
    // Read before Animate, which may move the frame on; FireOnAttackFrame needs the frame from
    // before this tick together with the frame count that Animate returns.
    const long previousFrame = static_cast<long>(unit->mPhysicalModel.mFrame);
    const long frames = Animate(unit);
    RefreshSound(unit);
    const int64_t action = unit->GetActionID();
    if (action == 2001 || action == 2002 || action == 2021) {
        FireOnAttackFrame(unit, frames, previousFrame);
        return;
    }
    const int64_t tick = VHUnitTickLength();
    if (action == 6001) {
        unit->mWorkTimer += tick;
        // One resource is lost per 4000 ms and the rest is carried over: 3900 plus a 200 ms tick
        // gives 4100, so one is lost and 100 stays. The loop covers ticks longer than the
        // interval, and the amount stops at 0.
        while (unit->mWorkTimer >= kVHAnimalDecayInterval) {
            unit->mWorkTimer -= kVHAnimalDecayInterval;
            if (unit->mResourceAmount > 0)
                --unit->mResourceAmount;
        }
    } else if (action == 6002) {
        CountDown(unit->mRottingAwayTime, tick);
    }
}

void VHUnitClass::UpdateTrail(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    if (unit->mTrailTimer > 0)
        CountDown(unit->mTrailTimer, VHUnitTickLength());
    // Without a trail effect the timer still runs down to 0 and stays there. Otherwise mTime1 of
    // the effect is the pause until the next one.
    if (unit->mTrailTimer > 0 || mTrailEffect == nullptr)
        return;
    VHPresentation().CreateUnitEffect(unit, mTrailEffect);
    unit->mTrailTimer = mTrailEffect->mTime1;
}

void VHUnitClass::UpdateRipples(VHComplexUnit* unit)
{
    if (unit == nullptr || mRippleEffect == nullptr || unit->mTile == nullptr)
        return;
    const long terrain = unit->mTile->mTerrainType;
    if (terrain != 1 && terrain != 10)
        return;
    const float v = unit->mVelocity * unit->GetInverseMaxVelocity();
    const float span = static_cast<float>(mRippleEffect->mTime2 - mRippleEffect->mTime1);
    // The pause shrinks evenly with speed, from mTime2 at rest to mTime1 at full speed: with 1000
    // and 200, half speed gives 1000 - 0.5 * 800 = 600. Unlike the other timers here, mRippleTimer
    // counts up to it.
    const float interval = static_cast<float>(mRippleEffect->mTime2) - v * span;
    if (static_cast<float>(unit->mRippleTimer) < interval) {
        unit->mRippleTimer += VHUnitTickLength();
        return;
    }
    CreateRipples(unit);
    // Reset even when CreateRipples has drawn nothing, so an unseen unit is checked once per
    // interval and not on every tick.
    unit->mRippleTimer = 0;
}

void VHUnitClass::CreateRipples(VHComplexUnit* unit)
{
    const VHGraphicObject* const graphic = unit != nullptr && unit->mPlayerUnitClass != nullptr
                                               ? unit->mPlayerUnitClass->mGraphic
                                               : nullptr;
    // The negative animation is ruled out before the cast to unsigned, which would turn it into a
    // huge index. Only a model with ripple tag points in its current animation, seen by the local
    // player, goes on.
    if (graphic == nullptr || mRippleEffect == nullptr || unit->mAnimation < 0 ||
        graphic->GetTagPoints(static_cast<unsigned long>(unit->mAnimation),
                              kVHRippleTagPointKind) == nullptr ||
        !VHIsSeenBy(unit, LocalPlayer(), true))
        return;
    // The ripple rises where the unit meets water below the surface.
    GE3DPoint position;
    unit->GetPosition(position);
    const VHTile* const tile = TileAt(VHFloorToTile(position.x), VHFloorToTile(position.y));
    if (tile != nullptr && tile->mElevation < 0.0f && position.z < 0.0f)
        VHPresentation().CreatePlacedEffect(position, mRippleEffect);
}

void VHUnitClass::Fn157269(VHComplexUnit*) {}
