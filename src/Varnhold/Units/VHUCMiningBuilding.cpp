/*
 * Ties a building to the resource beneath it and turns that resource into income. Creation
 * searches the footprint and sets the mine; entering the gather action winds the work timer;
 * Update counts it down, moves one unit from mine to owner and winds it again. The depletion
 * condition reads the same mine, so all steps rely on mMine and mWorkTimer.
 */
#include "VHUCMiningBuilding.h"

#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTile.h"
#include "VHUGGather.h"
#include "VHUUTileGeometry.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kTriggerResourceDepleted = 4008;

} // namespace

VHUnit* VHUCMiningBuilding::CreateUnitAt(GETransformation& placement, unsigned long player,
                                         bool mediaLoaded, VHUnit* after)
{
    VHUnit* const unit = VHUCBuilding::CreateUnitAt(placement, player, mediaLoaded, after);
    VHComplexUnit* const building = unit != nullptr ? unit->mComplexUnit : nullptr;
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (building == nullptr || map == nullptr)
        return unit;
    const GE3DPoint position = placement.GetPosition();
    const long x0 = VHFloorToTile(position.x);
    const long y0 = VHFloorToTile(position.y);
    // The position is the footprint's low corner, and a size below 1 counts as 1. At (12.6, 7.2)
    // with size 3 the scan covers x 12 to 14 and y 7 to 9.
    const long size = mTileSize > 0 ? static_cast<long>(mTileSize) : 1;
    // Column by column, each tile's units in list order.
    for (long x = x0; x < x0 + size; ++x) {
        for (long y = y0; y < y0 + size; ++y) {
            const VHTile* const tile = map->GetTileAtLocation(x, y);
            if (tile == nullptr)
                continue;
            for (const RTSTUnitList* node = tile->mUnitList; node != nullptr; node = node->mNext) {
                VHUnit* const candidate = node->mUnit;
                // The new building may already be listed on these tiles and must not become its
                // own mine.
                if (candidate == nullptr || candidate == unit)
                    continue;
                if (building->CanGather(candidate, static_cast<long>(candidate->mTileX),
                                        static_cast<long>(candidate->mTileY), false, false)) {
                    // The first match ends the search, so scan order decides between several
                    // resources.
                    building->SetMine(candidate);
                    return unit;
                }
            }
        }
    }
    return unit;
}

int64_t VHUCMiningBuilding::GetGatherInterval(const VHComplexUnit* building) const
{
    const VHUnitClassUpgrade* const upgrade = building->GetUpgrade();
    // The mine's resource type takes precedence over the class's own, which serves only while no
    // mine is set.
    const int64_t type = building->mMine != nullptr ? building->mMine->mResourceType
                                                    : static_cast<int64_t>(mResourceType);
    // The type indexes mGatherTime, so it is checked against the table's bounds first. A result of
    // 0 leaves the timer run out, and Update then extracts on every gathering tick.
    if (upgrade == nullptr || type < 0 || type >= static_cast<int64_t>(kVHUpgradeGatherTimes))
        return 0;
    return upgrade->mGatherTime[type];
}

void VHUCMiningBuilding::ActionChanged(VHComplexUnit* unit)
{
    if (unit != nullptr && unit->GetActionID() == kVHActionGatherResource) {
        unit->mWorkTimer = GetGatherInterval(unit);
        // Returns early, so the base's entry work is not run for gathering.
        return;
    }
    VHUCBuilding::ActionChanged(unit);
}

long VHUCMiningBuilding::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    if (unit != nullptr && condition == kTriggerResourceDepleted) {
        const VHUnit* const mine = unit->mMine;
        // Answers 0 only while the mine exists, is valid and still holds something; a building
        // that never found a mine counts as depleted.
        return mine != nullptr && mine->mIsValid && mine->mResourceAmount > 0 ? 0 : 1;
    }
    return VHUCBuilding::EvaluateCondition(unit, condition);
}

void VHUCMiningBuilding::Update(VHComplexUnit* unit)
{
    VHUCBuilding::Update(unit);
    if (unit->GetActionID() != kVHActionGatherResource)
        return;
    // The mining building's gather timer is its work timer. A timer that ran out on the last tick
    // extracts on this one.
    const bool ranOut = unit->mWorkTimer <= 0;
    // Whether the timer had run out is noted before this countdown. With an interval of 100 and a
    // tick of 50, the timer goes to 50, then 0, and the third tick extracts.
    if (unit->mWorkTimer > 0) {
        int64_t tick = static_cast<int64_t>(VHSimulation().GetTickLength());
        // A tick of at least 1 makes sure the timer keeps falling.
        if (tick < 1)
            tick = 1;
        unit->mWorkTimer = unit->mWorkTimer > tick ? unit->mWorkTimer - tick : 0;
    }
    VHUnit* const mine = unit->mMine;
    if (!ranOut || mine == nullptr)
        return;
    // Read before the depletion, so the payment does not depend on the state the mine is left in.
    const long type = static_cast<long>(mine->mResourceType);
    mine->DepleteResource(1);
    // Without an owner the mine still loses its unit, but nobody is credited.
    if (unit->mPlayer != nullptr)
        unit->mPlayer->AddResource(type, 1);
    unit->mWorkTimer = GetGatherInterval(unit);
}
