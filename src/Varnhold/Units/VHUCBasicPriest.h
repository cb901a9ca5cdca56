// What all priests share: conversion, healing and calamities. The kind adds no data to the unit
// class.
#pragma once

#include "VHUnitClass.h"

class VHUCBasicPriest : public VHUnitClass
{
public:
    VHUCBasicPriest(long isComplex, const VHUnitClassRecord* record, VHPhysicsModel* model)
        : VHUnitClass(BaseObject{}, isComplex, record, model)
    {}

    bool CanAttackMove() override { return true; }
    // Whether the priest may convert the target; `flag` tells the caller more of the answer. The
    // conversion rules come with the priest kinds; until then nothing is converted.
    virtual bool CanConvert(VHComplexUnit* priest, VHComplexUnit* target, bool* flag)
    {
        (void)priest, (void)target;
        if (flag != nullptr)
            *flag = false;
        return false;
    }
};
