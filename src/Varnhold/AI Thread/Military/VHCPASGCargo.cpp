// The transports' cargo, danger and unloading.
#include "VHCPASGCargo.h"

#include <algorithm>

#include "VHCPASGLand.h"
#include "VHCPASGTransport.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPILocation.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHSimulationHost.h"
#include "VHUGLocation.h"
#include "VHUGUnloadTransport.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr long kPrepareToMove = 8000;

} // namespace

long VHCPASGCountCargo(const std::vector<VHCPAttackSubGroupUnit*>& members)
{
    long count = 0;
    for (const VHCPAttackSubGroupUnit* const member : members) {
        if (member->mUnit != nullptr)
            count += static_cast<long>(member->mUnit->mCargo.size());
    }
    return count;
}

// Adds up what the classes can carry in total, without subtracting units already aboard.
long VHCPASGCargoCapacity(const std::vector<VHCPAttackSubGroupUnit*>& members)
{
    long capacity = 0;
    for (const VHCPAttackSubGroupUnit* const member : members) {
        if (member->mUnit != nullptr && member->mUnit->mUnitClass != nullptr)
            capacity += static_cast<long>(member->mUnit->mUnitClass->mTransportCapacity);
    }
    return capacity;
}

// The divisor is the whole member list, including members without a unit. With a floor of 0.75, 1
// endangered member of 4 gives 0.25, or 0.75 if that member carries someone; 4 of 4 gives 1.0.
// Cargo of members out of danger does not raise the ratio.
double VHCPASGDangerRatio(const std::vector<VHCPAttackSubGroupUnit*>& members, double carryingFloor)
{
    long endangered = 0;
    long carried = 0;
    for (const VHCPAttackSubGroupUnit* const member : members) {
        if (member->mUnit == nullptr || !member->IsInDanger())
            continue;
        ++endangered;
        carried += static_cast<long>(member->mUnit->mCargo.size());
    }
    if (endangered == 0)
        return 0.0;
    const double ratio = static_cast<double>(endangered) / static_cast<double>(members.size());
    return ratio < carryingFloor && carried > 0 ? carryingFloor : ratio;
}

void VHCPASGUnloadAt(VHCPAttackSubGroup& transport, VHCPASGLand* land,
                     const VHCPILocation& location, long scatter, bool initiated)
{
    const U2DPoint<long> point = location.mPoint;
    std::vector<VHComplexUnit*> aside;
    for (size_t i = transport.mUnits.size(); i-- > 0;) {
        VHComplexUnit* const carrier = transport.mUnits[i]->mUnit;
        if (carrier == nullptr)
            continue;
        // The goal is built first because it is what answers whether the carrier can unload there.
        // When GiveGoal returns false the goal still belongs to this function and must be deleted.
        auto* const goal = new VHUGUnloadTransport(carrier, point.mX, point.mY, initiated);
        if (!carrier->mCargo.empty() && goal->CanUnloadAtDestination()) {
            if (!transport.GiveGoal(carrier, goal, false, kPrepareToMove))
                delete goal;
            continue;
        }
        // A loaded carrier gets here only when it cannot unload at the point, so the land subgroup
        // is told to avoid that tile. An empty carrier says nothing about the tile and is just
        // moved aside.
        if (!carrier->mCargo.empty() && land != nullptr)
            land->AvoidTile(point);
        delete goal;
        aside.push_back(carrier);
    }
    VHSimulationHost& simulation = VHSimulation();
    for (VHComplexUnit* const carrier : aside) {
        // The low bound is clamped to 0: with scatter 7, x = 3 gives the bounds 0 and 10, and x =
        // 50 gives 43 and 57. x is drawn before y, which fixes the order of the generator's
        // values.
        const long x = simulation.GetRandom(std::max(point.mX - scatter, 0L), point.mX + scatter);
        const long y = simulation.GetRandom(std::max(point.mY - scatter, 0L), point.mY + scatter);
        VHUnitGoal* const goal = new VHUGLocation(static_cast<float>(x), static_cast<float>(y),
                                                  0.0f, initiated, true, false, 0.0f, false, 0);
        if (!transport.GiveGoal(carrier, goal, false, kPrepareToMove))
            delete goal;
    }
}

void VHCPASGStartLoading(VHCPAttackSubGroup& owner, VHCPASGTransport& part, int64_t loadState)
{
    if (part.mLand == nullptr || owner.mUnits.empty())
        return;
    std::vector<VHComplexUnit*> waiting;
    part.mLand->GetUnitsNotAboard(waiting);
    // When everyone is already aboard the state is left alone, so loading is not started again.
    if (!waiting.empty())
        owner.SetState(loadState, VHSimulation().GetGameTime());
}

void VHCPASGLoadCargo(VHCPAttackSubGroup& owner, VHCPASGTransport& part)
{
    std::vector<VHComplexUnit*> carriers;
    for (const VHCPAttackSubGroupUnit* const member : owner.mUnits) {
        if (!member->IsDone() && member->mUnit != nullptr)
            carriers.push_back(member->mUnit);
    }
    if (!carriers.empty() && part.mLand != nullptr)
        part.mLand->BoardTransports(carriers);
    // Set even when there were no carriers or no land subgroup. This phase is what lets a later
    // loss pass the first test of VHCPASGReloadAfterLoss.
    part.mLoadPhase = kVHCPTransportLoading;
}

void VHCPASGReloadAfterLoss(VHCPAttackSubGroup& owner, VHCPASGTransport& part, bool removed)
{
    if (!removed || part.mLoadPhase != kVHCPTransportLoading)
        return;
    // A missing world counts as one being cleared, so members removed then do not cause new
    // boarding orders.
    const bool clearing = gWorld == nullptr || gWorld->mClearing;
    if (clearing || VHGameLayer().IsLoadingSavedGame())
        return;
    for (size_t i = 0; i < owner.mUnits.size(); ++i) {
        if (!owner.mUnits[i]->IsDone())
            part.StartLoading();
    }
}

void VHCPASGDropLand(VHCPASGTransport& part)
{
    if (part.mLand == nullptr)
        return;
    // If the land subgroup points to another transport, that link stays. The check reads
    // part.mLand, so it has to come before ReleaseLand.
    if (part.mLand->mTransport == &part)
        part.mLand->ReleaseTransport();
    part.ReleaseLand();
}

bool VHCPASGTransportCondition(const VHCPAttackSubGroup& owner, const VHCPASGTransport& part,
                               int64_t code, bool& known)
{
    const VHCPASGLand* const land = part.mLand;
    known = true;
    switch (code) {
    case 1002:
    case 4003: return land != nullptr && !land->mUnits.empty();
    case 2002: return land == nullptr;
    case 3009:
        return land == nullptr || owner.mUnits.empty() ||
               (owner.mTask.mIsValid && owner.mTask.mKind == kVHCPTaskHome);
    case 4000:
        // Also true for a land subgroup without members, since 0 equals 0; a caller that needs
        // units to carry tests 4003 first.
        return land != nullptr &&
               land->CountUnitsAboard() == static_cast<long>(land->mUnits.size());
    case 4001:
    case 4004: return false;
    case 4002:
        // The phase test keeps a land subgroup that has not boarded yet, and so has 0 aboard, from
        // counting as unloaded.
        return land == nullptr ||
               (land->CountUnitsAboard() == 0 && part.mLoadPhase == kVHCPTransportUnloaded);
    default: known = false; return false;
    }
}
