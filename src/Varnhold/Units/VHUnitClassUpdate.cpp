// The per-tick update of a land unit: animals go their own way; everyone else keeps the hit
// points of the tick's start, moves, counts its timers down, animates, fires on the attack frame,
// rots, looks for units to heal and regenerates.
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHPhysicsModel.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

// The signature for the replaceable body: the class is passed as an explicit reference, so a plain
// function can stand in for the method.
typedef void (*UpdateBody)(VHUnitClass&, VHComplexUnit*);
VHModOverridable* const sUpdateLand = gVHModOverridables.Add(
    "VHUCLand::Update", kVHOverridableSimulation, &VHUnitClass::UpdateLandBody);

constexpr long kActionAttackEnemyUnit = 2001;
constexpr long kActionAttackLocation = 2002;
constexpr long kActionWaitForReload = 2021;
constexpr long kActionFaceLocation = 2027;
constexpr long kActionUnitRotting = 6002;

bool FiresOnAttackFrame(int64_t action)
{
    return action == kActionAttackEnemyUnit || action == kActionAttackLocation ||
           action == kActionWaitForReload || action == kActionFaceLocation;
}

} // namespace

void VHUnitClass::UpdateLand(VHComplexUnit* unit)
{
    // The body is fetched on each call, so this stays the one entry point whichever body is set.
    sUpdateLand->Get<UpdateBody>()(*this, unit);
}

void VHUnitClass::UpdateLandBody(VHUnitClass& unitClass, VHComplexUnit* unit)
{
    // The null player is tested before its number is read. Animals leave here, so nothing below
    // runs for them.
    if (unit->mHerdLink != nullptr || unit->mPlayer == nullptr ||
        unit->mPlayer->mPlayerNumber == 0) {
        unitClass.UpdateAnimal(unit);
        return;
    }
    unit->mLastHitPoints = unit->mHitPoints;
    // Taken before the unit moves and animates; FireOnAttackFrame gets it together with what
    // Animate returns.
    const long previousFrame = static_cast<long>(unit->mPhysicalModel.mFrame);
    // Without a movement model or off the map the unit neither moves nor turns its turrets, but
    // its timers still run.
    if (unitClass.mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap) {
        unitClass.mPhysicsModel->Step(unit);
        if (unit->mNumTurretAngles > 0)
            unitClass.TurnTurrets(unit);
    }
    unitClass.UpdateEffects(unit);
    unit->UpdateReloadTimer();
    unit->UpdateTargetSearchTimer();
    unit->UpdateOrbitals();
    unitClass.UpdateCamouflageTimer(unit);
    const long frames = unitClass.Animate(unit);
    unitClass.RefreshSound(unit);

    const int64_t action = unit->GetActionID();
    if (FiresOnAttackFrame(action)) {
        unitClass.FireOnAttackFrame(unit, frames, previousFrame);
    } else if (action == kActionUnitRotting) {
        const int64_t tick = static_cast<int64_t>(VHSimulation().GetTickLength());
        // Counts down without going below zero: with a tick of 100, a remaining 250 becomes 150,
        // 50 and then 0.
        unit->mRottingAwayTime = unit->mRottingAwayTime > tick ? unit->mRottingAwayTime - tick : 0;
    }
    if (unitClass.mInSet129) {
        unit->UpdateHealSearchTimer();
        // Read after the search timer, so a goal set there is worked in the same tick.
        VHUnitGoal* const goal = unit->mCurrentGoal;
        if (goal != nullptr && goal->GetKind() == kVHGoalHealUnit)
            goal->Work(unit);
    }
    // Tests the class's own value, not the copy in the upgrade.
    if (unitClass.mRegeneration != 0)
        unitClass.Regenerate(unit);
    unitClass.Fn157269(unit);
}
