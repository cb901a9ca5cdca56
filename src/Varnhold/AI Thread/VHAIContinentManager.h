// The map analysis, as far as the units call it: the forest a tree belongs to, which regrows its
// trees. gContinentManager is null until the map analysis exists; no tree then has a forest.
#pragma once

#include <cstdint>

#include "U2DPoint.h"

class VHUnit;

class VHAIForest
{
public:
    virtual ~VHAIForest() = default;

    // Grows up to `count` new trees within `spread` tiles of a point.
    virtual void RegrowTrees(const U2DPoint<long>& point, long count, long spread)
    {
        (void)point;
        (void)count;
        (void)spread;
    }

    long mKind = 0;
    long mTreeCount = 0;
    // Game time (ms) from which the forest may regrow again.
    int64_t mNextRegrowthTime = 0;
};

class VHAIContinentManager
{
public:
    virtual ~VHAIContinentManager() = default;

    // The forest of a tree, or null.
    virtual VHAIForest* GetForestAt(VHUnit* unit)
    {
        (void)unit;
        return nullptr;
    }
};

inline VHAIContinentManager* gContinentManager = nullptr;
