// Flying animals: they fly like aircraft but never attack on the move. The kind adds no data to the
// unit class.
#pragma once

#include "VHUCAirplane.h"

class VHUCAirAnimal : public VHUCAirplane
{
public:
    VHUCAirAnimal(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUCAirplane(isComplex, record, model)
    {}

    bool CanAttackMove() override { return false; }
};
