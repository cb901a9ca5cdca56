/*
 * Sets the model on the player's upgrade of the class first, then swaps it on the units in play.
 */
#include "VHPlayerClassModel.h"

#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHUnit.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"

void VHChangeClassModel(VHPlayer& player, const unsigned long unitType,
                        VHGraphicObject* const model)
{
    VHUnitClassUpgrade* const upgrade =
        unitType < player.mUpgrades.size() ? player.mUpgrades[unitType] : nullptr;
    if (upgrade == nullptr)
        return;
    // Taken before SetModel replaces it, because each unit's swap needs the old model as well as
    // the new one.
    VHGraphicObject* const old = upgrade->mGraphic;
    upgrade->SetModel(model);
    if (upgrade->GetMediaCount() <= 0)
        return;
    const VHUnitClass* const unitClass = VHGetUnitClass(static_cast<long>(unitType));
    for (RTSUnit* unit = player.GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
        VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
        // Units without a complex unit, of another class or already queued for deletion keep their
        // graphic.
        if (gameUnit->mComplexUnit != nullptr && gameUnit->mUnitClass == unitClass &&
            !unit->mQueuedForDelete)
            gameUnit->mComplexUnit->SwapGraphic(old, model);
    }
}
