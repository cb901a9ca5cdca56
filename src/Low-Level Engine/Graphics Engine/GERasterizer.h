// The rendering interface that the display back end implements, as far as the database uses it:
// the screens of the rasterizer, each of which makes surfaces.
#pragma once

#include "ESResult.h"
#include "GESurface.h"

class GEScreen
{
public:
    virtual ~GEScreen() = default;
    // keseOK and a new surface (one reference for the caller), or a failure and null.
    virtual ESResult CreateSurface(GESurfaceDescription& description, GESurface** surface) = 0;
};

class GERasterizer
{
public:
    virtual ~GERasterizer() = default;
    // The screen of that index, null when there is none.
    virtual GEScreen* GetScreen(unsigned long index) = 0;
};

// The running rasterizer (null before the display starts) and the index of its current screen.
inline GERasterizer* gRasterizer = nullptr;
inline unsigned long gScreenIndex = 0;
