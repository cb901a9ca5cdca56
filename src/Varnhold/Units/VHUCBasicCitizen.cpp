#include "VHUCBasicCitizen.h"

#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHUGGather.h"
#include "VHUUGathering.h"
#include "VHUUUnitSearch.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

typedef VHComplexUnit* (*FindStorageFunction)(VHUCBasicCitizen&, VHComplexUnit*, bool);

VHModOverridable* const sFindStorage = gVHModOverridables.Add(
    "VHUCBasicCitizen::FindStorage", kVHOverridableSimulation, &VHUCBasicCitizen::FindStorageBody);

constexpr int64_t kActionBuild = 4002;

// The actions whose entry work is the gather goal's.
bool StepsGatherGoal(int64_t id)
{
    switch (id) {
    case kVHActionGatherResource:
    case kVHActionAddResourceToStorage:
    case kVHActionFindNewResource:
    case kVHActionFindNewStorage:
    case kVHActionFindStorage:
    case kVHActionMoveToWaitingArea:
    case kVHActionNotifyWaitingCitizen:
    case kVHActionWaitForOpenPosition:
    case kVHActionFindFarm:
    case kVHActionMoveToResource:
    case kVHActionMoveToStorage: return true;
    default: return false;
    }
}

bool Contains(const std::vector<VHUnit*>& units, const VHUnit* unit)
{
    for (const VHUnit* const entry : units) {
        if (entry == unit)
            return true;
    }
    return false;
}

// Citizens hold the kind and amount of their load, not a resource.
bool IsCarrier(const VHUnit* unit)
{
    return unit->mUnitClass == nullptr || unit->mUnitClass->mCategory == kVHCategoryLandCitizen ||
           unit->mUnitClass->mCategory == kVHCategoryNavalCitizen;
}

float SquaredTiles(const VHUnit* a, const VHUnit* b)
{
    const float dx = static_cast<float>(a->mTileX - b->mTileX);
    const float dy = static_cast<float>(a->mTileY - b->mTileY);
    return dx * dx + dy * dy;
}

// The nearest unit of the area around `centre` that holds an amount of the kind, in the search's
// fixed order (the first of equally near ones wins).
VHUnit* NearestOfKind(VHUnit* centre, long kind, unsigned long radius,
                      const std::vector<VHUnit*>& excluded, const VHUnit* skipped)
{
    VHTileList tiles;
    VHGetTilesInRadius(static_cast<long>(centre->mTileX), static_cast<long>(centre->mTileY), radius,
                       true, tiles);
    VHUnitList units;
    VHGetUnitsOn(tiles, units);
    VHUnit* best = nullptr;
    float bestDistance = 0.0f;
    for (VHUnit* const unit : units) {
        if (unit == skipped || !unit->mIsValid || unit->mResourceType != kind ||
            unit->mResourceAmount <= 0 || IsCarrier(unit) || Contains(excluded, unit))
            continue;
        const float distance = SquaredTiles(centre, unit);
        if (best == nullptr || distance < bestDistance) {
            best = unit;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

void VHUCBasicCitizen::ActionChanged(VHComplexUnit* unit)
{
    VHUnitClass::ActionChanged(unit);
    VHUGGather* const goal = VHAsGatherGoal(unit->mCurrentGoal);
    if (goal != nullptr && StepsGatherGoal(unit->GetActionID()))
        goal->Step(unit);
}

void VHUCBasicCitizen::Update(VHComplexUnit* unit)
{
    VHUnitClass::Update(unit);
    UpdateCitizen(unit);
}

VHComplexUnit* VHUCBasicCitizen::FindStorage(VHComplexUnit* unit, bool again)
{
    return sFindStorage->Get<FindStorageFunction>()(*this, unit, again);
}

VHComplexUnit* VHUCBasicCitizen::FindStorageBody(VHUCBasicCitizen&, VHComplexUnit* unit, bool)
{
    VHPlayer* const owner = unit != nullptr ? unit->mPlayer : nullptr;
    if (owner == nullptr)
        return nullptr;
    VHComplexUnit* best = nullptr;
    double bestDistance = 0.0;
    for (RTSUnit* entry = owner->GetFirstUnit(); entry != nullptr; entry = entry->mNextInPlayer) {
        VHComplexUnit* const storage = static_cast<VHUnit*>(entry)->mComplexUnit;
        if (storage == nullptr || storage == unit || storage->mUnitClass == nullptr ||
            !VHCanTakeResource(storage, unit, static_cast<long>(unit->mResourceType)))
            continue;
        const double distance = unit->DistanceSquaredToUnit(storage);
        if (best == nullptr || distance < bestDistance) {
            best = storage;
            bestDistance = distance;
        }
    }
    return best;
}

VHUnit* VHUCBasicCitizen::FindNextResource(VHComplexUnit*, VHUnit* near,
                                           const std::vector<VHUnit*>& excluded)
{
    if (near == nullptr)
        return nullptr;
    return NearestOfKind(near, static_cast<long>(near->mResourceType), kVHCitizenSearchRadius,
                         excluded, near);
}

VHUnit* VHUCBasicCitizen::FindResourceOfKind(VHComplexUnit* citizen, VHUnit* near, VHUnit*,
                                             long kind, unsigned long radius,
                                             const std::vector<VHUnit*>& excluded, bool)
{
    VHUnit* const centre = near != nullptr ? near : citizen;
    if (centre == nullptr)
        return nullptr;
    return NearestOfKind(centre, kind, radius, excluded, citizen);
}

bool VHUCBasicCitizen::HasGatherPoint(VHComplexUnit* unit, VHUnit* resource)
{
    GE3DPoint point;
    return unit != nullptr && resource != nullptr && VHFindResourceSpot(unit, resource, point);
}

void VHUCBasicCitizen::UpdateCitizen(VHComplexUnit* unit)
{
    const unsigned long length = VHSimulation().GetTickLength();
    const int64_t tick = length > 0 ? static_cast<int64_t>(length) : 1;
    if (unit->mWorkTimer > 0)
        unit->mWorkTimer = unit->mWorkTimer > tick ? unit->mWorkTimer - tick : 0;
    if (unit->mWorkTimer != 0)
        return;
    const int64_t action = unit->GetActionID();
    if ((action == kActionBuild || action == kVHActionGatherResource) &&
        unit->mCurrentGoal != nullptr)
        unit->mCurrentGoal->Work(unit);
}

VHUCBasicCitizen* VHAsCitizenClass(VHUnitClass* unitClass)
{
    return unitClass != nullptr ? dynamic_cast<VHUCBasicCitizen*>(unitClass) : nullptr;
}
