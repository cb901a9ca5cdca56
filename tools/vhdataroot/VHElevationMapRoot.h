// The elevation map pairs of the data root, in "Data/Scenarios/Elevation Maps/": two good pairs
// (a flat plateau and a coast that falls from land to sea) and bad ones that the editor refuses
// (negative sizes, a width that makes a map height of 0, sizes beyond the limit, a short height
// file, 32 digits with no blank).
#pragma once

#include <string>
#include <vector>

namespace VHDbDataRoot {
class Folder;
}

namespace VHElevationMapRoot {

constexpr const char* kFolder = "Data/Scenarios/Elevation Maps/";

struct Pair
{
    std::string mName;
    std::string mSize;
    std::string mHeights;
    // Whether the editor reads it for a map of the width kWidth.
    bool mGood;
};
constexpr long kWidth = 40;

const std::vector<Pair>& Pairs();
// Writes every pair into the folder (a data root's).
void WriteElevationMaps(const VHDbDataRoot::Folder& folder);

} // namespace VHElevationMapRoot
