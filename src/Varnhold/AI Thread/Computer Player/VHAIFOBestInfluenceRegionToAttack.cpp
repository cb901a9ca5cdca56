/*
 * Ranks locations by negated squared distance from a fixed point, which needs no square root.
 */
#include "VHAIFOBestInfluenceRegionToAttack.h"

#include "VHCPILocation.h"

VHAIFOBestInfluenceRegionToAttack::VHAIFOBestInfluenceRegionToAttack(
    const VHCPAttackSubGroup* subGroup, const U2DPoint<long>& from)
    : mSubGroup(subGroup), mFrom(from)
{}

float VHAIFOBestInfluenceRegionToAttack::Score(const VHCPILocation& location) const
{
    const int64_t dx = location.mPoint.mX - mFrom.mX;
    const int64_t dy = location.mPoint.mY - mFrom.mY;
    // An offset of (3, 4) scores -25; the start point itself scores 0, the maximum.
    return -static_cast<float>(dx * dx + dy * dy);
}
