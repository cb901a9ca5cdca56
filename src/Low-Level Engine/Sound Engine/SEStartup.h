// Start-up and shut-down of the sound engine while no audio output is built: SEInitialize takes
// the engine's place in the shut-down registry and opens no device.
#pragma once

#include "ESResult.h"
#include "UShutdown.h"

inline void SEShutdown(bool) {}

// Registers SEShutdown: keseOK.
inline ESResult SEInitialize()
{
    return URegisterShutdown(SEShutdown);
}
