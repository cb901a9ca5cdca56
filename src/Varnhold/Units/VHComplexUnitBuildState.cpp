// The building state of a unit: built or not, and the finishing of a building's parts. Only what
// the build and repair goal needs is here so far: the mark, its sight and the owner's news; air
// traffic and the farms a finished building replants come with production and building state.
#include "RTSPlayer.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

void VHComplexUnit::SetBuilt(long built, long updateSight, long loadButtons)
{
    for (VHComplexUnit* unit = this; unit != nullptr; unit = unit->mNextPart) {
        if (built == 0 || unit->mIsComplete) {
            unit->mIsComplete = built != 0;
        } else {
            const bool landBuilding =
                unit->mUnitClass != nullptr && unit->mUnitClass->IsLandBuilding();
            if (updateSight != 0 && landBuilding)
                unit->SightOffHere();
            unit->mIsComplete = true;
            if (updateSight != 0)
                unit->SightOnHere();
            VHPlayer* const owner = static_cast<VHPlayer*>(unit->mPlayer);
            if (owner != nullptr && owner->mPlayerNumber != 0) {
                owner->UnitCompleted(unit);
                if (loadButtons == 1 && unit->mUnitClass != nullptr)
                    owner->LoadUnitClassButtons(static_cast<long>(unit->mUnitClass->mUnitType));
            }
        }
        if (built != 0)
            unit->mPaidFor = true;
    }
}

void VHComplexUnit::PartFinished()
{
    SightOnHere();
    const VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    if (mPlayer != local)
        MoveMiniMapDot(kRTSOffMap, kRTSOffMap, static_cast<long>(mTileX),
                       static_cast<long>(mTileY));
}

bool VHComplexUnit::CanTake(VHComplexUnit*, unsigned long resourceType) const
{
    return mResourceType == 1 || mResourceType == static_cast<int64_t>(resourceType);
}
