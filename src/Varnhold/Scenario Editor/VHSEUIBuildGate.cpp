#include "VHSEUIBuildGate.h"

#include "VHDataPreLoadingHost.h"
#include "VHPlayer.h"
#include "VHSEUnit.h"
#include "VHUCGate.h"
#include "VHUnitClass.h"

void VHSEUIBuildGate::Cancel()
{
    mPage->EndGate();
    // The gate's class media that choosing the class loaded for its ghost is given back.
    VHPlayer* const player = VHDataPreLoadingGetHost().GetPlayer(static_cast<long>(mPlayerIndex));
    if (mMediaLoaded && player != nullptr && mGateClass != nullptr)
        player->UnloadUnitClassMedia(static_cast<long>(mGateClass->mUnitType));
    mMediaLoaded = false;
}

void VHSEUIBuildGate::Terminate()
{
    ClearGhostUnits();
    // The walls lit as able to take the gate are plain again once the gate is set or given up.
    VHClearGateHighlights(static_cast<long>(mPlayerIndex), static_cast<long>(mWallType));
}

void VHSEUIBuildGate::Build(const GE2DPoint& point, const long orientation)
{
    mPage->PlaceGate(static_cast<long>(point.x), static_cast<long>(point.y), orientation);
}
