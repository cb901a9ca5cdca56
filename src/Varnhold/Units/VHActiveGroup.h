// A group that carries out one order together. Only its place among the groups is built so far;
// the shared speed, planning and formation layout come with the groups.
#pragma once

#include "VHGroup.h"

class VHActiveGroup : public VHGroup
{
public:
    using VHGroup::VHGroup;
};
