// The debug sound panel (form 22): a slider per sound of the selected unit's type sets that sound
// object's volume while the game runs and shows the value beside it; the panel's last event
// closes it. The factory of the panel's form kind makes the events from event ids 107 to 117.
#pragma once

#include "VHUIEventFactories.h"

class VHSoundObject;
class VHUnitClass;

constexpr long kVHDebugSoundForm = 22;
// The adjustments, 1 to 10, and the event id of the first one; the next id hides the panel.
constexpr long kVHDebugSoundAdjustments = 10;
constexpr unsigned long kVHFirstDebugSoundEvent = 107;
constexpr unsigned long kVHHideDebugSoundEvent = 117;
// The value labels of form 22 by adjustment number (entry 0 is not used).
constexpr unsigned long kDSUIValueLabels[kVHDebugSoundAdjustments + 1] = {
    604, 606, 581, 584, 587, 590, 593, 596, 599, 602, 605};
// The graphic's animation slots whose sounds are the attack and the walk sounds.
constexpr unsigned long kVHDebugAttackSoundSlot = 0;
constexpr unsigned long kVHDebugWalkSoundSlot = 13;

// The sound of an adjustment number of a unit class, null without one.
VHSoundObject* VHDSUISound(const VHUnitClass& unitClass, long number);

// The shared body: the sound of the number of the selected unit's class gets the volume that the
// slider (the entity) shows, 1 at its top (value 0) and 0 at its bottom (value 100), and the
// value label of form 22 the value. False when nothing is selected, the entity is no slider or
// the class has no such sound.
bool VHDSUIAdjustSound(UIEntity* entity, long number);

// One adjust event of each number (its class name is the sound's own).
class VHDSUIAdjust : public VHUINamedEvent
{
public:
    explicit VHDSUIAdjust(long number) : mNumber(number) {}
    const char* GetClassName() const override;
    // 0 when a sound was adjusted, else 3.
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;

    long mNumber;
};

class VHDSUIHideDebugSoundPanel : public VHUINamedEvent
{
public:
    const char* GetClassName() const override { return "VHDSUIHideDebugSoundPanel"; }
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
