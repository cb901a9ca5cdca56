// How a complex unit leaves the game: death during a tick (Kill), leaving the map alive
// (TakeOffMap), the owner's final removal after the tick (Invalidate), and whether a player may
// delete it.
#include "UShutdown.h"
#include "VHComplexUnit.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHPathManager.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitGoal.h"
#include "VHUnitHelpers.h"
#include "VHWorld.h"

namespace {

typedef void (*KillFunction)(VHComplexUnit*, bool, bool, bool);
typedef void (*TakeOffMapFunction)(VHComplexUnit*);
VHModOverridable* const sKill = gVHModOverridables.Add(
    "VHComplexUnit::Kill", kVHOverridableSimulation, &VHComplexUnit::KillBody);
VHModOverridable* const sTakeOffMap = gVHModOverridables.Add(
    "VHComplexUnit::TakeOffMap", kVHOverridableSimulation, &VHComplexUnit::TakeOffMapBody);

// The statistics a death counts: losses of buildings and of other units.
constexpr long kVHStatisticBuildingsLost = 1;
constexpr long kVHStatisticUnitsLost = 4;

// The statistic that counts a living unit of this kind, 0 for none.
long DeadUnitStatistic(const VHComplexUnit* unit)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr)
        return 0;
    const int64_t category = unitClass->mCategory;
    if (category == kVHCategoryAmbient || category == kVHCategoryResource ||
        unitClass->mFamily == 17 || unitClass->mUnitType == kVHUnitTypePathMarker)
        return 0;
    if (category == kVHCategoryLandCitizen || category == kVHCategoryNavalCitizen)
        return 14;
    if (unitClass->mFamily == 8)
        return 15;
    if (!unitClass->mIsProjectileKind && unitClass->mMaxVelocity > 0.0f)
        return 13;
    return 0;
}

} // namespace

bool VHIsBuildingLossCategory(int64_t category)
{
    return category == kVHCategoryBuilding || category == 19 || category == 24 ||
           category == kVHCategoryGate || category == 29;
}

void (*gVHCreateDeathUnit)(VHUnitClass* unitClass, VHComplexUnit* unit) = nullptr;

void VHComplexUnit::Kill(bool effects, bool b2, bool b3)
{
    sKill->Get<KillFunction>()(this, effects, b2, b3);
}

void VHComplexUnit::KillBody(VHComplexUnit* unit, bool effects, bool b2, bool b3)
{
    VHComplexUnit& u = *unit;
    if (u.mHitPoints <= 0)
        return;
    VHUnitClass* const unitClass = u.mUnitClass;
    // 1. The owner learns of the death; a class that waits for its units' death activates them.
    if (u.mPlayer != nullptr)
        u.mPlayer->UnitTaken(unit, b2 || b3);
    if (unitClass != nullptr && unitClass->mIsInactive && gWorld != nullptr)
        gWorld->ActivateUnit(unit);
    // 2, 3. Loss statistics and the mod event.
    const bool counts = effects && u.mLinkedPart == nullptr && !UShutdownInProgress();
    if (counts && VHSimulation().GetUnitSwapKind(unit) != 1 && u.mPlayer != nullptr &&
        unitClass != nullptr && unitClass->mUnitType != kVHUnitTypePathMarker) {
        u.mPlayer->ResetStatistic(VHIsBuildingLossCategory(unitClass->mCategory)
                                      ? kVHStatisticBuildingsLost
                                      : kVHStatisticUnitsLost,
                                  1);
        const long statistic = DeadUnitStatistic(unit);
        if (statistic != 0)
            u.mPlayer->LowerStatistic(statistic, 1);
    }
    if (counts && VHModHandles(kVHModEventUnitKilled))
        VHMod().AnnounceUnitKilled(unit, u.mLastAttacker);
    // 4. Attacker and launcher.
    VHReleaseCounted(u.mLastAttacker);
    VHReleaseCounted(u.mLauncher);
    VHPresentation().UpdateJITManufacturing();
    // 5. Contacts.
    u.ClearContacts();
    // 6. Cargo and garrison.
    u.KillCargo();
    u.mGarrisonCount = 0;
    u.mGarrisonPopulation = 0;
    // 7. Holding.
    if (u.mHolder != nullptr) {
        u.mHolder->ReleaseHeld(unit);
        VHReleaseCounted(u.mHolder);
    } else {
        u.ReleaseHeldUnits();
    }
    // 8. Paths.
    if (gPathManager != nullptr)
        gPathManager->CancelPaths(unit, true);
    u.mWaypoints.clear();
    u.mCollisionResolutionCount = 0.0f;
    // 9. Air traffic.
    if (unitClass != nullptr && unitClass->mAirTrafficType != 0) {
        if (unitClass->mCategory == kVHCategoryAirplane)
            VHSimulation().RemoveCargoWeight(unit, static_cast<long>(unitClass->mAirTrafficType));
        if (unitClass->mUnitType == kVHUnitTypeAirport)
            VHSimulation().RemoveAirport(unit, static_cast<long>(unitClass->mAirTrafficType));
    }
    // 10. The dying action.
    u.mCollisionState = 0;
    u.StartAction(effects ? kVHActionDying : kVHActionRemoved);
    if (unitClass != nullptr)
        unitClass->ActionChanged(unit);
    // 11. The following parts of a multi-part unit.
    if (u.mNextPart != nullptr)
        u.mNextPart->Kill(effects, false, false);
    // 12. The unit the class leaves behind.
    if (!b2 && !b3 && unitClass != nullptr && unitClass->mDeathClass != nullptr &&
        !gWorldClearing && !VHPresentation().IsFreeCamera() && gVHCreateDeathUnit != nullptr)
        gVHCreateDeathUnit(unitClass, unit);
    // 13. Carrier, gathered resource, blocking unit and last resource.
    if (u.mTransport != nullptr)
        u.mTransport->ReleaseCargo(unit);
    u.SetGatheredResource(nullptr);
    VHReleaseCounted(u.mBlockingUnit);
    VHReleaseCounted(u.mLastResource);
    // 14, 15. Production and goals.
    if (!b2)
        u.CancelQueuedProduction();
    u.ClearAllGoalQueues();
    // 16. Area effects.
    u.mAreaEffectsAffecting.KeepStrongest();
    u.mAreaEffectsAffecting.Release();
    u.mAreaEffectsGenerated.Release();
    // 17. Effects and goal caches.
    u.ReleaseConversionEffect();
    u.ReleaseHealEffect();
    u.mActiveGoal = nullptr;
    u.mCurrentGoal = nullptr;
    // 18. The simple unit's death: sight, hit points, minimap, camera.
    u.VHUnit::Kill(effects, b2, b3);
}

