// What the map analysis learns from a player's unit events: blocking units (walls, gates,
// buildings) placed, completed or taken queue their sectors for repair, and a tree taken off the
// map during a game leaves its forest. Buildings join and leave their towns and animals their herds.
#include "RTSUnit.h"
#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHHerd.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kVHResourceUnitType = 3;

bool BlocksOrIsGate(const VHUnitClass* unitClass)
{
    return unitClass != nullptr &&
           (unitClass->mBlocksTile || unitClass->mCategory == kVHCategoryGate);
}

bool IsGate(const VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->mCategory == kVHCategoryGate;
}

// A game is going on: no saved game is being read and the world is not being cleared.
bool DuringGame()
{
    return !gLoadingSavedGame && !gWorldClearing;
}

} // namespace

void VHPlayer::UnitPlaced(VHComplexUnit* unit)
{
    if (unit == nullptr || gLoadingSavedGame)
        return;
    if (!unit->IsFoundation())
        AddUnitToTown(unit);
    if (VHHerd::IsAnimalOnMap(unit))
        AddUnitToHerd(unit);
    if (gContinentManager == nullptr)
        return;
    if (!unit->IsFoundation() && BlocksOrIsGate(unit->GetUnitClass()))
        gContinentManager->UpdateWallUnit(unit, false);
}

void VHPlayer::UnitCompleted(VHComplexUnit* unit)
{
    if (unit == nullptr || !DuringGame())
        return;
    AddUnitToTown(unit);
    if (gContinentManager == nullptr)
        return;
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    if (BlocksOrIsGate(unitClass))
        gContinentManager->UpdateWallUnit(unit, IsGate(unitClass));
}

void VHPlayer::UnitTaken(RTSUnit* taken, bool)
{
    VHUnit* const unit = dynamic_cast<VHUnit*>(taken);
    if (unit == nullptr)
        return;
    if (VHComplexUnit* const complex = unit->GetComplexUnit()) {
        if (!gWorldClearing)
            RemoveUnitFromTown(complex);
        RemoveUnitFromHerd(complex);
    }
    if (gContinentManager == nullptr)
        return;
    const VHUnitClass* const unitClass = unit->GetUnitClass();
    if (unitClass == nullptr)
        return;
    // While the world is cleared only gates still tell the analysis.
    VHComplexUnit* const complex = unit->GetComplexUnit();
    if (complex != nullptr && BlocksOrIsGate(unitClass) && (!gWorldClearing || IsGate(unitClass)))
        gContinentManager->UpdateWallUnit(complex, true);
    if (DuringGame() && unitClass->mResourceType == kVHResourceUnitType) {
        unit->mResourceAmount = 0;
        gContinentManager->RemoveForestTile(unit);
    }
}
