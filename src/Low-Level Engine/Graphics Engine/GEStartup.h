// Start-up and shut-down of the graphics engine: the rasterizers of the display plug-ins.
#pragma once

#include "ESResult.h"

class FSFileSpec;

// Registers the display back end's plug-in with the plug-in directory, lists the rasterizer of
// every valid display plug-in in GERasterizer::sRasterizers, and registers GEShutdown: keseOK.
// The folder and instance are where plug-in files would lie; the linked-in plug-ins need neither.
ESResult GEInitialize(const FSFileSpec* folder = nullptr, void* instance = nullptr);
// Deactivates the active rasterizer and empties the list.
void GEShutdown(bool normalEnd);
