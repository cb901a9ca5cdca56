// A placement ghost: the footprint of a building or wall the user is placing, drawn before it is
// placed. The world owns its ghosts and deletes them when it clears them.
#pragma once

class VHGhostUnit
{
public:
    virtual ~VHGhostUnit() = default;
};
