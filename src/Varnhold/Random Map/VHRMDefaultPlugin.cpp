// The linked-in generator plug-in "Default": it reads the script into the record; its generation
// steps do nothing yet, so a script's map keeps the land the world map was made with.
#include "PIMModule.h"
#include "PIMPlugins.h"
#include "VHRMAttributes.h"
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

int64_t DefaultStep(VHRandomMap*)
{
    return 0;
}

int64_t DefaultSetRandomMapValues(VHRandomMap* map, const UString& script)
{
    return VHRMSetRandomMapValues(map, script);
}

const PIMEntry kDefaultEntries[] = {
    PIM_ENTRY("PIMGetName", DefaultGetName),
    PIM_ENTRY("PIMGetType", DefaultGetType),
    PIM_ENTRY("PIMIsValid", DefaultIsValid),
    PIM_ENTRY("VHRMPIMCreateFlatMap", DefaultStep),
    PIM_ENTRY("VHRMPIMCreateHeightMap", DefaultStep),
    PIM_ENTRY("VHRMPIMCreateNeutralLandWaterMap", DefaultStep),
    PIM_ENTRY("VHRMPIMCreatePlayerLandWaterMap", DefaultStep),
    PIM_ENTRY("VHRMPIMCreateTrees", DefaultStep),
    PIM_ENTRY("VHRMPIMFilterHeightMap", DefaultStep),
    PIM_ENTRY("VHRMPIMGenerateNeutralPositions", DefaultStep),
    PIM_ENTRY("VHRMPIMGeneratePlayerPositions", DefaultStep),
    PIM_ENTRY("VHRMPIMGenerateResources", DefaultStep),
    PIM_ENTRY("VHRMPIMGenerateShallows", DefaultStep),
    PIM_ENTRY("VHRMPIMSetRandomMapValues", DefaultSetRandomMapValues),
    {nullptr, nullptr},
};

} // namespace

const PIMPlugin gVHRMDefaultPlugin = {"Default.dll", kDefaultEntries};
