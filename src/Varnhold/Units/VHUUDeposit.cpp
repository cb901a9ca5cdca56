/*
 * Credits a unit's carried amount to its owner and sets it to 0, so a second call finds less than
 * 1 and pays nothing.
 */
#include "VHUUDeposit.h"

#include "VHComplexUnit.h"
#include "VHPlayer.h"

void VHDepositLoad(VHComplexUnit* unit, VHComplexUnit* storage)
{
    if (unit == nullptr || storage == nullptr || unit->mResourceAmount < 1)
        return;
    VHPlayer* const owner = static_cast<VHPlayer*>(unit->mPlayer);
    if (owner != nullptr)
        owner->AddResource(static_cast<long>(unit->mResourceType),
                           static_cast<long>(unit->mResourceAmount));
    unit->mResourceAmount = 0;
}
