// Start-up and shut-down of the UI toolkit while its forms are not built: UIInitialize takes the
// toolkit's place in the shut-down registry and reads no user-interface table.
#pragma once

#include "ESResult.h"
#include "UShutdown.h"

inline void UIShutdown(bool) {}

// Registers UIShutdown: keseOK.
inline ESResult UIInitialize()
{
    return URegisterShutdown(UIShutdown);
}
