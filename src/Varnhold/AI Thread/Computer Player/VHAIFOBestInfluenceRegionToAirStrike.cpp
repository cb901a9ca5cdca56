/*
 * Scores a location by how closely its straight-line distance from a fixed start point matches a
 * preferred distance set at construction.
 */
#include "VHAIFOBestInfluenceRegionToAirStrike.h"

#include <cmath>

#include "VHCPILocation.h"

VHAIFOBestInfluenceRegionToAirStrike::VHAIFOBestInfluenceRegionToAirStrike(
    const VHCPAttackSubGroup* subGroup, const U2DPoint<long>& from, double draw)
    : mSubGroup(subGroup), mFrom(from), mPreferred(static_cast<float>(draw) * kStrikeReach)
{}

float VHAIFOBestInfluenceRegionToAirStrike::Score(const VHCPILocation& location) const
{
    const int64_t dx = location.mPoint.mX - mFrom.mX;
    const int64_t dy = location.mPoint.mY - mFrom.mY;
    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float off = distance - mPreferred;
    // Both branches give minus the absolute difference: with 32 preferred, distances 30 and 34
    // both score -2.
    return off < 0.0f ? off : -off;
}
