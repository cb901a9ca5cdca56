// The bounds the generator keeps a script's counts and widths within: beyond them a count makes
// lists no map could fill (more clumps, forests or objects than a map has tiles to claim, more
// neutral areas than the land grid's owner codes tell apart) or sums that leave the integers.
#include "KVRGenerator.h"
#include "VHRMScript.h"
#include "VHRandomMap.h"

namespace {

void Limit(int64_t& value, int64_t low, int64_t high, const char* name)
{
    if (value >= low && value <= high)
        return;
    VHRMScriptError("%s %lld lies outside %lld to %lld; the generator takes %lld.", name,
                    static_cast<long long>(value), static_cast<long long>(low),
                    static_cast<long long>(high), static_cast<long long>(value < low ? low : high));
    value = value < low ? low : high;
}

} // namespace

void KVRLimitScriptValues(VHRandomMap* map)
{
    VHRandomMap& m = *map;
    Limit(m.mNumOuterNeutrals, 0, kKVRMostNeutralAreas, "NumOuterNeutrals");
    Limit(m.mNumInnerNeutrals, 0, kKVRMostNeutralAreas, "NumInnerNeutrals");
    Limit(m.mPlayerLandClumps, 0, kKVRMostClumps, "PlayerLandClumps");
    Limit(m.mPlayerFlatClumps, 0, kKVRMostClumps, "PlayerFlatClumps");
    Limit(m.mOuterNeutralLandClumps, 0, kKVRMostClumps, "OuterNeutralLandClumps");
    Limit(m.mOuterNeutralFlatClumps, 0, kKVRMostClumps, "OuterNeutralFlatClumps");
    Limit(m.mInnerNeutralLandClumps, 0, kKVRMostClumps, "InnerNeutralLandClumps");
    Limit(m.mInnerNeutralFlatClumps, 0, kKVRMostClumps, "InnerNeutralFlatClumps");
    Limit(m.mForestsPerPlayer, 0, kKVRMostClumps, "ForestsPerPlayer");
    Limit(m.mMaxClumpsPerForest, 0, kKVRMostClumps, "MaxClumpsPerForest");
    for (unsigned long kind = 0; kind < kVHRMResourceKinds; ++kind) {
        Limit(m.mResourcePerPlayer[kind], 0, kKVRMostClumps, "ResourcePerPlayer");
        Limit(m.mResourcePerNeutralLand[kind], 0, kKVRMostClumps, "ResourcePerNeutralLand");
    }
    Limit(m.mRiverWidth, 0, kKVRWidestSpan, "RiverWidth");
    Limit(m.mShallowsWidth, 0, kKVRWidestSpan, "ShallowsWidth");
    Limit(m.mWaterBorder, -kKVRWidestSpan, kKVRWidestSpan, "WaterBorder");
    Limit(m.mMinimumStartPositionToMapEdge, -kKVRWidestSpan, kKVRWidestSpan,
          "MinimumStartPositionToMapEdge");
    Limit(m.mOuterPushFromMapCenter, -kKVRWidestSpan, kKVRWidestSpan, "OuterPushFromMapCenter");
    Limit(m.mInnerPushFromMapCenter, -kKVRWidestSpan, kKVRWidestSpan, "InnerPushFromMapCenter");
    Limit(m.mResourceToEdgeDistance, -kKVRWidestSpan, kKVRWidestSpan, "ResourceToEdgeDistance");
    Limit(m.mResourceToWaterDistance, -kKVRWidestSpan, kKVRWidestSpan, "ResourceToWaterDistance");
    for (VHRMResourceKind& herd : m.mData.mHerds)
        Limit(herd.mCount, 0, kKVRMostClumps, "a herd's count");
}
