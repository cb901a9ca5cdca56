// The unit's frame sound kept up to date as it plays. Only the least body so far: nothing is done.
#include "VHComplexUnit.h"
#include "VHUnitClass.h"

void VHUnitClass::RefreshSound(VHComplexUnit*) {}
