// The pairing of a software surface and the Graphics that draws into it; every window and native
// image has one. Neither pointer is counted: the owner of the context holds the surface, and
// Graphics::Attach sets the back pointer.
#pragma once

#include "RefCount.h"

namespace QORAPI {

class Graphics;
class NativeImage;
class SurfaceBase;

class DisplayContext : public RefCount
{
public:
    DisplayContext() = default;
    explicit DisplayContext(SurfaceBase* const surface) : mSurface(surface) {}

    // A blank native image of that logical size at the current GUI scale.
    SmartPtr<NativeImage> CreateImage(int width, int height);

    SurfaceBase* mSurface = nullptr;
    Graphics* mGraphics = nullptr;
};

} // namespace QORAPI
