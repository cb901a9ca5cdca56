/*
 * Both functions use the compiler's atomic builtins, which return the counter after the change.
 */
#include "PlatAtomic.h"

int32_t PlatAtomicIncrement(volatile int32_t* const counter)
{
    return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
}

int32_t PlatAtomicDecrement(volatile int32_t* const counter)
{
    return __atomic_sub_fetch(counter, 1, __ATOMIC_SEQ_CST);
}
