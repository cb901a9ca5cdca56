// Stand-in for the Default plug-in until its subsystem provides the real one (which then
// replaces this file): the standard entries answer as the real plug-in's, and every
// generator entry is an empty stub; since the stand-in reports itself not valid, no caller keeps it.
#include "PIMPlugins.h"

namespace {

const UString& RandomMapGetName()
{
    static const UString name("Default");
    return name;
}

unsigned long RandomMapGetType()
{
    return kPIMTypeRandomMap;
}

// The real generator is always valid; the stand-in has nothing to generate with, so it is not.
bool RandomMapIsValid()
{
    return false;
}

// Does nothing and answers 0 (null, false).
long RandomMapUnavailable()
{
    return 0;
}

} // namespace

const PIMEntry gPIMRandomMapEntries[] = {
    PIM_ENTRY("PIMGetName", RandomMapGetName),
    PIM_ENTRY("PIMGetType", RandomMapGetType),
    PIM_ENTRY("PIMIsValid", RandomMapIsValid),
    PIM_ENTRY("VHRMPIMCreateFlatMap", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMCreateHeightMap", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMCreateNeutralLandWaterMap", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMCreatePlayerLandWaterMap", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMCreateTrees", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMFilterHeightMap", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMGenerateNeutralPositions", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMGeneratePlayerPositions", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMGenerateResources", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMGenerateShallows", RandomMapUnavailable),
    PIM_ENTRY("VHRMPIMSetRandomMapValues", RandomMapUnavailable),
    {nullptr, nullptr},
};
