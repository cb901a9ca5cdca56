// What the build and repair goal asks of a builder's owner. The repair payment rules come with
// payment; until then a repair is always affordable and the owner knows of no construction site.
#include "VHPlayer.h"

bool VHPlayer::CanAffordRepair(VHUnit*, VHUnit*, unsigned long)
{
    return true;
}

VHUnit* VHPlayer::GetNearestConstructionSite(VHComplexUnit*)
{
    return nullptr;
}
