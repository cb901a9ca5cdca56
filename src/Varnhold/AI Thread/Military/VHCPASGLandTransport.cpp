// The land subgroup's side of a crossing: binding and dropping its transport, counting its units
// aboard, and boarding them by a load plan.
#include <algorithm>

#include "VHCPAGOrder.h"
#include "VHCPASGLand.h"
#include "VHCPASGTransport.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHUCTransport.h"
#include "VHUGLoadTransport.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"

namespace {

constexpr long kPrepareToMove = 8000;

// A plan for one transport unit.
struct LoadGroup
{
    std::vector<VHComplexUnit*> mCargo;
    VHComplexUnit* mTransportUnit = nullptr;
    int64_t mSpaceUsed = 0;
};

// The class capacity less the free space: the sizes of the cargo aboard.
int64_t SpaceInUse(const VHComplexUnit* transport)
{
    int64_t used = 0;
    for (const VHComplexUnit* const cargo : transport->mCargo) {
        if (cargo != nullptr && cargo->mUnitClass != nullptr)
            used += cargo->mUnitClass->mTransportSize;
    }
    return used;
}

} // namespace

VHCPAttackSubGroup* VHCPASGLand::GetTransportSubGroup() const
{
    return mTransport != nullptr ? mTransport->mOwner : nullptr;
}

void VHCPASGLand::SetTransport(VHCPASGTransport* transport)
{
    if (transport == mTransport)
        return;
    ClearAvoidedTiles();
    DropTransport();
    mTransport = transport;
    if (VHCPAttackSubGroup* const owner = GetTransportSubGroup())
        owner->Reference();
}

void VHCPASGLand::DropTransport()
{
    ClearAvoidedTiles();
    VHCPASGTransport* const transport = mTransport;
    if (transport != nullptr) {
        mTransport = nullptr;
        VHCPAttackSubGroup* const owner = transport->mOwner;
        if (transport->mLand == this)
            transport->ReleaseLand();
        if (owner != nullptr)
            owner->Dereference();
    }
    mTransportID = 0;
    ClearLocations();
}

long VHCPASGLand::CountUnitsAboard() const
{
    long count = 0;
    for (const VHCPAttackSubGroupUnit* const member : mUnits) {
        const VHComplexUnit* const unit = member->mUnit;
        if (unit == nullptr || unit->mHolder == nullptr)
            continue;
        const std::vector<VHComplexUnit*>& cargo = unit->mHolder->mCargo;
        if (std::find(cargo.begin(), cargo.end(), unit) != cargo.end())
            ++count;
    }
    return count;
}

void VHCPASGLand::GetUnitsNotAboard(std::vector<VHComplexUnit*>& units) const
{
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (unit != nullptr && unit->mHolder == nullptr)
            units.push_back(unit);
    }
}

bool VHCPASGLand::BoardTransports(const std::vector<VHComplexUnit*>& transports)
{
    if (mTransport == nullptr || transports.empty())
        return false;
    std::vector<VHComplexUnit*> candidates;
    for (size_t i = mUnits.size(); i-- > 0;) {
        VHComplexUnit* const unit = mUnits[i]->mUnit;
        if (!mUnits[i]->IsDone() && unit != nullptr && unit->mHolder == nullptr &&
            unit->mTileX != -10000)
            candidates.push_back(unit);
    }
    std::vector<VHComplexUnit*> behind;
    VHComplexUnit* const last = transports.back();
    if (auto* const loader =
            last != nullptr ? dynamic_cast<VHUCTransport*>(last->mUnitClass) : nullptr)
        loader->FilterLoadable(candidates, last, behind);
    std::vector<LoadGroup> groups;
    for (size_t t = transports.size(); t-- > 0 && !candidates.empty();) {
        VHComplexUnit* const transport = transports[t];
        if (transport == nullptr || transport->mUnitClass == nullptr)
            continue;
        LoadGroup group;
        group.mTransportUnit = transport;
        group.mSpaceUsed = SpaceInUse(transport);
        const int64_t capacity = transport->mUnitClass->mTransportCapacity;
        while (!candidates.empty()) {
            VHComplexUnit* const candidate = candidates.back();
            if (candidate->mHolder != nullptr) {
                candidates.pop_back();
                continue;
            }
            const int64_t size = candidate->mUnitClass->mTransportSize;
            if (group.mSpaceUsed + size > capacity)
                break;
            group.mSpaceUsed += size;
            group.mCargo.push_back(candidate);
            candidates.pop_back();
        }
        groups.push_back(std::move(group));
    }
    behind.insert(behind.end(), candidates.begin(), candidates.end());
    bool given = false;
    U2DPoint<long> gathering;
    for (size_t g = groups.size(); g-- > 0;) {
        LoadGroup& group = groups[g];
        VHComplexUnit* const transport = group.mTransportUnit;
        gathering = U2DPoint<long>(transport->mTileX, transport->mTileY);
        if (group.mCargo.empty())
            continue;
        // The goal sorts and strips the list it is made from: it gets its own.
        std::vector<VHComplexUnit*> boarding = group.mCargo;
        auto* const goal = new VHUGLoadTransport(transport, boarding, false);
        for (VHComplexUnit* const unit : group.mCargo) {
            VHUnitGoal* const copy = goal->Clone();
            if (!GiveGoal(unit, copy, false, kPrepareToMove))
                delete copy;
        }
        if (GiveGoal(transport, goal, false, kPrepareToMove))
            given = true;
        else
            delete goal;
    }
    for (VHComplexUnit* const unit : behind) {
        VHUnitGoal* const goal = new VHUGLocation(static_cast<float>(gathering.mX) + 0.5f,
                                                  static_cast<float>(gathering.mY) + 0.5f, 0.0f,
                                                  false, true, false, 0.0f, false, 0);
        if (!GiveGoal(unit, goal, false, kPrepareToMove))
            delete goal;
    }
    if (!behind.empty())
        PostOrder(kVHCPOrderSplit, 0, 0);
    if (given)
        mTransportPhase = 1;
    return given;
}
