// The attack subgroups' scorer of target locations for a land attack: the nearer a location lies
// to the subgroup's current point, the higher its score. Used to order the target player's known
// places before the subgroup picks the first one it can reach.
#pragma once

#include "U2DPoint.h"

class VHCPAttackSubGroup;
class VHCPILocation;

class VHAIFOBestInfluenceRegionToAttack
{
public:
    VHAIFOBestInfluenceRegionToAttack(const VHCPAttackSubGroup* subGroup,
                                      const U2DPoint<long>& from);
    virtual ~VHAIFOBestInfluenceRegionToAttack() = default;
    // Higher is better: the negated squared tile distance from the current point.
    virtual float Score(const VHCPILocation& location) const;

    const VHCPAttackSubGroup* mSubGroup;
    U2DPoint<long> mFrom;
};
