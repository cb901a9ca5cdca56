// Where a land subgroup's members can walk without breaking through: a flood over the path
// service's sub-sector graph from the sub-sectors under the members, through the neighbours whose
// kind the subgroup's movement mask allows, never into a wall, a gate that does not let the
// computer player's units through, or a tile blocked by a unit (a building). Enemy walls split
// the land into path areas of their own, so a town inside a closed ring lies in sub-sectors the
// flood never reaches from outside, while the ring's pieces border the reached ones. The flood
// keeps to the sub-sectors whose centre lies within kVHCPLandReachMargin tiles of the scan's
// rectangle: a target counts as reachable when the members can walk up to it in that
// neighbourhood. The flood runs at the first question, so a scan that meets no unit pays nothing
// for it. Simulation thread.
#pragma once

#include <cstdint>
#include <vector>

#include "U2DPoint.h"

class VHAIPathSubSector;
class VHCPAttackSubGroup;
class VHUnit;

constexpr long kVHCPLandReachMargin = 16;

class VHCPASGLandReach
{
public:
    // Floods, at the first question, from the members' sub-sectors; without a map analysis, or
    // with no member on a sub-sector, every unit counts as reachable.
    VHCPASGLandReach(const VHCPAttackSubGroup& subGroup, const U2DRectangle<long>& rectangle);

    // True when the unit's sub-sector was reached, or when it is a closed one (a wall, a gate, a
    // blocked tile or a kind the members may not enter) next to a reached one. A unit on no
    // sub-sector is reachable.
    bool Reaches(const VHUnit* unit) const;
    // The same for a tile: its sub-sector reached, or closed and next to a reached one.
    bool ReachesTile(const U2DPoint<long>& tile) const;
    // Whether the flood ran (an analysis and a member on a sub-sector).
    bool IsKnown() const;

private:
    void Flood() const;
    bool IsOpen(const VHAIPathSubSector* sector) const;
    bool IsReached(const VHAIPathSubSector* sector) const;

    const VHCPAttackSubGroup& mSubGroup;
    U2DRectangle<long> mBox;
    mutable bool mFlooded = false;
    mutable bool mKnown = false;
    // One mark per sub-sector id.
    mutable std::vector<uint8_t> mReached;
};