void VHComplexUnit::TakeOffMap()
{
    sTakeOffMap->Get<TakeOffMapFunction>()(this);
}

void VHComplexUnit::TakeOffMapBody(VHComplexUnit* unit)
{
    VHComplexUnit& u = *unit;
    u.GetPosition(u.mLastMapPosition);
    u.mWaypoints.clear();
    u.mCollisionResolutionCount = 0.0f;
    u.mCollisionState = 0;
    for (VHComplexUnit* part = unit; part != nullptr; part = part->mNextPart) {
        if (part->mPlayer != nullptr)
            part->mPlayer->DeselectUnit(part);
        if (gWorld != nullptr) {
            for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
                if (VHPlayer* const player = gWorld->GetPlayer(slot))
                    player->DropSelectedUnit(part);
            }
        }
        GE3DPoint position;
        part->GetPosition(position);
        part->MoveTo(kRTSOffMap, kRTSOffMap, true);
        part->PlaceOnGround(
            GE3DPoint(static_cast<float>(kRTSOffMap), static_cast<float>(kRTSOffMap), position.z));
        if (gWorld != nullptr)
            gWorld->DeactivateUnit(part);
    }
    const VHUnitGoal* const goal = u.mCurrentGoal;
    if (goal != nullptr &&
        !(goal->mKind == kVHGoalCastCalamity && goal->GetCalamity() == kVHCalamityKeepsAction)) {
        u.StartAction(kVHActionIdle);
        if (u.mUnitClass != nullptr)
            u.mUnitClass->ActionChanged(unit);
    }
    u.mVelocity = 0.0f;
    const float start =
        u.mPlayerUnitClass != nullptr ? u.mPlayerUnitClass->mMinAccelerationOrVelocity : 0.0f;
    u.mStepValue = start > 0.0f ? start : 0.0f;
    u.ReleaseConversionEffect();
    u.ReleaseHealEffect();
}

void VHComplexUnit::Invalidate()
{
    // 1, 2. Production effect, path and sound.
    PlayEffect(kVHNoProductionItem);
    mWaypoints.clear();
    mCollisionResolutionCount = 0.0f;
    ReleaseSound();
    // 3. Goals and build targets.
    ClearAllGoalQueues();
    for (VHUnit* const target : mBuildTargets)
        target->Release();
    mBuildTargets.clear();
    // Cargo still aboard (a unit removed without dying) holds no reference on it any more.
    for (VHComplexUnit* const cargo : mCargo)
        cargo->Release();
    mCargo.clear();
    // 4. Counted links.
    VHReleaseCounted(mLauncher);
    VHReleaseCounted(mLastAttacker);
    mPatrolGroup = nullptr;
    VHReleaseCounted(mLinkedPart);
    VHReleaseCounted(mNextPart);
    VHReleaseCounted(mHomeBase);
    VHReleaseCounted(mTransport);
    VHReleaseCounted(mMine);
    // 5. Contacts and goal caches.
    ClearContacts();
    mActiveGoal = nullptr;
    mCurrentGoal = nullptr;
    // 6. Holding.
    if (mHolder != nullptr) {
        mHolder->ReleaseHeld(this);
        VHReleaseCounted(mHolder);
    } else {
        ReleaseHeldUnits();
    }
    // 7. Ignored targets; the sound once more.
    mIgnoredTargets.clear();
    ReleaseSound();
    // 8. The simple unit's removal, which ends with the engine unit's.
    const bool foundation = mFoundation;
    Remove(foundation);
    // 9. Buttons.
    if (mUnitClass != nullptr && mPlayer != nullptr) {
        const bool landBuilding = mUnitClass->IsLandBuilding();
        if (mIsComplete || !landBuilding ||
            (foundation && (gWorldClearing || UShutdownInProgress())))
            mPlayer->UnloadUnitClassButtons(static_cast<long>(mUnitClass->mUnitType));
    }
    mFoundation = false;
}

bool VHComplexUnit::CanDelete() const
{
    if (!mDeletable)
        return false;
    if (mUnitClass != nullptr && mPlayer != nullptr && mIsComplete &&
        mPlayer->ForbidsDeleting(static_cast<long>(mUnitClass->mUnitType)))
        return false;
    return true;
}
