// The display back end's entry points that the program calls directly: the device of the smoke
// test, the adapter to open, and the display plug-in record that the graphics engine registers.
// This build has no GPU back end: no device can be made, and the one display plug-in is the
// headless one, whose rasterizer draws into memory (GEMemoryRasterizer).
#pragma once

#include "ESResult.h"

struct PIMPlugin;
class GXDirectDraw;

// The GPU device of an adapter (null guid: the active one): keseOK and the device, or a failure
// and null. Fails when there is no GPU adapter, as in every build without a GPU back end.
ESResult GXDirectDrawCreate(const void* guid, GXDirectDraw** device);

// The adapter (screen) the display opens next, and the one it opened.
void GXSetAdapterChoice(long index);
long GXGetActiveAdapter();

// The headless display plug-in ('rast'): its rasterizer has one memory screen.
extern const PIMPlugin gPIMPluginHeadlessDisplay;
