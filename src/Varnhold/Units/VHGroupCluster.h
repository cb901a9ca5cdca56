// A short-lived split of units that MakeClusters produces: mobile units that start close together
// and cross the same terrain (kind 1), the air units of one continent (kind 2) or the land
// buildings of one continent (kind 3). The cluster holds no references on its units.
#pragma once

#include <cstdint>
#include <vector>

#include "VHCPASGFlags.h"

class VHComplexUnit;

constexpr int64_t kVHClusterMobile = 1;
constexpr int64_t kVHClusterAir = 2;
constexpr int64_t kVHClusterBuildings = 3;

struct VHGroupCluster
{
    std::vector<VHComplexUnit*> mUnits;
    // The terrain the units share (kind 1 only; zero otherwise).
    VHCPASGFlags mTerrainFlags;
    // The members' tile box (kind 1 only): largest y, smallest x, largest x, smallest y.
    int64_t mTop = 0;
    int64_t mLeft = 0;
    int64_t mRight = 0;
    int64_t mBottom = 0;
    // Kinds 2 and 3; 0 for kind 1.
    uint16_t mContinent = 0;
    int64_t mKind = 0;
};

// Whether two flag records allow the same terrain (the seventeen permission bytes; the word is
// carried along and not compared).
bool VHSameTerrain(const VHCPASGFlags& a, const VHCPASGFlags& b);
// Flag-wise AND of the permission bytes into `into`.
void VHAndTerrain(VHCPASGFlags& into, const VHCPASGFlags& other);
