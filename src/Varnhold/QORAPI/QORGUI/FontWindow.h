// A window that is never shown and only hands out the platform's fonts: the default window of
// programs that generate and lay out pages without a screen (the page tool, fuzzing, benchmarks).
#pragma once

#include "PlatGraphics.h"
#include "Window.h"

namespace QORAPI {

class FontWindow : public Window
{
public:
    SmartPtr<Font> PlatformGetFont(const FontDescriptor& descriptor) override
    {
        return SmartPtr<Font>(new PlatGUIFont(nullptr, descriptor));
    }
};

} // namespace QORAPI
