// What the build and repair goal asks of a builder's owner. The payment rules come with
// production and payment; until then a repair is always affordable, a payment takes nothing and
// the owner knows of no construction site.
#include "VHPlayer.h"

bool VHPlayer::CanAffordRepair(VHUnit*, VHUnit*, unsigned long)
{
    return true;
}

void VHPlayer::Pay(VHTechTreeNode*, long, float) {}

VHUnit* VHPlayer::GetNearestConstructionSite(VHComplexUnit*)
{
    return nullptr;
}
