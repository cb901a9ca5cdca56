/*
 * Answers epoch questions from gEpochCount, VHEpochStableID and VHMod, passing the epoch index on
 * as it came in.
 */
#include "VHTechTreeServices.h"

#include "VHEpochNumber.h"
#include "VHModHost.h"
#include "VHTechTree.h"

long VHTechTreeServices::GetEpochCount()
{
    return gEpochCount;
}

long VHTechTreeServices::GetEpochStableID(long epoch)
{
    return VHEpochStableID(epoch);
}

long VHTechTreeServices::GetModEpochSource(long epoch)
{
    return VHMod().GetEpochSource(epoch);
}
