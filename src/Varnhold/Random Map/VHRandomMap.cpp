#include "VHRandomMap.h"

#include "PlatText.h"

namespace {

std::vector<UWideString> gGenerators;
VHRandomMap::MapMaker gMapMaker = nullptr;

} // namespace

void VHRandomMap::CreateRandomMap(const VHGameOptions& options,
                                  const std::vector<VHPlayer*>& players, unsigned long localIndex,
                                  const UWideString& mapType, unsigned long seed, VHMap* map,
                                  GE3DPoint& start)
{
    if (gMapMaker != nullptr)
        gMapMaker(options, players, localIndex, mapType, seed, map, start);
}

ESResult VHRandomMap::Initialize(const UWideString&)
{
    return keseOK;
}

void VHRandomMap::SetMapMaker(MapMaker maker)
{
    gMapMaker = maker;
}

void VHClearRandomMapGenerators()
{
    gGenerators.clear();
}

void VHRMAddGenerator(const UWideString& name)
{
    unsigned long index = 0;
    if (VHRMFindGenerator(name, index) != keseOK)
        gGenerators.push_back(name);
}

unsigned long VHRMGetNumberOfGenerators()
{
    return static_cast<unsigned long>(gGenerators.size());
}

UWideString VHRMGetGeneratorName(unsigned long index)
{
    if (index >= gGenerators.size())
        return UWideString();
    return gGenerators[index];
}

ESResult VHRMFindGenerator(const UWideString& name, unsigned long& index)
{
    for (size_t i = 0; i < gGenerators.size(); ++i) {
        if (PlatStrICmp(gGenerators[i].GetText(), name.GetText()) == 0) {
            index = static_cast<unsigned long>(i);
            return keseOK;
        }
    }
    return keseNotFound;
}
