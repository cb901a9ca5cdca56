// Sequentially consistent 32-bit counters.
#pragma once

#include <cstdint>

// The new value.
int32_t PlatAtomicIncrement(volatile int32_t* counter);
int32_t PlatAtomicDecrement(volatile int32_t* counter);
