/*
 * Charges a land priest's population by transport size and mutes the priest when the local player
 * cannot see it.
 */
#include "VHUCLandPriest.h"

#include "VHUUVisibility.h"
#include "VHUnit.h"
#include "VHWorld.h"

int64_t VHUCLandPriest::GetPopulationCost()
{
    return mTransportSize;
}

void VHUCLandPriest::GetSoundParameters(VHUnit* unit, VHSoundObject* sound, float* volume,
                                        float* pan, float* pitch)
{
    VHUnitClass::GetSoundParameters(unit, sound, volume, pan, pitch);
    // Without a volume to write or a complex unit to test, the base's result stands.
    if (unit == nullptr || volume == nullptr || unit->mComplexUnit == nullptr)
        return;
    VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    if (!VHIsSeenBy(unit, local, true))
        *volume = 0.0f;
}
