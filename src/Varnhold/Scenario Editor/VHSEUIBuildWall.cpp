#include "VHSEUIBuildWall.h"

#include "VHDataPreLoadingHost.h"
#include "VHPlayer.h"
#include "VHSEAPlaceWall.h"
#include "VHSEUnit.h"

void VHSEUIBuildWall::Cancel()
{
    mPage->EndWall();
    // The wall's class media that choosing the class loaded for its ghosts is given back.
    if (VHPlayer* const player = VHDataPreLoadingGetHost().GetPlayer(static_cast<long>(mPlayerIndex)))
        player->UnloadUnitClassMedia(VHSETechnologyClass(static_cast<long>(mTechnology)));
}

void VHSEUIBuildWall::Build()
{
    mPage->PlaceWall();
}
