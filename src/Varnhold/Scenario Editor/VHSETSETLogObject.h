// The face kind of the object family: the object's units turn to a compass direction in whole
// degrees, at once (snap) or by themselves. Its controls stand right of the family's object box
// (2462): the degrees (caption 2413, number box 2425) and the snap (caption 2414, check box
// 2485). The record keeps the degrees in mAttributeValue and the snap in mUsePercent.
#pragma once

#include "VHSETSEffectType.h"

class VHSETSETLogObject : public VHSETSEffectType
{
public:
    void Store(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void VirtualC(VHSETSEffectControls* controls) override;
    void Load(VHSMEffect* effect, VHSETSEffectControls* controls) override;
    void Show(VHSETSEffectControls* controls) override;
};
