#include "VHMapTypeRoot.h"

#include "VHRandomMapRoot.h"

#include <filesystem>
#include <iterator>

namespace VHMapTypeRoot {

namespace {

// Each player's start: the demo's town centre and three citizens.
constexpr const char* kTown = "ResourcePerPlayer (Gold, 2)\n"
                              "ResourcePlacementLimit (Gold, 5, 12)\n"
                              "PlaceUnit (towncentre, -3, -3)\n"
                              "PlaceUnitInRing (citizen, 3, 5)\n"
                              "PlaceUnitInRing (citizen, 3, 5)\n"
                              "PlaceUnitInRing (citizen, 3, 5)\n";

// The map characteristics of the map types, in the order of kMapTypeScripts.
constexpr const char* kTypes[] = {"PercentLand 0.8\n",
                                  "MapCharacteristics (IslandMap)\nPercentLand 0.5\n",
                                  "MapCharacteristics (WaterlessMap)\n"};

// Where the players start: on a ring from 0.6 to 0.85 of the way from the map's middle to its
// corners' circle, so that on every size two neighbouring towns lie farther apart than a town's
// view reaches (the generator itself keeps only 6 tiles between starts).
constexpr const char* kStarts = "PlayerInnerRadius 0.6\nPlayerOuterRadius 0.85\n";

} // namespace

bool WriteMapTypeMaps(const std::string& folder, std::string& error)
{
    return VHRandomMapRoot::WriteRandomMaps(folder, error) && WriteMapTypeScripts(folder, error);
}

bool WriteMapTypeScripts(const std::string& folder, std::string& error)
{
    const std::filesystem::path scripts =
        std::filesystem::path(folder) / "Data" / VHRandomMapRoot::kScriptsFolder;
    for (size_t k = 0; k < std::size(kTypes); ++k) {
        const std::string text = std::string("UseMapGenerator \"Default\"\n") + kTypes[k] +
                                 kStarts +
                                 "DefineForest (1, Grass, OakTree)\nAvailableForests (1)\n" + kTown;
        if (!VHRandomMapRoot::WriteFile(scripts / (std::string(kMapTypeScripts[k]) + ".rmv"), text,
                                        error))
            return false;
    }
    return true;
}

} // namespace VHMapTypeRoot
