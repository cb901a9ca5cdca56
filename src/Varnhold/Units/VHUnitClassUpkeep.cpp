// Per-tick upkeep of the units that the class updates call: the animal update, the camouflage
// timer, regeneration and ripples. Each keeps the least body so far: nothing is done.
#include "VHComplexUnit.h"
#include "VHUnitClass.h"

void VHUnitClass::UpdateAnimal(VHComplexUnit*) {}
void VHUnitClass::UpdateCamouflageTimer(VHComplexUnit*) {}
void VHUnitClass::Regenerate(VHComplexUnit*) {}
void VHUnitClass::UpdateRipples(VHComplexUnit*) {}
void VHUnitClass::Fn157269(VHComplexUnit*) {}
