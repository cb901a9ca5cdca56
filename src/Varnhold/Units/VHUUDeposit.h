// Delivering a carried load to a storage.
#pragma once

class VHComplexUnit;

// The unit's load goes to its owner's resources (kind mResourceType, amount mResourceAmount) and
// the unit carries nothing afterwards. The storage's part in it (its statistics and effects) comes
// with gathering.
void VHDepositLoad(VHComplexUnit* unit, VHComplexUnit* storage);
