// Start-up and shut-down of the graphics engine. The engine keeps no global state that needs
// setting up yet, so GEInitialize only takes its place in the shut-down registry.
#pragma once

#include "ESResult.h"

// Registers GEShutdown: keseOK.
ESResult GEInitialize();
void GEShutdown(bool normalEnd);
