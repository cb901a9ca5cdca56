// The linked-in generator plug-in "Default": it reads the script into the record and runs the
// default generator's steps on it.
#include "KVRGenerator.h"
#include "PIMModule.h"
#include "PIMPlugins.h"
#include "VHRMAttributes.h"
#include "VHRMScript.h"
#include "VHRandomMap.h"

namespace {

const UString& DefaultGetName()
{
    static const UString name("Default");
    return name;
}

unsigned long DefaultGetType()
{
    return kPIMTypeRandomMap;
}

bool DefaultIsValid()
{
    return true;
}

// Does no work and returns 0; it fills the table entry for the neutral land step, so with this
// plug-in that step leaves the record unchanged.
int64_t DefaultNothing(VHRandomMap*)
{
    return 0;
}

// Hands CreatePlayerClumps to KVRCreateLandWaterMap as a callback, so that this step has the
// one-argument form of the other map steps in the table.
int64_t DefaultPlayerLandWaterMap(VHRandomMap* map)
{
    return KVRCreateLandWaterMap(map, &CreatePlayerClumps);
}

// The script has to be read first, because KVRLimitScriptValues works on the values that reading
// leaves in the record. The result returned is that of the reading, kept across the second call.
int64_t DefaultSetRandomMapValues(VHRandomMap* map, const UString& script)
{
    const int64_t result = VHRMSetRandomMapValues(map, script);
    KVRLimitScriptValues(map);
    return result;
}

// gVHRMDefaultPlugin gets this table without a count, so the pair of null pointers has to stay the
// last row.
const PIMEntry kDefaultEntries[] = {
    PIM_ENTRY("PIMGetName", DefaultGetName),
    PIM_ENTRY("PIMGetType", DefaultGetType),
    PIM_ENTRY("PIMIsValid", DefaultIsValid),
    PIM_ENTRY("VHRMPIMCreateFlatMap", KVRCreateFlatMap),
    PIM_ENTRY("VHRMPIMCreateHeightMap", KVRCreateHeightMap),
    PIM_ENTRY("VHRMPIMCreateNeutralLandWaterMap", DefaultNothing),
    PIM_ENTRY("VHRMPIMCreatePlayerLandWaterMap", DefaultPlayerLandWaterMap),
    PIM_ENTRY("VHRMPIMCreateTrees", KVRCreateTrees),
    PIM_ENTRY("VHRMPIMFilterHeightMap", KVRFilterHeightMap),
    PIM_ENTRY("VHRMPIMGenerateNeutralPositions", KVRGenerateNeutralPositions),
    PIM_ENTRY("VHRMPIMGeneratePlayerPositions", KVRGeneratePlayerPositions),
    PIM_ENTRY("VHRMPIMGenerateResources", KVRGenerateResources),
    PIM_ENTRY("VHRMPIMGenerateShallows", KVRGenerateShallows),
    PIM_ENTRY("VHRMPIMSetRandomMapValues", DefaultSetRandomMapValues),
    {nullptr, nullptr},
};

} // namespace

const PIMPlugin gVHRMDefaultPlugin = {"Default.dll", kDefaultEntries};
