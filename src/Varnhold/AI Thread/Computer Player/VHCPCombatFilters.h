// Which existing attack subgroups the combat manager may take from their task for a new one.
// Simulation thread.
#pragma once

class VHCPAttackSubGroup;

// By domain kind: sea subgroups only where the sea is allowed, space ones only where space is;
// transports never; a subgroup hunting a wonder keeps its hunt.
class VHCPCMKindFilter
{
public:
    VHCPCMKindFilter(bool seaAllowed, bool spaceAllowed)
        : mSeaAllowed(seaAllowed), mSpaceAllowed(spaceAllowed)
    {}
    virtual ~VHCPCMKindFilter() = default;
    virtual bool Accepts(const VHCPAttackSubGroup& subGroup) const;

    bool mSeaAllowed;
    bool mSpaceAllowed;
};

// Which subgroups an attack at a point may take: those with units whose domain is wanted (sea and
// space only where allowed), never transports; a subgroup aboard a transport, or hunting a
// wonder, keeps its task.
class VHCPCMSubGroupFilter
{
public:
    VHCPCMSubGroupFilter(bool seaAllowed, bool spaceAllowed, bool land, bool sea, bool air,
                         bool space)
        : mSeaAllowed(seaAllowed), mSpaceAllowed(spaceAllowed), mLand(land), mSea(sea), mAir(air),
          mSpace(space)
    {}
    virtual ~VHCPCMSubGroupFilter() = default;
    virtual bool Accepts(const VHCPAttackSubGroup& subGroup) const;

    bool mSeaAllowed;
    bool mSpaceAllowed;
    bool mLand;
    bool mSea;
    bool mAir;
    bool mSpace;
};
