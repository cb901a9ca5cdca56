// What the goals' pointer repair after loading shares: the complex unit a saved id names.
#pragma once

#include <cstdint>

class VHComplexUnit;

// The complex unit a saved unit id names in the world; null for no unit (0xFFFFFFFF), a unit that
// is gone or a simple unit.
VHComplexUnit* VHGoalComplexUnitOfID(uint32_t id);
