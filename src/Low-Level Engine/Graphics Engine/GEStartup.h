// Start-up and shut-down of the graphics engine: the rasterizers of the display plug-ins.
#pragma once

#include "ESResult.h"

class FSFileSpec;
class PIMModule;

// The binding of one valid rasterizer plug-in: its "RPIMGetRasterizer" entry and its module,
// which the wrapper owns.
class RasterizerWrapper
{
public:
    typedef void* (*GetRasterizerFunction)();

    explicit RasterizerWrapper(PIMModule* module);
    virtual ~RasterizerWrapper();
    RasterizerWrapper(const RasterizerWrapper&) = delete;
    RasterizerWrapper& operator=(const RasterizerWrapper&) = delete;

    GetRasterizerFunction mGetRasterizer;
    PIMModule* mModule;
};

// Keeps the display plug-in the program registered when it is valid and registers the headless
// display in its place otherwise, drops the bindings of an
// earlier call, wraps every valid 'rast' plug-in and lists its rasterizer in
// GERasterizer::sRasterizers, and registers GEShutdown: keseOK when the directory was walked to its
// end, else the code that stopped the walk. The folder and instance are where plug-in files would
// lie; the linked-in plug-ins need neither.
ESResult GEInitialize(const FSFileSpec* folder = nullptr, void* instance = nullptr);
// Deactivates the active rasterizer, empties the list and deletes the wrappers.
void GEShutdown(bool normalEnd);
// The wrappers the last GEInitialize made.
unsigned long GERasterizerWrapperCount();
