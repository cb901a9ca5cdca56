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
