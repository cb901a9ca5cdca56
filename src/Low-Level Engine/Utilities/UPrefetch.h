#pragma once

// A hint to start loading the cache line that holds the address, for loops that walk objects
// scattered through memory: the object a few places ahead is asked for while the current one is
// worked on. It changes no value, only when the bytes arrive.
inline void UPrefetch(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#else
    (void)address;
#endif
}
