// The path rules of storms. The shaper bounds the search that lays a new storm's first path: near
// its origin every tile may be entered, farther out tiles are let in by chance, and the search ends
// once it has tested its node limit; rain keeps to its terrains, snow to its terrains and hills.
// The route planners price the storm's route over path sub-sectors by the kind of sub-sector
// entered. The shaper's chances come from the simulation's generator, so every machine shapes the
// same storm.
#pragma once

#include <cstdint>

#include "U2DPoint.h"
#include "VHAIGraphPathGoalModifier.h"
#include "VHAIPathGoalModifier.h"

class VHMap;

// The terrain types the shaper prefers: plains for rain and snow fields, 9 for snow, 10 for rain.
constexpr long kVHStormTerrainPlain = 1;
constexpr long kVHStormTerrainSnow = 9;
constexpr long kVHStormTerrainRain = 10;

class VHAIBPGModifierStormShaper : public VHAIBoundedPathGoalModifierBase
{
public:
    VHAIBPGModifierStormShaper() = default;
    ~VHAIBPGModifierStormShaper() override = default;

    // The cost of entering (toX, toY).
    uint64_t GetCost(long fromX, long fromY, long toX, long toY, long prevX, long prevY) override;
    bool CanEnter(VHTile* tile, long x, long y, bool final) override;
    // Counts the node; true for no node and once the count has reached the limit.
    bool CheckNode(VHAIAStarNode* node) override;
    using VHAIPathGoalModifierBase::GetCost;

    // The tile cost of a position (40 off the map).
    uint64_t GetTileCost(long x, long y) const;

    U2DRectangle<long> mInner;
    U2DRectangle<long> mOuter;
    int64_t mNearGoalSquared = 64;
    int64_t mNodeCount = 0;
    int64_t mNodeLimit = 0;
    bool mSnow = false;
    bool mRain = false;
    // The map searched (the world's when null).
    VHMap* mMap = nullptr;
};

class VHAIGPGModifierStormRoutePlannerBase : public VHAIGraphPathGoalModifierBase
{
public:
    ~VHAIGPGModifierStormRoutePlannerBase() override = default;
    // Every sub-sector may be entered.
    bool CanEnter(VHAIPathSubSector* next, VHAIPathSubSector* from) override;
    // 1 within one path sector, 10 to a sector of the same row or column, else 14.
    static uint64_t BaseCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next);
    // Whether a hill lies at the sub-sector's point.
    static bool IsOnHill(const VHAIPathSubSector* subSector);
};

class VHAIGPGModifierStormRoutePlannerRain : public VHAIGPGModifierStormRoutePlannerBase
{
public:
    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;
};

class VHAIGPGModifierStormRoutePlannerSnow : public VHAIGPGModifierStormRoutePlannerBase
{
public:
    uint64_t GetCost(VHAIAStarGraphNode* node, VHAIPathSubSector* next) override;
};
