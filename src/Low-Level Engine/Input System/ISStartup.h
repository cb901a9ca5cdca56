// Start-up and shut-down of the input devices while the input system is not built: ISInitialize
// takes its place in the shut-down registry and opens no device.
#pragma once

#include "ESResult.h"
#include "UShutdown.h"

inline void ISShutdown(bool) {}

// Registers ISShutdown: keseOK. The handles are not used yet.
inline ESResult ISInitialize(void* /*instance*/, void* /*window*/, void* /*resource*/,
                             unsigned long /*keyDelay*/, unsigned long /*keyRepeat*/)
{
    return URegisterShutdown(ISShutdown);
}
