// The hovercraft's movement model (model 3): the land model, contacts included.
#pragma once

#include "VHPMLand.h"

class VHPMHovercraft : public VHPMLand
{
public:
    bool Collide(VHComplexUnit* unit) override { return VHPMLand::Collide(unit); }
};
