// The display back end's entry points that the program calls directly: the device of the smoke
// test and the adapter to open (the display back end, VHDisplayBackEnd, defines them), and the
// display plug-in record that the graphics engine registers: the headless one, whose rasterizer
// draws into memory (GEMemoryRasterizer).
#pragma once

#include "ESResult.h"

struct PIMPlugin;
class GXDirectDraw;

// The GPU device of an adapter (null guid: the active one): 0 and the device, or 0x80004005 and
// null when the GX core cannot start (no WebGPU library, adapter or device).
ESResult GXDirectDrawCreate(const void* guid, GXDirectDraw** device);

// The adapter (screen) the display opens next, and the one it opened.
void GXSetAdapterChoice(long index);
long GXGetActiveAdapter();
// True when the opened adapter draws in software (a CPU rasterizer); false without one.
bool GXActiveAdapterIsSoftware();

// The headless display plug-in ('rast'): its rasterizer has one memory screen.
extern const PIMPlugin gPIMPluginHeadlessDisplay;
// The display back end's plug-in "DA7ZEVoRAzoveva.dll" ('rast'), whose rasterizer draws on the
// GPU; the program registers it before GEInitialize, which keeps it when it finds a display.
extern const PIMPlugin gPIMPluginDisplay;
