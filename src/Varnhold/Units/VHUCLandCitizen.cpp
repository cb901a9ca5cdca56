/*
 * Runs a citizen's tick in a fixed order: movement, effects and timers, animation, then work that
 * depends on the current action, production and finally the citizen's own update.
 */
#include "VHUCLandCitizen.h"

#include "VHComplexUnit.h"
#include "VHPhysicsModel.h"
#include "VHSimulationHost.h"

namespace {

constexpr int64_t kActionAttackEnemyUnit = 2001;
constexpr int64_t kActionAttackLocation = 2002;
constexpr int64_t kActionWaitForReload = 2021;
constexpr int64_t kActionUnitRotting = 6002;

} // namespace

void VHUCLandCitizen::Update(VHComplexUnit* unit)
{
    unit->mLastHitPoints = unit->mHitPoints;
    // Taken before Animate advances the frame, so that FireOnAttackFrame receives the frame the
    // tick began with.
    const long previousFrame = static_cast<long>(unit->mPhysicalModel.mFrame);
    if (mPhysicsModel != nullptr && unit->mTileX != kRTSOffMap)
        mPhysicsModel->Step(unit);
    UpdateEffects(unit);
    unit->UpdateReloadTimer();
    unit->UpdateTargetSearchTimer();
    UpdateCamouflageTimer(unit);
    const long frames = Animate(unit);
    RefreshSound(unit);

    const int64_t action = unit->GetActionID();
    if (action == kActionAttackEnemyUnit || action == kActionAttackLocation ||
        action == kActionWaitForReload) {
        FireOnAttackFrame(unit, frames, previousFrame);
    } else if (action == kActionUnitRotting) {
        const int64_t tick = static_cast<int64_t>(VHSimulation().GetTickLength());
        // Stops at zero instead of going negative: with a tick of 50, 120 left becomes 70, and 30
        // left becomes 0.
        unit->mRottingAwayTime = unit->mRottingAwayTime > tick ? unit->mRottingAwayTime - tick : 0;
    }
    if (unit->mTimeLeft == 0 && !unit->mProductionQueue.empty())
        unit->StartProduction();
    UpdateCitizen(unit);
}
