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
};
