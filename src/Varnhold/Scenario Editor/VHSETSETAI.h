// The computer-player family of the effect editor (family 6), with the chosen computer players
// (caption 2412, box 2450: "Any Computer", "All Computer" and the players): a military target
// added or removed, to attack or defend, at an area or an object; an object to build or to
// maintain; a behaviour switched on or off. The record's fields: kind mAIAction, players
// mPlayers, target mUseArea with mAIArea or mAIObject, add mAddTask, attack mOptionA, toggle
// mAIToggle and its state mToggleValue. The military group, the variables and the favourite
// units have kind editors of their own (VHSETSETMilitaryGroup.h, VHSETSETAIVariable.h).
#pragma once

#include "VHSETSEffectFamily.h"

constexpr long kVHSETSAIKindText = 29690;

class VHSETSETAI : public VHSETSEffectFamily
{
public:
    explicit VHSETSETAI(VHSETSEffect& editor);
};
