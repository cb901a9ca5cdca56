// The member and the calamities its enemies carry: whether it stands exposed to one it could
// catch, and, carrying one itself, which enemy it walks up to so as to pass it on. An immunity of
// the owner around a unit keeps it out of both. Simulation thread.
#include "VHCPAttackSubGroupUnit.h"

#include <vector>

#include "VHAEManager.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackSubGroup.h"
#include "VHCalamityClass.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUUConversion.h"
#include "VHUnitClass.h"

namespace {

// Exposed to a calamity within this squared distance of its carrier.
constexpr float kExposedSquared = 64.0f;
// The weighted choice: a near target within these squared distances scores more.
constexpr float kCloseSquared = 25.0f;
constexpr float kNearSquared = 81.0f;

float SquaredDistance(const VHComplexUnit* a, const VHComplexUnit* b)
{
    const GE3DPoint p = a->mPhysicalModel.mTransformation.GetPosition();
    const GE3DPoint q = b->mPhysicalModel.mTransformation.GetPosition();
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    return dx * dx + dy * dy;
}

long OwnerOf(const VHComplexUnit* unit)
{
    return unit->mPlayer != nullptr ? static_cast<long>(unit->mPlayer->mPlayerNumber) : -1;
}

// Whether an immunity to calamities of the player covers the unit's tile.
bool IsImmuneAt(const VHComplexUnit* unit, long player)
{
    return gAEManager.HasAreaEffect2(kVHCalamityImmunityEffect, static_cast<long>(unit->mTileX),
                                     static_cast<long>(unit->mTileY), player);
}

// Whether the unit lacks one of the calamities and its class is affected by it, the calamities
// taken from the last.
bool MayCatch(const VHComplexUnit* unit, const std::vector<unsigned long>& calamities)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    if (unitClass == nullptr)
        return false;
    for (auto calamity = calamities.rbegin(); calamity != calamities.rend(); ++calamity) {
        if ((unit->mCalamityFlags & *calamity) == 0 && unitClass->IsAffectedByCalamity(*calamity))
            return true;
    }
    return false;
}

std::vector<unsigned long> CalamitiesOf(const VHComplexUnit* unit)
{
    std::vector<unsigned long> calamities;
    VHSplitCalamityFlags(static_cast<unsigned long>(unit->mCalamityFlags), calamities);
    return calamities;
}

} // namespace

bool VHCPAttackSubGroupUnit::IsExposedToCalamity() const
{
    if (mUnit == nullptr || mSubGroup == nullptr || mSubGroup->mTargetCounts.mCalamity == 0)
        return false;
    const std::vector<VHCPASTargetUnit*>& targets = mSubGroup->mTargets;
    for (auto entry = targets.rbegin(); entry != targets.rend(); ++entry) {
        const VHComplexUnit* const carrier = (*entry)->mUnit;
        if (carrier == nullptr || carrier->mCalamityFlags == 0 ||
            IsImmuneAt(mUnit, OwnerOf(carrier)) ||
            SquaredDistance(mUnit, carrier) > kExposedSquared)
            continue;
        if (MayCatch(mUnit, CalamitiesOf(carrier)))
            return true;
    }
    return false;
}

VHComplexUnit* VHCPAttackSubGroupUnit::PickContagionTarget(bool weighted)
{
    if (mUnit == nullptr || mSubGroup == nullptr || mUnit->mCalamityFlags == 0)
        return nullptr;
    const std::vector<unsigned long> calamities = CalamitiesOf(mUnit);
    const long owner = OwnerOf(mUnit);
    VHComplexUnit* best = nullptr;
    double bestValue = 0.0;
    const std::vector<VHCPASTargetUnit*>& targets = mSubGroup->mTargets;
    for (auto entry = targets.rbegin(); entry != targets.rend(); ++entry) {
        VHComplexUnit* const target = (*entry)->mUnit;
        if (target == nullptr || IsImmuneAt(target, owner) || !MayCatch(target, calamities))
            continue;
        if (!weighted)
            return target;
        const float d = SquaredDistance(mUnit, target);
        const double value = static_cast<double>(VHSimulation().GetRandom(5.0f, 25.0f)) +
                             (d <= kCloseSquared ? 40.0 : d <= kNearSquared ? 20.0 : 5.0) +
                             10.0 * static_cast<double>((*entry)->mNeighbors);
        if (best == nullptr || value > bestValue) {
            best = target;
            bestValue = value;
        }
    }
    return best;
}

void VHCPAttackSubGroupUnit::SpreadContagion()
{
    VHComplexUnit* const target = PickContagionTarget(true);
    if (target == nullptr)
        return;
    SetTarget(target);
    MoveTo(target, false, false);
}

bool VHCPAttackSubGroupUnit::IsContagionTargetLost() const
{
    if (mTargetUnit == nullptr || mTargetUnit->GetHitPoints() <= 0 ||
        mTargetUnit->mTransport != nullptr)
        return true;
    if (mUnit == nullptr || mUnit->mCalamityFlags == 0)
        return false;
    return IsImmuneAt(mTargetUnit, OwnerOf(mUnit));
}
