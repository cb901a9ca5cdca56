// The air subgroups' scorer of target locations for a strike: a drawn preferred distance (the
// draw r in [0, 1) times the strike reach of 64 tiles) decides which target suits best, so that
// strikes do not always fall on the nearest place. Higher is better.
#pragma once

#include "U2DPoint.h"

class VHCPAttackSubGroup;
class VHCPILocation;

class VHAIFOBestInfluenceRegionToAirStrike
{
public:
    static constexpr float kStrikeReach = 64.0f;

    VHAIFOBestInfluenceRegionToAirStrike(const VHCPAttackSubGroup* subGroup,
                                         const U2DPoint<long>& from, double draw);
    virtual ~VHAIFOBestInfluenceRegionToAirStrike() = default;
    // The negated difference between the location's distance and the preferred distance.
    virtual float Score(const VHCPILocation& location) const;

    const VHCPAttackSubGroup* mSubGroup;
    U2DPoint<long> mFrom;
    float mPreferred;
};
