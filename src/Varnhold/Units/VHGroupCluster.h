// A short-lived record of MakeClusters: units that start close together and can cross the same
// terrain (kind 1), or the air units (kind 2) or land buildings (kind 3) of one continent.
#pragma once

#include <cstdint>
#include <vector>

#include "VHCPASGFlags.h"

class VHComplexUnit;

struct VHGroupCluster
{
    std::vector<VHComplexUnit*> mUnits; // not counted
    VHCPASGFlags mTerrainFlags;
    int64_t mTop = 0;
    int64_t mLeft = 0;
    int64_t mRight = 0;
    int64_t mBottom = 0;
    uint16_t mContinent = 0;
    int64_t mKind = 0;
};
