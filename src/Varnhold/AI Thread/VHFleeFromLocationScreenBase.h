// The computer player's screen of flee points: a unit that looks for a place to flee to asks it
// about each candidate and takes the first one it accepts.
#pragma once

#include "GEGeometry.h"

class VHFleeFromLocationScreenBase
{
public:
    virtual ~VHFleeFromLocationScreenBase() = default;
    virtual bool Screen(const GE3DPoint& candidate) = 0;
};
