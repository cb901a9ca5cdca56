// An 800 x 600 native surface at scale 1 and its graphics, the target the toolkit's frame
// benchmarks paint into.
#pragma once

#include "PlatGraphics.h"
#include "PlatNativeImage.h"

namespace QORAPI {

struct SurfaceFrame
{
    SurfaceFrame()
        : mImage(new PlatNativeImage(nullptr, 800, 600, 1.0f)),
          mGraphics(static_cast<PlatGraphics*>(mImage->GetGraphics()))
    {}
    SmartPtr<PlatNativeImage> mImage;
    PlatGraphics* mGraphics;
};

} // namespace QORAPI
