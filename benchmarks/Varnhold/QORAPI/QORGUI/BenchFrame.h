// What the toolkit's paint figures share: the built-in Arial at 9 points on scale 1 and an
// 800 x 600 software frame with its graphics.
#pragma once

#include "PlatGraphics.h"
#include "PlatNativeImage.h"

namespace QORAPI {

inline SmartPtr<Font> ArialFont()
{
    PlatGUISetScale(1.0f);
    return SmartPtr<Font>(new PlatGUIFont(nullptr, FontDescriptor("Arial", 0, 9)));
}

struct Frame
{
    Frame()
        : mImage(new PlatNativeImage(nullptr, 800, 600, 1.0f)),
          mGraphics(static_cast<PlatGraphics*>(mImage->GetGraphics()))
    {}
    SmartPtr<PlatNativeImage> mImage;
    PlatGraphics* mGraphics;
};

} // namespace QORAPI
